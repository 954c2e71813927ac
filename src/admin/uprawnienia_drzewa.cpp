/*
 * Reads the rights window's trees from the database and spreads a print's toggle to its other
 * rows. The trees are flat lists in which position and level make the hierarchy, so rows must be
 * appended parent first. The menu needs two calls in order: Wczytaj_menu builds the rows for no
 * particular group, then wczytajStanyMenu lays one group's states on them. Resources and prints
 * are built with their states in one call, and a final pass there settles each header from the
 * rows under it.
 */
#include "uprawnienia.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <db/statement.h>

#include "runtime/text.h"

#include <QSet>

#include <algorithm>

// The three trees of the rights window read from the database. The group's
// grants are read once per tree into a set, so that a chart of thousands of
// accounts costs one query, not one per account.

namespace admin {
namespace {

constexpr long kSzary = 0x808080;
constexpr long kBialy = 0xFFFFFF;
constexpr long kNiebieski = 0x0000FF;

const QString kNaglowekKont = QStringLiteral("Konta syntetyczne");
const QString kNaglowekTypow = QStringLiteral("Typy dokumentów");
const QString kNaglowekDziennikow = QStringLiteral("Dzienniki");
const QString kWierszInnychUzytkownikow = QStringLiteral("Dokumenty innych użytkowników dostępne przy rejestrowaniu");
const QString kTrzySpacje = QStringLiteral("   ");

struct GrupaWydrukow {
    const char *kod;
    const char *naglowek;
    bool budzet;   // shown only with budget-unit accounting
};
// Looked up by exact code, so the order here does not matter; the tree's order comes from the
// database. A code absent from this table keeps its prints out of the tree.
const GrupaWydrukow kGrupyWydrukow[] = {
    {"BTD", "Klasyfikacja budżetowa - dochody", true},
    {"BTW", "Klasyfikacja budżetowa - wydatki", true},
    {"DOK", "Dokumenty", false},
    {"KSIEGA_K_1", "Księga główna wg kont", false},
    {"KSIEGA_K_2", "Obroty i salda wg kont", false},
    {"KSIEGA_O_1", "Księga główna wg okresów", false},
    {"KSIEGA_O_2", "Obroty i salda wg okresów", false},
    {"KSIEGA_R", "Raport z konta", false},
    {"MDF", "Dokumenty finansowe", false},
    {"MRK", "Dokumenty finansowe - Raporty kasowe", false},
    {"MDH", "Dokumenty handlowe", false},
    {"MPK", "MPK", false},
    {"PLANKONT", "Plan kont", false},
    {"ROZRACH", "Rozrachunki", false},
    {"ROZRACH_K", "Rozrachunki (widok księgowy)", false},
    {"VAT6", "Rejestr VAT (wszystkie rejestry)", false},
    {"VAT4_D", "Rejestr WDT", false},
    {"VAT5_N", "Rejestr WNT", false},
    {"VAT2_S", "Rejestr VAT sprzedaży", false},
    {"VAT3_Z", "Rejestr VAT zakupu", false},
    {"VAT1_W", "Zestawienia z rejestrów VAT", false},
    {"WBIK", "Wydruki bilansowe i kontrolne", false},
    {"ZBIOR", "Księgi rachunkowe", false},
    {"PRZELEW", "Przelewy", false},
    {"NOT", "Noty korygujące", false},
};

// The control character between the parts keeps the boundary between kind and key unambiguous.
// Both the stored grants and the tree rows must go through here, or they would not match in the
// set.
QString klucz(const QString &typ, const QString &id) { return typ + QLatin1Char('\x1f') + id; }

/** The group's resource grants of the year as kind-and-key pairs. */
QSet<QString> przydzialyZasobow(const coredata::GrupaRecord &grupa, long rok)
{
    QSet<QString> out;
    const db::Result r = db::execute(QStringLiteral("select typ, id_typu_funkcji from GRUPA_ZASOBY with (NOLOCK) "
                                                    "where id_firmy = ? and id_grupy = ? and id_lata_obrot = ?"),
                                     {qlonglong(grupa.ID_FIRMY), qlonglong(grupa.ID_GRUPY), qlonglong(rok)});
    // Trimmed because the rows' keys are compared as exact text; padding from a column would make
    // a grant look absent.
    for (const auto &row : r.rows)
        out.insert(klucz(row.value(0).toString().trimmed(), row.value(1).toString().trimmed()));
    return out;
}

} // namespace

bool widocznyWierszMenu(const QString &idMenu, const UkryteMenu &ukryte)
{
    // The catalogue holds "2_1" only to keep the menu's rights positions in
    // step (it shares the documents' item with "2_2"); it names no function
    // of its own, so there is nothing a group could be granted by it.
    if (idMenu == QLatin1String("2_1"))
        return false;
    // Prefixes, so that the rows below a hidden one go with it: "4_1_5" also drops "4_1_5_1",
    // which would otherwise hang under the wrong parent.
    if (!ukryte.budzet)
        for (const char *p : {"2_6_b_4", "2a", "4_1_5", "4_1_6", "7_5a"})
            if (idMenu.startsWith(QLatin1String(p)))
                return false;
    return ukryte.cechy || idMenu != QLatin1String("6_15_1");
}

bool staleMenu(const QString &idMenu, const QString &nazwaGrupy)
{
    // Only the first character of the key is tested. With an empty group name branch 7 is not
    // fixed.
    return idMenu.startsWith(QLatin1Char('1')) || idMenu.startsWith(QLatin1Char('8'))
        || (idMenu.startsWith(QLatin1Char('7')) && nazwaGrupy == QLatin1String("Administratorzy"));
}

bool Wczytaj_menu(std::vector<KolRow> &rows, const UkryteMenu &ukryte)
{
    // Cleared before the query, so a refused query leaves an empty tree and not the previous rows.
    rows.clear();
    // The order is part of the tree's structure: the toggle finds a row's parent above it and its
    // subtree directly below it.
    EXECVAX(QStringLiteral("select poziom, id_menu, nazwa, czy_funkcja from MENU order by id_menu collate MENUID"));
    if (ERRORCODE() != 0)
        return false;
    while (NEXT(VAX_FK)) {
        const QString id = VAX_FK.col(2).trimmed().left(20);
        if (!widocznyWierszMenu(id, ukryte))
            continue;
        KolRow r;
        r.DISPLAY = (VAX_FK.col(3).trimmed() + QLatin1Char(' ')).left(50);
        // Level 1 is the lowest allowed: a negative level would mean a collapsed row, and the
        // toggle stops its climb at level 1. A null or 0 in the column becomes 1.
        r.POZIOM = short(std::max(1, VAX_FK.num(1).toInt()));
        r.ID_MENU = id;
        // The group is not known yet, so its name is passed empty and branch 7 starts as an
        // ordinary one; wczytajStanyMenu decides it again with the real name.
        if (staleMenu(id, QString())) {
            r.FG = kSzary;
            r.CFG = kSzary;
            r.SBG = kBialy;
            r.ICON = Stale;
        } else {
            r.ICON = Nieprzydzielone;
            if (VAX_FK.num(4).toInt() == 1)
                r.FG = kNiebieski;
        }
        rows.push_back(std::move(r));
    }
    return true;
}

void wczytajStanyMenu(std::vector<KolRow> &rows, const coredata::GrupaRecord &grupa)
{
    // Every state is reset first, so the same rows can be reused for another group without keeping
    // the former one's grants.
    for (KolRow &r : rows)
        r.ICON = staleMenu(r.ID_MENU, grupa.NAZWA_GRUPY) ? Stale : Nieprzydzielone;
    const db::Result stored = db::execute(QStringLiteral("select id_menu from GRUPA_MENU with (NOLOCK) where id_firmy = ? and id_grupy = ?"),
                                          {qlonglong(grupa.ID_FIRMY), qlonglong(grupa.ID_GRUPY)});
    QSet<QString> granted;
    for (const auto &row : stored.rows)
        granted.insert(row.value(0).toString().trimmed());
    // Fixed rows are passed over, so a grant stored for one cannot turn it into a row that
    // toggles.
    for (KolRow &r : rows)
        if (r.ICON != Stale && granted.contains(r.ID_MENU))
            r.ICON = Przydzielone;
}

std::vector<KRow> Wczytaj_zasoby(const coredata::GrupaRecord &grupa, long rok)
{
    std::vector<KRow> rows;
    auto naglowek = [&rows](const QString &caption, const char *typ) {
        KRow r;
        r.DISPLAY = caption;
        r.IKONA = Przydzielone;
        r.POZIOM = 1;
        r.ID = QStringLiteral("0");
        r.TYP = QLatin1String(typ);
        rows.push_back(std::move(r));
    };
    // Appends at level 2, so the row belongs to the last header added; call it only after the
    // header of its section. The key is kept apart from the shown text, which is cut to 109
    // characters.
    auto zasob = [&rows](const QString &kod, const QString &opis, const QString &id, const char *typ) {
        KRow r;
        r.DISPLAY = (kod.trimmed() + kTrzySpacje + opis.trimmed()).left(109);
        r.POZIOM = 2;
        r.ID = id;
        r.TYP = QLatin1String(typ);
        rows.push_back(std::move(r));
    };
    const qlonglong firma = grupa.ID_FIRMY;
    naglowek(kNaglowekKont, "K");
    const db::Result konta = db::execute(QStringLiteral("select nr_konta, nazwa_konta from WARTOSCI_KONT with (NOLOCK) "
                                                        "where id_firmy = ? and id_lata_obrot = ? and poziom_anal = 1 "
                                                        "order by id_firmy, id_lata_obrot, nr_konta"),
                                         {firma, qlonglong(rok)});
    for (const auto &k : konta.rows)
        zasob(k.value(0).toString(), k.value(1).toString(), k.value(0).toString().trimmed(), "K");
    naglowek(kNaglowekTypow, "T");
    const db::Result typy = db::execute(QStringLiteral("select id_typ_dok, sym_typ_dok_uz, naz_typ_dok_uz from TYP_DOK with (NOLOCK) "
                                                       "where id_firmy = ? order by id_firmy, sym_typ_dok_uz"),
                                        {firma});
    // The numeric key is turned into plain decimal text to match the grants, which are read as
    // text: type 17 is looked up as kind "T" with key "17".
    for (const auto &t : typy.rows)
        zasob(t.value(1).toString(), t.value(2).toString(), QString::number(t.value(0).toLongLong()), "T");
    naglowek(kNaglowekDziennikow, "D");
    const db::Result paczki = db::execute(QStringLiteral("select id_paczka, kod_paczki, opis_paczki from PACZKA with (NOLOCK) "
                                                         "where id_firmy = ? and id_lata_obrot = ? "
                                                         "order by id_firmy, id_lata_obrot, kod_paczki"),
                                          {firma, qlonglong(rok)});
    for (const auto &p : paczki.rows)
        zasob(p.value(1).toString(), p.value(2).toString(), QString::number(p.value(0).toLongLong()), "D");
    // A level 1 row with nothing under it. Unlike the headers it carries a grant of its own,
    // looked up as kind "O" with key "1".
    KRow inni;
    inni.DISPLAY = kWierszInnychUzytkownikow;
    inni.POZIOM = 1;
    inni.ID = QStringLiteral("1");
    inni.TYP = QStringLiteral("O");
    rows.push_back(std::move(inni));

    const QSet<QString> granted = przydzialyZasobow(grupa, rok);
    QSet<QString> typyZPrzydzialem;
    for (KRow &r : rows) {
        // Headers have no stored grant; looking them up would mark them all as not granted before
        // the last pass.
        if (r.POZIOM == 1 && r.TYP != QLatin1String("O"))
            continue;
        r.IKONA = granted.contains(klucz(r.TYP, r.ID)) ? Przydzielone : Nieprzydzielone;
        if (r.IKONA == Przydzielone)
            typyZPrzydzialem.insert(r.TYP);
    }
    // Headers start as granted and are lowered here when no row of their kind is, which includes
    // an empty section. The test for "0" spares the switch row, whose key is "1".
    for (KRow &r : rows)
        if (r.POZIOM == 1 && r.ID == QLatin1String("0") && !typyZPrzydzialem.contains(r.TYP))
            r.IKONA = Nieprzydzielone;
    return rows;
}

QString naglowekGrupyWydrukow(const QString &kod, bool budzet)
{
    for (const GrupaWydrukow &g : kGrupyWydrukow)
        if (kod == QLatin1String(g.kod))
            return g.budzet && !budzet ? QString() : QString::fromUtf8(g.naglowek);
    return {};
}

std::vector<KWRow> Wczytaj_wydruki(const coredata::GrupaRecord &grupa, bool budzet)
{
    std::vector<KWRow> rows;
    const db::Result stored = db::execute(QStringLiteral("select id_wydruku from GRUPA_WYDRUK with (NOLOCK) where id_firmy = ? and id_grupy = ?"),
                                          {qlonglong(grupa.ID_FIRMY), qlonglong(grupa.ID_GRUPY)});
    QSet<long> granted;
    for (const auto &row : stored.rows)
        granted.insert(long(row.value(0).toLongLong()));

    // A starting value that is no code in the table, so the first shown print opens a header.
    QString zapamietany = QStringLiteral("bez znaczenia");
    EXECVAX(QStringLiteral("CALL pr_fk_PobierzListeWydrukow(?)"), {qlonglong(grupa.ID_FIRMY)});
    while (NEXT(VAX_FK)) {
        const QString kod = VAX_FK.col(3).trimmed();
        // A header opens whenever the code changes, so the procedure's rows must come grouped by
        // code; a group returning after another shown one would get a second header. Rows of a
        // hidden group are skipped without being remembered, so each of them is checked and
        // skipped again.
        if (kod != zapamietany) {
            const QString caption = naglowekGrupyWydrukow(kod, budzet);
            if (caption.isEmpty())
                continue;
            KWRow h;
            h.DISPLAY = caption;
            h.IKONA = Przydzielone;
            h.POZIOM = 1;
            rows.push_back(std::move(h));
            zapamietany = kod;
        }
        KWRow w;
        w.ID = long(VAX_FK.num(1).toLongLong());
        w.DISPLAY = VAX_FK.col(2).trimmed().left(150);
        w.POZIOM = 2;
        w.IKONA = granted.contains(w.ID) ? Przydzielone : Nieprzydzielone;
        rows.push_back(std::move(w));
    }
    // Walks upwards, so a header is reached after all its prints. With a header followed by prints
    // not granted and granted, the granted one sets the flag, the header keeps its state, and the
    // flag is cleared for the group above.
    bool cosPrzydzielone = false;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (poziomWiersza(*it) > 1) {
            cosPrzydzielone = cosPrzydzielone || it->IKONA == Przydzielone;
            continue;
        }
        if (!cosPrzydzielone)
            it->IKONA = Nieprzydzielone;
        cosPrzydzielone = false;
    }
    return rows;
}

void Przelacz_wydruk(std::vector<KWRow> &rows, int i)
{
    // the change list of the user's own toggle, then the same state carried
    // to every other row of those prints, decided on a snapshot taken first
    std::vector<WTRow> zmiany;
    for (int k : przelacz(rows, i, Kaskada::Zasoby)) {
        const KWRow &r = rows[size_t(k)];
        // Headers all share id 0 and would otherwise count as one print. A print listed twice
        // among the changed rows is noted once.
        if (r.ID != 0 && std::none_of(zmiany.begin(), zmiany.end(), [&r](const WTRow &w) { return w.ID == r.ID; }))
            zmiany.push_back({r.ID, r.IKONA});
    }
    // Indices stay valid because a toggle never adds or removes rows. The rows already toggled
    // hold the new state here, so they are not flipped back.
    std::vector<WTRow> migawka;
    migawka.reserve(rows.size());
    for (const KWRow &r : rows)
        migawka.push_back({r.ID, r.IKONA});
    // If print 7 stands in rows 2 and 5 and row 2 was just granted, row 5 differs and is toggled
    // too, which also grants its header if needed. Taking a print away leaves the other header's
    // state as it was.
    for (const WTRow &z : zmiany)
        for (size_t k = 0; k < migawka.size(); ++k)
            if (migawka[k].ID == z.ID && migawka[k].IKONA != z.IKONA)
                przelacz(rows, int(k), Kaskada::Zasoby);
}

} // namespace admin
