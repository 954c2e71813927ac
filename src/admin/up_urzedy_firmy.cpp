/*
 * Adds, corrects or deletes one row of URZEDY_FIRMY. The shared record URZEDY_FIRMY carries the
 * data: Setup shows it, pobierz copies the typed date back into it, slownik puts the chosen office
 * into it, and Zapisz writes it to the database. Up_Urzedy_Firmy hands obsluzZadanie two
 * callbacks, one that deletes and one that runs the form. Response is set to Completed only after
 * a successful write.
 */
#include "admin.h"
#include "formularz.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>

#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// One dated tax office of the company open in the company form. The office
// is always one of the dictionary's tax offices: chosen in the offices
// dictionary, or found there by the name shown when the form saves.

namespace admin {
namespace {

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Firma/Urzędy skarbowe/Dodaj"), 246, 90);
    auto &k = d.controls;
    k.push_back(rt::control("?ACTIONMESSAGE", rt::Ctl::String));
    k.push_back(rt::control("?PROMPT_DATA_OD", rt::Ctl::Prompt, QStringLiteral("Data")));
    k.push_back(rt::control("?URF:DATA_OD", rt::Ctl::Spin, {}, {}, QStringLiteral("@d6-")));
    k.push_back(rt::control("?B_DATA_OD", rt::Ctl::Button, QStringLiteral("...")));
    k.push_back(rt::control("?PROMPT_NAZWA_URZEDU", rt::Ctl::Prompt, QStringLiteral("Urząd Skarbowy")));
    k.push_back(rt::control("?NAZWA_URZEDU", rt::Ctl::Entry, {}, {}, QStringLiteral("@s60")));
    // The name cannot be typed over; it changes only through slownik, so it stays in step with
    // m_nazwa.
    k.back().readOnly = true;
    k.push_back(rt::control("?B_URZEDY", rt::Ctl::Button));
    k.back().icon = QStringLiteral("book.ico");
    k.push_back(rt::control("?HINT_OK", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?OK", rt::Ctl::Button, QStringLiteral("Zapisz")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_CANCEL", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CANCEL", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

// Callers that must tell a failed query from a usable name check ERRORCODE() right after this
// call, as slownik does.
QString nazwaUrzedu(long id)
{
    return FUNCVAY(QStringLiteral("select NAZWA from URZEDY where ID_URZEDU = ?"), {qlonglong(id)});
}

class ThisWindow : public Formularz {
public:
    ThisWindow() : Formularz(QStringLiteral("Up_Urzedy_Firmy"), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

private:
    void pobierz();
    void slownik();
    void Zapisz() override;

    QString m_nazwa;         // NAZWA_URZEDU
    // While this is false, Zapisz finds the office again by name instead of relying on the
    // identifier in the record.
    bool m_wybrany = false;  // taken from the dictionary in this opening
};

rt::Level ThisWindow::Setup()
{
    pokazAkcje(QStringLiteral("Firma/Urzędy skarbowe/Dodaj"), QStringLiteral("Firma/Urzędy skarbowe/Popraw"));
    // A new row, or a row with no office yet, starts with an empty name.
    if (m_request != rt::Request::Insert && URZEDY_FIRMY.ID_URZEDU)
        m_nazwa = nazwaUrzedu(URZEDY_FIRMY.ID_URZEDU);
    window->setValue(ctl(QStringLiteral("?URF:DATA_OD")), coredata::dayText(URZEDY_FIRMY.DATA_OD));
    window->setValue(ctl(QStringLiteral("?NAZWA_URZEDU")), m_nazwa);
    FIRSTFIELD = ctl(QStringLiteral("?URF:DATA_OD"));
    return rt::Level::Benign;
}

void ThisWindow::pobierz()
{
    const QString data = window->valueText(ctl(QStringLiteral("?URF:DATA_OD"))).trimmed();
    const long dzien = coredata::dayFromText(data);
    // Text that gives no day leaves the record's previous date alone, while an emptied field does
    // overwrite it.
    if (dzien || data.isEmpty())
        URZEDY_FIRMY.DATA_OD = dzien;
}

void ThisWindow::slownik()
{
    // Cleared first so that a nonzero value after the call can only come from a choice made in the
    // dictionary; without this an earlier choice would be taken again.
    ID_URZEDU = 0;
    pobierz();
    rt::procedures::call(QStringLiteral("URZEDY"), QString(), QStringLiteral("1"), QString::number(URZEDY_FIRMY.ID_URZEDU));
    if (const long id = ID_URZEDU.get()) {
        const QString nazwa = nazwaUrzedu(id);
        // The record, the name and the flag change together, and only when the name could be read.
        // Otherwise the previous office remains in place.
        if (!ERRORCODE() && !nazwa.isEmpty()) {
            m_wybrany = true;
            m_nazwa = nazwa;
            URZEDY_FIRMY.ID_URZEDU = id;
        }
    }
    window->setValue(ctl(QStringLiteral("?NAZWA_URZEDU")), m_nazwa);
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    // A date that fails the check ends the handling here, before any base class sees the event.
    if (id == QLatin1String("?URF:DATA_OD") && !dataWPolu(*this, field()))
        return rt::Level::Benign;
    if (id == QLatin1String("?B_URZEDY")) {
        slownik();
    } else if (id == QLatin1String("?B_DATA_OD")) {
        // The typed date is stored first so that the calendar opens on it rather than on the older
        // value in the record.
        pobierz();
        const QRect win = window->geometry();
        const QRect b = window->state(field()).rect;
        // The calendar opens right under the button. With the window at (100, 50) and a button at
        // (80, 20) of height 12, it gets (180, 82).
        URZEDY_FIRMY.DATA_OD = KALENDARZ(win.x() + b.x(), win.y() + b.y() + b.height(), URZEDY_FIRMY.DATA_OD);
        window->setValue(ctl(QStringLiteral("?URF:DATA_OD")), coredata::dayText(URZEDY_FIRMY.DATA_OD));
        pressKey(rt::Key::Tab);
    } else {
        return Formularz::TakeAccepted();
    }
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::Zapisz()
{
    // The date is checked here too, not just when its field is accepted, and a failure stops the
    // save before the record or the database is touched.
    if (!dataWPolu(*this, ctl(QStringLiteral("?URF:DATA_OD"))))
        return;
    pobierz();
    if (!m_wybrany) {
        // Without a dictionary choice in this opening, the shown name must match an office of type
        // US exactly. The identifier of the first match replaces the one in the record, also when
        // correcting a row.
        EXECVAX(QStringLiteral("select ID_URZEDU from URZEDY where TYP_URZEDU = 'US' and NAZWA = ?"), {m_nazwa});
        if (ERRORCODE()) {
            // the dictionary could not be read: that is no answer that the office is missing
            MSG_OST(FILEERROR());
            return;
        }
        if (!NEXT(VAX_FK)) {
            const int odp = rt::Message(QStringLiteral("Podana nazwa urzędu nie występuje w tabeli Urzędów Skarbowych"),
                                        QStringLiteral("KV-Zordi: Informacja"), rt::Icon::Exclamation,
                                        QStringLiteral("Słownk|Anuluj"), 1);
            // The first button reopens the dictionary by posting its button's event; any other
            // answer moves to the name. The save ends either way and has to be started again.
            if (odp == 1)
                Post(rt::Event::Accepted, ctl(QStringLiteral("?B_URZEDY")));
            else
                select(ctl(QStringLiteral("?NAZWA_URZEDU")));
            return;
        }
        URZEDY_FIRMY.ID_URZEDU = long(VAX_FK.num(1).toLongLong());
    }
    db::Result r;
    if (m_request == rt::Request::Insert) {
        // Company and type are set only for a new row; a correction changes just the office and
        // the date.
        URZEDY_FIRMY.ID_FIRMY = ID_NOWEJ_FIRMY.get();
        URZEDY_FIRMY.TYP_URZEDU = QStringLiteral("US");
        r = db::execute(QStringLiteral("insert into URZEDY_FIRMY (ID_URZEDU, ID_FIRMY, TYP_URZEDU, DATA_OD) values (?, ?, ?, ?)"),
                        {qlonglong(URZEDY_FIRMY.ID_URZEDU), qlonglong(URZEDY_FIRMY.ID_FIRMY), URZEDY_FIRMY.TYP_URZEDU,
                         qlonglong(URZEDY_FIRMY.DATA_OD)});
        // Fetched only after the insert succeeded, so the shared record then identifies the new
        // row.
        if (r.ok)
            URZEDY_FIRMY.ID_URZEDY_FIRMY = nowyIdentyfikator();
    } else {
        r = db::execute(QStringLiteral("update URZEDY_FIRMY set ID_URZEDU = ?, DATA_OD = ? where ID_URZEDY_FIRMY = ?"),
                        {qlonglong(URZEDY_FIRMY.ID_URZEDU), qlonglong(URZEDY_FIRMY.DATA_OD), qlonglong(URZEDY_FIRMY.ID_URZEDY_FIRMY)});
    }
    // A refused write returns before Response is set and leaves the form open with its values.
    if (!r.ok) {
        MSG_OST(bladZapisu(r.error));
        return;
    }
    Response = rt::Response::Completed;
    Close();
}

} // namespace

void Up_Urzedy_Firmy()
{
    // Returns false with the database's message in error when the delete failed.
    auto usun = [](QString &error) {
        EXECSQL(QStringLiteral("delete from URZEDY_FIRMY where ID_URZEDY_FIRMY = ?"), {qlonglong(URZEDY_FIRMY.ID_URZEDY_FIRMY)});
        if (ERRORCODE())
            error = FILEERROR();
        return !ERRORCODE();
    };
    // The form is built inside the callback, so it comes into being only if obsluzZadanie calls
    // it.
    obsluzZadanie(usun, [] {
        ThisWindow w;
        return w.Run();
    });
}

} // namespace admin
