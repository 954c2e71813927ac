#include "kontrola_zamkniecia.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include <string>
#include <unordered_map>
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
    db::Transaction tx;
    Rok rok;
    db::Result error = czytajRok(procedure, a.firma, a.rok, rok);
    if (!error.ok)
        return error;
    const std::optional<long> answer = krok(a, rok, error);
    if (!answer)
        return error.ok ? db::Result::failure(procedure) : error;
    if (!tx.commit())
        return db::Result::failure(tx.error());
    return code(*answer);
}

std::optional<long> niezatwierdzone(const Rok &rok, long period, db::Result &error)
{
    return liczba(QStringLiteral("select count(*) from NAG_DOK where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? "
                                 "and status <> 2"),
                  {ll(rok.firma), ll(rok.id), ll(period)}, error);
}

std::optional<bool> zapisyZgodneZObrotami(const Rok &rok, long period, db::Result &error)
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
    db::Result r = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"),
                                     {ll(user), kKontekst});
    if (r.ok)
        r = db::executeNative(
            QStringLiteral("select o.nr_konta, sum(o.obroty_wn), sum(o.obroty_ma) from OBROTY_KONT o "
                           "join WARTOSCI_KONT k on k.id_firmy = o.id_firmy and k.id_lata_obrot = o.id_lata_obrot and k.nr_konta = o.nr_konta "
                           "where o.id_firmy = ? and o.id_lata_obrot = ? and o.data_okresu between ? and ? "
                           "and k.kontrola_zerowego_salda = 1 group by o.nr_konta order by o.nr_konta"),
            {ll(rok.firma), ll(rok.id), ll(from), ll(upTo)});
    if (!r.ok) {
        error = r;
        return std::nullopt;
    }
    std::vector<db::Params> wiersze;
    for (const db::ResultRow &row : r.rows) {
        const db::Decimal saldo = db::Decimal::fromVariant(row.value(1)) - db::Decimal::fromVariant(row.value(2));
        if (saldo.isZero())
            continue;
        const QString konto = row.value(0).toString();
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
    return long(wiersze.size());
}

db::Result numerujDziennik(const Rok &rok, long period)
{
    return db::executeNative(
        QStringLiteral("update NAG_DOK set nr_dziennika = r.ostatni + r.n from ("
                       "  select id_nag_dok, row_number() over (order by data_biezaca, nr_ewid_dok, id_nag_dok) as n, "
                       "    (select coalesce(max(nr_dziennika), 0) from NAG_DOK where id_firmy = ? and id_lata_obrot = ?) as ostatni "
                       "  from NAG_DOK where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? and nr_dziennika = 0) r "
                       "where NAG_DOK.id_nag_dok = r.id_nag_dok"),
        {ll(rok.firma), ll(rok.id), ll(rok.firma), ll(rok.id), ll(period)});
}

} // namespace server::Internal::zamkniecie
