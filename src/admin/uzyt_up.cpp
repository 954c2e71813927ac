/*
 * Adds, changes and deletes users in UZYTKOWNIK_FK, working on the shared record UZYTKOWNIK.
 * Uzyt_Up passes obsluzZadanie two ways to serve a request: usunUzytkownika for a deletion and the
 * window for the rest. In the window, Setup copies the record to the controls, and Zapisz checks
 * the identifier, copies the controls back and writes the row through zapiszRazem. The helpers
 * report failure as false with a text in error, and their callers show it. Who may reset a
 * password or change the activity of an administrator is decided by wolnoUsunacHaslo.
 */
#include "admin.h"
#include "formularz.h"
#include "grupy_uzytkownicy.h"

#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The form of one user of the database. A new user is saved together with
// his first password, the encoding of the empty text, or not at all: a user
// without a password that the log-in can check is never left behind. The
// password of an existing user can be reset to the empty one.

namespace admin {
namespace {

const QString kDodaj = QStringLiteral("Użytkownik / Dodaj  ");
const QString kPopraw = QStringLiteral("Użytkownik / Popraw");
const QString kBladSzyfratora = QStringLiteral("Wystąpił błąd szyfratora.");
const QString kUsunietyUzytkownik = QStringLiteral("Użytkownika nie ma już w bazie danych (mógł go usunąć inny użytkownik).");
// One constant for the button's key, the window's alert and the test in TakeEvent, which have to
// agree.
const int kUprawnienia = rt::Key::letter('U', rt::Key::Ctrl);

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(kDodaj, 216, 130);
    auto &k = d.controls;
    k.push_back(rt::control("?ACTIONMESSAGE", rt::Ctl::String));
    struct Pole { const char *prompt, *id, *picture; } pola[] = {
        // wider than an identifier may be: a longer one typed or pasted is
        // refused in words, as the log-in refuses it, never cut short
        {"Identyfikator", "?UZY:IDENTYFIKATOR", "@s20"},
        {"Imię", "?UZY:IMIE", "@s20"},
        {"Nazwisko", "?UZY:NAZWISKO", "@s35"},
        {"Stanowisko", "?UZY:STANOWISKO", "@s35"},
    };
    for (const Pole &p : pola) {
        // mid(5) drops "?UZY:", so "?UZY:IMIE" gets the prompt "?PROMPT_IMIE". The prompts are
        // read as UTF-8 for their Polish letters; the ids are plain ASCII.
        k.push_back(rt::control(QStringLiteral("?PROMPT_") + QString::fromLatin1(p.id).mid(5), rt::Ctl::Prompt, QString::fromUtf8(p.prompt)));
        k.push_back(rt::control(QString::fromLatin1(p.id), rt::Ctl::Entry, {}, {}, QString::fromLatin1(p.picture)));
    }
    k.push_back(rt::control("?UZY:CZY_AKTYWNY", rt::Ctl::Check, QStringLiteral(" Aktywność")));
    k.push_back(rt::control("?G_HASLO", rt::Ctl::Group));
    k.back().disabled = true;
    k.push_back(rt::control("?HINT_BUTTON3", rt::Ctl::String, QStringLiteral("Ctrl+H"), "?G_HASLO"));
    k.push_back(rt::control("?BUTTON3", rt::Ctl::Button, QStringLiteral("Usuń hasło"), "?G_HASLO"));
    k.back().key = rt::Key::letter('H', rt::Key::Ctrl);
    // the global rights have no button on the screen; their key reaches
    // them all the same, and the hint where the keys stand says so
    k.push_back(rt::control("?HINT_B_UPRAWNIENIA", rt::Ctl::String, QStringLiteral("Ctrl+U: Uprawnienia globalne")));
    k.push_back(rt::control("?B_UPRAWNIENIA", rt::Ctl::Button, QStringLiteral("Uprawnienia")));
    k.back().key = kUprawnienia;
    k.back().hidden = true;
    k.back().disabled = true;
    dodajPrzyciskiFormularza(k, QStringLiteral("Zapisz"), QStringLiteral("&Anuluj"));
    return d;
}

/** The encoding of the empty password for the user, stored in his row. */
bool ustawPusteHaslo(long numer, QString &error)
{
    QString zakodowane;
    // The encoding takes the user's number, so a new user's row must be inserted and its number
    // known before this is called. Any result but 1 ends here with the row untouched.
    if (EncodePWD(QString(), zakodowane, numer, 0) != 1) {
        error = kBladSzyfratora;
        return false;
    }
    // Only blanks at the end go: "ab c  " would be stored as "ab c".
    while (zakodowane.endsWith(QLatin1Char(' ')))
        zakodowane.chop(1);
    const db::Result r = db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"),
                                     {zakodowane, qlonglong(numer)});
    // The outcome is taken before bladZapisu reworks the text, so the rewording cannot change what
    // is returned. kUsunietyUzytkownik is the message for a user whose row is gone.
    const bool zmieniony = wierszZmieniony(r, kUsunietyUzytkownik, error);
    error = bladZapisu(error);
    return zmieniony;
}

/** Only an administrator touches an administrator's password and whether he
 *  may log in: nobody else can lock the administrators out. */
bool wolnoUsunacHaslo(const QString &identyfikator)
{
    // An administrator passes without a look-up. For anybody else only a plain NieCzlonek will do:
    // Czlonek and Blad both refuse, so a membership that could not be read is treated as an
    // administrator's.
    return DANE_ADMINISTRATOR.get() == 1 || czlonkostwo(0, 0, identyfikator) == Czlonkostwo::NieCzlonek;
}

class ThisWindow : public Formularz {
public:
    ThisWindow() : Formularz(QStringLiteral("Uzyt_Up"), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeEvent() override;

private:
    void Zapisz() override;
    bool wstaw(QString &error);
    void Uprawnienia_globalne();
    void Usun_haslo();

    // Set once in Setup; Zapisz then leaves CZY_AKTYWNY alone. It is also set when the membership
    // could not be read.
    bool m_chroniony = false;   // an administrator edited by somebody else
};

rt::Level ThisWindow::Setup()
{
    pokazAkcje(kDodaj, kPopraw);
    const int identyfikator = ctl(QStringLiteral("?UZY:IDENTYFIKATOR"));
    window->setValue(identyfikator, UZYTKOWNIK.IDENTYFIKATOR.trimmed());
    window->setValue(ctl(QStringLiteral("?UZY:IMIE")), UZYTKOWNIK.IMIE.trimmed());
    window->setValue(ctl(QStringLiteral("?UZY:NAZWISKO")), UZYTKOWNIK.NAZWISKO.trimmed());
    window->setValue(ctl(QStringLiteral("?UZY:STANOWISKO")), UZYTKOWNIK.STANOWISKO.trimmed());
    window->setValue(ctl(QStringLiteral("?UZY:CZY_AKTYWNY")), UZYTKOWNIK.CZY_AKTYWNY == 1 ? 1 : 0);
    // The identifier is open only for a new user; the update in Zapisz does not write that column.
    window->setDisabled(identyfikator, Nowy_uzytkownik.get() != 1);
    const bool zmiana = m_request == rt::Request::Change;
    window->setDisabled(ctl(QStringLiteral("?G_HASLO")), !zmiana);
    // For a new user the look-up is skipped and wolno is false, as there is no password to reset
    // yet.
    const bool wolno = zmiana && wolnoUsunacHaslo(UZYTKOWNIK.IDENTYFIKATOR);
    window->setDisabled(ctl(QStringLiteral("?BUTTON3")), !wolno);
    window->setDisabled(ctl(QStringLiteral("?HINT_BUTTON3")), !wolno);
    // Three cases: a new user has wolno false but is not protected, so his activity can be set; a
    // change that is allowed is not protected either; only a change with wolno false locks the
    // check box.
    m_chroniony = zmiana && !wolno;
    window->setDisabled(ctl(QStringLiteral("?UZY:CZY_AKTYWNY")), m_chroniony);
    polaHistorii({QStringLiteral("?UZY:IDENTYFIKATOR"), QStringLiteral("?UZY:IMIE"), QStringLiteral("?UZY:NAZWISKO"),
                  QStringLiteral("?UZY:STANOWISKO"), QStringLiteral("?UZY:CZY_AKTYWNY")});
    window->setDisabled(ctl(QStringLiteral("?HINT_B_UPRAWNIENIA")), !zmiana);
    // The button is hidden and disabled, so the window itself listens for the key and TakeEvent
    // answers it.
    window->alertWindow(kUprawnienia);
    // The identifier is disabled for an existing user and could not take the focus, so the form
    // starts at the first name.
    FIRSTFIELD = Nowy_uzytkownik.get() == 1 ? identyfikator : ctl(QStringLiteral("?UZY:IMIE"));
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    // Both buttons are dealt with here completely and do not reach Formularz.
    if (id == QLatin1String("?BUTTON3")) {
        Usun_haslo();
        return rt::Level::Benign;
    }
    if (id == QLatin1String("?B_UPRAWNIENIA")) {
        Uprawnienia_globalne();
        return rt::Level::Benign;
    }
    return Formularz::TakeAccepted();
}

rt::Level ThisWindow::TakeEvent()
{
    if (event() == rt::Event::AlertKey && keyCode() == kUprawnienia) {
        Uprawnienia_globalne();
        return rt::Level::Benign;
    }
    return Formularz::TakeEvent();
}

// A user who is in the database: his global rights, on this form's thread.
void ThisWindow::Uprawnienia_globalne()
{
    // The key arrives whatever the request is, even with the hint disabled, so the refusal has to
    // be here: a user not yet saved has no number to hang rights on.
    if (m_request != rt::Request::Change || UZYTKOWNIK.ID_UZYTKOWNIKA == 0)
        return;
    // The procedure is called by its name with texts as arguments, hence the number as a string.
    rt::procedures::call(QStringLiteral("Uprawnienia_globalne"), QString::number(UZYTKOWNIK.ID_UZYTKOWNIKA),
                         UZYTKOWNIK.IDENTYFIKATOR.trimmed());
}

// The row, its number read back on this connection and its first password.
bool ThisWindow::wstaw(QString &error)
{
    rt::WaitCursor czekaj;
    const db::Result r = db::execute(
        QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny, imie, nazwisko, stanowisko) values (?, ?, ?, ?, ?)"),
        {UZYTKOWNIK.IDENTYFIKATOR, int(UZYTKOWNIK.CZY_AKTYWNY), UZYTKOWNIK.IMIE, UZYTKOWNIK.NAZWISKO, UZYTKOWNIK.STANOWISKO});
    if (!r.ok) {
        error = bladZapisu(r.error);
        return false;
    }
    // Asked for straight after the insert, before another statement could change what the
    // connection reports as its last number. 0 means none was found, and the user is then refused.
    const long numer = nowyIdentyfikator();
    if (numer == 0) {
        error = QStringLiteral("Wystąpił błąd obsługi hasła.");
        return false;
    }
    if (!ustawPusteHaslo(numer, error))
        return false;
    // Set only once the password is stored; the log entry in Zapisz reads the number from here.
    UZYTKOWNIK.ID_UZYTKOWNIKA = numer;
    return true;
}

void ThisWindow::Zapisz()
{
    const int identyfikator = ctl(QStringLiteral("?UZY:IDENTYFIKATOR"));
    if (m_request == rt::Request::Insert) {
        // Passed on as typed, so that identifierRefusal judges the user's own text; only an
        // accepted one is put in the form userIdentifier gives.
        const QString wpisany = window->valueText(identyfikator);
        const QString why = identifierRefusal(wpisany);
        if (!why.isEmpty()) {
            MSG_INF(why);
            select(identyfikator);
            return;
        }
        UZYTKOWNIK.IDENTYFIKATOR = userIdentifier(wpisany);
    }
    // Also covers a change, where the identifier comes from the record and has not been through
    // the check above. Blanks alone count as empty.
    if (UZYTKOWNIK.IDENTYFIKATOR.trimmed().isEmpty()) {
        // nobody could log in as a user without an identifier
        MSG_INF(QStringLiteral("Podaj identyfikator użytkownika."));
        select(identyfikator);
        return;
    }
    // The function passed gives the message for a name already taken; here only the focus is put
    // back on the identifier.
    if (!nazwaWolna(0, QStringLiteral("Z"), UZYTKOWNIK.ID_UZYTKOWNIKA, UZYTKOWNIK.IDENTYFIKATOR,
                    [] { MSG_INF(QStringLiteral("Użytkownik o podanym identyfikatorze już istnieje w systemie.")); })) {
        select(identyfikator);
        return;
    }
    QString error;
    // Copied after the identifier has passed, so a refusal leaves these fields of the record as
    // they were.
    UZYTKOWNIK.IMIE = window->valueText(ctl(QStringLiteral("?UZY:IMIE"))).trimmed();
    UZYTKOWNIK.NAZWISKO = window->valueText(ctl(QStringLiteral("?UZY:NAZWISKO"))).trimmed();
    UZYTKOWNIK.STANOWISKO = window->valueText(ctl(QStringLiteral("?UZY:STANOWISKO"))).trimmed();
    // For a protected user the update writes back the value the record already had: an active
    // administrator stays active whatever the screen says.
    if (!m_chroniony)
        UZYTKOWNIK.CZY_AKTYWNY = std::uint8_t(window->value(ctl(QStringLiteral("?UZY:CZY_AKTYWNY"))).toInt() ? 1 : 0);

    const bool ok = zapiszRazem(
        [this](QString &error) {
            // The order matters: wstaw puts the new number in the record, and only then is the log
            // entry built from it. Written the other way round, the entry would carry the number
            // from before the insert.
            if (m_request == rt::Request::Insert)
                return wstaw(error)
                       && zapiszWDzienniku({UZYTKOWNIK.ID_UZYTKOWNIKA, QStringLiteral("Dodanie użytkownika, id: %1, identyfikator: %2")
                                                                          .arg(UZYTKOWNIK.ID_UZYTKOWNIKA)
                                                                          .arg(UZYTKOWNIK.IDENTYFIKATOR)},
                                           error);
            const db::Result r = db::execute(QStringLiteral("update UZYTKOWNIK_FK set czy_aktywny = ?, imie = ?, nazwisko = ?, stanowisko = ? "
                                                            "where id_uzytkownika = ?"),
                                             {int(UZYTKOWNIK.CZY_AKTYWNY), UZYTKOWNIK.IMIE, UZYTKOWNIK.NAZWISKO, UZYTKOWNIK.STANOWISKO,
                                              qlonglong(UZYTKOWNIK.ID_UZYTKOWNIKA)});
            const bool zmieniony = wierszZmieniony(r, kUsunietyUzytkownik, error);
            error = bladZapisu(error);
            return zmieniony;
        },
        error);
    if (!ok) {
        // wstaw may have set the number before the log entry failed. Without this a second try
        // would carry the number of a row that was not kept.
        if (m_request == rt::Request::Insert)
            UZYTKOWNIK.ID_UZYTKOWNIKA = 0;
        MSG_OST(error);
        return;
    }
    zapisano();
}

void ThisWindow::Usun_haslo()
{
    // The state of the button carries the decision made in Setup, so a refused user is turned away
    // before the question is asked.
    if (m_request != rt::Request::Change || window->disabled(ctl(QStringLiteral("?BUTTON3"))))
        return;
    if (rt::Message(QStringLiteral("Czy chcesz usunąć hasło wybranemu użytkownikowi ?"), QStringLiteral("KV-Zordi: Pytanie"),
                    rt::Icon::Question, QStringLiteral("Tak|Nie"), 2)
        != 1)
        return;
    if (UZYTKOWNIK.ID_UZYTKOWNIKA == 0)
        return;
    // asked again: the membership may have changed since the form opened
    if (!wolnoUsunacHaslo(UZYTKOWNIK.IDENTYFIKATOR))
        return;
    // Built before the write, so the password and the log entry are sure to concern the same
    // number.
    const WpisDziennika wpis{UZYTKOWNIK.ID_UZYTKOWNIKA, QStringLiteral("Usunięcie hasła użytkownika, id: %1, identyfikator: %2")
                                                           .arg(UZYTKOWNIK.ID_UZYTKOWNIKA)
                                                           .arg(UZYTKOWNIK.IDENTYFIKATOR.trimmed())};
    QString error;
    rt::WaitCursor czekaj;
    // The log entry is written only after the password, and a failure of either makes the whole
    // step fail.
    if (!zapiszRazem([&wpis](QString &error) { return ustawPusteHaslo(wpis.id, error) && zapiszWDzienniku(wpis, error); }, error)) {
        // czekaj lives to the end of the method, so the ordinary cursor is brought back by hand
        // before a message waits for the user.
        czekaj.restore();
        MSG_OST(error);
        return;
    }
    czekaj.restore();
    MSG_INF(QStringLiteral("Hasło zostało usunięte."));
}

// A user goes with his memberships and global rights: a later user given
// the same identifier or number must not inherit them.
bool usunUzytkownika(QString &error)
{
    // Copies, so the check, the deletes and the log entry all speak of one user even if the shared
    // record changes meanwhile.
    const QString identyfikator = UZYTKOWNIK.IDENTYFIKATOR;
    const qlonglong numer = UZYTKOWNIK.ID_UZYTKOWNIKA;
    auto nieAdministrator = [&identyfikator](QString &error) {
        // Only NieCzlonek lets the deletion go on. A member gets the message below; on Blad the
        // text is the one czlonkostwo left in error, and the user stays.
        switch (czlonkostwo(0, 0, identyfikator, &error)) {
        case Czlonkostwo::NieCzlonek: return true;
        case Czlonkostwo::Czlonek:
            error = QStringLiteral("Nie można usunąć użytkownika znajdującego się w grupie \"Administratorzy\"");
            return false;
        case Czlonkostwo::Blad: break;
        }
        return false;
    };
    // Memberships are found by the identifier, the rights and the user by the number, so both
    // values are needed. The user's own row goes last, after the rows that refer to him.
    return usunRazem(nieAdministrator,
                     {{QStringLiteral("delete from GRUPA_UZYTKOWNIK where id_uzyt = ?"), {identyfikator}},
                      {QStringLiteral("delete from GLO_UPRAWNIENIA_UZYTKOWNIK where id_uzytkownika = ?"), {numer}},
                      {QStringLiteral("delete from UZYTKOWNIK_FK where id_uzytkownika = ?"), {numer}}},
                     {long(numer), QStringLiteral("Usunięcie użytkownika, id: %1, identyfikator: %2").arg(numer).arg(identyfikator.trimmed())},
                     error);
}

} // namespace

void Uzyt_Up()
{
    obsluzZadanie(usunUzytkownika, [] {
        // The window is built only when this function is called, so a request served by
        // usunUzytkownika alone creates none.
        ThisWindow w;
        return w.Run();
    });
}

} // namespace admin
