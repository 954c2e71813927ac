/*
 * Runs a three-page wizard that gives a company without a fiscal year its first one, or creates
 * the company as well. Setup fills the list and shows page 1; TakeAccepted routes the fields, with
 * dalej and wstecz changing pages and zakoncz writing the result. The chosen entry is m_wpis, and
 * its id also stands in DANE_ID_FIRMY, which the database steps read, so the two have to change
 * together. zakoncz checks the fields before it opens its transaction and holds its messages until
 * that has ended.
 */
#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>
#include <years/years.h>

#include <db/transaction.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <QUuid>

// The wizard "Początek pracy systemu": the first company of a database that
// works with the program, with its first fiscal year generated on the
// server. Its finish is one transaction: the company with its year, or
// nothing of it.

namespace admin {
namespace {

// Stands in m_firmy and DANE_ID_FIRMY until Utworz_firme_tymczasowa puts a real id in its place;
// firma and zakoncz compare with it to see whether a row has to be created first.
constexpr long kNowaFirma = -10;   // the entry "<nowa firma>" while no row exists for it
const QString kInformacja = QStringLiteral("KV-Zordi: Informacja");

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Początek pracy systemu"), 330, 202);
    auto &k = d.controls;
    k.push_back(rt::control("?OBRAZ", rt::Ctl::Image));
    k.back().icon = QStringLiteral("kreator.png");
    k.push_back(rt::control("?NAGLOWEK", rt::Ctl::String, QStringLiteral("Początek pracy systemu")));
    k.push_back(rt::control("?SHEET1", rt::Ctl::Sheet));
    k.push_back(rt::control("?TAB1", rt::Ctl::Tab, {}, "?SHEET1"));
    k.push_back(rt::control("?OPIS1", rt::Ctl::String, QStringLiteral("Wprowadzenie podstawowych danych firmy."), "?TAB1"));
    k.push_back(rt::control("?UWAGA1", rt::Ctl::String, QStringLiteral("Uwaga! Rodzaj działalności firmy ma wpływ na układ "), "?TAB1"));
    k.push_back(rt::control("?UWAGA2", rt::Ctl::String, QStringLiteral("domyślnego planu kont."), "?TAB1"));
    k.push_back(rt::control("?PROMPT_FIRMA", rt::Ctl::Prompt, QStringLiteral("Firma"), "?TAB1"));
    k.push_back(rt::control("?FW:NAZWA", rt::Ctl::DropList, {}, "?TAB1"));
    k.push_back(rt::control("?B_FIRMA", rt::Ctl::Button, {}, "?TAB1"));
    k.back().icon = QStringLiteral("book.ico");
    k.push_back(rt::control("?TAB2", rt::Ctl::Tab, {}, "?SHEET1"));
    k.push_back(rt::control("?OPIS2", rt::Ctl::String, QStringLiteral("Określenie nazwy oraz dat początku i końca roku obrotowego"), "?TAB2"));
    k.push_back(rt::control("?PROMPT_NAZWA_R", rt::Ctl::Prompt, QStringLiteral("Nazwa"), "?TAB2"));
    k.push_back(rt::control("?NAZWA_R", rt::Ctl::Entry, {}, "?TAB2", "@s50"));
    k.back().picture = QStringLiteral("@s50");
    k.push_back(rt::control("?PROMPT_P_ROKU", rt::Ctl::Prompt, QStringLiteral("Data początku roku"), "?TAB2"));
    k.push_back(rt::control("?P_ROKU", rt::Ctl::Spin, {}, "?TAB2"));
    k.back().picture = QStringLiteral("@d6-");
    k.push_back(rt::control("?PROMPT_K_ROKU", rt::Ctl::Prompt, QStringLiteral("Data końca roku"), "?TAB2"));
    k.push_back(rt::control("?K_ROKU", rt::Ctl::Spin, {}, "?TAB2"));
    k.back().picture = QStringLiteral("@d6-");
    k.push_back(rt::control("?TAB3", rt::Ctl::Tab, {}, "?SHEET1"));
    k.push_back(rt::control("?OPIS3", rt::Ctl::String, QStringLiteral("Określenie rachunku kosztów."), "?TAB3"));
    k.push_back(rt::control("?UWAGA3", rt::Ctl::String, QStringLiteral("Uwaga! Parametr ma wpływ na układ domyślnego planu kont."), "?TAB3"));
    k.push_back(rt::control("?PROMPT_RACHUNEK", rt::Ctl::Prompt, QStringLiteral("Rachunek kosztów"), "?TAB3"));
    k.push_back(rt::control("?RACHUNEK_KOSZTOW", rt::Ctl::DropList, {}, "?TAB3"));
    // The order here is that of the 1-based selection: TakeAccepted turns row 3 into variants[2],
    // and Setup selects row 3 for years::kZespol4i5. A new order has to be made in all three
    // places.
    k.back().from = QStringList{years::kTylkoZespol4, years::kTylkoZespol5, years::kZespol4i5};
    k.push_back(rt::control("?LINIA", rt::Ctl::Line));
    k.push_back(rt::control("?HINT_WSTECZ", rt::Ctl::String, QStringLiteral("Ctrl+ <--")));
    k.push_back(rt::control("?B_WSTECZ", rt::Ctl::Button, QStringLiteral("< Wstecz")));
    k.back().key = rt::Key::Left | rt::Key::Ctrl;
    k.back().disabled = true;
    k.push_back(rt::control("?HINT_DALEJ", rt::Ctl::String, QStringLiteral("Ctrl+ -->")));
    k.push_back(rt::control("?B_DALEJ", rt::Ctl::Button, QStringLiteral("Dalej >")));
    k.back().key = rt::Key::Right | rt::Key::Ctrl;
    return d;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(rt::frameOptions(QStringLiteral("Kreate_Firm")), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

private:
    void Wczytaj_firmy_bez_lat();
    bool Utworz_firme_tymczasowa(QString *error = nullptr);
    bool Usun_firme_tymczasowa(QString &error);
    bool Generuj_pierwszy_rok(long year, QString &error);
    // What the finish can find: a company still without a year, one that has a year by now, or one
    // whose row is gone. Only BezRoku lets zakoncz go on.
    enum class Stan { BezRoku, MaRok, Usunieta };
    /** The chosen company as the database has it now; false with the reason
     *  when it cannot be read. */
    bool stanFirmy(Stan &stan, QString &error);
    void wybierzPonownie(Stan stan);
    void pobierz();
    bool datyRoku();
    void pokazStrone(int page);
    void dalej();
    void wstecz();
    void firma();
    void zakoncz();

    std::vector<shell::FirmaRow> m_firmy;   // the companies without a year, then "<nowa firma>"
    // Counted from 1, as the window counts its rows, so the entry is m_firmy[m_wpis - 1]; it is 0
    // only until Setup sets it.
    int m_wpis = 0;                  // current entry of the company list
    int m_strona = 1;
    QString m_nazwaRoku;             // NAZWA_R
    long m_poczatek = 0;             // P_ROKU
    long m_koniec = 0;               // K_ROKU
    QString m_rachunekKosztow = years::kZespol4i5;
    // 0 when there is none. Once firma has created the row it is in the database, so zakoncz
    // deletes it when the user finishes with a different company.
    long m_tymczasowa = 0;           // the provisional company of this run
};

rt::Level ThisWindow::Setup()
{
    Zmiana_formy_wlasnosci = 0;
    m_rachunekKosztow = years::kZespol4i5;
    const int rk = ctl(QStringLiteral("?RACHUNEK_KOSZTOW"));
    window->setSelected(rk, 3);
    window->setValue(rk, m_rachunekKosztow);
    Wczytaj_firmy_bez_lat();
    m_wpis = 1;
    window->setSelected(ctl(QStringLiteral("?FW:NAZWA")), m_wpis);
    window->setValue(ctl(QStringLiteral("?FW:NAZWA")), m_firmy[0].NAZWA_FIRMY);
    DANE_ID_FIRMY = m_firmy[0].ID_FIRMY;
    pokazStrone(1);
    FIRSTFIELD = ctl(QStringLiteral("?FW:NAZWA"));
    return rt::Level::Benign;
}

void ThisWindow::Wczytaj_firmy_bez_lat()
{
    m_firmy.clear();
    // Id 0 is left out, and so is a company with at least one row in LATA_OBROTOWE: of companies 3
    // and 5, where 5 already has a year, only 3 is listed.
    EXECSQL(QStringLiteral("select f.id_firmy, f.nazwa from FIRMA f where f.id_firmy<>0 AND not exists(select 1 from "
                           "LATA_OBROTOWE l where l.id_firmy=f.id_firmy) order by f.nazwa collate PL"));
    while (NEXT(ZAPYTANIESQL))
        m_firmy.push_back({ZAPYTANIESQL.KOL2.trimmed().left(50), long(ZAPYTANIESQL.KOL1.toLongLong())});
    // Added after the query's rows, so m_firmy is never empty once loaded: with no company to
    // prepare, m_firmy[0] is this entry and Setup preselects it.
    m_firmy.push_back({QStringLiteral("<nowa firma>"), kNowaFirma});
    std::vector<rt::Row> rows;
    for (const auto &f : m_firmy)
        rows.push_back(rt::row({f.NAZWA_FIRMY}));
    window->setRows(ctl(QStringLiteral("?FW:NAZWA")), rows);
}

// The row of "<nowa firma>": its id from the database, its name made of it.
bool ThisWindow::Utworz_firme_tymczasowa(QString *error)
{
    coredata::FirmaRecord r;
    r.AKTYWNA = 1;
    // The id is not known before the insert, so the row first gets a practically unique name: 11
    // characters of text and 30 of the UUID's 32 hex digits, 41 in all. The update below replaces
    // it, giving "nowa firma 57" for id 57.
    r.NAZWA = QStringLiteral("nowa firma ") + QUuid::createUuid().toString(QUuid::Id128).left(30);
    r.STRUKT_WL_FIRMY = DANE_CZY_WERSJA_BUDZET.get() ? QString() : QStringLiteral("Spółka z o.o.");
    r.RODZAJ_PLATNIKA = QStringLiteral("Płatnik nie będący osobą fizyczną");
    QString failure;
    const bool ok = db::inTransaction(failure, [&](QString &why) {
        if (!zapiszFirme(r, true, why))
            return false;
        EXECSQL(QStringLiteral("update FIRMA set nazwa = ? where id_firmy = ?"),
                {QStringLiteral("nowa firma %1").arg(r.ID_FIRMY), qlonglong(r.ID_FIRMY)});
        if (ERRORCODE())
            why = FILEERROR();
        return !ERRORCODE();
    });
    if (!ok) {
        // the entry stays what it was, and so does the company it stands for
        DANE_ID_FIRMY = m_firmy[m_wpis - 1].ID_FIRMY;
        m_tymczasowa = 0;
        if (error)
            *error = failure;
        return false;
    }
    // The new id goes to three places: the global for the database steps, m_tymczasowa for a later
    // clean-up, and the list entry, so that choosing the entry again finds this row instead of
    // creating a second one.
    DANE_ID_FIRMY = r.ID_FIRMY;
    m_tymczasowa = r.ID_FIRMY;
    m_firmy[m_wpis - 1].ID_FIRMY = r.ID_FIRMY;
    return true;
}

// Within the finish's transaction: the text of a failure is shown once the
// transaction has ended, never while it holds the database.
bool ThisWindow::Usun_firme_tymczasowa(QString &error)
{
    // Deletes by m_tymczasowa, because DANE_ID_FIRMY by now names the company the user finishes
    // with. The member is not cleared here, as the transaction may still be undone; zakoncz clears
    // it after success.
    EXECSQL(QStringLiteral("delete from FIRMA where id_firmy = ?"), {qlonglong(m_tymczasowa)});
    if (ERRORCODE()) {
        error = bladZapisu(FILEERROR());
        return false;
    }
    return true;
}

void ThisWindow::pobierz()
{
    // Copies the fields of page 2 into the members. dalej needs this to see whether a name has
    // been typed, and zakoncz to judge and save the latest texts.
    m_nazwaRoku = window->valueText(ctl(QStringLiteral("?NAZWA_R"))).trimmed();
    m_poczatek = coredata::dayFromText(window->valueText(ctl(QStringLiteral("?P_ROKU"))));
    m_koniec = coredata::dayFromText(window->valueText(ctl(QStringLiteral("?K_ROKU"))));
}

// The year's dates are dates or none: a text that is no date is refused in
// words on the year's page, its field selected for mending, before any
// range of dates is judged.
bool ThisWindow::datyRoku()
{
    for (const char *id : {"?P_ROKU", "?K_ROKU"}) {
        const int pole = ctl(QString::fromLatin1(id));
        long dzien = 0;
        if (sprawdzDate(window->valueText(pole), dzien) == DataWpisana::NieData) {
            // zakoncz calls this from page 3, where ?TAB2 is hidden, so the page has to come up
            // before its field is selected.
            pokazStrone(2);
            return dataWPolu(*this, pole);
        }
    }
    return true;
}

void ThisWindow::pokazStrone(int page)
{
    m_strona = page;
    window->setValue(ctl(QStringLiteral("?SHEET1")), page);
    const char *tabs[] = {"?TAB1", "?TAB2", "?TAB3"};
    // Pages are counted from 1 and the array from 0, hence i + 1: for page 2 the tabs at i = 0 and
    // i = 2 are hidden and the one at i = 1 is shown.
    for (int i = 0; i < 3; ++i)
        window->setHidden(ctl(QString::fromLatin1(tabs[i])), i + 1 != page);
    window->setDisabled(ctl(QStringLiteral("?B_WSTECZ")), page == 1);
    window->setText(ctl(QStringLiteral("?B_DALEJ")), page == 3 ? QStringLiteral("Zakończ") : QStringLiteral("Dalej >"));
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?FW:NAZWA")) {
        const int sel = window->selected(field());
        // A selection outside the list leaves the earlier choice in place. Entry and global are
        // set together, because zakoncz tests the entry for a new company but takes the id from
        // DANE_ID_FIRMY.
        if (sel >= 1 && sel <= int(m_firmy.size())) {
            m_wpis = sel;
            DANE_ID_FIRMY = m_firmy[sel - 1].ID_FIRMY;
        }
    } else if (id == QLatin1String("?RACHUNEK_KOSZTOW")) {
        const int sel = window->selected(field());
        const QString variants[] = {years::kTylkoZespol4, years::kTylkoZespol5, years::kZespol4i5};
        if (sel >= 1 && sel <= 3)
            m_rachunekKosztow = variants[sel - 1];
    } else if (id == QLatin1String("?P_ROKU") || id == QLatin1String("?K_ROKU")) {
        dataWPolu(*this, field());
    } else if (id == QLatin1String("?B_FIRMA")) {
        firma();
    } else if (id == QLatin1String("?B_DALEJ")) {
        dalej();
    } else if (id == QLatin1String("?B_WSTECZ")) {
        wstecz();
    }
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::firma()
{
    // The form needs a row to edit, so a new company gets one first. On a second press the entry
    // already holds the real id and nothing more is created.
    if (m_firmy[m_wpis - 1].ID_FIRMY == kNowaFirma) {
        QString error;
        if (!Utworz_firme_tymczasowa(&error)) {
            MSG_OST(bladZapisu(error));
            return;
        }
    }
    pobierz();
    // Up_Firma takes no arguments: the mode, the request and DANE_ID_FIRMY are globals and have to
    // be set before the call.
    Edycja_biezacej_firmy = 2;
    rt::GlobalRequest = rt::Request::Change;
    Up_Firma();
    // The name may have changed in the form, so it is read back; an error or a blank name leaves
    // the list alone. The entry keeps its place even if the new name would sort elsewhere, so
    // m_wpis stays right.
    const QString name = FUNCVAY(QStringLiteral("select nazwa from FIRMA where id_firmy = ?"), {qlonglong(DANE_ID_FIRMY.get())});
    if (!ERRORCODE() && !name.trimmed().isEmpty()) {
        m_firmy[m_wpis - 1].NAZWA_FIRMY = name.trimmed().left(50);
        std::vector<rt::Row> rows;
        for (const auto &f : m_firmy)
            rows.push_back(rt::row({f.NAZWA_FIRMY}));
        const int lista = ctl(QStringLiteral("?FW:NAZWA"));
        window->setRows(lista, rows);
        window->setSelected(lista, m_wpis);
        window->setValue(lista, m_firmy[m_wpis - 1].NAZWA_FIRMY);
    }
    select(ctl(QStringLiteral("?FW:NAZWA")));
}

void ThisWindow::dalej()
{
    switch (m_strona) {
    case 1: {
        pobierz();
        // Asked only in the budget version while Zmiana_formy_wlasnosci is 0. OK is answer 1: it
        // posts a press of ?B_FIRMA, so TakeAccepted opens the company form, and page 1 stays.
        // Ignoruj goes on to page 2.
        if (DANE_CZY_WERSJA_BUDZET.get() && !Zmiana_formy_wlasnosci.get()) {
            const int answer = rt::Message(
                QStringLiteral("Stuktura własności firmy ma wpływ na układ planu kont. Proszę zweryfikować dane nowej firmy."),
                kInformacja, rt::Icon::Information, QStringLiteral("&OK|&Ignoruj"), 1);
            if (answer == 1) {
                Post(rt::Event::Accepted, ctl(QStringLiteral("?B_FIRMA")));
                return;
            }
        }
        pokazStrone(2);
        // Defaults are filled in only while the year has no name, so going back and forward again
        // keeps a year already entered. For server year 2024 the name is 2024 and the dates are
        // 1-1-2024 and 31-12-2024; without a year above 0 the fields stay as they are.
        if (m_nazwaRoku.isEmpty()) {
            const int year = years::rokSerwera();
            if (year > 0) {
                m_nazwaRoku = QString::number(year);
                m_poczatek = coredata::dayFromText(QStringLiteral("1-1-%1").arg(year));
                m_koniec = coredata::dayFromText(QStringLiteral("31-12-%1").arg(year));
                window->setValue(ctl(QStringLiteral("?NAZWA_R")), m_nazwaRoku);
                window->setValue(ctl(QStringLiteral("?P_ROKU")), coredata::dayText(m_poczatek));
                window->setValue(ctl(QStringLiteral("?K_ROKU")), coredata::dayText(m_koniec));
            }
        }
        select(ctl(QStringLiteral("?NAZWA_R")));
        break;
    }
    case 2:
        if (!datyRoku())
            break;
        pokazStrone(3);
        break;
    default:
        zakoncz();
        break;
    }
}

void ThisWindow::wstecz()
{
    if (m_strona > 1)
        pokazStrone(m_strona - 1);
}

void ThisWindow::zakoncz()
{
    pobierz();
    if (m_nazwaRoku.isEmpty()) {
        MSG_INF(QStringLiteral("Podaj nazwę roku obrotowego."));
        pokazStrone(2);
        select(ctl(QStringLiteral("?NAZWA_R")));
        return;
    }
    if (!datyRoku())
        return;
    if (!years::zakresRokuPoprawny(m_poczatek, m_koniec, years::kMaksRozpietoscPierwszegoRoku)) {
        MSG_INF(QStringLiteral("Błędnie podany zakres dat początku i końca roku."));
        pokazStrone(2);
        select(ctl(QStringLiteral("?P_ROKU")));
        return;
    }
    rt::WaitCursor czekaj;

    QString error;
    // Both values are taken before the transaction, because Utworz_firme_tymczasowa overwrites the
    // entry's id and m_tymczasowa, and a rollback restores the database but not these members.
    const bool newRow = m_firmy[m_wpis - 1].ID_FIRMY == kNowaFirma;
    const long provisionalBefore = m_tymczasowa;
    auto call = [&](const QString &statement, const Params &params, QString &why) {
        EXECSQL(statement, params);
        if (!ERRORCODE())
            return true;
        why = FILEERROR();
        return false;
    };

    Stan stan = Stan::BezRoku;
    bool abandoned = false;
    QString notDeleted;   // the finish goes on without deleting it
    const bool ok = db::inTransaction(error, [&](QString &why) {
        // A new entry has no row to look at yet, so it is not checked. A state other than BezRoku
        // stops here with no text in why, which is why the failure branch below looks at stan
        // before it picks a message.
        if (!newRow && (!stanFirmy(stan, why) || stan != Stan::BezRoku))
            return false;
        if (newRow && !Utworz_firme_tymczasowa(&why))
            return false;
        const long company = DANE_ID_FIRMY;
        // If the form was opened for the new entry, creating row 57, and company 12 was chosen
        // afterwards, finishing with 12 deletes 57. A failed delete does not return false; its
        // text waits in notDeleted until the transaction is over.
        if (m_tymczasowa && m_tymczasowa != company)
            abandoned = Usun_firme_tymczasowa(notDeleted);
        // The chain stops at the first failure. nowyIdentyfikator is evaluated only after the year
        // has been inserted, and its result is used as the id of that year, so no other insert
        // belongs between the two.
        return call(QStringLiteral("update FIRMA set zordi = 1 where id_firmy = ?"), {qlonglong(company)}, why)
               && call(QStringLiteral("CALL NOWA_FIRMA(?, ?, ?)"), {qlonglong(company), 0, 0}, why)
               && call(QStringLiteral("CALL KOPIUJ_TYPY_DOKUMENTOW(?, ?)"), {qlonglong(company), 0}, why)
               && call(QStringLiteral("insert into LATA_OBROTOWE (rok_obrotowy, id_firmy, poczatek_roku, koniec_roku, "
                                      "data_zamkniecia, status, zamkniety_okres, zamkniete_bo) values (?, ?, ?, ?, 0, '', 0, 0)"),
                       {m_nazwaRoku, qlonglong(company), qlonglong(m_poczatek), qlonglong(m_koniec)}, why)
               && Generuj_pierwszy_rok(nowyIdentyfikator(), why);
    });
    if (!ok) {
        if (newRow) {
            // the row made by this finish is gone with it
            m_firmy[m_wpis - 1].ID_FIRMY = kNowaFirma;
            DANE_ID_FIRMY = kNowaFirma;
            m_tymczasowa = provisionalBefore;
        }
        if (stan != Stan::BezRoku)
            wybierzPonownie(stan);
        else
            MSG_OST(bladZapisu(error));
        return;
    }
    if (abandoned)
        m_tymczasowa = 0;
    if (!notDeleted.isEmpty())
        MSG_OST(notDeleted);
    Nowa_firma_parametry = 1;
    Close();
}

// Inside the finish's transaction: the chosen company may have been
// prepared, or deleted, by another user since the list was read.
bool ThisWindow::stanFirmy(Stan &stan, QString &error)
{
    const long company = DANE_ID_FIRMY;
    // count(*) without a group by gives one row even when the company is gone, so a missing
    // company shows as 0 in the first column and not as an empty result. Counts of 1 and 0 mean
    // BezRoku, 1 and 2 mean MaRok.
    EXECSQL(QStringLiteral("select count(*), (select count(*) from LATA_OBROTOWE l where l.id_firmy = f.id_firmy) "
                           "from FIRMA f where f.id_firmy = ?"),
            {qlonglong(company)});
    if (ERRORCODE()) {
        error = FILEERROR();
        return false;
    }
    NEXT(ZAPYTANIESQL);
    const bool exists = ZAPYTANIESQL.KOL1.toLongLong() > 0;
    stan = !exists ? Stan::Usunieta : ZAPYTANIESQL.KOL2.toLongLong() == 0 ? Stan::BezRoku : Stan::MaRok;
    return true;
}

// Once the finish's transaction is over: the list is read again and the
// user chooses anew.
void ThisWindow::wybierzPonownie(Stan stan)
{
    const long company = DANE_ID_FIRMY;
    const bool exists = stan == Stan::MaRok;
    const QString name = m_firmy[m_wpis - 1].NAZWA_FIRMY;
    MSG_INF(exists ? QStringLiteral("Firma \"%1\" ma już rok obrotowy: w tym samym czasie przygotował ją inny użytkownik. "
                                    "Wybierz inną firmę.").arg(name)
                   : QStringLiteral("Firmy \"%1\" nie ma już w bazie danych: w tym samym czasie usunął ją inny użytkownik. "
                                    "Wybierz inną firmę.").arg(name));
    // The provisional company is either gone or has a year of its own now, so it must not stay
    // marked for deletion by a later finish.
    if (m_tymczasowa == company)
        m_tymczasowa = 0;
    Wczytaj_firmy_bez_lat();
    m_wpis = 1;
    const int lista = ctl(QStringLiteral("?FW:NAZWA"));
    window->setSelected(lista, m_wpis);
    window->setValue(lista, m_firmy[0].NAZWA_FIRMY);
    DANE_ID_FIRMY = m_firmy[0].ID_FIRMY;
    pokazStrone(1);
    select(lista);
}

bool ThisWindow::Generuj_pierwszy_rok(long year, QString &error)
{
    const long company = DANE_ID_FIRMY;
    // The template for the chart of accounts depends on the company's own row: column 1 is
    // rodzaj_dzial_p and column 2 strukt_wl_firmy. The version flag and the cost variant from page
    // 3 complete the choice.
    EXECVAX(QStringLiteral("select rodzaj_dzial_p, strukt_wl_firmy from FIRMA where id_firmy = ?"), {qlonglong(company)});
    NEXT(VAX_FK);
    const years::Wzorzec w = years::wzorzecPlanuKont(DANE_CZY_WERSJA_BUDZET.get(), VAX_FK.col(2),
                                                     long(VAX_FK.num(1).toLongLong()), m_rachunekKosztow);
    // With an empty kod NOWY_ROK is not called, but the option below is still written and the
    // finish can succeed.
    if (!w.kod.isEmpty()) {
        EXECSQL(QStringLiteral("CALL NOWY_ROK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(company), 0, qlonglong(year), w.kod, w.opcjeDomyslne, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0});
        if (ERRORCODE()) {
            error = FILEERROR();
            return false;
        }
    }
    // Written after NOWY_ROK, which was given w.opcjeDomyslne, so that the variant chosen on page
    // 3 has the last word for this company and year.
    EXECSQL(QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
            {coredata::sqlText(m_rachunekKosztow), qlonglong(company), qlonglong(year), qlonglong(years::kOpcjaRachunekKosztow)});
    if (ERRORCODE()) {
        error = FILEERROR();
        return false;
    }
    return true;
}

} // namespace

void Kreate_Firm(const QString &callerThread)
{
    // the caller waits for this on every way the wizard closes
    ThisWindow w;
    w.notifyOnClose(callerThread);
    w.Run();
}

} // namespace admin
