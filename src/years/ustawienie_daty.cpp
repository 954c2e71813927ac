#include "years.h"
#include "ustawienia_pracy.h"

#include <libs/commonfuncs/blad_zapisu.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>

#include <db/transaction.h>

#include <algorithm>
#include <map>

#include "runtime/cursor.h"
#include "runtime/ini.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"


// The working settings "Ustawienia": company, fiscal year, period, posting
// date and currency of the working context. Modal on the frame's thread; it
// is left only through "OK", and every closing saves.

namespace years {
namespace {

rt::WindowDecl declaration()
{
    rt::WindowDecl d = Internal::naglowekUstawien(260, 150);
    auto &k = d.controls;
    k.push_back(rt::control("?PROMPT_FIRMA", rt::Ctl::Prompt, QStringLiteral("Firma")));
    k.push_back(rt::control("?Q:NAZWA_FIRMY", rt::Ctl::DropList));
    // the drop lists beside them are the pickers of company and year: a book
    // button that only commits the fields would be a button that does nothing
    k.push_back(rt::control("?B_FIRMA", rt::Ctl::Button));
    k.back().icon = QStringLiteral("book.ico");
    k.back().hidden = true;
    k.push_back(rt::control("?GR_RESZTA", rt::Ctl::Group));
    k.push_back(rt::control("?PROMPT_ROK", rt::Ctl::Prompt, QStringLiteral("Rok obrotowy"), "?GR_RESZTA"));
    k.push_back(rt::control("?KR:NAZWA", rt::Ctl::DropList, {}, "?GR_RESZTA"));
    k.push_back(rt::control("?B_ROK", rt::Ctl::Button, {}, "?GR_RESZTA"));
    k.back().icon = QStringLiteral("book.ico");
    k.back().hidden = true;
    k.push_back(rt::control("?PROMPT_OKRES", rt::Ctl::Prompt, QStringLiteral("Okres obrotowy"), "?GR_RESZTA"));
    k.push_back(rt::control("?DOK:NAZWA", rt::Ctl::DropList, {}, "?GR_RESZTA"));
    k.push_back(rt::control("?PROMPT_DATA", rt::Ctl::Prompt, QStringLiteral("Data księgowania"), "?GR_RESZTA"));
    k.push_back(rt::control("?DANE_DATA_BIEZACA", rt::Ctl::Spin, {}, "?GR_RESZTA"));
    k.back().picture = QStringLiteral("@d6-");
    k.push_back(rt::control("?B_DANE_DATA_BIEZACA", rt::Ctl::Button, QStringLiteral("..."), "?GR_RESZTA"));
    k.push_back(rt::control("?PROMPT_WALUTA", rt::Ctl::Prompt, QStringLiteral("Aktywna waluta"), "?GR_RESZTA"));
    k.push_back(rt::control("?WAL:SYM_WALUTY", rt::Ctl::DropList, {}, "?GR_RESZTA"));
    k.back().columns = QStringList{QStringLiteral("Symbol"), QStringLiteral("Nazwa")};
    // the one way out names its key above it: Esc closes nothing here
    k.push_back(rt::control("?HINT_OK", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_OK", rt::Ctl::Button, QStringLiteral("OK")));
    k.back().key = rt::Key::F10;
    return d;
}

struct RokWiersz {
    QString nazwa;      // as the list shows it
    QString zapisana;   // as the year's row holds it, which the stored setting names
    long id = 0;
    long poczatek = 0;
    long koniec = 0;
};

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(rt::frameOptions(QStringLiteral("Ustawienie_daty")), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeSelected() override;
    rt::Level TakeWindowEvent() override;

private:
    void Ustaw_firme();
    void Uzupelnij_opcje_uzytkownika();
    void Wczytaj_opcje();
    void Wczytaj_ustawienia();
    void Wczytaj_lata();
    bool Wczytaj_rok();
    void pokazLata();
    void Dopasuj_date_ksiegowania();
    void Zapisz_ustawienia();

    void pokazOkresy(bool fromPostingDate);
    void pokazDate();
    coredata::OkresRow biezacyOkres() const;
    coredata::FirmaRow biezacaFirma() const;
    /** The user's option in the company as read when the company was set up
     *  (null when the user has none); read now where no company was set up. */
    QString opcja(long id) const;

    int m_firma = 0;                 // current row of the company list
    std::vector<coredata::FirmaRow> m_firmy;
    std::vector<RokWiersz> m_lata;
    std::map<long, QString> m_opcje;   // the options of the company the window goes by
    bool m_opcjeWczytane = false;
    int m_okres = 0;                 // current row of the period list
    bool m_zamykanie = false;
};

rt::Level ThisWindow::Setup()
{
    DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
    window->setRows(ctl(QStringLiteral("?WAL:SYM_WALUTY")), Internal::waluty());

    m_firmy = Lista_firm.get();
    const long firma = DANE_ID_FIRMY.get();
    std::vector<rt::Row> rows;
    rows.reserve(m_firmy.size());
    for (size_t i = 0; i < m_firmy.size(); ++i) {
        rows.push_back(rt::row({m_firmy[i].NAZWA_FIRMY}));
        if (m_firmy[i].ID_FIRMY == firma)
            m_firma = int(i) + 1;
    }
    Internal::pokazListe(*window, ctl(QStringLiteral("?Q:NAZWA_FIRMY")), rows, m_firma);

    if (!TRYB_AWARYJNY.get())
        Ustaw_firme();
    else
        window->setDisabled(ctl(QStringLiteral("?GR_RESZTA")), true);
    FIRSTFIELD = ctl(QStringLiteral("?Q:NAZWA_FIRMY"));
    return rt::Level::Benign;
}

void ThisWindow::Ustaw_firme()
{
    rt::WaitCursor czekaj;
    Uzupelnij_opcje_uzytkownika();
    Wczytaj_opcje();
    Wczytaj_lata();
    Wczytaj_ustawienia();
    pokazLata();
    pokazOkresy(true);
    const bool locked = Internal::dataZSystemu(opcja(12));
    window->setDisabled(ctl(QStringLiteral("?DANE_DATA_BIEZACA")), locked);
    window->setDisabled(ctl(QStringLiteral("?B_DANE_DATA_BIEZACA")), locked);
    Dopasuj_date_ksiegowania();
    DANE_DATA_KSIEGOWANIA = DANE_DATA_BIEZACA.get();

    const int waluta = ctl(QStringLiteral("?WAL:SYM_WALUTY"));
    const auto rows = window->rows(waluta);
    const QString aktywna = DANE_AKTYWNA_WALUTA.get();
    int sel = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].cells.value(0).compare(aktywna, Qt::CaseInsensitive) == 0)
            sel = int(i) + 1;
    Internal::pokazWiersz(*window, waluta, sel);
    pokazDate();
}

// Whatever user option the user lacks in the company is created with its
// default, every time the window sets up a company: a first visit cut short
// leaves nothing half made, and an option added to the catalogue later
// reaches users who already work. One statement in one transaction.
void ThisWindow::Uzupelnij_opcje_uzytkownika()
{
    const qlonglong company = DANE_ID_FIRMY.get();
    const QString user = DANE_ID_UZYT.get();
    const QString missing = QStringLiteral(
        "from OPCJE o where isnull(o.czy_sys,0) = 0 and not exists (select 1 from OPCJE_UZYTKOWNIKA u "
        "where u.id_firmy = ? and u.id_uzyt = ? and u.id_opcje = o.id_opcje)");
    // nothing missing, the usual case: no write, so no wait for other users
    EXECSQL(QStringLiteral("select count(*) ") + missing, {company, user});
    if (!ERRORCODE() && NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1.toLongLong() == 0)
        return;
    QString error;
    const bool zapisano = db::inTransaction(error, [&](QString &why) {
        // the default is the first flagged value in the order of option and value
        EXECSQL(QStringLiteral("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) "
                               "select ?, o.id_opcje, ?, isnull((select min(d.nazwa_wartosci) from OPCJE_DOZWOLONE d "
                               "where d.id_opcje = o.id_opcje and d.domyslna = 1), '') ") + missing,
                {company, user, company, user});
        if (ERRORCODE())
            why = FILEERROR();
        return !ERRORCODE();
    });
    if (!zapisano)
        MSG_OST(bladZapisu(error));
}

// The options the window and its saving go by, in one reading: the stored
// year (7), period (8), currency (9), the posting date's source (12), the
// display name (69) and the print date (73).
void ThisWindow::Wczytaj_opcje()
{
    m_opcje.clear();
    EXECVAX(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ? "
                           "and id_opcje in (7, 8, 9, 12, 69, 73)"),
            {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get()});
    while (NEXT(VAX_FK))
        m_opcje.emplace(long(VAX_FK.num(1).toLongLong()), VAX_FK.col(2));
    m_opcjeWczytane = true;
}

QString ThisWindow::opcja(long id) const
{
    if (!m_opcjeWczytane)
        return GETPARAMETRU(id);
    const auto it = m_opcje.find(id);
    return it == m_opcje.end() ? QString() : it->second;
}

void ThisWindow::Wczytaj_ustawienia()
{
    DANE_LATA_OBROT_NAZWA = QString();
    DANE_DATA_BIEZACA = 0;
    DANE_DATA_KSIEGOWANIA = 0;
    DANE_LATA_OBROTOWE = 0;
    DANE_DATA_OKRESU = 0;

    if (m_opcje.count(7)) {
        const QString name = opcja(7);
        DANE_LATA_OBROT_NAZWA = name;
        for (const RokWiersz &rok : m_lata)
            if (rok.zapisana == name) {
                DANE_LATA_OBROTOWE = rok.id;
                DANE_POCZATEK_ROKU = rok.poczatek;
                DANE_KONIEC_ROKU = rok.koniec;
                break;
            }
    }
    if (DANE_LATA_OBROTOWE.get()) {
        if (m_opcje.count(8))
            DANE_DATA_OKRESU = okresZNazwy(opcja(8), DANE_POCZATEK_ROKU, DANE_KONIEC_ROKU);
        if (m_opcje.count(9)) {
            DANE_SYMBOL_WALUTY = opcja(9).trimmed().toUpper();
            DANE_AKTYWNA_WALUTA = opcja(9).trimmed().toUpper();
        }
        if (DANE_AKTYWNA_WALUTA.get().isEmpty()) {
            DANE_SYMBOL_WALUTY = QStringLiteral("PLN");
            DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
        }
    }
    DANE_DATA_BIEZACA = coredata::today();
}

// The company's years, latest first, with their first and last days: the
// list, the stored year and the periods of the chosen one are all taken from
// this one reading.
void ThisWindow::Wczytaj_lata()
{
    m_lata.clear();
    EXECVAX(QStringLiteral("select rok_obrotowy, id_lata_obrot, poczatek_roku, koniec_roku from LATA_OBROTOWE "
                           "where id_firmy = ? order by poczatek_roku desc, id_lata_obrot desc"),
            {qlonglong(DANE_ID_FIRMY.get())});
    while (NEXT(VAX_FK))
        m_lata.push_back({VAX_FK.col(1).trimmed().left(50), VAX_FK.col(1), long(VAX_FK.num(2).toLongLong()),
                          long(VAX_FK.num(3).toLongLong()), long(VAX_FK.num(4).toLongLong())});
}

void ThisWindow::pokazLata()
{
    const int lista = ctl(QStringLiteral("?KR:NAZWA"));
    std::vector<rt::Row> rows;
    int sel = 0;
    for (size_t i = 0; i < m_lata.size(); ++i) {
        rows.push_back(rt::row({m_lata[i].nazwa}));
        if (!sel && m_lata[i].nazwa == DANE_LATA_OBROT_NAZWA.get())
            sel = int(i) + 1;
    }
    if (!sel && !m_lata.empty())
        sel = 1;   // a stored name of no year: the latest year
    Internal::pokazListe(*window, lista, rows, sel);
    if (m_lata.empty()) {
        window->setDisabled(lista, true);
        return;
    }
    DANE_LATA_OBROTOWE = m_lata[sel - 1].id;
    DANE_LATA_OBROT_NAZWA = m_lata[sel - 1].nazwa;
    // the periods of the year are listed once, by the company's set-up,
    // which goes on to them from the posting date
    Wczytaj_rok();
    window->setDisabled(lista, false);
}

// The first and last days of the year in DANE_LATA_OBROTOWE, from the list;
// false for a year the list does not hold.
bool ThisWindow::Wczytaj_rok()
{
    const auto rok = std::find_if(m_lata.begin(), m_lata.end(),
                                  [](const RokWiersz &r) { return r.id == DANE_LATA_OBROTOWE.get(); });
    if (rok == m_lata.end())
        return false;
    DANE_POCZATEK_ROKU = rok->poczatek;
    DANE_KONIEC_ROKU = rok->koniec;
    return true;
}

// The period list of the year in DANE_POCZATEK_ROKU..DANE_KONIEC_ROKU, on
// the row of DANE_DATA_OKRESU; with `fromPostingDate` an unknown period
// becomes the posting date's month first.
void ThisWindow::pokazOkresy(bool fromPostingDate)
{
    const int lista = ctl(QStringLiteral("?DOK:NAZWA"));
    DOZWOLONE_OKRESY_KOL.clear();
    m_okres = 0;
    if (DANE_LATA_OBROTOWE.get() == 0) {
        Internal::pokazListe(*window, lista, {}, 0);
        window->setDisabled(lista, true);
        return;
    }
    DOZWOLONE_OKRESY_KOL.set(okresyRoku(DANE_POCZATEK_ROKU.get(), DANE_KONIEC_ROKU.get()));
    if (fromPostingDate && DANE_DATA_OKRESU.get() == 0) {
        const QDate d = coredata::fromDayNumber(DANE_DATA_BIEZACA);
        if (d.isValid())
            DANE_DATA_OKRESU = coredata::toDayNumber(QDate(d.year(), d.month(), 2));
    }
    const auto okresy = DOZWOLONE_OKRESY_KOL.get();
    std::vector<rt::Row> rows;
    for (size_t i = 0; i < okresy.size(); ++i) {
        rows.push_back(rt::row({okresy[i].NAZWA}));
        if (okresy[i].DATA == DANE_DATA_OKRESU.get() && !m_okres)
            m_okres = int(i) + 1;
    }
    if (!m_okres && !okresy.empty())
        m_okres = 1;
    Internal::pokazListe(*window, lista, rows, m_okres);
    window->setDisabled(lista, false);
}

coredata::OkresRow ThisWindow::biezacyOkres() const
{
    const auto okresy = DOZWOLONE_OKRESY_KOL.get();
    return m_okres >= 1 && m_okres <= int(okresy.size()) ? okresy[m_okres - 1] : coredata::OkresRow{};
}

coredata::FirmaRow ThisWindow::biezacaFirma() const
{
    return m_firma >= 1 && m_firma <= int(m_firmy.size()) ? m_firmy[m_firma - 1] : coredata::FirmaRow{};
}

void ThisWindow::Dopasuj_date_ksiegowania()
{
    const long date = Internal::dataWOkresiePrzyBlokadzie(DANE_DATA_BIEZACA, biezacyOkres().DATA, window->disabled(ctl(QStringLiteral("?DANE_DATA_BIEZACA"))));
    if (date != DANE_DATA_BIEZACA) {
        DANE_DATA_BIEZACA = date;
        pokazDate();
    }
}

void ThisWindow::pokazDate()
{
    window->setValue(ctl(QStringLiteral("?DANE_DATA_BIEZACA")), coredata::dayText(DANE_DATA_BIEZACA));
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    const int sel = window->selected(field());
    if (id == QLatin1String("?Q:NAZWA_FIRMY")) {
        if (sel >= 1 && sel <= int(m_firmy.size())) {
            m_firma = sel;
            DANE_ID_FIRMY = m_firmy[sel - 1].ID_FIRMY;
            DANE_LATA_OBROTOWE = 0;
            DANE_LATA_OBROT_NAZWA = QString();
            Ustaw_firme();
        }
    } else if (id == QLatin1String("?KR:NAZWA")) {
        if (sel >= 1 && sel <= int(m_lata.size())) {
            DANE_LATA_OBROTOWE = m_lata[sel - 1].id;
            DANE_LATA_OBROT_NAZWA = m_lata[sel - 1].nazwa;
            if (DANE_LATA_OBROTOWE.get()) {
                if (Wczytaj_rok())
                    pokazOkresy(false);
                Dopasuj_date_ksiegowania();
            }
        }
    } else if (id == QLatin1String("?DOK:NAZWA")) {
        if (sel >= 1)
            m_okres = sel;
        Dopasuj_date_ksiegowania();
    } else if (id == QLatin1String("?DANE_DATA_BIEZACA")) {
        // a text that is no date is refused where it was typed; an emptied
        // entry gets the date back
        if (!dataWPolu(*this, field()))
            return rt::Level::Benign;
        const long d = coredata::dayFromText(window->valueText(field()));
        if (d)
            DANE_DATA_BIEZACA = d;
        pokazDate();
        DANE_DATA_KSIEGOWANIA = DANE_DATA_BIEZACA.get();
    } else if (id == QLatin1String("?B_DANE_DATA_BIEZACA")) {
        DANE_DATA_BIEZACA = Internal::kalendarzPodPrzyciskiem(*this, field(), DANE_DATA_BIEZACA);
        pokazDate();
        DANE_DATA_KSIEGOWANIA = DANE_DATA_BIEZACA.get();
    } else if (id == QLatin1String("?WAL:SYM_WALUTY")) {
        const auto rows = window->rows(field());
        if (sel >= 1 && sel <= int(rows.size()))
            DANE_AKTYWNA_WALUTA = rows[sel - 1].cells.value(0);
    } else if (id == QLatin1String("?B_OK")) {
        if (!dataWPolu(*this, ctl(QStringLiteral("?DANE_DATA_BIEZACA"))))
            return rt::Level::Benign;
        const coredata::OkresRow okres = biezacyOkres();
        if (!TRYB_AWARYJNY.get() && okres.DATA &&
            !Internal::potwierdzDateKsiegowania(DANE_ID_FIRMY, DANE_LATA_OBROTOWE, DANE_DATA_BIEZACA, okres.DATA))
            return rt::Level::Benign;
        m_zamykanie = true;
        Close();
    }
    return rt::StandardWindow::TakeAccepted();
}

rt::Level ThisWindow::TakeSelected()
{
    const int lista = ctl(QStringLiteral("?DOK:NAZWA"));
    if (field() == lista && window->selected(lista) >= 1)
        m_okres = window->selected(lista);
    return rt::StandardWindow::TakeSelected();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    if (event() == rt::Event::CloseWindow) {
        // Esc and the close box do nothing: the window is left through "OK"
        if (!m_zamykanie)
            return rt::Level::Notify;
        Zapisz_ustawienia();
    }
    return rt::StandardWindow::TakeWindowEvent();
}

void ThisWindow::Zapisz_ustawienia()
{
    const coredata::FirmaRow firma = biezacaFirma();
    const coredata::OkresRow okres = biezacyOkres();
    QString name;
    if (opcja(69).trimmed().toLower() == QStringLiteral("tak"))
        name = FUNCVAY(QStringLiteral("select nazwa_pelna from FIRMA where id_firmy = ?"), {qlonglong(DANE_ID_FIRMY.get())})
                   .trimmed()
                   .left(100);
    if (name.isEmpty())
        name = firma.NAZWA_FIRMY;
    DANE_NAZWA_FIRMY = name;

    Internal::zapiszUstawienia(DANE_DATA_BIEZACA, DANE_LATA_OBROT_NAZWA, okres.NAZWA, DANE_AKTYWNA_WALUTA);
    DANE_DATA_OKRESU = okres.DATA;

    rt::ini::putBehind(rt::joinPath(GGG::CUINSTANCE.get(), QStringLiteral("zodivar.ini")), QStringLiteral("uzytkownik"),
                       QStringLiteral("firma"), firma.NAZWA_FIRMY);

    Ramka_aplikacji.setStatus(2, QStringLiteral("Użytkownik: ") + DANE_ID_UZYT.get());
    Ramka_aplikacji.setStatus(3, QStringLiteral("Firma: ") + (DANE_CZY_WERSJA_BUDZET.get() ? firma.NAZWA_FIRMY : DANE_NAZWA_FIRMY.get()));
    Ramka_aplikacji.setStatus(4, QStringLiteral("Rok obrotowy: ") + DANE_LATA_OBROT_NAZWA.get());
    Ramka_aplikacji.setStatus(5, QStringLiteral("Okres obrotowy: ") + okres.NAZWA);
    Ramka_aplikacji.setStatus(6, QStringLiteral("Data księgowania: ") + coredata::dayText(DANE_DATA_BIEZACA));
    Ramka_aplikacji.setStatus(7, QStringLiteral("BD: ") + GGG::BAZA.get().trimmed() + QStringLiteral(", Serwer: ") +
                                     GGG::SERWER.get().trimmed());

    DANE_DATA_WYDRUKU = Internal::dataWydruku(DANE_DATA_BIEZACA, opcja(73));
}

} // namespace

void Ustawienie_daty(const QString &)
{
    ThisWindow w;
    w.Run();
}

} // namespace years
