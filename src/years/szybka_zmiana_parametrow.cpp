/*
 * Runs a small dialog that collects a fiscal year, a period, a posting date and a currency in
 * member variables, then copies them into the global DANE_ values in one go. Setup loads the lists
 * and preselects what is in force now. TakeAccepted handles each control: a new year rebuilds the
 * period list, and a new year or period may move the date. zapisz is the only place that writes
 * the globals, the stored settings and the status bar, and it runs after the checks on the save
 * button have passed. List positions are one-based throughout, while the vectors behind them start
 * at 0.
 */
#include "years.h"
#include "ustawienia_pracy.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The quick change of year, period, posting date and currency of the working
// company. Everything stays in the window until "Zapisz"; "Anuluj" leaves the
// working context as it was.

namespace years {
namespace {

// Closed periods are drawn in their own colours, plain and highlighted
// (0xRRGGBB); -1 is the list's own colour.
constexpr long kOwnColour = -1;
constexpr long kClosedText = 0x008080;          // red 0, green 128, blue 128
constexpr long kClosedSelectedText = 0xD6FEF3;  // red 214, green 254, blue 243

rt::WindowDecl declaration()
{
    rt::WindowDecl d = Internal::naglowekUstawien(260, 140);
    auto &k = d.controls;
    k.push_back(rt::control("?PROMPT_ROK", rt::Ctl::Prompt, QStringLiteral("Rok obrotowy")));
    k.push_back(rt::control("?KR:NAZWA", rt::Ctl::DropList));
    k.push_back(rt::control("?PROMPT_OKRES", rt::Ctl::Prompt, QStringLiteral("Okres obrotowy")));
    k.push_back(rt::control("?OKO:N", rt::Ctl::DropList));
    k.back().columns = QStringList{QStringLiteral("Okres")};
    k.push_back(rt::control("?PROMPT_DATA", rt::Ctl::Prompt, QStringLiteral("Data księgowania")));
    k.push_back(rt::control("?DATA_K", rt::Ctl::Spin));
    k.back().picture = QStringLiteral("@d6-");
    k.push_back(rt::control("?B_DATA_K", rt::Ctl::Button, QStringLiteral("...")));
    k.push_back(rt::control("?PROMPT_WALUTA", rt::Ctl::Prompt, QStringLiteral("Aktywna waluta")));
    k.push_back(rt::control("?WAL:SYM_WALUTY", rt::Ctl::DropList));
    k.back().columns = QStringList{QStringLiteral("Symbol"), QStringLiteral("Nazwa")};
    k.push_back(rt::control("?HINT_OK", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_OK", rt::Ctl::Button, QStringLiteral("Zapisz")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_ANULUJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?BUTTON3", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    k.back().tip = QStringLiteral("Esc");
    return d;
}

// One row of the year list. p and k are the first and last day of the year as day numbers. A row
// with id 0 is the blank one at the top of the list, which has no periods.
struct RokWiersz {
    QString nazwa;
    long id = 0;
    long p = 0;
    long k = 0;
};

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow()
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Szybka_zmiana_parametrow"), QStringLiteral("?BUTTON3")), declaration())
    {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

private:
    void budujOkresy();
    void regulaDaty();
    void pokazDate();
    void zapisz();
    coredata::OkresRow okres() const;

    std::vector<RokWiersz> m_lata;
    // One-based position in m_lata. Setup gives it at least 1 before budujOkresy or zapisz index
    // with m_rok - 1, so neither may run earlier.
    int m_rok = 0;
    std::vector<coredata::OkresRow> m_okresy;
    // One-based position in m_okresy; 0 means that the chosen year has no periods.
    int m_okres = 0;
    long m_data = 0;
    QString m_waluta;
    long m_zamknietyOkres = 0;
    bool m_rokZatwierdzony = false;
};

rt::Level ThisWindow::Setup()
{
    // a cancel of this window answers "cancelled"
    AddItem(ctl(QStringLiteral("?BUTTON3")), rt::Response::Cancelled);
    rt::WaitCursor czekaj;
    m_waluta = DANE_AKTYWNA_WALUTA;
    m_data = DANE_DATA_BIEZACA;

    // Both columns go through isnull, so a null closed period reads as 0 and a null status as '0'.
    // Without a row the members keep their defaults: nothing closed, year not approved.
    EXECSQL(QStringLiteral("select isnull(zamkniety_okres,0), isnull(status,'0') from LATA_OBROTOWE where id_lata_obrot = ?"),
            {qlonglong(DANE_LATA_OBROTOWE.get())});
    if (NEXT(ZAPYTANIESQL)) {
        m_zamknietyOkres = long(ZAPYTANIESQL.KOL1.toLongLong());
        m_rokZatwierdzony = ZAPYTANIESQL.KOL2.trimmed() == QLatin1String("2");
    }

    // The blank row goes in first, so the list is never empty and m_rok = 1 stays valid even when
    // the query returns nothing.
    m_lata = {RokWiersz{}};
    EXECVAX(QStringLiteral("select id_lata_obrot, rok_obrotowy, poczatek_roku, koniec_roku from LATA_OBROTOWE "
                           "where id_firmy = ? order by id_firmy, poczatek_roku desc"),
            {qlonglong(DANE_ID_FIRMY.get())});
    if (ERRORCODE())
        rt::Message(FILEERROR(), kCaptionOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"));
    while (NEXT(VAX_FK))
        m_lata.push_back({VAX_FK.col(2).trimmed().left(50), long(VAX_FK.num(1).toLongLong()),
                          long(VAX_FK.num(3).toLongLong()), long(VAX_FK.num(4).toLongLong())});
    std::vector<rt::Row> rows;
    // Position 1, the blank row, stands unless the working year is found. If that year is the
    // second record read, it sits at index 2 and m_rok becomes 3.
    m_rok = 1;
    for (size_t i = 0; i < m_lata.size(); ++i) {
        rows.push_back(rt::row({m_lata[i].nazwa}));
        if (i > 0 && m_lata[i].id == DANE_LATA_OBROTOWE.get())
            m_rok = int(i) + 1;
    }
    Internal::pokazListe(*window, ctl(QStringLiteral("?KR:NAZWA")), rows, m_rok);
    budujOkresy();

    const int waluta = ctl(QStringLiteral("?WAL:SYM_WALUTY"));
    const auto waluty = Internal::waluty();
    // With no matching symbol nothing is selected, but m_waluta keeps the working currency, so
    // saving does not lose it.
    int sel = 0;
    for (size_t i = 0; i < waluty.size(); ++i)
        if (waluty[i].cells.value(0).compare(m_waluta, Qt::CaseInsensitive) == 0)
            sel = int(i) + 1;
    Internal::pokazListe(*window, waluta, waluty, sel);

    const bool locked = Internal::dataZSystemu();
    window->setDisabled(ctl(QStringLiteral("?DATA_K")), locked);
    window->setDisabled(ctl(QStringLiteral("?B_DATA_K")), locked);
    pokazDate();
    FIRSTFIELD = ctl(QStringLiteral("?KR:NAZWA"));
    return rt::Level::Benign;
}

// Rebuilds the period list for the year at m_rok and picks a period again, because a position from
// the previous year's list means nothing in the new one. The selection is the working period if
// the year has it, else the first period, else 0.
void ThisWindow::budujOkresy()
{
    const RokWiersz &rok = m_lata[m_rok - 1];
    m_okresy = rok.id ? okresyRoku(rok.p, rok.k) : std::vector<coredata::OkresRow>{};
    std::vector<rt::Row> rows;
    m_okres = 0;
    for (size_t i = 0; i < m_okresy.size(); ++i) {
        const auto &o = m_okresy[i];
        // A period dated on the 28th takes its closed colour from the year's approval. The others
        // compare their day number with the closed period, so one equal to that bound counts as
        // closed.
        const bool bz = coredata::fromDayNumber(o.DATA).day() == 28;
        const bool closed = bz ? m_rokZatwierdzony : o.DATA <= m_zamknietyOkres;
        const long fg = closed ? kClosedText : kOwnColour;
        const long sfg = closed ? kClosedSelectedText : kOwnColour;
        rt::Row r = rt::row({o.NAZWA});
        r.look = {fg, kOwnColour, sfg, kOwnColour};
        rows.push_back(std::move(r));
        // The !m_okres test keeps the first match if two rows carry the same date.
        if (!m_okres && o.DATA == DANE_DATA_OKRESU.get())
            m_okres = int(i) + 1;
    }
    if (!m_okres && !m_okresy.empty())
        m_okres = 1;
    Internal::pokazListe(*window, ctl(QStringLiteral("?OKO:N")), rows, m_okres);
}

// A position outside the list gives a default row, so callers can read DATA and NAZWA without
// checking m_okres themselves.
coredata::OkresRow ThisWindow::okres() const
{
    return m_okres >= 1 && m_okres <= int(m_okresy.size()) ? m_okresy[m_okres - 1] : coredata::OkresRow{};
}

// Passes the date, the chosen period and the locked state of the date entry to the shared rule and
// takes over its answer. The entry is redrawn only when the day really changed.
void ThisWindow::regulaDaty()
{
    const long date = Internal::dataWOkresiePrzyBlokadzie(m_data, okres().DATA, window->disabled(ctl(QStringLiteral("?DATA_K"))));
    if (date != m_data) {
        m_data = date;
        pokazDate();
    }
}

void ThisWindow::pokazDate()
{
    window->setValue(ctl(QStringLiteral("?DATA_K")), coredata::dayText(m_data));
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    const int sel = window->selected(field());
    if (id == QLatin1String("?KR:NAZWA")) {
        if (sel >= 1 && sel <= int(m_lata.size())) {
            m_rok = sel;
            budujOkresy();
            // The blank year has no period to fit the date to, so the date stays as it is.
            if (m_lata[sel - 1].id)
                regulaDaty();
        }
    } else if (id == QLatin1String("?OKO:N")) {
        // Only the lower bound is tested here; okres() guards the upper one.
        if (sel >= 1)
            m_okres = sel;
        regulaDaty();
    } else if (id == QLatin1String("?DATA_K")) {
        if (!dataWPolu(*this, field()))
            return rt::Level::Benign;
        const long d = coredata::dayFromText(window->valueText(field()));
        // A result of 0 is not taken as a date: m_data keeps its last value and pokazDate puts
        // that back into the entry.
        if (d)
            m_data = d;
        pokazDate();
    } else if (id == QLatin1String("?B_DATA_K")) {
        m_data = Internal::kalendarzPodPrzyciskiem(*this, field(), m_data);
        pokazDate();
    } else if (id == QLatin1String("?WAL:SYM_WALUTY")) {
        const auto rows = window->rows(field());
        if (sel >= 1 && sel <= int(rows.size()))
            m_waluta = rows[sel - 1].cells.value(0);
    } else if (id == QLatin1String("?B_OK")) {
        if (!dataWPolu(*this, ctl(QStringLiteral("?DATA_K"))))
            return rt::Level::Benign;
        // Saving replaces the working context, so it is refused while other threads are counted.
        // The window stays open and the choices made in it are kept.
        if (rt::DANE_WATKI().count() > 0) {
            MSG_INF(QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji."));
            return rt::Level::Benign;
        }
        const long code = okres().DATA;
        // Without a period, code is 0 and the confirmation is skipped. Refusing it returns to the
        // window with nothing written.
        if (code && !Internal::potwierdzDateKsiegowania(DANE_ID_FIRMY, m_lata[m_rok - 1].id, m_data, code))
            return rt::Level::Benign;
        zapisz();
        Response = rt::Response::Completed;
        Close();
    }
    return rt::StandardWindow::TakeAccepted();
}

// Publishes the choices: first the globals, then the stored settings, then the status bar. With
// the blank year this writes id 0, an empty name and zero year limits.
void ThisWindow::zapisz()
{
    const RokWiersz &rok = m_lata[m_rok - 1];
    const coredata::OkresRow o = okres();
    DANE_LATA_OBROTOWE = rok.id;
    DANE_LATA_OBROT_NAZWA = rok.nazwa;
    DANE_POCZATEK_ROKU = rok.p;
    DANE_KONIEC_ROKU = rok.k;
    DANE_DATA_BIEZACA = m_data;
    DANE_DATA_KSIEGOWANIA = m_data;
    DANE_DATA_OKRESU = o.DATA;
    DANE_AKTYWNA_WALUTA = m_waluta;

    {
        // The block limits the wait cursor to the storing of the settings.
        rt::WaitCursor czekaj;
        Internal::zapiszUstawienia(m_data, rok.nazwa, o.NAZWA, m_waluta);
    }
    Ramka_aplikacji.setStatus(4, QStringLiteral("Rok obrotowy:") + rok.nazwa);
    Ramka_aplikacji.setStatus(5, QStringLiteral("Okres obrotowy:") + o.NAZWA);
    Ramka_aplikacji.setStatus(6, QStringLiteral("Data księgowania:") + coredata::dayText(m_data));
    DANE_DATA_WYDRUKU = Internal::dataWydruku(m_data);
}

} // namespace

// The text argument is ignored and nothing is returned; callers see the outcome in the DANE_
// values, which change only when the user saves.
void Szybka_zmiana_parametrow(const QString &)
{
    ThisWindow w;
    w.Run();
}

} // namespace years
