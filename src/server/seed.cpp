/*
 * Fills a new embedded database with the rows the program starts from, and tops up catalogues in
 * one that already holds data. Statements that write go through Inserter, which stops at its first
 * failure, so a routine can list its rows in sequence and test the outcome once at the end. The
 * main seed writes the template company, menu, options and dictionaries, then hands over to the
 * rights catalogues, which need the MENU rows in place because they recompute their levels. No
 * transaction is opened here, so undoing a half-written seed is up to the caller.
 */
#include "server.h"
#include "menu_seed.h"
#include "option_seed.h"
#include "kody_pocztowe_seed.h"
#include "uprawnienia_seed.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace server {
namespace {

// Runs one parameterised statement per call. It keeps references to the connection and the error
// text, so both must outlive it; `ok` belongs to the single instance, and two Inserters on one
// connection do not see each other's failures.
struct Inserter {
    QSqlDatabase &db;
    QString &error;
    bool ok = true;
    void operator()(const QString &sql, const QVariantList &values)
    {
        // After a failure the remaining calls do nothing, which keeps `error` on the statement
        // that failed first.
        if (!ok)
            return;
        QSqlQuery q(db);
        q.prepare(sql);
        for (const auto &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            // The first 60 characters of the statement are enough to name the table, and the bound
            // values stay out of the message.
            error = q.lastError().text() + QStringLiteral(" [") + sql.left(60) + QLatin1Char(']');
            ok = false;
        }
    }
};

} // namespace

QString newPasswordPepper()
{
    // Eight 32-bit words make 32 random bytes, stored as 64 hex characters. Every call gives a
    // different value, so a caller has to keep the one it got.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

namespace {

// Days counted from 28 December 1800, which is day 0: 1 January 2024 gives 81453 and 31 December
// 2024 gives 81818.
long dayNumber(int y, int m, int d) { return QDate(1800, 12, 28).daysTo(QDate(y, m, d)); }

} // namespace

// The postal-code dictionary of the address forms: the voivodeship capitals.
// A code the dictionary holds already is left as it is, so that a database
// of an older version gets the missing ones and no row twice.
bool uzupelnijKodyPocztowe(QSqlDatabase &db, QString &error)
{
    static const char *const codes[][3] = {
        {"00-001", "Warszawa", "mazowieckie"},          {"30-001", "Kraków", "małopolskie"},
        {"80-001", "Gdańsk", "pomorskie"},              {"60-001", "Poznań", "wielkopolskie"},
        {"50-001", "Wrocław", "dolnośląskie"},          {"90-001", "Łódź", "łódzkie"},
        {"40-001", "Katowice", "śląskie"},              {"20-001", "Lublin", "lubelskie"},
        {"15-001", "Białystok", "podlaskie"},           {"85-001", "Bydgoszcz", "kujawsko-pomorskie"},
        {"87-100", "Toruń", "kujawsko-pomorskie"},      {"25-001", "Kielce", "świętokrzyskie"},
        {"10-001", "Olsztyn", "warmińsko-mazurskie"},   {"45-001", "Opole", "opolskie"},
        {"35-001", "Rzeszów", "podkarpackie"},          {"70-001", "Szczecin", "zachodniopomorskie"},
        {"65-001", "Zielona Góra", "lubuskie"},         {"66-400", "Gorzów Wielkopolski", "lubuskie"},
    };
    Inserter put{db, error};
    // The code is bound twice, as the new value and for the lookup. Only the code is compared, so
    // an existing row keeps its town even where it differs from this list.
    for (auto &c : codes)
        put(QStringLiteral("insert into KOD_POCZTOWY (kod, miasto, wojewodztwo) select ?, ?, ? "
                           "where not exists (select 1 from KOD_POCZTOWY where kod = ?)"),
            {QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]), QString::fromUtf8(c[0])});
    return put.ok;
}

// Apart from the postal codes and the rights catalogues, the inserts do not look for existing
// rows, so the tables must exist and be empty.
bool seed(QSqlDatabase &db, QString &error)
{
    Inserter put{db, error};
    // The system row: never a working company, but listed as the template
    // source "Wzorzec", with a year so that the fiscal-year form offers it.
    put(QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi, aktywna, platnik_vat) values (0, ?, ?, 1, 1, 1)"),
        {QStringLiteral("Wzorzec"), QStringLiteral("Wzorzec")});
    put(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (1, 0, ?, ?, ?)"),
        {QStringLiteral("Wzorzec"), qlonglong(dayNumber(2024, 1, 1)), qlonglong(dayNumber(2024, 12, 31))});
    put(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (0, 0, ?, 1)"),
        {QStringLiteral("Administratorzy")});
    put(QStringLiteral("insert into BELVODBSTATE (prgkod, start) values (1, 0)"), {});
    // The password encoding's salts are made from it (AdminLib reads it).
    put(QStringLiteral("insert into PARAMETRY_BAZY (nazwa, wartosc) values ('sol_hasel', ?)"), {newPasswordPepper()});

    // The level starts as the number of underscores plus one, so "2_6_a" gets 3.
    // seedRightsCatalogues lowers it later where a parent is missing.
    for (const auto &m : Internal::kMenuSeed) {
        const QString id = QString::fromUtf8(m.id);
        put(QStringLiteral("insert into MENU (poziom, id_menu, nazwa, czy_funkcja) values (?, ?, ?, ?)"),
            {qlonglong(id.count(QLatin1Char('_')) + 1), id, QString::fromUtf8(m.nazwa),
             m.czyFunkcja ? QVariant(1) : QVariant(0)});
    }

    int sort = 0;
    for (const auto &o : Internal::kOptionSeed) {
        put(QStringLiteral("insert into OPCJE (id_opcje, nazwa_opcji, kontrolka, opis, czy_sys, id_grupy_opcje, id_tematy_opcje, sortowanie) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?)"),
            {o.id, QString::fromUtf8(o.nazwa), QString(QLatin1Char(o.kontrolka)), QString::fromUtf8(o.nazwa),
             o.czySys, o.grupa, o.temat, ++sort});
        // The first non-empty value becomes the default: "a|b" stores a with 1 and b with 0. An
        // option with an empty list gets no rows here.
        const QStringList values = QString::fromUtf8(o.wartosci).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (int i = 0; i < values.size(); ++i)
            put(QStringLiteral("insert into OPCJE_DOZWOLONE (domyslna, id_opcje, nazwa_wartosci) values (?, ?, ?)"),
                {i == 0 ? 1 : 0, o.id, values[i]});
    }

    struct Rate { int id; const char *name; const char *desc; int value; };
    // Values are in hundredths of a percent, so 2300 is stored as 23.0. Several rates share the
    // value 0 and differ only by name. The ids have gaps, while the sort order follows the
    // position here: id 8 is sorted sixth.
    const Rate rates[] = {{1, "23", "stawka 23%", 2300}, {2, "8", "stawka 8%", 800}, {3, "5", "stawka 5%", 500},
                          {4, "0", "stawka 0%", 0},      {5, "zw", "zwolnione", 0},  {8, "np", "nie podlega", 0},
                          {9, "oo", "odwrotne obciążenie", 0}, {10, "22", "stawka 22%", 2200},
                          {11, "7", "stawka 7%", 700},   {12, "3", "stawka 3%", 300}, {13, "4", "stawka 4%", 400},
                          {14, "--", "bez stawki", 0}};
    int order = 0;
    for (const auto &r : rates)
        put(QStringLiteral("insert into VAT_STAWKI (id_stawki, nazwa, opis, wartosc, sortowanie) values (?, ?, ?, ?, ?)"),
            {r.id, QString::fromUtf8(r.name), QString::fromUtf8(r.desc), r.value / 100.0, ++order});

    const char *currencies[][2] = {{"PLN", "złoty polski"}, {"EUR", "euro"}, {"USD", "dolar amerykański"}};
    for (auto &c : currencies)
        put(QStringLiteral("insert into WALUTY (sym_waluty, nazwa) values (?, ?)"),
            {QString::fromUtf8(c[0]), QString::fromUtf8(c[1])});

    const char *offices[][3] = {
        {"Pierwszy Urząd Skarbowy Warszawa-Śródmieście", "00-916", "Warszawa"},
        {"Urząd Skarbowy Kraków-Krowodrza", "31-150", "Kraków"},
        {"Drugi Urząd Skarbowy w Gdańsku", "80-819", "Gdańsk"},
        {"Urząd Skarbowy Poznań-Jeżyce", "60-542", "Poznań"},
        {"Pierwszy Wielkopolski Urząd Skarbowy w Poznaniu, ul. Dolna", "61-001", "Poznań"},
    };
    for (auto &o : offices)
        put(QStringLiteral("insert into URZEDY (NAZWA, KOD_POCZTOWY, MIEJSCOWOSC, TYP_URZEDU) values (?, ?, ?, 'US')"),
            {QString::fromUtf8(o[0]), QString::fromUtf8(o[1]), QString::fromUtf8(o[2])});

    // The called function has its own Inserter, so its failure would not show in `put.ok` and must
    // be returned at once. Testing `put.ok` first keeps an earlier error from being overwritten.
    if (put.ok && !uzupelnijKodyPocztowe(db, error))
        return false;

    const char *payments[] = {"gotówka", "karta", "przelew"};
    for (auto p : payments)
        put(QStringLiteral("insert into FORMA_PLATNOSCI (nazwa) values (?)"), {QString::fromUtf8(p)});
    return put.ok && seedRightsCatalogues(db, error);
}

bool seedRightsCatalogues(QSqlDatabase &db, QString &error)
{
    Inserter put{db, error};
    auto empty = [&db](const char *table) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) && q.next() && q.value(0).toLongLong() == 0;
    };
    if (empty("WYDRUKI")) {
        int order = 0;
        for (const auto &w : Internal::kWydrukiSeed)
            put(QStringLiteral("insert into WYDRUKI (id_wydruku, kod_grupy, nazwa, sortowanie) values (?, ?, ?, ?)"),
                {w.id, QString::fromUtf8(w.kod), QString::fromUtf8(w.nazwa), ++order});
    }
    if (empty("GLO_UPRAWNIENIA"))
        for (const auto &g : Internal::kGloUprawnieniaSeed)
            put(QStringLiteral("insert into GLO_UPRAWNIENIA (id_glo_uprawnienia, nazwa) values (?, ?)"),
                {g.id, QString::fromUtf8(g.nazwa)});

    // The rights tree hangs each menu row on its nearest parent the catalogue
    // holds: "2_6_a" under "2" where there is no "2_6", not a level deeper.
    QSet<QString> keys;
    {
        // All ids are collected before any level is worked out, since a parent may come anywhere
        // in the result. The block also ends the query before the updates write to the same table.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select id_menu from MENU"))) {
            error = q.lastError().text();
            return false;
        }
        while (q.next())
            keys.insert(q.value(0).toString());
    }
    for (const QString &id : keys) {
        const QStringList parts = id.split(QLatin1Char('_'));
        int level = 1;
        // Each proper prefix that exists as a row adds a level. For "2_6_a" with "2" present and
        // "2_6" absent, n = 1 raises the level to 2 and n = 2 leaves it there. An id without
        // underscores stays at 1.
        for (int n = 1; n < parts.size(); ++n)
            if (keys.contains(parts.mid(0, n).join(QLatin1Char('_'))))
                ++level;
        // Rows already at the right level are not touched, so a repeated run changes nothing. The
        // set's iteration order does not matter, because a level depends on the ids alone.
        put(QStringLiteral("update MENU set poziom = ? where id_menu = ? and poziom <> ?"), {level, id, level});
    }
    return put.ok;
}

} // namespace server
