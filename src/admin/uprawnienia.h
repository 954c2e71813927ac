#pragma once

// The rights of one user group as the rights window holds them: its three
// trees (menu functions, resources of the fiscal year, prints), the toggle
// cascade they share, their loading from the database and their save. The
// window keeps the trees; everything here works on them without a window, so
// that the rules can be read and tried on their own.

#include <libs/coredata/records.h>

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace admin {

/** State of a row (its picture). */
enum StanPrawa : std::uint8_t { Przydzielone = 1, Nieprzydzielone = 2, Stale = 3 };

/** One row of the menu tree (`KOL:`). Colours are RGB packed as 0xRRGGBB;
 *  -1 is the list's own colour. */
struct KolRow {
    QString DISPLAY;               // 50
    long FG = -1;
    long BG = -1;
    long CFG = -1;
    long SBG = -1;
    std::uint8_t ICON = Nieprzydzielone;
    short POZIOM = 1;              // negative: collapsed
    QString ID_MENU;               // 20
};

/** One row of the resources tree (`K:`). */
struct KRow {
    QString DISPLAY;               // 109
    long FG = 0;
    long BG = -1;
    long SFG = -1;
    long SBG = -1;
    std::uint8_t IKONA = Nieprzydzielone;
    short POZIOM = 1;
    QString ID;                    // the resource's key, whole; "0" a header, "1" the switch
    QString TYP;                   // "K", "T", "D", "O"
};

/** One row of the prints tree (`KW:`). */
struct KWRow {
    QString DISPLAY;               // 150
    std::uint8_t IKONA = Nieprzydzielone;
    long POZIOM = 1;
    long ID = 0;                   // 0 on a header
};

/** A print id with the state a toggle gave it (`WT:`, `WT2:`). */
struct WTRow {
    long ID = 0;
    std::uint8_t IKONA = 0;
};

template <class R> int poziomWiersza(const R &r) { return std::abs(int(r.POZIOM)); }
inline std::uint8_t &stanWiersza(KolRow &r) { return r.ICON; }
inline std::uint8_t &stanWiersza(KRow &r) { return r.IKONA; }
inline std::uint8_t &stanWiersza(KWRow &r) { return r.IKONA; }
inline std::uint8_t stanWiersza(const KolRow &r) { return r.ICON; }
inline std::uint8_t stanWiersza(const KRow &r) { return r.IKONA; }
inline std::uint8_t stanWiersza(const KWRow &r) { return r.IKONA; }

/** How a toggle treats a row under a parent that is not granted: the menu
 *  tree flips it and its subtree and then grants it and its ancestors again;
 *  the other two trees only grant it and its ancestors. */
enum class Kaskada { Menu, Zasoby };

/** Toggles row `i` (0-based) of a tree and carries the change through its
 *  subtree and ancestors. A fixed row does not change. Returns the rows it
 *  set (the row, every row of its subtree, each ancestor it granted), empty
 *  when nothing changed. */
template <class R>
std::vector<int> przelacz(std::vector<R> &rows, int i, Kaskada kaskada)
{
    std::vector<int> ustawione;
    if (i < 0 || i >= int(rows.size()) || stanWiersza(rows[size_t(i)]) == Stale)
        return ustawione;
    const int L = poziomWiersza(rows[size_t(i)]);
    // the row that decides: the nearest one above at a smaller level (or
    // at level 1, or the first row)
    bool rodzicPrzydzielony = true;
    if (L > 1) {
        int j = i;
        while (j > 0 && poziomWiersza(rows[size_t(j)]) >= L && poziomWiersza(rows[size_t(j)]) != 1)
            --j;
        rodzicPrzydzielony = stanWiersza(rows[size_t(j)]) == Przydzielone;
    }
    auto rozwin = [&rows](int k) { rows[size_t(k)].POZIOM = decltype(rows[size_t(k)].POZIOM)(poziomWiersza(rows[size_t(k)])); };
    R &row = rows[size_t(i)];
    if (rodzicPrzydzielony || kaskada == Kaskada::Menu) {
        row.POZIOM = decltype(row.POZIOM)(L);
        std::uint8_t &stan = stanWiersza(row);
        stan = stan == Przydzielone ? Nieprzydzielone : Przydzielone;
        ustawione.push_back(i);
        for (int k = i + 1; k < int(rows.size()) && poziomWiersza(rows[size_t(k)]) > L; ++k) {
            if (stanWiersza(rows[size_t(k)]) != Stale)
                stanWiersza(rows[size_t(k)]) = stan;
            rozwin(k);
            ustawione.push_back(k);
        }
    }
    if (!rodzicPrzydzielony) {
        if (stanWiersza(rows[size_t(i)]) != Przydzielone) {
            stanWiersza(rows[size_t(i)]) = Przydzielone;
            if (ustawione.empty())
                ustawione.push_back(i);
        }
        int biezacy = L;
        for (int k = i - 1; k >= 0; --k) {
            const int p = poziomWiersza(rows[size_t(k)]);
            if (p < biezacy) {
                if (stanWiersza(rows[size_t(k)]) == Nieprzydzielone) {
                    stanWiersza(rows[size_t(k)]) = Przydzielone;
                    rozwin(k);
                    ustawione.push_back(k);
                }
                biezacy = p;
            }
            if (p == 1)
                break;
        }
    }
    return ustawione;
}

/** Enter on a row: collapses or expands it when rows hang under it. */
template <class R> bool zwinLubRozwin(std::vector<R> &rows, int i)
{
    if (i < 0 || i + 1 >= int(rows.size()) || poziomWiersza(rows[size_t(i + 1)]) <= poziomWiersza(rows[size_t(i)]))
        return false;
    rows[size_t(i)].POZIOM = -rows[size_t(i)].POZIOM;
    return true;
}
/** Every row with rows under it collapsed (or expanded). */
template <class R> void zwinWszystko(std::vector<R> &rows, bool zwin)
{
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (poziomWiersza(rows[i + 1]) > poziomWiersza(rows[i]))
            rows[i].POZIOM = decltype(rows[i].POZIOM)(zwin ? -poziomWiersza(rows[i]) : poziomWiersza(rows[i]));
}

/** Which menu rows the tree leaves out. */
struct UkryteMenu {
    bool budzet = false;           // budget-unit accounting is on
    bool cechy = false;            // the document-feature dictionary has entries
};
/** Whether the menu tree shows the `MENU` row of this key. */
bool widocznyWierszMenu(const QString &idMenu, const UkryteMenu &ukryte);
/** A row of branch 1 or 8, or of branch 7 for the group named exactly
 *  "Administratorzy": always granted, never toggled, never stored. */
bool staleMenu(const QString &idMenu, const QString &nazwaGrupy);

/** The menu tree of the `MENU` rows the window shows, every row not granted
 *  (fixed rows as fixed). False when the read failed; the rows read before
 *  the failure stay. */
bool Wczytaj_menu(std::vector<KolRow> &rows, const UkryteMenu &ukryte);
/** The group's states on the menu tree. */
void wczytajStanyMenu(std::vector<KolRow> &rows, const coredata::GrupaRecord &grupa);
/** The group's resources of the fiscal year, with their headers and the switch row. */
std::vector<KRow> Wczytaj_zasoby(const coredata::GrupaRecord &grupa, long rok);
/** The prints the company offers with the group's states, under their print
 *  groups; budget-unit prints only with budget-unit accounting. */
std::vector<KWRow> Wczytaj_wydruki(const coredata::GrupaRecord &grupa, bool budzet);

/** The print toggle: row `i` as `przelacz` toggles it, then every other row
 *  of the same print takes the print's new state (and grants its header when
 *  that was not). */
void Przelacz_wydruk(std::vector<KWRow> &rows, int i);

/** Which sections a save writes. */
struct ZmianyUprawnien {
    bool menu = false;
    bool zasoby = false;
    bool wydruki = false;
    bool any() const { return menu || zasoby || wydruki; }
};

/** The three trees of one group. */
struct DrzewaUprawnien {
    std::vector<KolRow> menu;
    std::vector<KRow> zasoby;
    std::vector<KWRow> wydruki;
};

/** Writes the flagged sections of the group's rights, as one transaction:
 *  only the keys whose state in `teraz` differs from `wczytane` (the trees
 *  as they were loaded or last saved) are written, so what another
 *  workstation saved meanwhile for the other keys stays. Grants of keys the
 *  trees do not show stay, and so do the fixed menu rows. False with the
 *  server's text when anything was refused: then nothing of the save is
 *  stored. */
bool Zapisz_uprawnienia(const coredata::GrupaRecord &grupa, long rok, const DrzewaUprawnien &wczytane,
                        const DrzewaUprawnien &teraz, ZmianyUprawnien zmiany, QString &error);

/** The caption of a print group; empty for a group whose prints are never
 *  shown (and for "BTD"/"BTW" without budget-unit accounting). */
QString naglowekGrupyWydrukow(const QString &kod, bool budzet);

} // namespace admin
