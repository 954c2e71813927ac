#include "numeracja.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// PRZENUMERUJ_DOKUMENTY(company, year, period code, user identifier, type or
// journal id (0 = all)): new record numbers for the documents of the period,
// and of the later periods when the company numbers on through the year,
// within each journal or document type as the company's parameters say
// (numeracja.h), or only within the one given. The numbers run from 1 in
// the period (numbering anew in every period) or on from the highest number
// of the earlier periods, in the order of period, posting date, the old
// number and the id.
//
// Answers code 1, and changes nothing, while another user holds a lock of
// one of those documents (BLOKADY kind "NAG_DOK"); code 2 while one of them
// is approved; else code 0, after writing one KOMUNIKAT row per document whose
// number changed under "PD" and the user: tekst1 the number before, tekst2
// the number after, tekst3 the document's period code, tekst4 its id. The
// user's earlier "PD" rows go first. One transaction.

namespace server::Internal {

db::Result PRZENUMERUJ_DOKUMENTY(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), period = longArg(args, 2);
    const qlonglong user = numerUzytkownika(textArg(args, 3));
    const qlonglong grupa = longArg(args, 4);
    const Numeracja n = numeracja(long(company), long(year));
    // our own fragments only: the grouping column and the period's comparison
    const QString zakres = QStringLiteral("n.id_firmy = ? and n.id_lata_obrot = ? and n.data_okresu %1 ? and (? = 0 or n.%2 = ?)")
                               .arg(n.wOkresie ? QStringLiteral("=") : QStringLiteral(">="), n.grupa);
    const db::Params zakresArgs{company, year, period, grupa, grupa};

    return db::inTransaction([&]() -> db::Result {
        db::Result r = db::executeNative(
            QStringLiteral("select count(*) from NAG_DOK n join BLOKADY b on b.rodzaj = 'NAG_DOK' and b.id_rekordu = n.id_nag_dok "
                           "where b.id_uzytkownika <> ? and ") + zakres,
            db::Params{user} + zakresArgs);
        if (!r.ok)
            return r;
        if (!r.rows.empty() && r.rows.front().value(0).toLongLong() > 0)
            return code(1);
        r = db::executeNative(QStringLiteral("select count(*) from NAG_DOK n where n.status = 2 and ") + zakres, zakresArgs);
        if (!r.ok)
            return r;
        if (!r.rows.empty() && r.rows.front().value(0).toLongLong() > 0)
            return code(2);

        r = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = 'PD'"), {user});
        if (!r.ok)
            return r;
        // earlier periods give the first number when the numbering runs on
        const QString poczatek = n.wOkresie
            ? QStringLiteral("0")
            : QStringLiteral("coalesce((select max(e.nr_ewid_dok) from NAG_DOK e where e.id_firmy = n.id_firmy and "
                             "e.id_lata_obrot = n.id_lata_obrot and e.data_okresu < ? and e.%1 = n.%1), 0)").arg(n.grupa);
        db::Params wstawArgs{user};
        if (!n.wOkresie)
            wstawArgs << period;
        wstawArgs << zakresArgs;
        r = db::executeNative(
            QStringLiteral("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4) "
                           "select ?, 'PD', cast(stary as text), cast(nowy as text), cast(okres as text), cast(id as text) from ("
                           "  select n.id_nag_dok as id, n.nr_ewid_dok as stary, n.data_okresu as okres, %1 + row_number() over ("
                           "    partition by n.%2 order by n.data_okresu, n.data_biezaca, n.nr_ewid_dok, n.id_nag_dok) as nowy "
                           "  from NAG_DOK n where %3) "
                           "where nowy <> stary order by okres, nowy")
                .arg(poczatek, n.grupa, zakres),
            wstawArgs);
        if (!r.ok)
            return r;
        r = db::executeNative(
            QStringLiteral("update NAG_DOK set nr_ewid_dok = cast(k.tekst2 as integer) from KOMUNIKAT k "
                           "where k.id_uzytkownika = ? and k.kontekst = 'PD' and NAG_DOK.id_nag_dok = cast(k.tekst4 as integer)"),
            {user});
        return r.ok ? code(0) : r;
    });
}

} // namespace server::Internal
