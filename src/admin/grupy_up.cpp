/*
 * Adds, changes and deletes rows of the table GRUPA, with the shared GRUPA record as the carrier
 * of data between the caller, the controls and the SQL. Grupy_Up gives obsluzZadanie two ways to
 * serve a request: usunGrupe for a delete, which opens no window, and a run of ThisWindow for the
 * rest. Setup copies the record into the controls; Zapisz checks the typed name, copies the
 * controls back and writes through zapiszRazem. An insert or a delete carries its log entry in the
 * same unit of work, so a refused entry fails the whole step.
 */
#include "admin.h"
#include "formularz.h"
#include "grupy_uzytkownicy.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The form of one user group of the current company: its name and whether
// it is active. A new group is saved together with the menu functions every
// group holds (the System and Help menus), or not at all.

namespace admin {
namespace {

// The window is declared with the first text, and Setup then gives both to pokazAkcje.
const QString kDodaj = QStringLiteral("Grupa użytkowników / Dodaj");
const QString kPopraw = QStringLiteral("Grupa użytkowników / Popraw");

// The rows of the branches every group holds.
const char *const kDomyslneFunkcje[] = {"1", "1_1", "1_2", "1_3", "1_4", "8", "8_1", "8_2", "8_3"};

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(kDodaj, 178, 91);
    auto &k = d.controls;
    k.push_back(rt::control("?ACTIONMESSAGE", rt::Ctl::String));
    k.push_back(rt::control("?PROMPT_NAZWA_GRUPY", rt::Ctl::Prompt, QStringLiteral("Nazwa grupy")));
    // Setup and Zapisz find the controls by these texts, so an id changed here has to change there
    // as well.
    k.push_back(rt::control("?GRU:NAZWA_GRUPY", rt::Ctl::Entry, {}, {}, QStringLiteral("@s30")));
    k.push_back(rt::control("?GRU:CZY_AKTYWNA", rt::Ctl::Check, QStringLiteral(" Aktywność")));
    dodajPrzyciskiFormularza(k, QStringLiteral("&Zapisz"), QStringLiteral("&Anuluj"));
    return d;
}

class ThisWindow : public Formularz {
public:
    ThisWindow() : Formularz(QStringLiteral("Grupy_Up"), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

private:
    void Zapisz() override;
    bool zapiszNowa(QString &error);
};

rt::Level ThisWindow::Setup()
{
    pokazAkcje(kDodaj, kPopraw);
    const int nazwa = ctl(QStringLiteral("?GRU:NAZWA_GRUPY"));
    window->setValue(nazwa, GRUPA.NAZWA_GRUPY.trimmed());
    // Only the exact value 1 ticks the box; 0 or 2 would both show it empty. Zapisz writes back
    // nothing but 1 or 0.
    window->setValue(ctl(QStringLiteral("?GRU:CZY_AKTYWNA")), GRUPA.CZY_AKTYWNA == 1 ? 1 : 0);
    // an ordinary group that happens to bear this name keeps it
    QString stara = GRUPA.NAZWA_GRUPY;
    // Blanks are cut from the end only, so "Administrator  " matches the text below while a name
    // with a leading blank does not.
    while (stara.endsWith(QLatin1Char(' ')))
        stara.chop(1);
    if (Nowa_grupa.get() == 0 && stara == QLatin1String("Administrator"))
        window->setDisabled(nazwa, true);
    polaHistorii({QStringLiteral("?GRU:NAZWA_GRUPY"), QStringLiteral("?GRU:CZY_AKTYWNA")});
    FIRSTFIELD = nazwa;
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeAccepted()
{
    // The flag is shared with the window that opened the form. It is cleared before the base class
    // handles the button, so a cancelled addition does not leave it at 1.
    if (window->idOf(field()) == QLatin1String("?CANCEL"))
        Nowa_grupa = 0;
    return Formularz::TakeAccepted();
}

// The group with its number chosen here, under the same transaction as its
// default grants: a number taken by another workstation meanwhile makes the
// insert fail rather than join two groups.
bool ThisWindow::zapiszNowa(QString &error)
{
    // The number is counted within the company: no groups give 0 + 1 = 1, and groups 1, 2 and 5
    // give 6. Gaps are not filled, but once the highest group is deleted its number comes up
    // again, which is why usunGrupe clears the tables keyed by it.
    const db::Result numer = db::execute(QStringLiteral("select coalesce(max(id_grupy), 0) + 1 from GRUPA where id_firmy = ?"),
                                         {qlonglong(GRUPA.ID_FIRMY)});
    if (!numer.ok || numer.rows.empty()) {
        error = numer.error;
        return false;
    }
    // Stored in the shared record at once, since the insert, the grants and the log entry built in
    // Zapisz read it from there. When the save fails, Zapisz puts the former number back.
    GRUPA.ID_GRUPY = long(numer.rows.front().value(0).toLongLong());
    db::Result r = db::execute(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, ?, ?, ?)"),
                               {qlonglong(GRUPA.ID_FIRMY), qlonglong(GRUPA.ID_GRUPY), GRUPA.NAZWA_GRUPY, int(GRUPA.CZY_AKTYWNA)});
    // The variable r is reused for the insert and then for each of the nine grants. The loop stops
    // at the first failure, so r still holds the failed statement when its text is copied to error
    // below.
    for (const char *funkcja : kDomyslneFunkcje) {
        if (!r.ok)
            break;
        r = db::execute(QStringLiteral("CALL DODAJ_UGRUPY_FK_MENU(?, ?, ?)"),
                        {qlonglong(GRUPA.ID_FIRMY), qlonglong(GRUPA.ID_GRUPY), QString::fromLatin1(funkcja)});
    }
    if (!r.ok)
        error = r.error;
    return r.ok;
}

// The checks run from local ones to the one that asks the server, and each refusal returns to the
// name field before the record is touched. The window is left only by way of zapisano at the end.
void ThisWindow::Zapisz()
{
    const int nazwa = ctl(QStringLiteral("?GRU:NAZWA_GRUPY"));
    const QString tekst = window->valueText(nazwa).trimmed();
    if (tekst.isEmpty()) {
        // a group without a name could not be told apart in any list
        rt::Message(QStringLiteral("Podaj nazwę grupy użytkowników."), QStringLiteral("Kontrola Poprawności"),
                    rt::Icon::Exclamation, QStringLiteral("&OK"));
        select(nazwa);
        return;
    }
    if (nazwaZastrzezona(tekst)) {
        rt::Message(QStringLiteral("Nazwa \"Administratorzy\" jest zastrzeżona!"), QStringLiteral("Kontrola Poprawności"),
                    rt::Icon::Exclamation, QStringLiteral("&OK"));
        select(nazwa);
        return;
    }
    // A new group has no number yet, so 0 is passed instead of whatever the shared record holds; a
    // change passes the group's own number.
    const long numer = m_request == rt::Request::Insert ? 0 : GRUPA.ID_GRUPY;
    // The callback runs only when the name is taken. If the check itself fails, nazwaWolna shows
    // that text, so in both cases the user has been told and only the focus is left to set.
    if (!nazwaWolna(GRUPA.ID_FIRMY, QStringLiteral("G"), numer, tekst, [] {
            rt::Message(QStringLiteral("Grupa użytkowników o podanej nazwie już istnieje w bieżącej firmie."),
                        QStringLiteral("KV-Zordi:Ostrzeżenie"), rt::Icon::Exclamation, QStringLiteral("&OK"));
        })) {
        select(nazwa);
        return;
    }
    QString error;
    // Remembered because zapiszNowa overwrites the number before it is known whether the insert
    // will hold.
    const long przedZapisem = GRUPA.ID_GRUPY;
    // The record has to be filled before zapiszRazem is called: the statements inside it take the
    // name and the active flag from the record, not from the controls.
    GRUPA.NAZWA_GRUPY = tekst;
    GRUPA.CZY_AKTYWNA = std::uint8_t(window->value(ctl(QStringLiteral("?GRU:CZY_AKTYWNA"))).toInt() ? 1 : 0);
    const bool ok = zapiszRazem(
        [this](QString &error) {
            // The order around && matters: the log entry is built only after zapiszNowa has
            // succeeded, so it carries the number chosen there. If the entry is refused the lambda
            // returns false and the new group is not kept.
            if (m_request == rt::Request::Insert)
                return zapiszNowa(error)
                       && zapiszWDzienniku({GRUPA.ID_GRUPY, QStringLiteral("Dodanie grupy użytkowników, id: %1, nazwa: %2")
                                                                .arg(GRUPA.ID_GRUPY)
                                                                .arg(GRUPA.NAZWA_GRUPY)},
                                           error);
            // The row is found by company and number together, as numbers repeat between
            // companies. The text passed to wierszZmieniony is for a group that was deleted while
            // the form was open.
            const db::Result r = db::execute(QStringLiteral("update GRUPA set nazwa_grupy = ?, czy_aktywna = ? where id_firmy = ? and id_grupy = ?"),
                                             {GRUPA.NAZWA_GRUPY, int(GRUPA.CZY_AKTYWNA), qlonglong(GRUPA.ID_FIRMY), qlonglong(GRUPA.ID_GRUPY)});
            return wierszZmieniony(r, QStringLiteral("Grupy nie ma już w bazie danych (mógł ją usunąć inny użytkownik)."), error);
        },
        error);
    if (!ok) {
        // The number given to a group that was not saved must not stay in the shared record; a
        // further attempt in the same window counts it anew.
        GRUPA.ID_GRUPY = przedZapisem;
        MSG_OST(bladZapisu(error));
        return;
    }
    zapisano();
}

// A group goes with its members and its rights: a later group given the
// same number must not find them.
bool usunGrupe(QString &error)
{
    const long firma = GRUPA.ID_FIRMY, grupa = GRUPA.ID_GRUPY;
    // Both numbers must be 0 for the refusal: group 0 of company 3 would be deleted like any
    // other.
    if (firma == 0 && grupa == 0) {
        error = QStringLiteral("Nie można usunąć grupy \"Administratorzy\"!");
        return false;
    }
    std::vector<std::pair<QString, db::Params>> kroki;
    // Rows that refer to the group go first and the row of GRUPA last. A table name cannot be a
    // bound parameter, so it is put into the text from this fixed list, while the key values are
    // bound.
    for (const char *tabela : {"GRUPA_UZYTKOWNIK", "GRUPA_MENU", "GRUPA_ZASOBY", "GRUPA_WYDRUK", "GRUPA"})
        kroki.push_back({QStringLiteral("delete from %1 where id_firmy = ? and id_grupy = ?").arg(QLatin1String(tabela)),
                         {qlonglong(firma), qlonglong(grupa)}});
    // The empty first argument means there is no condition to run inside the transaction, as the
    // one refusal was decided above.
    return usunRazem({}, kroki,
                     {grupa, QStringLiteral("Usunięcie grupy użytkowników, id: %1, nazwa: %2").arg(grupa).arg(GRUPA.NAZWA_GRUPY.trimmed())},
                     error);
}

} // namespace

void Grupy_Up()
{
    obsluzZadanie(usunGrupe, [] {
        ThisWindow w;
        return w.Run();
    });
}

} // namespace admin
