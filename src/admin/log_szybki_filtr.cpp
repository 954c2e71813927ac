/*
 * Shows a two-page dialog of conditions and turns the user's choice into a filtr::Filter. Setup
 * fills four tick lists from the database and the constant tables and puts back the settings held
 * in Ostatni_filtr_logu. The ticks live in the Pozycja vectors, which the event methods change and
 * pokaz draws, so a tick has to be changed there and not in the window. On ?B_FILTRUJ, Wykonaj
 * checks the choice and Buduj_filtr_logu stores the settings and builds the terms;
 * Log_Szybki_Filtr hands out wynik only if the window ended as Completed.
 */
#include "admin.h"
#include "uzytkownik_fk_log.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <years/years.h>

#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <QDateTime>

// The quick filter "Filtr " of the activity log: company and years, users,
// modules, kinds, a range of date and time and a text in the details. It
// answers a filter of terms (empty when left without one) and remembers its
// last settings until the program ends.

namespace admin {
namespace {


// Zero and an empty text stand for a condition that is not set: firma 0 brings the dialog back
// with any company, and the dates are restored only when both are nonzero.
struct Ustawienia {
    long firma = 0;
    long dataOd = 0, dataDo = 0;
    QString czasOd, czasDo;
    QString tekst;
    QStringList uzytkownicy, lata, moduly, rodzaje;   // the ticked rows by id, code or letter
};

/** `Ostatni_filtr_logu`: one copy for the process, empty at start. */
coredata::Shared<Ustawienia> Ostatni_filtr_logu;

// klucz serves twice: it is the value compared in the filter and the mark by which a tick is
// remembered in Ustawienia. Database ids are kept as decimal text, so that the four lists work
// alike.
struct Pozycja {
    QString nazwa;
    QString klucz;
    bool zaznaczona = false;
};

// The left text is shown in the list and read as UTF-8 for its Polish letters; the right code is
// what the filter compares with UFL:MODUL_OPERACJI, so changing a code changes which log rows are
// found.
const char *const kModuly[][2] = {
    {"Dokumenty", "DOK"},   {"Kontrahenci", "KON"},      {"Księga główna", "KSI"}, {"Plan kont", "PLA"},
    {"Pozostałe", "POZ"},   {"Pracownicy", "PRA"},       {"Rachunki bankowe", "RAC"}, {"Rozrachunki", "ROZ"},
    {"System", "SYS"},      {"Urzędy", "URZ"},
};
const char *const kRodzaje[][2] = {
    {"Dodawanie", "D"}, {"Poprawianie", "P"}, {"Usuwanie", "U"}, {"Zatwierdzanie", "Z"}, {"Pozostałe", "I"},
};

rt::ControlDecl przycisk(const char *id, const char *icon, const char *tip, const char *parent)
{
    rt::ControlDecl c = rt::control(id, rt::Ctl::Button, {}, parent);
    c.icon = QLatin1String(icon);
    c.tip = QString::fromUtf8(tip);
    return c;
}

void opcja(std::vector<rt::ControlDecl> &k, const char *id, const char *parent, const char *first, const char *second)
{
    // from holds the captions in the order of the radios, because wybor looks a text value up
    // there to get its index. The radios are named after the option: ?F_LOK_OPIS gives
    // ?F_LOK_OPIS_0 and ?F_LOK_OPIS_1.
    k.push_back(rt::control(id, rt::Ctl::Option, {}, parent));
    k.back().from = QStringList{QString::fromUtf8(first), QString::fromUtf8(second)};
    k.push_back(rt::control((QByteArray(id) + "_0").constData(), rt::Ctl::Radio, QString::fromUtf8(first), id));
    k.push_back(rt::control((QByteArray(id) + "_1").constData(), rt::Ctl::Radio, QString::fromUtf8(second), id));
}

void listaZaznaczen(std::vector<rt::ControlDecl> &k, const char *group, const char *caption, const char *list,
                    const char *tick, const char *untick)
{
    k.push_back(rt::control(group, rt::Ctl::Group, QString::fromUtf8(caption), "?TAB1"));
    k.push_back(rt::control(list, rt::Ctl::List, {}, group));
    k.back().markColumn = 1;   // a click on the tick turns it over, as Space does
    k.back().look.lineHeight = 11;
    k.push_back(przycisk(tick, "zaznacz.ico", "Zaznacz wszystkie", group));
    k.push_back(przycisk(untick, "odznacz.ico", "Odznacz wszystkie", group));
}

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Filtr "), 320, 265);
    auto &k = d.controls;
    k.push_back(rt::control("?SHEET1", rt::Ctl::Sheet));
    k.push_back(rt::control("?TAB1", rt::Ctl::Tab, QStringLiteral("&Podstawowe"), "?SHEET1"));
    k.push_back(rt::control("?GR_FIRMA", rt::Ctl::Group, QStringLiteral("Firma"), "?TAB1"));
    opcja(k, "?F_LOK_FIRMA", "?GR_FIRMA", "Dowolna", "Wybrana");
    k.push_back(rt::control("?F:NAZWA_ROKU", rt::Ctl::DropList, {}, "?GR_FIRMA"));
    // The button numbers do not follow the list numbers, and the ticking one of a pair may be the
    // higher or the lower: 6 ticks and 5 unticks ?LIST2, while 11 ticks and 12 unticks ?LIST3.
    // TakeAccepted repeats these pairs, so both places have to change together.
    listaZaznaczen(k, "?GR_ROK", "Rok obrotowy", "?LIST2", "?BUTTON6", "?BUTTON5");
    listaZaznaczen(k, "?GR_MODUL", "Moduł operacji", "?LIST3", "?BUTTON11", "?BUTTON12");
    listaZaznaczen(k, "?GR_UZYTKOWNICY", "Użytkownicy", "?LIST1", "?BUTTON7", "?BUTTON8");
    listaZaznaczen(k, "?GR_RODZAJ", "Rodzaj operacji", "?LIST4", "?BUTTON9", "?BUTTON10");
    k.push_back(rt::control("?TAB2", rt::Ctl::Tab, QStringLiteral("P&ozostałe"), "?SHEET1"));
    k.push_back(rt::control("?GR_DATA", rt::Ctl::Group, QStringLiteral("Zakres daty i godziny operacji"), "?TAB2"));
    opcja(k, "?F_LOK_DATA_DOKUMENTU", "?GR_DATA", "Dowolny", "Określony");
    // The ids end in 1 for the start of the range and in 2 for its end; wlaczDaty, Wykonaj and
    // TakeAccepted name the fields by the same endings.
    for (const char *end : {"1", "2"}) {
        const QByteArray e(end);
        k.push_back(rt::control(("?PROMPT_OD_DO_" + e).constData(), rt::Ctl::Prompt,
                              e == "1" ? QStringLiteral("od (data, godzina)") : QStringLiteral("do (data, godzina)"), "?GR_DATA"));
        k.push_back(rt::control(("?L_DATA_DOKUMENTU_" + e).constData(), rt::Ctl::Spin, {}, "?GR_DATA", "@d6-"));
        rt::ControlDecl cal = rt::control(("?B_L_DATA_DOKUMENTU_" + e).constData(), rt::Ctl::Button, {}, "?GR_DATA");
        cal.icon = QStringLiteral("RtfDateTime.ico");
        k.push_back(cal);
        k.push_back(rt::control(("?L_TIME_" + e).constData(), rt::Ctl::Spin, {}, "?GR_DATA", "@t4"));
    }
    k.push_back(rt::control("?GR_OPIS", rt::Ctl::Group, QStringLiteral("Identyfikacja operacji"), "?TAB2"));
    opcja(k, "?F_LOK_OPIS", "?GR_OPIS", "Dowolna", "Określona");
    k.push_back(rt::control("?L_OPIS_DOKUMENTU", rt::Ctl::Entry, {}, "?GR_OPIS", "@s50"));
    k.push_back(rt::control("?HINT_CZYSC", rt::Ctl::String, QStringLiteral("Ctrl+C")));
    k.push_back(rt::control("?B_CZYSC", rt::Ctl::Button, QStringLiteral("Czyść ustawienia")));
    k.back().key = rt::Key::letter('C', rt::Key::Ctrl);
    k.push_back(rt::control("?HINT_FILTRUJ", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_FILTRUJ", rt::Ctl::Button, QStringLiteral("Wykonaj")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_ANULUJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ANULUJ", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(rt::frameOptions(QStringLiteral("Log_Szybki_Filtr"), QStringLiteral("?B_ANULUJ")), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeFieldEvent() override;

    // Assigned by Wykonaj just before it returns true; Log_Szybki_Filtr reads it after Run, while
    // the window object still exists.
    filtr::Filter wynik;

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    int wybor(const char *option) const;
    void ustawWybor(const char *option, int choice);
    std::vector<Pozycja> &pozycje(int list);
    void pokaz(int list, int selected = -1);
    void przelacz(int list, bool moveOn);
    void wszystkie(int list, bool on);
    void wypelnijLata();
    void wlaczFirme();
    void wlaczDaty();
    void kalendarz(const char *button, const char *date);
    bool Wykonaj();
    filtr::Filter Buduj_filtr_logu(const QDateTime &from, const QDateTime &to);

    std::vector<std::pair<long, QString>> m_firmy;
    std::vector<Pozycja> m_uzytkownicy, m_lata, m_moduly, m_rodzaje;
    long m_firma = 0;         // the company of the drop list
};

int ThisWindow::wybor(const char *option) const
{
    // The value may be a 1-based number or a caption. 2 gives 1 at once; "Wybrana" converts to 0
    // and is then found at index 1 of from. A value that is neither counts as 0, the first radio.
    const QVariant v = window->value(c(option));
    if (v.toInt() > 0)
        return v.toInt() - 1;
    const int i = int(window->state(c(option)).from.indexOf(v.toString()));
    return i < 0 ? 0 : i;
}

void ThisWindow::ustawWybor(const char *option, int choice) { window->setValue(c(option), choice + 1); }

std::vector<Pozycja> &ThisWindow::pozycje(int list)
{
    if (list == c("?LIST1"))
        return m_uzytkownicy;
    if (list == c("?LIST2"))
        return m_lata;
    if (list == c("?LIST3"))
        return m_moduly;
    // An id other than the first three ends up here, so callers must pass one of the four lists.
    return m_rodzaje;
}

void ThisWindow::pokaz(int list, int selected)
{
    const auto &items = pozycje(list);
    std::vector<rt::Row> rows;
    for (const auto &p : items) {
        rt::Row r;
        r.cells = QStringList{p.nazwa};
        r.icon = p.zaznaczona ? QStringLiteral("~zaznacz.ico") : QStringLiteral("~odznacz.ico");
        rows.push_back(std::move(r));
    }
    // A negative argument keeps the current row, which is read before setRows replaces the rows it
    // belongs to.
    const int keep = selected < 0 ? window->selected(list) : selected;
    window->setRows(list, std::move(rows));
    // std::clamp requires that its lower bound is not above the upper one, so an empty list is
    // handled apart and gets selection 0. With 5 rows, a kept row 8 becomes 5 and 0 becomes 1.
    window->setSelected(list, items.empty() ? 0 : std::clamp(keep, 1, int(items.size())));
}

void ThisWindow::przelacz(int list, bool moveOn)
{
    auto &items = pozycje(list);
    const int row = window->selected(list);
    if (row < 1 || row > int(items.size()))
        return;
    // The tick is flipped in the vector and the list drawn again from it. With moveOn the bar goes
    // one row down, so that repeated Space runs through the list: from row 2 of 5 to row 3, while
    // on row 5 it stays.
    items[row - 1].zaznaczona = !items[row - 1].zaznaczona;
    pokaz(list, moveOn && row < int(items.size()) ? row + 1 : row);
}

void ThisWindow::wszystkie(int list, bool on)
{
    for (auto &p : pozycje(list))
        p.zaznaczona = on;
    pokaz(list, 1);
}

void ThisWindow::wypelnijLata()
{
    // Rebuilds the years of m_firma, latest start first and all unticked; the old ticks go because
    // their ids belong to another company. Without a company the list is left empty.
    m_lata.clear();
    if (m_firma > 0) {
        EXECSQL(QStringLiteral("select id_lata_obrot, rok_obrotowy from LATA_OBROTOWE where id_firmy = ? "
                               "order by id_firmy, poczatek_roku desc"),
                {qlonglong(m_firma)});
        while (NEXT(ZAPYTANIESQL))
            m_lata.push_back({ZAPYTANIESQL.KOL2.trimmed().left(19), QString::number(ZAPYTANIESQL.KOL1.toLongLong()), false});
    }
    pokaz(c("?LIST2"), 1);
}

void ThisWindow::wlaczFirme()
{
    const bool wybrana = wybor("?F_LOK_FIRMA") == 1;
    // This only locks the controls. m_firma and the year ticks are kept, and Buduj_filtr_logu
    // leaves them out of the filter while "Dowolna" is chosen.
    window->setDisabled(c("?F:NAZWA_ROKU"), !wybrana);
    window->setDisabled(c("?GR_ROK"), !wybrana);
}

void ThisWindow::wlaczDaty()
{
    const bool okreslony = wybor("?F_LOK_DATA_DOKUMENTU") == 1;
    for (const char *id : {"?L_DATA_DOKUMENTU_1", "?L_TIME_1", "?B_L_DATA_DOKUMENTU_1", "?L_DATA_DOKUMENTU_2", "?L_TIME_2",
                           "?B_L_DATA_DOKUMENTU_2"})
        window->setDisabled(c(id), !okreslony);
}

rt::Level ThisWindow::Setup()
{
    const Ustawienia zapisane = Ostatni_filtr_logu.get();

    EXECSQL(QStringLiteral("select id_firmy, nazwa from FIRMA where id_firmy > 0 order by nazwa"));
    while (NEXT(ZAPYTANIESQL))
        m_firmy.emplace_back(long(ZAPYTANIESQL.KOL1.toLongLong()), ZAPYTANIESQL.KOL2.trimmed().left(50));
    int row = 0;
    // The remembered company is tried first and the current one second; !row stops at the first
    // match, and a want of 0 is passed over. With ids 3, 7 and 9, nothing remembered and 7 as the
    // current company, row becomes 2. If neither is found, the first row is taken below.
    for (long want : {zapisane.firma, DANE_ID_FIRMY.get()})
        for (size_t i = 0; i < m_firmy.size() && !row && want; ++i)
            if (m_firmy[i].first == want)
                row = int(i) + 1;
    if (!row && !m_firmy.empty())
        row = 1;
    std::vector<rt::Row> firmy;
    for (const auto &f : m_firmy)
        firmy.push_back(rt::row({f.second}));
    window->setRows(c("?F:NAZWA_ROKU"), std::move(firmy));
    window->setSelected(c("?F:NAZWA_ROKU"), row);
    if (row) {
        window->setValue(c("?F:NAZWA_ROKU"), m_firmy[row - 1].second);
        m_firma = m_firmy[row - 1].first;
    }
    // m_firma has to be set by now, and the years have to be loaded before zaznacz below can tick
    // the remembered ones.
    wypelnijLata();

    EXECSQL(QStringLiteral("select id_uzytkownika, nazwisko, imie from UZYTKOWNIK_FK order by nazwisko"));
    while (NEXT(ZAPYTANIESQL))
        m_uzytkownicy.push_back({(ZAPYTANIESQL.KOL2.trimmed() + QLatin1Char(' ') + ZAPYTANIESQL.KOL3.trimmed()).left(50),
                                 QString::number(ZAPYTANIESQL.KOL1.toLongLong()), false});
    for (const auto &m : kModuly)
        m_moduly.push_back({QString::fromUtf8(m[0]), QLatin1String(m[1]), false});
    for (const auto &r : kRodzaje)
        m_rodzaje.push_back({QString::fromUtf8(r[0]), QLatin1String(r[1]), false});

    // Ticks are matched by key, so a remembered id that is no longer in the list is passed over.
    // With nothing remembered, every row starts unticked.
    auto zaznacz = [](std::vector<Pozycja> &items, const QStringList &keys) {
        for (auto &p : items)
            p.zaznaczona = keys.contains(p.klucz);
    };
    zaznacz(m_uzytkownicy, zapisane.uzytkownicy);
    zaznacz(m_lata, zapisane.lata);
    zaznacz(m_moduly, zapisane.moduly);
    zaznacz(m_rodzaje, zapisane.rodzaje);
    for (const char *list : {"?LIST1", "?LIST2", "?LIST3", "?LIST4"}) {
        pokaz(c(list), 1);
        window->alert(c(list), 1, rt::Key::Space);
    }

    ustawWybor("?F_LOK_FIRMA", zapisane.firma != 0 ? 1 : 0);
    // Reads the option's value, so it has to follow ustawWybor; the same holds for wlaczDaty and
    // the text field below.
    wlaczFirme();
    if (zapisane.dataOd != 0 && zapisane.dataDo != 0) {
        window->setValue(c("?L_DATA_DOKUMENTU_1"), coredata::dayText(zapisane.dataOd));
        window->setValue(c("?L_DATA_DOKUMENTU_2"), coredata::dayText(zapisane.dataDo));
        window->setValue(c("?L_TIME_1"), zapisane.czasOd);
        window->setValue(c("?L_TIME_2"), zapisane.czasDo);
        ustawWybor("?F_LOK_DATA_DOKUMENTU", 1);
    } else {
        ustawWybor("?F_LOK_DATA_DOKUMENTU", 0);
    }
    if (!zapisane.tekst.isEmpty()) {
        window->setValue(c("?L_OPIS_DOKUMENTU"), zapisane.tekst.left(50));
        ustawWybor("?F_LOK_OPIS", 1);
    } else {
        ustawWybor("?F_LOK_OPIS", 0);
    }
    wlaczDaty();
    window->setDisabled(c("?L_OPIS_DOKUMENTU"), wybor("?F_LOK_OPIS") != 1);
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeFieldEvent()
{
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Space) {
        const int list = field();
        if (list == c("?LIST1") || list == c("?LIST2") || list == c("?LIST3") || list == c("?LIST4")) {
            // Space moves the bar on in the first three lists, while in ?LIST4 it stays on the
            // flipped row. Returning here keeps the base class from handling the key as well.
            przelacz(list, list != c("?LIST4"));
            return rt::Level::Benign;
        }
    }
    return rt::StandardWindow::TakeFieldEvent();
}

void ThisWindow::kalendarz(const char *button, const char *date)
{
    const QRect win = window->geometry();
    const QRect b = window->state(c(button)).rect;
    // The calendar opens at the lower left corner of the button: a window at 100, 80 with a button
    // at 40, 60 of height 14 gives 140, 154. It is passed the date now in the field, and its
    // answer is written back there.
    const long chosen = KALENDARZ(win.x() + b.x(), win.y() + b.y() + b.height(), coredata::dayFromText(window->valueText(c(date))));
    window->setValue(c(date), coredata::dayText(chosen));
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    const int f = field();
    if (f == c("?LIST1") || f == c("?LIST2") || f == c("?LIST3") || f == c("?LIST4")) {
        // a click on a row's tick mark (or Enter on the row) flips it
        przelacz(f, false);
    } else if (id == QLatin1String("?BUTTON6") || id == QLatin1String("?BUTTON5")) {
        wszystkie(c("?LIST2"), id == QLatin1String("?BUTTON6"));
    } else if (id == QLatin1String("?BUTTON11") || id == QLatin1String("?BUTTON12")) {
        wszystkie(c("?LIST3"), id == QLatin1String("?BUTTON11"));
    } else if (id == QLatin1String("?BUTTON7") || id == QLatin1String("?BUTTON8")) {
        wszystkie(c("?LIST1"), id == QLatin1String("?BUTTON7"));
    } else if (id == QLatin1String("?BUTTON9") || id == QLatin1String("?BUTTON10")) {
        wszystkie(c("?LIST4"), id == QLatin1String("?BUTTON9"));
    } else if (id == QLatin1String("?F:NAZWA_ROKU")) {
        const int row = window->selected(f);
        const long firma = row >= 1 && row <= int(m_firmy.size()) ? m_firmy[row - 1].first : 0;
        // Choosing the same company again must not reload the years, since that would clear their
        // ticks.
        if (firma != m_firma) {
            m_firma = firma;
            wypelnijLata();
        }
    } else if (id == QLatin1String("?F_LOK_FIRMA")) {
        wlaczFirme();
    } else if (id == QLatin1String("?F_LOK_DATA_DOKUMENTU")) {
        // Switching to a range fills a field that has no date or time yet and leaves the others
        // alone. The clock time is taken once, so an empty start and end get the same time.
        if (wybor("?F_LOK_DATA_DOKUMENTU") == 1) {
            const QDateTime now = QDateTime::currentDateTime();
            for (const char *e : {"1", "2"}) {
                const int date = c(("?L_DATA_DOKUMENTU_" + QByteArray(e)).constData());
                const int time = c(("?L_TIME_" + QByteArray(e)).constData());
                if (coredata::dayFromText(window->valueText(date)) == 0)
                    window->setValue(date, coredata::dayText(coredata::today()));
                if (window->valueText(time).trimmed().isEmpty())
                    window->setValue(time, now.time().toString(QStringLiteral("HH:mm:ss")));
            }
        }
        wlaczDaty();
    } else if (id == QLatin1String("?B_L_DATA_DOKUMENTU_1")) {
        kalendarz("?B_L_DATA_DOKUMENTU_1", "?L_DATA_DOKUMENTU_1");
    } else if (id == QLatin1String("?B_L_DATA_DOKUMENTU_2")) {
        kalendarz("?B_L_DATA_DOKUMENTU_2", "?L_DATA_DOKUMENTU_2");
    } else if (id == QLatin1String("?F_LOK_OPIS")) {
        window->setDisabled(c("?L_OPIS_DOKUMENTU"), wybor("?F_LOK_OPIS") != 1);
    } else if (id == QLatin1String("?B_CZYSC")) {
        for (const char *list : {"?LIST1", "?LIST2", "?LIST3", "?LIST4"})
            wszystkie(c(list), false);
        for (const char *e : {"?L_DATA_DOKUMENTU_1", "?L_DATA_DOKUMENTU_2", "?L_TIME_1", "?L_TIME_2"})
            window->setValue(c(e), QString());
        ustawWybor("?F_LOK_DATA_DOKUMENTU", 0);
        wlaczDaty();
    } else if (id == QLatin1String("?B_FILTRUJ")) {
        // Response is set only after Wykonaj has succeeded; a refused check leaves the window open
        // for correction.
        if (Wykonaj()) {
            Response = rt::Response::Completed;
            Close();
        }
    } else {
        return rt::StandardWindow::TakeAccepted();
    }
    return rt::Level::Benign;
}

QDateTime chwila(const QString &date, const QString &time)
{
    const QDate d = coredata::fromDayNumber(coredata::dayFromText(date));
    QTime t;
    // The formats are tried until one gives a valid time, so the seconds and a leading zero may be
    // left out: "9:05" becomes 09:05:00. A bad date or time makes the result an invalid QDateTime,
    // which Wykonaj tests for.
    for (const char *f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"})
        if (!t.isValid())
            t = QTime::fromString(time.trimmed(), QLatin1String(f));
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

bool ThisWindow::Wykonaj()
{
    auto brak = [](const std::vector<Pozycja> &items) {
        return std::none_of(items.begin(), items.end(), [](const Pozycja &p) { return p.zaznaczona; });
    };
    // The four conditions are worked out before the loop, and the first that fails is the one
    // reported. Years count only for a chosen company that has some, and an empty list of users
    // does not block, as there would be nothing to tick. Modules and kinds come from constant
    // tables and cannot be empty.
    struct Check {
        bool fails;
        const char *list;
        const char *text;
    } checks[] = {
        {wybor("?F_LOK_FIRMA") == 1 && !m_lata.empty() && brak(m_lata), "?LIST2", "Proszę wybrać przynajmniej jeden rok obrotowy."},
        {!m_uzytkownicy.empty() && brak(m_uzytkownicy), "?LIST1", "Proszę wybrać przynajmniej jednego użytkownika."},
        {brak(m_moduly), "?LIST3", "Proszę wybrać przynajmniej jeden moduł operacji."},
        {brak(m_rodzaje), "?LIST4", "Proszę wybrać przynajmniej jeden rodzaj operacji."},
    };
    for (const Check &k : checks)
        if (k.fails) {
            MSG_INF(QString::fromUtf8(k.text));
            window->setFocus(c(k.list));
            return false;
        }
    // Both stay invalid when no range is asked for, which is how Buduj_filtr_logu knows to leave
    // out the date terms.
    QDateTime from, to;
    if (wybor("?F_LOK_DATA_DOKUMENTU") == 1) {
        from = chwila(window->valueText(c("?L_DATA_DOKUMENTU_1")), window->valueText(c("?L_TIME_1")));
        to = chwila(window->valueText(c("?L_DATA_DOKUMENTU_2")), window->valueText(c("?L_TIME_2")));
        if (!from.isValid() || !to.isValid()) {
            // a range without its ends would filter by nothing the user can see
            MSG_INF(QStringLiteral("Proszę podać datę (dd-mm-rrrr) i godzinę (gg:mm:ss) obu końców zakresu."));
            // Focus goes to the first end that is wrong: if the start is valid, the second end
            // must be at fault.
            window->setFocus(c(from.isValid() ? "?L_DATA_DOKUMENTU_2" : "?L_DATA_DOKUMENTU_1"));
            return false;
        }
    }
    filtr::Filter f = Buduj_filtr_logu(from, to);
    // The limit applies to the filter written out as text: 999 characters pass, 1000 are refused
    // and wynik is not touched.
    if (f.text().size() >= 1000) {
        rt::Message(QStringLiteral("Wyrażenie filtrujące jest za długie."), QStringLiteral("KV-Zordi:Ostrzeżenie"),
                    rt::Icon::Information, QStringLiteral("&OK"));
        return false;
    }
    wynik = f;
    return true;
}

filtr::Filter ThisWindow::Buduj_filtr_logu(const QDateTime &from, const QDateTime &to)
{
    // GCC 12 once read this list's size before zeroing it (a stack slot shared
    // with an earlier QString); the build turns off type-based alias analysis,
    // see the top CMakeLists.txt
    auto zaznaczone = [](const std::vector<Pozycja> &items) {
        QStringList keys;
        for (const auto &p : items)
            if (p.zaznaczona)
                keys << p.klucz;
        return keys;
    };
    const bool wybrana = wybor("?F_LOK_FIRMA") == 1;
    const bool okreslony = from.isValid() && to.isValid();
    const bool okreslona = wybor("?F_LOK_OPIS") == 1;
    const QString tekst = window->valueText(c("?L_OPIS_DOKUMENTU")).left(50);

    // The settings are gathered from the ticks and fields, not from the finished filter, because a
    // fully ticked list leaves no term there but has to come back fully ticked.
    Ustawienia s;
    s.uzytkownicy = zaznaczone(m_uzytkownicy);
    s.lata = zaznaczone(m_lata);
    s.moduly = zaznaczone(m_moduly);
    s.rodzaje = zaznaczone(m_rodzaje);
    s.firma = wybrana ? m_firma : 0;
    if (okreslony) {
        s.dataOd = coredata::toDayNumber(from.date());
        s.dataDo = coredata::toDayNumber(to.date());
        s.czasOd = from.time().toString(QStringLiteral("HH:mm:ss"));
        s.czasDo = to.time().toString(QStringLiteral("HH:mm:ss"));
    }
    s.tekst = okreslona ? tekst.left(100) : QString();
    Ostatni_filtr_logu = s;

    filtr::Filter f;
    auto jedenZ = [&f](const char *column, const std::vector<Pozycja> &items) {
        // A fully ticked list excludes none of its rows, so it adds no term and keeps the filter
        // short. An empty list returns here too, since std::all_of is true for it.
        if (std::all_of(items.begin(), items.end(), [](const Pozycja &p) { return p.zaznaczona; }))
            return;
        // The ticked rows become alternatives within one term: with only D and U ticked,
        // UFL:RODZAJ_OPERACJI has to equal one of the two. At least one row is ticked here,
        // because Wykonaj has refused a list without ticks.
        filtr::Term t;
        for (const auto &p : items)
            if (p.zaznaczona)
                t.anyOf.push_back({QLatin1String(column), filtr::Op::Equal, p.klucz});
        f.add(t);
    };
    jedenZ("UFL:ID_UZYTKOWNIKA", m_uzytkownicy);
    if (wybrana)
        f.add(filtr::Comparison{QStringLiteral("UFL:ID_FIRMY"), filtr::Op::Equal, QString::number(m_firma)});
    // The years were loaded for m_firma, so they go with the company term; with "Dowolna", ticks
    // still standing in m_lata must not narrow the filter.
    if (wybrana)
        jedenZ("UFL:ID_LATA_OBROT", m_lata);
    jedenZ("UFL:MODUL_OPERACJI", m_moduly);
    jedenZ("UFL:RODZAJ_OPERACJI", m_rodzaje);
    if (okreslony) {
        // Both bounds are inclusive. The text has fixed widths with the largest unit first, so it
        // sorts in the order of time.
        f.add(filtr::Comparison{QStringLiteral("UFL:DATACZAS"), filtr::Op::GreaterEqual,
                                from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        f.add(filtr::Comparison{QStringLiteral("UFL:DATACZAS"), filtr::Op::LessEqual,
                                to.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    if (okreslona)
        f.add(filtr::Comparison{QStringLiteral("UFL:SZCZEGOLY_OPERACJI"), filtr::Op::Contains, tekst});
    return f;
}

} // namespace

filtr::Filter Log_Szybki_Filtr()
{
    ThisWindow w;
    w.Run();
    // Closing in another way gives an empty filter, whatever had been set in the window.
    return w.Response == rt::Response::Completed ? w.wynik : filtr::Filter{};
}

// Puts back the starting state, so that the next Setup finds no remembered company, ticks, dates
// or text.
void log::zapomnijOstatniFiltr() { Ostatni_filtr_logu = Ustawienia{}; }

} // namespace admin
