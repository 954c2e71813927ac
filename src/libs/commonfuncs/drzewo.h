#pragma once

// CommonFuncs's side of the filter trees of the log browses: the dialogs that
// define a branch and that save or choose a configuration, and the storage of
// saved configurations per company, user identifier and browse id. A browse
// and these functions pass whole trees through GGG::FILTR_DRZEWO_UNI under
// the browse's id.

#include "filtr.h"

#include <libs/coredata/coredata.h>

#include <QString>

namespace drzewo {

/** The columns the branches of a browse may test; a browse tells them once
 *  before its first tree call. The set must outlive the program's windows. */
void ustawKolumny(long browse, const filtr::ColumnSet *columns);

/** The root a browse makes itself: "Wszystko", icon 1, depth 0, ordinal 0. */
coredata::FiltrDrzewoRow korzen();

/** A tree row's condition, or nothing for the root and for a row whose
 *  column or operator the browse does not know. */
std::optional<filtr::Comparison> warunek(const coredata::FiltrDrzewoRow &row);

} // namespace drzewo

/** Mode 1: puts the tree to show in FILTR_DRZEWO_UNI (its first row the
 *  root) and returns its configuration's name, "" for none. Mode 0: the
 *  user chooses a saved configuration; its name, with its tree in the
 *  exchange, or "" when nothing was chosen. */
QString TREE_WYBIERZ_KONFIG(long browse, int mode);
/** The user defines a branch under the row at `position` (1-based) of the
 *  tree in the exchange: 1 with the whole new tree in the exchange; any
 *  other result leaves it as it was. */
long TREE_DODAJ_GALAZ(long browse, long position);
/** Saves the tree in the exchange under a name the user confirms (the
 *  current name offered): the name, or "" when nothing was saved. */
QString TREE_DODAJ_KONFIG(long browse, const QString &currentName);

/** The browse's column layout: mode 2 the stored one ("" for none), mode 1
 *  the user's choice in the column dialog ("" when cancelled), mode 3 stores
 *  `widths` and returns "". Layouts are ";w1;...;w30", kept per user and browse. */
QString KONFIGURACJA_OKNA(int mode, long browse, const QString &widths, const QStringList &headers = {});
