#include "admin.h"
#include <libs/commonfuncs/drzewo_filtrow.h>
#include "uzytkownik_fk_log.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/drzewo.h>
#include <libs/coredata/coredata.h>
#include <libs/printlib1/printlib1.h>
#include <years/years.h>

#include "runtime/interaction.h"
#include "runtime/popup.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// "Aktywność użytkowników": the activity log, newest first, with the filter
// tree on its left, the quick filter, two key orders in both directions, the
// printout, the column layout of the user and the hidden purge. The list
// reads a page at a time and the next page only when the selection nears the
// end of what was read, so a long log opens as fast as a short one.

namespace admin {
namespace {


constexpr int kStrona = 100;            // rows read at a time
constexpr int kZapas = 5;               // the next page is read this close to the end
constexpr int kKolumnaDaty = 3;          // the date column (0-based), where the date orders locate
const QStringList kSzerokosci = {QStringLiteral("70"), QStringLiteral("50"), QStringLiteral("45"), QStringLiteral("44"),
                                 QStringLiteral("32"), QStringLiteral("53"), QStringLiteral("50"), QStringLiteral("400")};

/** The activity log's tree: one for the run of the program. */
coredata::SharedList<coredata::FiltrDrzewoRow> g_drzewo;

QStringList naglowki()
{
    return {QStringLiteral("Firma"),   QStringLiteral("Rok obrotowy"),    QStringLiteral("Identyfikator"),
            QStringLiteral("Data"),    QStringLiteral("Godzina"),         QStringLiteral("Rodzaj operacji"),
            QStringLiteral("Moduł"),   QStringLiteral("Identyfikacja operacji")};
}

QString domyslnyUklad()
{
    QString s;
    for (int i = 0; i < 30; ++i)
        s += QLatin1Char(';') + kSzerokosci.value(i, QStringLiteral("0"));
    return s;
}

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Aktywność użytkowników"), 527, 216);
    d.icon = QStringLiteral("aktywnosc_uzytkownikow.ico");
    d.resizable = true;
    auto &k = d.controls;
    DrzewoFiltrow::deklarujSortowanie(k, {QStringLiteral("Data"), QStringLiteral("Identyfikacja operacji")});
    k.push_back(rt::control("?SZYBKI_FILTR", rt::Ctl::Check, {}, "?GR_GORA"));
    k.back().icon = QStringLiteral("filtr.ico");
    k.push_back(rt::control("?B_ODSWIEZ", rt::Ctl::Button, {}, "?GR_GORA"));
    k.back().icon = QStringLiteral("refresh.ico");
    k.back().tip = QStringLiteral("Odśwież (F5)");
    k.back().key = rt::Key::F5;
    DrzewoFiltrow::deklaruj(k);
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    k.back().columns = naglowki();
    for (const QString &w : kSzerokosci)
        k.back().look.columns.push_back({w.toInt()});
    rt::centreHeaders(k.back().look);
    k.back().look.columns[3].align = k.back().look.columns[4].align = rt::Align::Right;   // date and time
    // a date and a time are read whole in whatever font the window draws with
    k.back().look.columns[3].sample = rt::kDateSample;
    k.back().look.columns[4].sample = rt::kTimeSample;
    k.back().look.lineHeight = 12;
    k.push_back(rt::control("?HINT_AKTYWNOSC", rt::Ctl::String, QStringLiteral("F3")));
    // the printout and the purge at the bottom left, "Zamknij" at the right
    k.push_back(rt::control("?B_AKTYWNOSC", rt::Ctl::Button, QStringLiteral("Drukuj")));
    k.back().key = rt::Key::F3;
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?HINT_BUTTON8", rt::Ctl::String, QStringLiteral("Del")));
    k.back().hidden = true;
    k.push_back(rt::control("?BUTTON8", rt::Ctl::Button, QStringLiteral("Usuń")));
    k.back().hidden = true;
    k.back().key = rt::Key::Delete;
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?HINT_CLOSE", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

// The declaration holds nothing that changes between openings: made once,
// each window takes a copy of it.
const rt::WindowDecl &zawszeTaSama()
{
    static const rt::WindowDecl d = declaration();
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Uzytkownik_log"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST1"), QStringLiteral("?LIST2")};
    return o;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow()
        : rt::StandardWindow(frameOptions(), zawszeTaSama()), m_drzewo(*this, log::kIdPrzegladarki, log::kolumny(), &g_drzewo)
    {
    }

    rt::Level Setup() override;
    rt::Level Kill() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeSelected() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeWindowEvent() override;

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    void Wypelnij_sortowania();
    void Zastosuj_filtr();
    void Konfiguruj_kolumny();
    void Lokalizuj(int key);
    void Drukuj();
    log::Porzadek porzadek() const;
    filtr::Filter filtrListy() const;
    /** Reads the list anew from its first row, at least `rows` rows, and
     *  selects the row of `idLog` when it is among them (else the first). */
    void czytaj(int rows = kStrona, long idLog = 0);
    bool dociagnij();
    void pokazWiersze(int selected);

    DrzewoFiltrow m_drzewo;
    filtr::Filter m_drzewoFiltr;      // the tree part in force
    filtr::Filter m_szybki;           // the quick filter's part
    filtr::Filter m_filtr;            // what the list is filtered by
    bool m_rosnaco = false;
    int m_sortowanie = 1;             // 1 "Data", 2 "Identyfikacja operacji"
    QString m_szukaj;
    QString m_uklad = domyslnyUklad();
    /** The user's column widths onto the list. */
    void pokazUklad();
    std::vector<log::Wiersz> m_wiersze;
    log::Pozycja m_dalej;
    bool m_wiecej = false;
};

rt::Level ThisWindow::Setup()
{
    if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0)
        return rt::Level::Fatal;
    Wypelnij_sortowania();
    m_drzewo.Wczytaj_drzewo_filtrow();
    Zastosuj_filtr();
    const QString uklad = KONFIGURACJA_OKNA(2, log::kIdPrzegladarki, QString());
    if (!uklad.isEmpty())
        m_uklad = uklad;
    pokazUklad();
    window->alert(c("?LIST1"), 1, kPrawyPrzyciskMyszy);
    // what is typed on the list goes to its locator
    rt::locator::alertCharacters(*window, c("?LIST1"), 2, true);
    window->alertWindow(rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift));
    window->setFocus(c("?LIST1"));
    return rt::Level::Benign;
}

rt::Level ThisWindow::Kill()
{
    if (OPENED && window && window->isOpen())
        KONFIGURACJA_OKNA(3, log::kIdPrzegladarki, m_uklad);
    return rt::StandardWindow::Kill();
}

void ThisWindow::Wypelnij_sortowania()
{
    window->setSelected(c("?S:NAZWA"), 1);
    window->setValue(c("?S:NAZWA"), QStringLiteral("Data"));
    m_sortowanie = 1;
}

log::Porzadek ThisWindow::porzadek() const
{
    if (m_sortowanie == 1)
        return m_rosnaco ? log::Porzadek::DataRosnaco : log::Porzadek::DataMalejaco;
    if (m_sortowanie == 2)
        return m_rosnaco ? log::Porzadek::TekstRosnaco : log::Porzadek::TekstMalejaco;
    return log::Porzadek::DataRosnaco;
}

filtr::Filter ThisWindow::filtrListy() const
{
    filtr::Filter f = m_filtr;
    // the text order's locator narrows the list to the details that begin with the typed text
    if (m_sortowanie == 2 && !m_szukaj.isEmpty())
        f.add(filtr::Comparison{QStringLiteral("UFL:SZCZEGOLY_OPERACJI"), filtr::Op::StartsWith, m_szukaj});
    return f;
}

void ThisWindow::Zastosuj_filtr()
{
    m_drzewoFiltr = m_drzewo.Zastosuj_filtr();
    filtr::Filter composed = m_drzewoFiltr;
    if (window->value(c("?SZYBKI_FILTR")).toInt() && !m_szybki.isEmpty())
        composed.append(m_szybki);
    composed.append(log::bezUkrytych());
    m_filtr = composed;
    czytaj();
}

void ThisWindow::czytaj(int rows, long idLog)
{
    m_wiersze.clear();
    m_dalej = {};
    m_wiecej = true;
    while (m_wiecej && int(m_wiersze.size()) < rows)
        if (!dociagnij())
            break;
    int selected = m_wiersze.empty() ? 0 : 1;
    for (size_t i = 0; i < m_wiersze.size() && idLog; ++i)
        if (m_wiersze[i].idLog == idLog)
            selected = int(i) + 1;
    pokazWiersze(selected);
}

bool ThisWindow::dociagnij()
{
    log::Strona s = log::czytajStrone(filtrListy(), porzadek(), m_dalej, kStrona);
    if (!s.ok) {
        m_wiecej = false;
        MSG_OST(s.blad);
        return false;
    }
    m_wiersze.insert(m_wiersze.end(), std::make_move_iterator(s.wiersze.begin()), std::make_move_iterator(s.wiersze.end()));
    if (!m_wiersze.empty())
        m_dalej = log::po(m_wiersze.back(), porzadek());
    m_wiecej = s.wiecej;
    return true;
}

void ThisWindow::pokazWiersze(int selected)
{
    std::vector<rt::Row> rows;
    rows.reserve(m_wiersze.size());
    for (const auto &w : m_wiersze) {
        rt::Row r;
        r.cells = QStringList{w.firmaTekst().left(30), w.rokTekst().left(50), w.identyfikator.left(8), w.data(), w.godzina(),
                              LOG_DISPLAY(QStringLiteral("R"), w.rodzaj).left(19),
                              LOG_DISPLAY(QStringLiteral("M"), w.modul).left(30), w.szczegoly};
        rows.push_back(std::move(r));
    }
    window->setRows(c("?LIST1"), std::move(rows));
    window->setSelected(c("?LIST1"), selected);
}

// The text order's locator feeds the search entry and narrows the list; the
// date orders' step locator moves to the first entry whose date begins with
// the digit typed.
void ThisWindow::Lokalizuj(int key)
{
    if (m_sortowanie == 2) {
        const int szukaj = c("?SZUKAJ");
        if (rt::locator::typeAhead(*window, szukaj, key)) {
            m_szukaj = window->valueText(szukaj).left(39);
            czytaj();
        }
        return;
    }
    if (const int row = rt::locator::step(window->rows(c("?LIST1")), kKolumnaDaty, key))
        window->setSelected(c("?LIST1"), row);
}

void ThisWindow::Konfiguruj_kolumny()
{
    const QString r = KONFIGURACJA_OKNA(1, log::kIdPrzegladarki, m_uklad, naglowki());
    if (!r.isEmpty())
        m_uklad = r;
    pokazUklad();
}

void ThisWindow::pokazUklad()
{
    rt::ControlLook look = window->look(c("?LIST1"));
    look.storedWidths = rt::widthsFromText(m_uklad);
    window->setLook(c("?LIST1"), look);
}

void ThisWindow::Drukuj()
{
    DANE_NAGLOWEK_WYDRUKU = QStringLiteral("Aktywność użytkowników   ");
    DANE_OPIS_PRN.clear();
    if (PARAM_PRN_BRO(2) == 1)
        Prn_log(DANE_NAGLOWEK_WYDRUKU.get(), filtrListy(), 0, std::uint8_t(m_sortowanie), m_rosnaco ? 1 : 0);
}

rt::Level ThisWindow::TakeNewSelection()
{
    const int f = field();
    if (f == c("?LIST2")) {
        Zastosuj_filtr();
    } else if (f == c("?LIST1")) {
        const int selected = window->selected(f);
        if (m_wiecej && selected >= int(m_wiersze.size()) - kZapas && dociagnij())
            pokazWiersze(selected);
    }
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeSelected()
{
    // the text typed on the list goes into the search entry through the locator
    const rt::Level level = rt::StandardWindow::TakeSelected();
    if (field() == c("?SZUKAJ"))
        window->setFocus(c("?LIST1"));
    return level;
}

rt::Level ThisWindow::TakeFieldEvent()
{
    if (event() == rt::Event::AlertKey) {
        if (m_drzewo.TakeAlert())
            return rt::Level::Benign;
        if (field() == c("?LIST1") && keyCode() == kPrawyPrzyciskMyszy) {
            if (rt::POPUP(QStringLiteral("Konfiguracja kolumn"), {QStringLiteral("~_konfkol.ico")}) == 1)
                Konfiguruj_kolumny();
            return rt::Level::Benign;
        }
        if (field() == c("?LIST1")) {
            Lokalizuj(keyCode());
            return rt::Level::Benign;
        }
    }
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift)) {
        window->setHidden(c("?BUTTON8"), false);
        window->setHidden(c("?HINT_BUTTON8"), false);
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeWindowEvent();
}

rt::Level ThisWindow::TakeAccepted()
{
    if (m_drzewo.TakeAccepted())
        return rt::Level::Benign;
    const QString id = window->idOf(field());
    const int list = c("?LIST1");
    if (id == QLatin1String("?B_ROS_MAL")) {
        m_rosnaco = !m_rosnaco;
        rt::swapIcon(*window, field(), rt::sortDirectionIcon(m_rosnaco));
        window->setFocus(list);
        Zastosuj_filtr();
    } else if (id == QLatin1String("?S:NAZWA")) {
        const int chosen = window->selected(field());
        if (chosen != m_sortowanie) {
            m_sortowanie = chosen;
            window->setHidden(c("?SZUKAJ"), m_sortowanie != 2);
            if (m_sortowanie != 2) {
                m_szukaj.clear();
                window->setValue(c("?SZUKAJ"), QString());
            }
            window->setFocus(list);
            Zastosuj_filtr();
        }
    } else if (id == QLatin1String("?SZUKAJ")) {
        m_szukaj = window->valueText(field()).left(39);
        window->setFocus(list);
        czytaj();
    } else if (id == QLatin1String("?SZYBKI_FILTR")) {
        rt::swapIcon(*window, field(), QStringLiteral("~filtr.ico"));
        if (window->value(field()).toInt()) {
            m_szybki = Log_Szybki_Filtr();
            if (m_szybki.isEmpty()) {
                window->setValue(field(), 0);
            } else {
                // the box shows that a filter holds
                rt::swapIcon(*window, field(), QStringLiteral("~filtr_on.ico"));
                window->setFocus(list);
            }
        } else {
            m_szybki = {};
        }
        Zastosuj_filtr();
    } else if (id == QLatin1String("?B_ODSWIEZ")) {
        const int selected = window->selected(list);
        const long idLog = selected >= 1 && selected <= int(m_wiersze.size()) ? m_wiersze[selected - 1].idLog : 0;
        czytaj(std::max(kStrona, int(m_wiersze.size())), idLog);
    } else if (id == QLatin1String("?B_AKTYWNOSC")) {
        Drukuj();
    } else if (id == QLatin1String("?BUTTON8")) {
        if (Log_usun() == 1)
            czytaj();
    } else {
        return rt::StandardWindow::TakeAccepted();
    }
    return rt::Level::Benign;
}

} // namespace

void Uzytkownik_log()
{
    ThisWindow w;
    w.Run();
}

void zapomnijUstawieniaLogu()
{
    log::zapomnijOstatniFiltr();
    g_drzewo.clear();
}

} // namespace admin
