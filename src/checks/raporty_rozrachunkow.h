#pragma once

// The reports of the settlement checks. Each prints one of the calling
// window's two lists of findings as the check left it, with the title as its
// only argument (the callers' print protocol: admin::Drukuj_raport).

#include <QString>

namespace checks {

/** Positions with wrong settlement amounts or accounts (BLEDNE_DOKUMENTY). */
void Prn_Raport_Bledne_Rozrach_1(const QString &title);
/** The opening balance against the settlements (BLEDNE_DOKUMENTY). */
void Prn_Raport_Bledne_Rozrach_1_BO(const QString &title);
/** Items lacking one entry (BLEDNE_ZAPISY, landscape, Lp). */
void Prn_Raport_Bledne_Rozrach_2(const QString &title);
/** Entries without their pair, or RK against primary entries. */
void Prn_Raport_Bledne_Rozrach_3(const QString &title);
/** Entries without their items (portrait). */
void Prn_Raport_Bledne_Rozrach_4(const QString &title);
/** Items whose balance disagrees with their entries. */
void Prn_Raport_Bledne_Rozrach_6(const QString &title);
/** The same, one section per company (BZ:POLE11), each on its own pages
 *  with its lines numbered from 1. */
void Prn_Raport_Bledne_Rozrach_66(const QString &title);

} // namespace checks
