/*
 * Carries a record form from the list window's request to the answer that window reads.
 * obsluzZadanie deletes at once or runs the form; the form keeps the request in Init, ?OK calls
 * the derived Zapisz, and zapisano closes it as completed. Anything else that ends the form counts
 * as cancelled.
 */
#include "formularz.h"

#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <db/transaction.h>

#include "runtime/events.h"
#include "runtime/interaction.h"
#include "runtime/toolkit.h"

namespace admin {

Formularz::Formularz(const QString &procedure, rt::WindowDecl decl)
    : rt::StandardWindow(rt::frameOptions(procedure, QStringLiteral("?CANCEL")), std::move(decl))
{
}

rt::Level Formularz::Init()
{
    m_request = rt::GlobalRequest;
    return rt::StandardWindow::Init();
}

void Formularz::zapisano()
{
    // The values are taken from the window's fields, so this comes before Close.
    rt::history::remember(*window, m_historia);
    Response = rt::Response::Completed;
    Close();
}

void Formularz::polaHistorii(const QStringList &ids)
{
    m_historia = ids;
    rt::history::enable(*window, ids);
}

rt::Level Formularz::TakeFieldEvent()
{
    // The key is handled only on a field listed in m_historia, with the case of its id ignored;
    // elsewhere it goes on to the frame.
    if (event() == rt::Event::AlertKey && keyCode() == rt::history::key()
        && m_historia.contains(window->idOf(field()), Qt::CaseInsensitive)) {
        rt::history::recall(*window, field());
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level Formularz::TakeAccepted()
{
    if (window->idOf(field()) == QLatin1String("?OK")) {
        // Saving does not close the form by itself: if Zapisz returns without calling zapisano,
        // the user stays in it.
        Zapisz();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeAccepted();
}

void Formularz::pokazAkcje(const QString &dodaj, const QString &popraw)
{
    // Relies on m_request, so call it after Init.
    const QString akcja = m_request == rt::Request::Insert ? dodaj : popraw;
    window->setTitle(akcja);
    const int naglowek = ctl(QStringLiteral("?ACTIONMESSAGE"));
    window->setValue(naglowek, akcja);
    STRSTYLTOOLBAR(naglowek);
}

void dodajPrzyciskiFormularza(std::vector<rt::ControlDecl> &k, const QString &zapisz, const QString &anuluj)
{
    k.push_back(rt::control("?HINT_OK", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?OK", rt::Ctl::Button, zapisz));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_CANCEL", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CANCEL", rt::Ctl::Button, anuluj));
    k.back().key = rt::Key::Esc;
}

void obsluzZadanie(const std::function<bool(QString &error)> &usun, const std::function<int()> &formularz)
{
    if (rt::GlobalRequest == rt::Request::Delete) {
        // No window opens to take the request, so it is cleared here and cannot reach the next
        // one.
        rt::GlobalRequest = 0;
        QString error;
        const bool ok = usun(error);
        if (!ok)
            MSG_OST(bladZapisu(error));
        rt::GlobalResponse = ok ? rt::Response::Completed : rt::Response::Cancelled;
        return;
    }
    rt::GlobalResponse = formularz() == rt::Response::Completed ? rt::Response::Completed : rt::Response::Cancelled;
}

bool zapiszRazem(const std::function<bool(QString &error)> &zapis, QString &error)
{
    QString why;
    if (db::inTransaction(why, zapis))
        return true;
    // On success error is left untouched.
    error = bladZapisu(why);
    return false;
}

} // namespace admin
