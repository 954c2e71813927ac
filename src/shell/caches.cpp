/*
 * Fills the in-memory VAT and declaration dictionaries held in GGG. Each loader clears its cache
 * before the main read, builds the rows in a local vector, cutting texts to fixed lengths, and
 * hands the whole vector over with set. A failed main read therefore leaves the cache empty, not
 * stale; the subgroup and rate loaders then return silently, the other three show the error
 * through MSG_OST. The rate loader also depends on the current company and records the id of the
 * rate named "--".
 */
#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include <QSet>

#include <algorithm>

#include "runtime/text.h"

// The dictionary caches. They are read with the data layer directly because
// several of their texts are longer than a column of the result buffers.

namespace shell {
namespace {

QString text(const db::ResultRow &row, int i) { return coredata::cellText(row.value(i)); }
long number(const db::ResultRow &row, int i) { return long(db::Decimal::fromVariant(row.value(i)).toLongLong()); }

// Membership is by id alone, and the list has a gap: 5 and 8 are standard, 6 and 7 are not.
bool isStandardRate(long id)
{
    static const long ids[] = {1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

void Wczytaj_podgrupy_VAT()
{
    GGG::VAT_PODGRUPY.clear();
    const db::Result r = db::execute(QStringLiteral("select id_vat_grupy_znacznik, id_grupy, nazwa from VAT_GRUPY_ZNACZNIK with (NOLOCK)"));
    if (!r.ok)
        return;
    std::vector<VatPodgrupaRow> rows;
    for (const auto &row : r.rows)
        rows.push_back({number(row, 0), number(row, 1), text(row, 2).left(100)});
    GGG::VAT_PODGRUPY.set(std::move(rows));
}

void Wczytaj_stawki_VAT()
{
    GGG::STAWKI_VAT.clear();
    const db::Result r = db::execute(QStringLiteral("select id_stawki, nazwa, wartosc, opis, sortowanie from VAT_STAWKI with (NOLOCK)"));
    if (!r.ok)
        return;
    // The register flags hold for the company current at this moment, so a change of company calls
    // for loading the rates again.
    const long company = DANE_ID_FIRMY.get();
    // the registers in which each rate is active in the company, in one read
    QSet<QString> active;
    // Each pair becomes one key "id:type": rate 3 in register S gives "3:S". Trailing blanks of
    // the type are cut, since a padded "S " would never match the lookup below.
    const db::Result status = db::execute(
        QStringLiteral("select id_stawki, typ_rejestru from VAT_STAWKI_STATUS with (NOLOCK) where id_firmy = ? "
                       "group by id_stawki, typ_rejestru"),
        {qlonglong(company)});
    if (status.ok)
        for (const auto &row : status.rows)
            active.insert(QString::number(number(row, 0)) + QLatin1Char(':') + rt::withoutTrailingBlanks(text(row, 1)));
    std::vector<StawkaVatRow> rows;
    for (const auto &row : r.rows) {
        StawkaVatRow s;
        s.ID_STAWKI = number(row, 0);
        s.NAZWA = text(row, 1).left(5);
        // Blanks are cut for the comparison only; NAZWA keeps them.
        if (rt::withoutTrailingBlanks(s.NAZWA) == QLatin1String("--"))
            GGG::ID_STAWKI_2_KRESKI = s.ID_STAWKI;
        s.WARTOSC = db::Decimal::fromVariant(row.value(2)).toString();
        s.OPIS = text(row, 3).left(50);
        s.SORTOWANIE = number(row, 4);
        // The two arrays run in parallel: types[i] must name the register whose flag registers[i]
        // points to, so a new register needs an entry in both and a higher loop bound.
        std::uint8_t *registers[] = {&s.REJESTR_S, &s.REJESTR_Z, &s.REJESTR_D, &s.REJESTR_N, &s.REJESTR_U};
        const char *types[] = {"S", "Z", "D", "N", "U"};
        for (int i = 0; i < 5; ++i)
            *registers[i] = active.contains(QString::number(s.ID_STAWKI) + QLatin1Char(':') + QLatin1String(types[i])) ? 1 : 0;
        s.STANDARDOWA = isStandardRate(s.ID_STAWKI) ? 1 : 0;
        rows.push_back(std::move(s));
    }
    // The select has no order of its own; rates with equal SORTOWANIE stay in the order they were
    // read.
    std::stable_sort(rows.begin(), rows.end(), [](const StawkaVatRow &a, const StawkaVatRow &b) { return a.SORTOWANIE < b.SORTOWANIE; });
    GGG::STAWKI_VAT.set(std::move(rows));
}

void Wczytaj_formuly_deklaracji()
{
    const QString dashes = FUNCVAY(QStringLiteral("select id_stawki from VAT_STAWKI with (NOLOCK) where nazwa = '--'"));
    // Passing through a number turns an empty or non-numeric answer into "0", so the filters below
    // still receive a number.
    const QString rate = QString::number(dashes.trimmed().toLong());
    GGG::DEKLARACJA_FORMULA.clear();
    const db::Result r = db::execute(QStringLiteral(
        "select FILTR, ID_DEKLARACJE_WZORZEC, POZYCJA_ID, POZYCJA_NAZWA, POZIOM, STYL, POZYCJA_OPIS, POZYCJA_RODZAJ, POZYCJA_WYDRUK "
        "from DEKLARACJE_FORMULY with (NOLOCK) order by ID_DEKLARACJE_WZORZEC asc, POZYCJA_ID asc"));
    if (!r.ok) {
        MSG_OST(r.error);
        return;
    }
    std::vector<DeklaracjaFormulaRow> rows;
    for (const auto &row : r.rows) {
        DeklaracjaFormulaRow f;
        // The id replaces the placeholder before the cut, so the 3000 characters limit the
        // finished filter, not the stored one.
        f.FILTR = TG_REPLACE(rate, QStringLiteral("id_stawki_2_kreski"), text(row, 0)).left(3000);
        f.ID_DEKLARACJE_WZORZEC = number(row, 1);
        f.POZYCJA_ID = db::Decimal::fromVariant(row.value(2)).toString();
        f.POZYCJA_NAZWA = text(row, 3).left(300);
        f.POZIOM = number(row, 4);
        // Only the low eight bits are kept: 255 stays 255, 256 would become 0.
        f.STYL = std::uint8_t(number(row, 5));
        f.POZYCJA_OPIS = text(row, 6).left(500);
        f.POZYCJA_RODZAJ = number(row, 7);
        f.POZYCJA_WYDRUK = number(row, 8);
        rows.push_back(std::move(f));
    }
    GGG::DEKLARACJA_FORMULA.set(std::move(rows));
}

void Wczytaj_klasyfikacje_VAT()
{
    GGG::VAT_KLASYFIKACJA.clear();
    const db::Result r = db::execute(QStringLiteral("select ID_VAT_KLASYFIKACJA, GRUPA_KLASYFIKACJI, NAZWA from VAT_KLASYFIKACJA with (NOLOCK)"));
    if (!r.ok) {
        MSG_OST(r.error);
        return;
    }
    std::vector<VatKlasyfikacjaRow> rows;
    for (const auto &row : r.rows)
        rows.push_back({number(row, 0), number(row, 1), text(row, 2).left(300)});
    GGG::VAT_KLASYFIKACJA.set(std::move(rows));
}

void Wczytaj_odliczenia_VAT()
{
    GGG::VAT_ODLICZENIE.clear();
    // The order by NAZWA1 comes from the database; unlike the rates, these rows are not sorted
    // again here.
    const db::Result r = db::execute(QStringLiteral(
        "select ID_VAT_ODLICZENIE, NAZWA1, NAZWA2, OPIS1, OPIS2 from VAT_ODLICZENIE with (NOLOCK) order by NAZWA1"));
    if (!r.ok) {
        MSG_OST(r.error);
        return;
    }
    std::vector<VatOdliczenieRow> rows;
    for (const auto &row : r.rows)
        rows.push_back({number(row, 0), text(row, 1).left(20), text(row, 2).left(20), text(row, 3).left(200), text(row, 4).left(200)});
    GGG::VAT_ODLICZENIE.set(std::move(rows));
}

} // namespace shell
