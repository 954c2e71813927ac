/*
 * Shows a window with three password entries and replaces the stored encoding of the logged-in
 * user, whose number comes from DANE_ID_UZYTKOWNIKA_NR. Setup fills in the user's name and empties
 * the entries; the ?OK button leads through TakeAccepted to Zapisz. Zapisz checks the current
 * password, then the confirmation, then encodes and writes the new one. Any failure on the way
 * shows a message and leaves the window open for another try.
 */
#include "admin.h"

#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

// "Zmiana hasła": the logged-in user changes his own password. The current
// one is checked against the stored encoding read again at the moment of the
// change, so a password changed meanwhile elsewhere is not overwritten by
// someone who knew only the old one.

namespace admin {
namespace {

constexpr int kF10 = rt::Key::F10;
// Shared by both encoding steps in Zapisz, for the current password and for the new one.
const QString kBladSzyfratora = QStringLiteral("Wystąpił błąd szyfratora.");

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Zmiana hasła"), 200, 96);
    d.icon = QStringLiteral("~uprawnienia.ico");
    auto &k = d.controls;
    k.push_back(rt::control("?NAZWA_UZYT", rt::Ctl::String));
    k.push_back(rt::control("?GR_HASLA", rt::Ctl::Group));
    // Adds a prompt and its entry to the password group. The entry must be pushed last, because
    // k.back() is what gets the password flag. Captions go through fromUtf8 since they contain
    // Polish letters.
    auto haslo = [&k](const char *prompt, const char *caption, const char *id) {
        k.push_back(rt::control(prompt, rt::Ctl::Prompt, QString::fromUtf8(caption), "?GR_HASLA"));
        k.push_back(rt::control(id, rt::Ctl::Entry, {}, "?GR_HASLA", "@s20"));
        k.back().password = true;
    };
    haslo("?PROMPT_STARE", "Bieżące hasło", "?HASLO_STARE");
    haslo("?PROMPT_NOWE", "Nowe hasło", "?HASLO_NOWE");
    haslo("?PROMPT_POTW", "Potwierdzenie hasła", "?HASLO_POTW");
    k.push_back(rt::control("?STRING_F10", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?OK", rt::Ctl::Button, QStringLiteral("Zapisz")));
    // The key belongs to the control pushed just before it, so a control inserted between these
    // two lines would take F10 away from the button.
    k.back().key = kF10;
    k.push_back(rt::control("?STRING_ESC", rt::Ctl::String, QStringLiteral("Esc")));
    // The same id is given to frameOptions in the constructor, so the two must be changed
    // together.
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow()
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Haslo"), QStringLiteral("?CLOSE"),
                                              rt::Frame::Guarded | rt::Frame::Registered),
                             declaration())
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

private:
    // Turns a control's text id into the number the window calls expect; tekst builds on it to
    // read an entry.
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    QString tekst(const char *id) const { return window->valueText(c(id)); }
    void Zapisz();
};

rt::Level ThisWindow::Setup()
{
    EXECVAX(QStringLiteral("select imie, nazwisko from UZYTKOWNIK_FK where id_uzytkownika = ?"),
            {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get())});
    // Columns are counted from 1 here: first name, then surname, cut to 56 characters. A missing
    // row gives an empty text. Two blank names give a single space, which is why the test for
    // hiding the line trims once more.
    const QString nazwa = NEXT(VAX_FK) ? (VAX_FK.col(1).trimmed() + QLatin1Char(' ') + VAX_FK.col(2).trimmed()).left(56) : QString();
    window->setText(c("?NAZWA_UZYT"), nazwa);
    // a user known by his identifier alone gets no empty line above the entries
    window->setHidden(c("?NAZWA_UZYT"), nazwa.trimmed().isEmpty());
    window->setFontStyle(c("?NAZWA_UZYT"), 600);
    window->setFontColor(c("?NAZWA_UZYT"), 0x808080);
    // The entries start empty each time the window is set up, and typing begins at the current
    // password.
    for (const char *id : {"?HASLO_STARE", "?HASLO_NOWE", "?HASLO_POTW"})
        window->setValue(c(id), QString());
    window->setFocus(c("?HASLO_STARE"));
    return rt::Level::Benign;
}

void ThisWindow::Zapisz()
{
    // One number serves the encoding, the check and both SQL statements: the encoding takes the
    // user's number as input, so text encoded for one user is not to be stored for another.
    const long numer = DANE_ID_UZYTKOWNIKA_NR.get();
    QString zakodowane;
    // Only the return value counts at this point: anything but 1 stops with the encoder's message,
    // so an encoder failure is not reported as a wrong password. The buffer is filled again below
    // with the new password.
    if (EncodePWD(tekst("?HASLO_STARE"), zakodowane, numer, 0) != 1) {
        MSG_OST(kBladSzyfratora);
        return;
    }
    // The stored value is read at each attempt and not kept from Setup. An empty one is refused
    // like a wrong password. The match is left to passwordMatches, because an encoding made at
    // another cost differs as text even for the same password.
    const QString zapisane = FUNCVAY(QStringLiteral("select haslos from UZYTKOWNIK_FK where id_uzytkownika = ?"), {qlonglong(numer)});
    // an encoding of an earlier cost is still the user's password
    if (zapisane.trimmed().isEmpty() || !passwordMatches(tekst("?HASLO_STARE"), numer, zapisane)) {
        MSG_INF(QStringLiteral("Błędnie podane bieżące hasło użytkownika."));
        select(c("?HASLO_STARE"));
        return;
    }
    // A plain text comparison, so a difference in letter case counts. It comes after the check of
    // the current password, so a user who gets both wrong hears about the current one first.
    if (tekst("?HASLO_NOWE") != tekst("?HASLO_POTW")) {
        MSG_INF(QStringLiteral("Nieprawidłowe potwierdzenie hasła."));
        select(c("?HASLO_POTW"));
        return;
    }
    if (EncodePWD(tekst("?HASLO_NOWE"), zakodowane, numer, 0) != 1) {
        MSG_OST(kBladSzyfratora);
        return;
    }
    QString error;
    // Trailing blanks are cut from the encoding before it is stored. The long text is for the case
    // where the user's row has disappeared while the window was open; a failed statement also ends
    // in the message below.
    if (!wierszZmieniony(db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"),
                                     {rt::withoutTrailingBlanks(zakodowane), qlonglong(numer)}),
                         QStringLiteral("Hasło nie zostało zmienione: użytkownika nie ma już w bazie danych (mógł go usunąć "
                                        "inny użytkownik)."),
                         error)) {
        MSG_OST(bladZapisu(error));
        return;
    }
    // Reached only when the update has gone through. It is the one path of Zapisz that closes the
    // window.
    MSG_INF(QStringLiteral("Hasło zostało zmienione."));
    Close();
}

rt::Level ThisWindow::TakeAccepted()
{
    // The button is dealt with completely here and the base class does not see it, so Zapisz alone
    // decides whether the window closes. Events of other controls, ?CLOSE among them, go on to the
    // base class.
    if (field() == c("?OK")) {
        Zapisz();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeAccepted();
}

} // namespace

void Haslo()
{
    ThisWindow w;
    w.Run();
}

} // namespace admin
