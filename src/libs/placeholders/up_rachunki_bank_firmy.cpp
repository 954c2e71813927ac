/*
 * Edits or deletes one row of RACHUNEK_FIRMY for a caller that has filled the global buffer and
 * GlobalRequest. A delete runs straight away; any other request opens Form, whose Init keeps the
 * request, whose Setup loads the row into buffer and window, and whose TakeAccepted writes the
 * entries to the buffer and then to the table. The caller must have set ID_RACHUNKU for a change
 * or delete, and ID_FIRMY for an insert. The outcome goes back in GlobalResponse as Completed or
 * Cancelled.
 */
#include "placeholders.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// PartnersLib's form of one bank account of a company, in the small shape
// the company form needs of it: the row in the RACHUNEK_FIRMY buffer, the
// request in GlobalRequest (a delete at once, without a window), the row
// written at once, the answer in GlobalResponse.

namespace placeholders {
namespace {

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Rachunek bankowy firmy"), 240, 100);
    auto &k = d.controls;
    const std::pair<const char *, const char *> pola[] = {{"?RBF:KOD_RACHUNKU", "Kod"}, {"?RBF:LK", "LK"},
                                                          {"?RBF:NUMER_RACHUNKU", "Nr rachunku"}, {"?RBF:SYM_WALUTY", "Waluta"}};
    // One picture per row of pola, matched by position through i, so a new field needs an entry in
    // both arrays at the same place. The @s lengths are repeated as cuts in TakeAccepted.
    const char *pictures[] = {"@n9", "@s2", "@s100", "@s3"};
    int i = 0;
    for (const auto &[id, prompt] : pola) {
        // mid(5) drops the five characters "?RBF:", so "?RBF:LK" gets the prompt "?PROMPT_LK".
        k.push_back(rt::control(QStringLiteral("?PROMPT_") + QString::fromLatin1(id).mid(5), rt::Ctl::Prompt, QString::fromUtf8(prompt)));
        k.push_back(rt::control(QString::fromLatin1(id), rt::Ctl::Entry, {}, {}, QString::fromLatin1(pictures[i++])));
    }
    k.push_back(rt::control("?HINT_OK", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?OK", rt::Ctl::Button, QStringLiteral("Zapisz")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_CANCEL", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CANCEL", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

class Form : public rt::StandardWindow {
public:
    Form() : rt::StandardWindow(rt::frameOptions(QStringLiteral("UP_RACHUNKI_BANK_FIRMY"), QStringLiteral("?CANCEL")), declaration()) {}

    rt::Level Init() override
    {
        // Kept in the form because Setup and TakeAccepted both choose between insert and update
        // later, when the global may no longer hold this request.
        m_request = rt::GlobalRequest;
        return rt::StandardWindow::Init();
    }
    rt::Level Setup() override
    {
        auto &r = RACHUNEK_FIRMY;
        // A change starts from the row as the table has it now, not from what the caller left in
        // the buffer. When no row is found, the buffer's own values are shown.
        if (m_request != rt::Request::Insert) {
            EXECVAX(QStringLiteral("select KOD_RACHUNKU, LK, NUMER_RACHUNKU, SYM_WALUTY from RACHUNEK_FIRMY where ID_RACHUNKU = ?"),
                    {qlonglong(r.ID_RACHUNKU)});
            if (NEXT(VAX_FK)) {
                r.KOD_RACHUNKU = long(VAX_FK.num(1).toLongLong());
                r.LK = VAX_FK.col(2);
                r.NUMER_RACHUNKU = VAX_FK.col(3);
                r.SYM_WALUTY = VAX_FK.col(4);
            }
        } else if (r.SYM_WALUTY.isEmpty()) {
            // Only a new account without a currency gets PLN; one the caller preset is kept.
            r.SYM_WALUTY = QStringLiteral("PLN");
        }
        window->setValue(ctl(QStringLiteral("?RBF:KOD_RACHUNKU")), qlonglong(r.KOD_RACHUNKU));
        window->setValue(ctl(QStringLiteral("?RBF:LK")), r.LK);
        window->setValue(ctl(QStringLiteral("?RBF:NUMER_RACHUNKU")), r.NUMER_RACHUNKU);
        window->setValue(ctl(QStringLiteral("?RBF:SYM_WALUTY")), r.SYM_WALUTY);
        return rt::Level::Benign;
    }
    rt::Level TakeAccepted() override
    {
        if (field() != ctl(QStringLiteral("?OK")))
            return rt::StandardWindow::TakeAccepted();
        auto &r = RACHUNEK_FIRMY;
        r.KOD_RACHUNKU = window->valueText(ctl(QStringLiteral("?RBF:KOD_RACHUNKU"))).toLong();
        // The cuts to 2, 100 and 3 characters follow the entry pictures @s2, @s100 and @s3.
        r.LK = window->valueText(ctl(QStringLiteral("?RBF:LK"))).left(2);
        r.NUMER_RACHUNKU = window->valueText(ctl(QStringLiteral("?RBF:NUMER_RACHUNKU"))).left(100);
        r.SYM_WALUTY = window->valueText(ctl(QStringLiteral("?RBF:SYM_WALUTY"))).left(3);
        const db::Params values{qlonglong(r.KOD_RACHUNKU), r.LK, r.NUMER_RACHUNKU, r.SYM_WALUTY};
        if (m_request == rt::Request::Insert) {
            EXECSQL(QStringLiteral("insert into RACHUNEK_FIRMY (KOD_RACHUNKU, LK, NUMER_RACHUNKU, SYM_WALUTY, ID_FIRMY) values (?, ?, ?, ?, ?)"),
                    values + db::Params{qlonglong(r.ID_FIRMY)});
            if (!ERRORCODE())
                r.ID_RACHUNKU = FUNCVAY(QStringLiteral("select max(ID_RACHUNKU) from RACHUNEK_FIRMY where ID_FIRMY = ?"),
                                        {qlonglong(r.ID_FIRMY)}).toLong();
        } else {
            EXECSQL(QStringLiteral("update RACHUNEK_FIRMY set KOD_RACHUNKU = ?, LK = ?, NUMER_RACHUNKU = ?, SYM_WALUTY = ? where ID_RACHUNKU = ?"),
                    values + db::Params{qlonglong(r.ID_RACHUNKU)});
        }
        if (ERRORCODE()) {
            // After a failed write the form stays open with its entries, and Response is not set
            // to Completed, so the user can correct and save again or leave.
            MSG_OST(FILEERROR());
            return rt::Level::Benign;
        }
        Response = rt::Response::Completed;
        Close();
        return rt::Level::Benign;
    }

private:
    int m_request = 0;
};

} // namespace

void UP_RACHUNKI_BANK_FIRMY()
{
    rt::calllog::record(QStringLiteral("PartnersLib UP_RACHUNKI_BANK_FIRMY(%1)").arg(rt::GlobalRequest));
    if (rt::GlobalRequest == rt::Request::Delete) {
        rt::GlobalRequest = 0;
        EXECSQL(QStringLiteral("delete from RACHUNEK_FIRMY where ID_RACHUNKU = ?"), {qlonglong(RACHUNEK_FIRMY.ID_RACHUNKU)});
        if (ERRORCODE())
            MSG_OST(FILEERROR());
        rt::GlobalResponse = ERRORCODE() ? rt::Response::Cancelled : rt::Response::Completed;
        return;
    }
    Form f;
    // Whatever ends the form other than a successful save is reported as Cancelled.
    rt::GlobalResponse = f.Run() == rt::Response::Completed ? rt::Response::Completed : rt::Response::Cancelled;
}

} // namespace placeholders
