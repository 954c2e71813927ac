/*
 * Shows the three questions of the log-in (user and database, first administrator, new password)
 * as modal windows and hands the answers back in the caller's LoginSettings. installLoginWindow
 * registers a function that LoginApp calls for each question; it builds a LoginWindow for the
 * stage, runs it and reports whether it was accepted. Field errors are shown inside the window and
 * keep it from being accepted, while a refusal by the log-in itself arrives as the message of the
 * next window. The settings receive the fields only once the checks have passed.
 */
#include "loginwindow.h"

#include "adminlib.h"

#include "runtime/events.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

namespace {

// Stands for the embedded database on the screen only: Setup shows it for an empty server name and
// takeFields turns it back into an empty one.
const QString kEmbedded = QStringLiteral("(lokalna baza danych)");

// Declares one control. Picture and immediate events are for entries only; the server's combo box
// reports its change without them.
rt::ControlDecl field(const QString &id, rt::Ctl type, const QString &text = {}, bool password = false)
{
    rt::ControlDecl c = rt::control(id, type, text);
    c.password = password;
    c.picture = type == rt::Ctl::Entry ? QStringLiteral("@s20") : QString();
    // the first keystroke is the user beginning the log-in (see TakeEvent)
    c.immediate = type == rt::Ctl::Entry;
    return c;
}

// The three questions of the log-in share one window shape: a prompt and an
// entry per field, the refusal of the previous attempt, OK and cancel.
rt::WindowDecl declaration(int stage)
{
    rt::WindowDecl d = rt::dialogDecl({}, 220, 120);
    auto &c = d.controls;
    // A field with the same role has the same name in each stage, so the event methods can find it
    // without knowing the stage. Stage 2 has no ?IDENTYFIKATOR, as the user is already known.
    switch (stage) {
    case 1:
        d.title = QStringLiteral("Pierwszy administrator systemu");
        c.push_back(field(QStringLiteral("?INFO"), rt::Ctl::String,
                            QStringLiteral("Baza danych nie ma jeszcze użytkowników. Podaj identyfikator i hasło administratora.")));
        c.push_back(field(QStringLiteral("?PROMPT_ID"), rt::Ctl::Prompt, QStringLiteral("&Identyfikator:")));
        c.push_back(field(QStringLiteral("?IDENTYFIKATOR"), rt::Ctl::Entry));
        c.push_back(field(QStringLiteral("?PROMPT_H1"), rt::Ctl::Prompt, QStringLiteral("&Hasło:")));
        c.push_back(field(QStringLiteral("?HASLO"), rt::Ctl::Entry, {}, true));
        c.push_back(field(QStringLiteral("?PROMPT_H2"), rt::Ctl::Prompt, QStringLiteral("&Powtórz hasło:")));
        c.push_back(field(QStringLiteral("?HASLO2"), rt::Ctl::Entry, {}, true));
        break;
    case 2:
        d.title = QStringLiteral("Ustalenie hasła");
        c.push_back(field(QStringLiteral("?INFO"), rt::Ctl::String,
                            QStringLiteral("Konto nie ma jeszcze hasła. Podaj nowe hasło.")));
        c.push_back(field(QStringLiteral("?PROMPT_H1"), rt::Ctl::Prompt, QStringLiteral("&Nowe hasło:")));
        c.push_back(field(QStringLiteral("?HASLO"), rt::Ctl::Entry, {}, true));
        c.push_back(field(QStringLiteral("?PROMPT_H2"), rt::Ctl::Prompt, QStringLiteral("&Powtórz hasło:")));
        c.push_back(field(QStringLiteral("?HASLO2"), rt::Ctl::Entry, {}, true));
        break;
    default:
        d.title = QStringLiteral("Logowanie do systemu KV-Zordi");
        c.push_back(field(QStringLiteral("?PROMPT_ID"), rt::Ctl::Prompt, QStringLiteral("&Identyfikator:")));
        c.push_back(field(QStringLiteral("?IDENTYFIKATOR"), rt::Ctl::Entry));
        c.push_back(field(QStringLiteral("?PROMPT_H1"), rt::Ctl::Prompt, QStringLiteral("&Hasło:")));
        c.push_back(field(QStringLiteral("?HASLO"), rt::Ctl::Entry, {}, true));
        c.push_back(field(QStringLiteral("?PROMPT_SERWER"), rt::Ctl::Prompt, QStringLiteral("&Serwer:")));
        c.push_back(field(QStringLiteral("?SERWER"), rt::Ctl::Combo));
        c.back().from = QStringList{kEmbedded};
        c.push_back(field(QStringLiteral("?PROMPT_BAZA"), rt::Ctl::Prompt, QStringLiteral("&Baza danych:")));
        c.push_back(field(QStringLiteral("?BAZA"), rt::Ctl::Entry));
        break;
    }
    // Starts empty or with the previous refusal; refuse() later writes to it as well.
    c.push_back(field(QStringLiteral("?KOMUNIKAT"), rt::Ctl::String));
    c.push_back(field(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&OK")));
    c.back().key = rt::Key::Enter;
    c.push_back(field(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Anuluj")));
    c.back().key = rt::Key::Esc;
    return d;
}

// The last entry of each question: Enter there accepts, as "OK" promises.
QString lastEntry(int stage) { return stage == 0 ? QStringLiteral("?BAZA") : QStringLiteral("?HASLO2"); }

// One question, shown once. It keeps a reference to the caller's settings, which must outlive it,
// and writes to them only in TakeCompleted, so a cancelled window leaves their fields as they
// were.
class LoginWindow : public rt::StandardWindow {
public:
    LoginWindow(int stage, LoginSettings &s, const QString &message)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("LoginApp"), QStringLiteral("?Cancel")), declaration(stage)),
          m_stage(stage), m_settings(s), m_message(message)
    {
    }
    rt::Level Setup() override
    {
        window->setValue(ctl(QStringLiteral("?KOMUNIKAT")), m_message);
        if (m_stage == 0) {
            // the fields never show a password that was typed before
            window->setValue(ctl(QStringLiteral("?IDENTYFIKATOR")), m_settings.identifier);
            window->setValue(ctl(QStringLiteral("?SERWER")), m_settings.server.isEmpty() ? kEmbedded : m_settings.server);
            window->setValue(ctl(QStringLiteral("?BAZA")), m_settings.database);
        } else if (m_stage == 1) {
            // what the log-in window was given a moment ago: the administrator
            // only repeats the password
            window->setValue(ctl(QStringLiteral("?IDENTYFIKATOR")), m_settings.adminIdentifier);
            window->setValue(ctl(QStringLiteral("?HASLO")), m_settings.adminPassword);
            // Without an identifier the cursor stays at the first field, since that one has to be
            // filled in first.
            if (!m_settings.adminIdentifier.isEmpty())
                FIRSTFIELD = ctl(QStringLiteral("?HASLO2"));
        }
        OkControl = ctl(QStringLiteral("?OK"));
        return rt::Level::Benign;
    }
    rt::Level TakeEvent() override
    {
        // Accepted also comes from buttons, and isField keeps "Cancel" from counting as the
        // beginning of a log-in. m_begun limits the call to one for each window.
        if (!m_begun && (event() == rt::Event::NewSelection || event() == rt::Event::Accepted) && isField(field())) {
            // The user's first change of a field, not the window's showing:
            // a start ended at the log-in window opens no file, and the
            // password still takes him far longer than the file's opening.
            m_begun = true;
            // A copy, because the fields are only half filled at this moment and m_settings must
            // not change before the window is accepted.
            LoginSettings typed = m_settings;
            if (m_stage == 0)
                takeFields(typed);
            loginBegun(typed);
        }
        // The focus moves to "OK" before the key is pressed again, so the second Enter finds
        // another field and does not come back into this branch.
        if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Enter && field() == ctl(lastEntry(m_stage))) {
            // the key of "OK", as in a field without a next one to move to
            window->setFocus(OkControl);
            pressKey(rt::Key::Enter);
            return rt::Level::Notify;
        }
        return rt::StandardWindow::TakeEvent();
    }
    rt::Level TakeAccepted() override
    {
        const int identifier = ctl(QStringLiteral("?IDENTYFIKATOR"));
        // The test for 0 covers stage 2, whose window has no identifier.
        if (identifier && field() == identifier) {
            const QString typed = window->valueText(field());
            // An empty administrator identifier is refused only while the window is being
            // completed, so the user may pass through the empty field and fill it in later. Length
            // and characters are checked each time.
            const QString why = m_stage == 1 && completing() ? administratorRefusal(typed) : identifierRefusal(typed);
            if (!why.isEmpty()) {
                refuse(why, "?IDENTYFIKATOR");
                // Ends the completion that "OK" started; the window stays open at the field.
                cancelCompletion();
                return rt::Level::Benign;
            }
            // Brings back the opening message, but only if the text shown is about the identifier.
            // "ADMINISTRATOR" is refused with its 13 characters, and "ADMIN" after it clears that
            // refusal; one about the passwords stays.
            if (m_identifierRefused) {
                window->setValue(ctl(QStringLiteral("?KOMUNIKAT")), m_message);
                m_identifierRefused = false;
            }
        }
        return rt::StandardWindow::TakeAccepted();
    }
    rt::Level TakeCompleted() override
    {
        // The base class goes first. If it does not let the window complete, nothing is compared
        // or copied.
        if (rt::StandardWindow::TakeCompleted() != rt::Level::Benign)
            return rt::Level::Notify;
        auto v = [this](const char *id) { return window->valueText(ctl(QLatin1String(id))); };
        QString why;
        switch (m_stage) {
        case 1:
            why = newPasswordRefusal(v("?HASLO"), v("?HASLO2"), EmptyPassword::Allowed);
            break;
        case 2:
            why = newPasswordRefusal(v("?HASLO"), v("?HASLO2"), EmptyPassword::Refused);
            break;
        // The log-in's own password is not judged here, as only the database can tell whether it
        // is right.
        default:
            break;
        }
        if (!why.isEmpty()) {
            // both typed again: a mismatch does not tell which one was wrong
            window->setValue(ctl(QStringLiteral("?HASLO")), QString());
            window->setValue(ctl(QStringLiteral("?HASLO2")), QString());
            refuse(why, "?HASLO");
            return rt::Level::Notify;
        }
        // Reached only with valid fields, so the settings never receive a pair of passwords that
        // differ.
        switch (m_stage) {
        case 1:
            m_settings.adminIdentifier = v("?IDENTYFIKATOR");
            m_settings.adminPassword = v("?HASLO");
            m_settings.adminPasswordRepeat = v("?HASLO2");
            break;
        case 2:
            m_settings.newPassword = v("?HASLO");
            m_settings.newPasswordRepeat = v("?HASLO2");
            break;
        default:
            takeFields(m_settings);
            break;
        }
        // Set last and nowhere else: a window left in any other way counts as cancelled.
        m_accepted = true;
        return rt::Level::Benign;
    }
    bool accepted() const { return m_accepted; }

private:
    bool isField(int control) const
    {
        // Control 0 means that the event belongs to no control; it is treated like a button, which
        // is not a field, and typeOf is not asked about it.
        const rt::Ctl t = control ? window->typeOf(control) : rt::Ctl::Button;
        return t == rt::Ctl::Entry || t == rt::Ctl::Combo;
    }
    // What the log-in's question holds as it stands.
    void takeFields(LoginSettings &s) const
    {
        auto v = [this](const char *id) { return window->valueText(ctl(QLatin1String(id))); };
        s.identifier = v("?IDENTYFIKATOR");
        s.password = v("?HASLO");
        // The displayed name becomes an empty string, which the log-in reads as the embedded
        // database.
        s.server = v("?SERWER") == kEmbedded ? QString() : v("?SERWER");
        s.database = v("?BAZA");
    }

    // A refusal is shown in this window, at the field it is about.
    void refuse(const QString &why, const char *control)
    {
        window->setValue(ctl(QStringLiteral("?KOMUNIKAT")), why);
        // Remembers what the message is about, so that TakeAccepted clears it only for the
        // identifier.
        m_identifierRefused = qstrcmp(control, "?IDENTYFIKATOR") == 0;
        select(ctl(QLatin1String(control)));
    }

    int m_stage;
    LoginSettings &m_settings;
    // The refusal of the previous attempt, kept after Setup so that TakeAccepted can show it
    // again.
    QString m_message;
    bool m_accepted = false;
    bool m_identifierRefused = false;
    bool m_begun = false;
};

} // namespace

void installLoginWindow()
{
    // From here on LoginApp asks the user and no longer looks at a prepared answer. The function
    // captures nothing, so it can be called at any later time.
    setLoginDialog([](int stage, LoginSettings &settings, const QString &message) {
        LoginWindow w(stage, settings, message);
        w.Run();
        // Written after each window, whether accepted or not, because ask() looks at this flag as
        // well as at the returned value and an old `true` would end the log-in.
        settings.cancelled = !w.accepted();
        return w.accepted();
    });
}
