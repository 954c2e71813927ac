/*
 * Shows a modal form for a log-in and password and hands the accepted pair back through the
 * caller's own strings. Setup fills the fields, accepting the confirm button leads to the checks
 * in zatwierdz, and only a pair that passes them is written back. The result flag starts at 0 and
 * turns to 1 on that path alone, so the caller can tell confirmation from any other way out.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

// The log-in of the SMS sending service, taken for the company parameters.
// The caller keeps the pair as one value with a colon between log-in and
// password, hence the refusal of a colon in either. The dialog neither
// contacts the service nor writes anything: the secret stays in the caller's
// hands and is never put into a log.

namespace years {
namespace {

constexpr int kLoginLength = 50;      // the caller's text, blank-padded
constexpr int kHasloLength = 99;

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Logowanie do usługi SMS"), 200, 70);
    auto &c = d.controls;
    c.push_back(rt::control("?PROMPT_LOGIN", rt::Ctl::Prompt, QStringLiteral("Login")));
    c.push_back(rt::control("?LOGIN", rt::Ctl::Entry, {}, {}, QStringLiteral("@s49")));
    c.push_back(rt::control("?PROMPT_HASLO", rt::Ctl::Prompt, QStringLiteral("Hasło")));
    c.push_back(rt::control("?HASLO", rt::Ctl::Entry, {}, {}, QStringLiteral("@s99")));
    // back() means the control pushed last, so this line and the key assignments below must stay
    // directly after their own push_back.
    c.back().password = true;
    c.push_back(rt::control("?HINT_BUTTON1", rt::Ctl::String, QStringLiteral("F10")));
    c.push_back(rt::control("?BUTTON1", rt::Ctl::Button, QStringLiteral("Zatwierdź")));
    c.back().key = rt::Key::F10;
    c.push_back(rt::control("?HINT_CANCEL", rt::Ctl::String, QStringLiteral("Esc")));
    c.push_back(rt::control("?CANCEL", rt::Ctl::Button, QStringLiteral("Rezygnuj")));
    c.back().key = rt::Key::Esc;
    return d;
}

class ThisWindow : public rt::StandardWindow {
public:
    // Both strings are held by reference, so they must outlive the window.
    ThisWindow(QString &login, QString &haslo)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("SMSLogin"), QStringLiteral("?CANCEL")), declaration()),
          m_login(login), m_haslo(haslo)
    {}

    rt::Level Setup() override
    {
        AddItem(ctl(QStringLiteral("?CANCEL")), rt::Response::Cancelled);
        // The padding is removed so that the user edits the bare text, cut to the 49 characters
        // the entry's picture allows. The password below is only cut, since its trailing blanks
        // may belong to it.
        window->setValue(ctl(QStringLiteral("?LOGIN")), rt::withoutTrailingBlanks(m_login).left(kLoginLength - 1));
        window->setValue(ctl(QStringLiteral("?HASLO")), m_haslo.left(kHasloLength));
        FIRSTFIELD = ctl(QStringLiteral("?LOGIN"));
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        // The base handler runs afterwards in every case, also when the input was refused.
        if (field() == ctl(QStringLiteral("?BUTTON1")))
            zatwierdz();
        return rt::StandardWindow::TakeAccepted();
    }

    std::uint8_t wynik = 0;

private:
    void odmowa(const QString &text, const char *focus)
    {
        MSG_INF(text);
        select(ctl(QString::fromLatin1(focus)));
    }

    void zatwierdz()
    {
        const QString login = window->valueText(ctl(QStringLiteral("?LOGIN")));
        const QString haslo = window->valueText(ctl(QStringLiteral("?HASLO")));
        // The checks stop at the first failure, before anything is assigned, so a refusal leaves
        // the window open and the caller's strings as they were. Input made only of blanks counts
        // as empty.
        if (login.trimmed().isEmpty() || haslo.trimmed().isEmpty())
            return odmowa(QStringLiteral("Login i hasło muszą być wypełnione."), "?LOGIN");
        if (login.contains(QLatin1Char(':')))
            return odmowa(QStringLiteral("Login nie może zawierać znaku \":\"."), "?LOGIN");
        if (haslo.contains(QLatin1Char(':')))
            return odmowa(QStringLiteral("Hasło nie może zawierać znaku \":\"."), "?HASLO");
        m_haslo = haslo.left(kHasloLength);
        // Restores the caller's fixed width: a log-in of 4 characters gets 46 blanks behind it.
        m_login = login.left(kLoginLength).leftJustified(kLoginLength, QLatin1Char(' '));
        wynik = 1;
        Response = rt::Response::Completed;
        Close();
    }

    QString &m_login;
    QString &m_haslo;
};

} // namespace

// Returns 1 when a pair was accepted and stored, otherwise 0 with both arguments unchanged.
std::uint8_t SMSLogin(QString &login, QString &haslo)
{
    ThisWindow w(login, haslo);
    w.Run();
    return w.wynik;
}

} // namespace years
