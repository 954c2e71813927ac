#include "kontrola_zamkniecia.h"
#include "procedures.h"
#include "server.h"
#include "kwoty.h"

#include <db/connection.h>
#include <db/transaction.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace server::Internal::zamkniecie {
namespace {

const QDate kDzienZero(1800, 12, 28);
const QString kKontekst = QStringLiteral("KONTROLA SALDA");

qlonglong ll(long v) { return qlonglong(v); }

/** The first column of the first row as a number; nothing (and the failure
 *  in `error`) when the statement failed. */
std::optional<long> liczba(const QString &statement, const db::Params &params, db::Result &error)
{
    const db::Result r = db::executeNative(statement, params);
    if (!r.ok) {
        error = r;
        return std::nullopt;
    }
    return r.rows.empty() ? 0 : long(r.rows.front().value(0).toLongLong());
}

// The checks compare every line of a period with its turnovers, and the
// closing that follows them must compare again: the books may have changed
// in between. The answer is kept on the connection with what the connection
// can tell of the file when it was read, and taken again only while that is
// unchanged: a commit of any other connection moves data_version, a row that
// this connection writes (by a trigger too) moves total_changes, a change of
// the tables moves schema_version. A rolled-back write counts as written,
// so it can only make the answer be read again.

/** The file as this connection sees it in its current transaction. */
struct Stan {
    qint64 wersja = 0, zmiany = 0, schemat = 0;
    bool operator==(const Stan &) const = default;
};

std::optional<Stan> stan()
{
    const db::Connection *c = db::Connection::current();
    if (!c || !c->sqliteHandle())
        return std::nullopt;   // what the counts mean is SQLite's
    const db::Result r = db::executeNative(QStringLiteral(
        "select (select data_version from pragma_data_version), total_changes(), (select schema_version from pragma_schema_version)"));
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    const db::ResultRow &row = r.rows.front();
    return Stan{row.value(0).toLongLong(), row.value(1).toLongLong(), row.value(2).toLongLong()};
}

/** A period's comparison as it was answered, and the file it was read from. */
struct Zgodnosc {
    long firma = 0, rok = 0, okres = 0;
    Stan stan;
    bool zgodne = false;
};

const QString kZgodnosc = QStringLiteral("zamkniecie/zgodnosc");

QVariant zapisz(const Zgodnosc &z)
{
    return QVariantList{qlonglong(z.firma), qlonglong(z.rok), qlonglong(z.okres), z.stan.wersja, z.stan.zmiany, z.stan.schemat, z.zgodne};
}

/** The comparison the connection keeps, if any. */
std::optional<Zgodnosc> zapamietana()
{
    db::Connection *c = db::Connection::current();
    const QVariantList v = c ? c->remembered().value(kZgodnosc).toList() : QVariantList();
    if (v.size() != 7)
        return std::nullopt;
    return Zgodnosc{long(v[0].toLongLong()), long(v[1].toLongLong()), long(v[2].toLongLong()),
                    Stan{v[3].toLongLong(), v[4].toLongLong(), v[5].toLongLong()}, v[6].toBool()};
}

// What this call learnt, kept on the connection only once the call's own
// transaction is committed: inside a caller's transaction it could still be
// rolled back under a count that no longer moves.
thread_local std::optional<Zgodnosc> t_nowa;

/** Whether the connection is outside any transaction: a plain begin is
 *  refused inside one, and is ended at once. */
bool pozaTransakcja()
{
    if (!db::executeNative(QStringLiteral("begin")).ok)
        return false;
    db::executeNative(QStringLiteral("rollback"));
    return true;
}

/** The comparison this call learnt or the connection keeps, carried over
 *  the call's own writes of the message rows: when the only rows written
 *  since `przed` are the `zapisane` ones (none by a trigger) and nobody else
 *  committed, the books are what the comparison read. */
void przenies(const std::optional<Stan> &przed, long long zapisane)
{
    if (!przed)
        return;
    const std::optional<Stan> po = stan();
    if (!po || po->wersja != przed->wersja || po->schemat != przed->schemat || po->zmiany - przed->zmiany != zapisane)
        return;
    std::optional<Zgodnosc> z = t_nowa ? t_nowa : zapamietana();
    if (z && z->stan == *przed) {
        z->stan = *po;
        t_nowa = z;
    }
}

/** What the database's sum() answers for a sum: nothing for no value, a
 *  whole number when only whole numbers were added; no answer where sum()
 *  fails for an overflow. */
std::optional<QVariant> suma(const kwoty::Sum &s)
{
    if (s.overflow)
        return std::nullopt;
    if (!s.any)
        return QVariant();
    if (s.fraction)
        return kwoty::total(s);
    constexpr kwoty::Wide unit = kwoty::Wide(1000000000) * kwoty::Wide(1000000000);
    const kwoty::Wide whole = s.value / unit;
    if (whole > kwoty::Wide(INT64_MAX) || whole < kwoty::Wide(INT64_MIN))
        return std::nullopt;
    return qlonglong(whole);
}

} // namespace

long dzien(const QDate &date) { return long(kDzienZero.daysTo(date)); }
QDate data(long dayNumber) { return kDzienZero.addDays(dayNumber); }

long Rok::kodBo() const
{
    const QDate d = data(poczatek);
    return dzien(QDate(d.year(), d.month(), 1));
}

long Rok::kodBz() const
{
    const QDate d = data(koniec);
    return dzien(QDate(d.year(), d.month(), 28));
}

long Rok::kodOstatniegoMiesiaca() const
{
    const QDate d = data(koniec);
    return dzien(QDate(d.year(), d.month(), 2));
}

bool Rok::maMiesiac(long code) const
{
    const QDate d = data(code);
    return d.day() == 2 && code > kodBo() && code <= kodOstatniegoMiesiaca();
}

namespace {

db::Result czytajRok(const QString &procedure, long firma, long id, Rok &rok)
{
    const db::Result r = db::executeNative(
        QStringLiteral("select poczatek_roku, koniec_roku, zamkniety_okres, zamkniete_bo, trim(status) "
                       "from LATA_OBROTOWE where id_lata_obrot = ? and id_firmy = ?"),
        {ll(id), ll(firma)});
    if (!r.ok)
        return r;
    if (r.rows.empty())
        return db::Result::failure(QStringLiteral("%1: rok obrotowy %2 firmy %3 nie istnieje.").arg(procedure).arg(id).arg(firma));
    const db::ResultRow &row = r.rows.front();
    rok.id = id;
    rok.firma = firma;
    rok.poczatek = long(row.value(0).toLongLong());
    rok.koniec = long(row.value(1).toLongLong());
    rok.zamknietyOkres = long(row.value(2).toLongLong());
    rok.zamknieteBo = row.value(3).toLongLong() == 1;
    rok.zatwierdzony = row.value(4).toString() == QLatin1String("2");
    if (rok.poczatek <= 0 || rok.koniec < rok.poczatek)
        return db::Result::failure(QStringLiteral("%1: rok obrotowy %2 nie ma poprawnych dat.").arg(procedure).arg(id));
    return r;
}

} // namespace

db::Result wykonaj(const QString &procedure, const db::Params &params, const Krok &krok)
{
    Argumenty a;
    a.firma = longArg(params, 0);
    a.rok = longArg(params, 1);
    a.okres = longArg(params, 2);
    a.uzytkownik = longArg(params, 3);
    a.tryb = longArg(params, 4);
    t_nowa.reset();
    std::optional<long> answer;
    const db::Result done = db::inTransaction([&]() -> db::Result {
        Rok rok;
        db::Result error = czytajRok(procedure, a.firma, a.rok, rok);
        if (!error.ok)
            return error;
        answer = krok(a, rok, error);
        if (!answer)
            return error.ok ? db::Result::failure(procedure) : error;
        return {};
    });
    std::optional<Zgodnosc> nowa = std::exchange(t_nowa, std::nullopt);
    if (!done.ok)
        return done;
    db::Connection *c = db::Connection::current();
    if (nowa && c && pozaTransakcja())
        c->remembered().insert(kZgodnosc, zapisz(*nowa));
    return code(*answer);
}

std::optional<long> niezatwierdzone(const Rok &rok, long period, db::Result &error)
{
    return liczba(QStringLiteral("select count(*) from NAG_DOK where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? "
                                 "and status <> 2"),
                  {ll(rok.firma), ll(rok.id), ll(period)}, error);
}

namespace {

/** The comparison itself, read from the books. */
std::optional<bool> porownajZapisy(const Rok &rok, long period, db::Result &error)
{
    // The lines are read once through the indexes that cover them and summed
    // here as they are stepped, by account and side, exactly; a grouped
    // statement over the same lines would sort them all first.
    struct Strony { db::Decimal wn, ma; };
    std::unordered_map<std::string, Strony> konta;
    std::string klucz;
    auto konto = [&](QByteArrayView nazwa) -> Strony & {
        klucz.assign(nazwa.data(), size_t(nazwa.size()));
        return konta[klucz];
    };
    const db::Params zakres{ll(rok.firma), ll(rok.id), ll(period)};
    const db::Result lines = db::streamNative(
        QStringLiteral("select p.konto_wn, p.kwota_wn, p.konto_ma, p.kwota_ma from NAG_DOK n "
                       "join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
                       "where n.id_firmy = ? and n.id_lata_obrot = ? and n.data_okresu = ?"),
        zakres, [&](const db::Row &row) {
            const QByteArrayView wn = row.utf8(0);
            if (!wn.isEmpty())
                konto(wn).wn += row.toDecimal(1);
            const QByteArrayView ma = row.utf8(2);
            if (!ma.isEmpty())
                konto(ma).ma += row.toDecimal(3);
            return true;
        });
    if (!lines.ok) {
        error = lines;
        return std::nullopt;
    }
    const db::Result obroty = db::streamNative(
        QStringLiteral("select nr_konta, obroty_wn, obroty_ma from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ? and data_okresu = ?"),
        zakres, [&](const db::Row &row) {
            Strony &k = konto(row.utf8(0));
            k.wn -= row.toDecimal(1);
            k.ma -= row.toDecimal(2);
            return true;
        });
    if (!obroty.ok) {
        error = obroty;
        return std::nullopt;
    }
    for (const auto &[nazwa, k] : konta)
        if (!k.wn.isZero() || !k.ma.isZero())
            return false;
    return true;
}

} // namespace

std::optional<bool> zapisyZgodneZObrotami(const Rok &rok, long period, db::Result &error)
{
    const std::optional<Stan> teraz = stan();
    const std::optional<Zgodnosc> znana = zapamietana();
    if (teraz && znana && znana->firma == rok.firma && znana->rok == rok.id && znana->okres == period && znana->stan == *teraz)
        return znana->zgodne;
    const std::optional<bool> z = porownajZapisy(rok, period, error);
    if (z && teraz)
        t_nowa = Zgodnosc{rok.firma, rok.id, period, *teraz, *z};
    return z;
}

std::optional<bool> obrotyBilansujaSie(const Rok &rok, long period, db::Result &error)
{
    const db::Result r = db::executeNative(
        QStringLiteral("select sum(obroty_wn), sum(obroty_ma) from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ? and data_okresu = ?"),
        {ll(rok.firma), ll(rok.id), ll(period)});
    if (!r.ok) {
        error = r;
        return std::nullopt;
    }
    if (r.rows.empty())
        return true;
    return db::Decimal::fromVariant(r.rows.front().value(0)) == db::Decimal::fromVariant(r.rows.front().value(1));
}

std::optional<long> kontrolaZerowegoSalda(const Rok &rok, long from, long upTo, long user, db::Result &error)
{
    const std::optional<Stan> przed = stan();
    const db::Result usun = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"),
                                              {ll(user), kKontekst});
    if (!usun.ok) {
        error = usun;
        return std::nullopt;
    }
    // The accounts with the control are few beside the turnovers of the
    // range: those are picked out as the range is stepped, each side summed
    // as sum() sums it; the map keeps the accounts in their byte order.
    struct Obroty {
        kwoty::Sum wn, ma;
        bool sa = false;   // any turnover in the range
    };
    std::map<std::string, Obroty, std::less<>> konta;
    db::Result r = db::streamNative(QStringLiteral("select nr_konta from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ? "
                                                   "and kontrola_zerowego_salda = 1"),
                                    {ll(rok.firma), ll(rok.id)}, [&](const db::Row &row) {
                                        const QByteArrayView k = row.utf8(0);
                                        konta.try_emplace(std::string(k.data(), size_t(k.size())));
                                        return true;
                                    });
    if (r.ok && !konta.empty())
        r = db::streamNative(
            QStringLiteral("select nr_konta, obroty_wn, obroty_ma from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ? "
                           "and data_okresu between ? and ?"),
            {ll(rok.firma), ll(rok.id), ll(from), ll(upTo)}, [&](const db::Row &row) {
                const QByteArrayView k = row.utf8(0);
                const auto it = konta.find(std::string_view(k.data(), size_t(k.size())));
                if (it != konta.end()) {
                    it->second.wn.add(row, 1);
                    it->second.ma.add(row, 2);
                    it->second.sa = true;
                }
                return true;
            });
    if (!r.ok) {
        error = r;
        return std::nullopt;
    }
    std::vector<db::Params> wiersze;
    for (const auto &[nazwa, obroty] : konta) {
        if (!obroty.sa)
            continue;
        const std::optional<QVariant> wn = suma(obroty.wn), ma = suma(obroty.ma);
        if (!wn || !ma) {
            error = db::Result::failure(QString::fromLatin1(kwoty::kOverflow));
            return std::nullopt;
        }
        const db::Decimal saldo = db::Decimal::fromVariant(*wn) - db::Decimal::fromVariant(*ma);
        if (saldo.isZero())
            continue;
        const QString konto = QString::fromUtf8(nazwa);
        if (saldo > db::Decimal())
            wiersze.push_back({ll(user), kKontekst, konto, saldo.toString(), QString(), QString()});
        else
            wiersze.push_back({ll(user), kKontekst, QString(), QString(), konto, (-saldo).toString()});
    }
    if (!wiersze.empty()) {
        const db::Result w = db::executeMany(
            QStringLiteral("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4) values (?, ?, ?, ?, ?, ?)"),
            wiersze);
        if (!w.ok) {
            error = w;
            return std::nullopt;
        }
    }
    przenies(przed, usun.affected + qint64(wiersze.size()));
    return long(wiersze.size());
}

db::Result numerujDziennik(const Rok &rok, long period)
{
    // The numbers go on from the year's last; the period's documents are
    // taken in their order and each written by its key, which costs less
    // than an update joined to a numbered selection of them.
    db::Result error;
    const std::optional<long> ostatni = liczba(
        QStringLiteral("select coalesce(max(nr_dziennika), 0) from NAG_DOK where id_firmy = ? and id_lata_obrot = ?"),
        {ll(rok.firma), ll(rok.id)}, error);
    if (!ostatni)
        return error;
    std::vector<db::Params> numery;
    qlonglong nr = *ostatni;
    const db::Result dokumenty = db::streamNative(
        QStringLiteral("select id_nag_dok from NAG_DOK where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? and nr_dziennika = 0 "
                       "order by data_biezaca, nr_ewid_dok, id_nag_dok"),
        {ll(rok.firma), ll(rok.id), ll(period)}, [&](const db::Row &row) {
            numery.push_back({++nr, row.toInt(0)});
            return true;
        });
    if (!dokumenty.ok || numery.empty())
        return dokumenty;
    return db::executeMany(QStringLiteral("update NAG_DOK set nr_dziennika = ? where id_nag_dok = ?"), numery);
}

} // namespace server::Internal::zamkniecie
