/*
 * Keeps the account sets of the options in one shared queue between reading them from OPCJE_ZBIOR
 * and writing them back. Wyczysc_zbior_opcji must come first, then Wczytaj_zbior_opcji fills the
 * queue once, tekstZbioruOpcji reads it for display and Zapisz_zbior_opcji stores it in place of
 * the old rows.
 */
#include "zbior_opcji.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/text.h"

namespace years {

void Wyczysc_zbior_opcji()
{
    // Emptied before the flag is cleared, because loading appends: a load let in earlier would add
    // to the old rows.
    ZBIOR_OPCJI.clear();
    ZBIOR_OPCJI_WCZYTANY = false;
}

QString nazwaKonta(const QString &number)
{
    // Leaves its answer in the shared ZAPYTANIESQL, overwriting what an earlier EXECSQL put there.
    EXECSQL(QStringLiteral("CALL USTAL_NAZWE_KONTA(?, ?, ?)"),
            {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), number});
    if (!NEXT(ZAPYTANIESQL))
        return QString();
    return ZAPYTANIESQL.KOL3.left(200);
}

void Wczytaj_zbior_opcji()
{
    // test-and-set in one step: two editors' windows never load it twice
    if (ZBIOR_OPCJI_WCZYTANY.exchange(true))
        return;
    rt::WaitCursor czekaj;
    // Held in a result of its own, so the nazwaKonta calls in the loop do not disturb the rows
    // being walked.
    const db::Result r = db::execute(QStringLiteral("select element, id_opcje from OPCJE_ZBIOR where id_firmy = ? and id_lata_obrot = ? "
                                                    "order by element"),
                                     {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())});
    if (!r.ok) {
        rt::Message(r.error, kCaptionOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
        return;
    }
    // Collected aside, with one server call per name, and added to the queue in a single update.
    std::vector<ZbiorOpcjiRow> rows;
    rows.reserve(r.rows.size());
    for (const auto &row : r.rows) {
        ZbiorOpcjiRow z;
        z.NUMER = rt::withoutTrailingBlanks(row.value(0).toString()).left(60);
        z.ID_OPCJE = long(row.value(1).toLongLong());
        z.NAZWA = nazwaKonta(z.NUMER);
        rows.push_back(std::move(z));
    }
    ZBIOR_OPCJI.update([&](std::vector<ZbiorOpcjiRow> &q) {
        for (auto &z : rows)
            q.push_back(std::move(z));
    });
}

QString tekstZbioruOpcji(long option)
{
    QString text;
    for (const ZbiorOpcjiRow &z : ZBIOR_OPCJI.get()) {
        if (z.ID_OPCJE != option)
            continue;
        const QString number = rt::withoutTrailingBlanks(z.NUMER);
        const QString next = text.isEmpty() ? number : text + QStringLiteral(", ") + number;
        // With six-character numbers five fit (38 characters); a sixth would make 46, so the text
        // ends in "..." at 41.
        if ((text + QStringLiteral(", ") + number).size() > 45) {
            text += QStringLiteral("...");
            break;
        }
        text = next;
    }
    return text;
}

bool Zapisz_zbior_opcji(long company, long year, QString &error)
{
    // Deletes before inserting; if the insert fails, only the caller's rollback brings the old
    // rows back.
    db::Result r = db::execute(QStringLiteral("delete from OPCJE_ZBIOR where id_firmy = ? and id_lata_obrot = ?"),
                               {qlonglong(company), qlonglong(year)});
    if (!r.ok) {
        error = r.error;
        return false;
    }
    std::vector<db::Params> rows;
    for (const ZbiorOpcjiRow &z : ZBIOR_OPCJI.get())
        rows.push_back({z.NUMER, qlonglong(z.ID_OPCJE), qlonglong(company), qlonglong(year)});
    // An empty queue is valid: the delete alone has then stored it.
    if (rows.empty())
        return true;
    r = db::executeMany(QStringLiteral("insert into OPCJE_ZBIOR (element, id_opcje, id_firmy, id_lata_obrot) values (?, ?, ?, ?)"), rows);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    return true;
}

} // namespace years
