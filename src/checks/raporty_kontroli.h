#pragma once

// The reports of the document, turnover, cost-centre and budget checks: one
// report under several names, each with its layout (its columns, what its
// "Lp" column shows and its closing line), printing the rows of
// BLEDNE_ZAPISY that the calling check window left on its thread.

#include <QString>

namespace checks {

/** The findings of the document check. */
void Prn_Raport_Bledne_Dok_1(const QString &title);
/** The documents renumbered (was, is). */
void Prn_Raport_Przenum_Dok(const QString &title);
/** The record numbers missing in the numbering. */
void Prn_Raport_Luki_Dok(const QString &title);
/** The turnovers that disagree with the documents; prints the two amounts
 *  the check keeps as the server's texts as -1 000,50. */
void Prn_Raport_Bledne_Obroty(const QString &title);
/** The faulty cost-centre records; the budget-classification records print
 *  with the same layout under their own name. */
void Prn_Raport_Bledne_MPK(const QString &title);
void Prn_Raport_Bledne_BT(const QString &title);

} // namespace checks
