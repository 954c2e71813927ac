#pragma once

// The filter tree of the log browses: a tree left of the browse's list whose
// rows below the root each carry one condition; the selected row filters the
// list by its own condition and those of the rows above it up to the root.
// One component for both log browses: the activity log keeps its tree for the
// whole run of the program, the parameter log loads it at every opening.

#include <libs/commonfuncs/filtr.h>
#include <libs/coredata/coredata.h>

#include "runtime/stdwindow.h"

#include <QString>

#include <optional>
#include <vector>

namespace admin {

/** Key code of the right mouse button on a control, as the window alerts it. */
constexpr int kPrawyPrzyciskMyszy = 0x02;

class DrzewoFiltrow {
public:
    /** `trwale` holds the tree across openings (the activity log), or is null
     *  for a tree that belongs to the window. The browse's columns are told
     *  to CommonFuncs's tree dialogs under `browse`. */
    DrzewoFiltrow(rt::StandardWindow &owner, long browse, const filtr::ColumnSet &columns,
                  coredata::SharedList<coredata::FiltrDrzewoRow> *trwale);

    /** The banner and the top group of a log browse: the hidden locator
     *  entry `?SZUKAJ`, the direction `?B_ROS_MAL` and the sort list `?S:NAZWA`
     *  with its orders. */
    static void deklarujSortowanie(std::vector<rt::ControlDecl> &controls, const QStringList &orders);
    /** The tree's controls (`?LIST2`, `?B_WYBOR`, `?B_DODAJ`, `?B_USUN`, `?VSPLIT`). */
    static void deklaruj(std::vector<rt::ControlDecl> &controls);

    /** At opening (the window's Setup) and after a configuration was deleted. */
    void Wczytaj_drzewo_filtrow();
    /** The tree's part of the filter from the selected row: its condition,
     *  its parent's and so on up to the branch under the root. 600 characters
     *  or more: the warning, and no tree part. A stored branch whose
     *  condition the browse cannot apply (a column it does not have, an
     *  unknown comparison, a value that does not fit the column) is named by
     *  its caption in a warning, and the part then selects nothing. */
    filtr::Filter Zastosuj_filtr();
    void Dodaj_galaz();
    void Usun_galaz();
    void Drzewo_do_wymiany();
    void Drzewo_z_wymiany();
    void menuKonfiguracji();

    /** The tree's events of the window: true when the event was the tree's.
     *  A new selection in the tree is left to the browse, which recomposes. */
    bool TakeAccepted();
    bool TakeAlert();

    std::vector<coredata::FiltrDrzewoRow> wiersze() const { return m_rows; }
    QString nazwa;            // the current configuration's name

private:
    bool stosowalny(const std::optional<filtr::Comparison> &c) const;
    filtr::Filter nic() const;
    void pokaz(int selected);
    void zachowaj();
    void wybierzPierwszy();
    int lista() const;

    rt::StandardWindow &m_owner;
    long m_browse;
    const filtr::ColumnSet *m_kolumny;
    coredata::SharedList<coredata::FiltrDrzewoRow> *m_trwale;
    std::vector<coredata::FiltrDrzewoRow> m_rows;
};

} // namespace admin
