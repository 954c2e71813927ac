/*
 * Builds and drives the window shared by the check and repair procedures. A row of the table
 * describes a window, and its ids, sizes and switches, joined with the page controls of the
 * derived class, become the window's declaration before the window exists. Setup then restores the
 * kept check boxes, shows page 1 and hands over to Presets; from there accepted controls and alert
 * keys are routed to the hooks Dalej, Wstecz, Akceptacja and Klawisz. Long work goes through krok,
 * which holds back the window's events until the work ends and posts them again in order. Check
 * box states live outside the windows, in one map keyed by procedure and box.
 */
#include "kreator_kontroli.h"

#include <libs/printlib1/prn_raport.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"
#include "runtime/firstfield.h"
#include "runtime/events.h"
#include "runtime/openurl.h"
#include "runtime/progress.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace checks {
namespace {

const QString kObraz = QStringLiteral("Funkcje_naprawcze.jpg");
const QString kWstecz = QStringLiteral("?B_WSTECZ");
const QString kPrzerwij = QStringLiteral("?B_PRZERWIJ");
const QString kProgres = QStringLiteral("?PROGRES");

// Each row starts from the defaults of OknoKontroli and sets just what it changes. The procedure
// must be unique: lookup returns the first match, and the same name prefixes the keys of the
// remembered check boxes.
std::vector<OknoKontroli> tabela()
{
    // Turns tab numbers into ids in the order given, which is the page order: {2, 3, 1} gives
    // ?TAB2, ?TAB3, ?TAB1, so page 1 is ?TAB2 and page 3 is ?TAB1. Calls to pokazStrone take the
    // page's position, not the number in the id.
    auto tabs = [](std::initializer_list<int> numbers) {
        QStringList t;
        for (int n : numbers)
            t << QStringLiteral("?TAB%1").arg(n);
        return t;
    };
    std::vector<OknoKontroli> t;
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("FK_Obroty_i_Salda");
        o.title = QStringLiteral("Funkcje kontrolne/Obroty i salda");
        o.width = 400;
        o.height = 221;
        o.header = QStringLiteral("Kontrola poprawności obrotów i sald");
        o.tabs = tabs({2, 3, 1});
        o.progress = true;
        t.push_back(o);
    }
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("FK_Rozrachunki");
        o.title = QStringLiteral("Funkcje kontrolne/Rozrachunki");
        o.width = 422;
        o.height = 220;
        o.header = QStringLiteral("Kontrola poprawności rozrachunków");
        o.tabs = tabs({1, 2, 3, 4, 5, 6, 7, 8});
        o.tabStrip = true;
        // Captions are matched to the tabs by position, so a tab added, removed or moved above
        // needs the same change here.
        o.tabCaptions = QStringList{"Operacja", "Dokumenty", "Brakujące zapisy", "Pary zapisów", "Rozliczenia bez rozrachunków",
                                    "Salda rozrachunków", "Suma rozliczeń", "Bilans otwarcia"};
        // The caption is more than text: F10 runs the forward step only while it reads exactly
        // "Wykonaj", so in this window the key works from the first page on.
        o.forwardCaption = QStringLiteral("Wykonaj");
        t.push_back(o);
    }
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("FK_Dokumenty");
        o.title = QStringLiteral("Funkcje kontrolne/Dokumenty");
        o.width = 330;
        o.height = 240;
        o.header = QStringLiteral("Funkcje kontrolne - dokumenty");
        o.headerOnFirstPage = true;
        o.pictureHeight = 195;
        o.tabs = tabs({2, 5, 4, 3, 6, 7, 8});
        o.forwardId = QStringLiteral("?B_WYKONAJ");
        o.single = true;
        // These ids must equal those of the check boxes among the page controls. An id without a
        // control is skipped both when the states are restored and when they are saved.
        o.keptBoxes = QStringList{"?SPR_BRAK_POZYCJI", "?SPR_BILANSOWANIE", "?SPR_BRAK_KONTA_KWOTY", "?SPR_VAT_DOK",
                                  "?SPR_KRAG_KOSZTOW", "?SPR_DATAKSIEG_OKRESDOK", "?SPR_OKRESVAT_OKRESDOK",
                                  "?SPR_KW_NETTO_VAT_BRUTTO"};
        // The window grows from 330 to 440 when the derived class calls szerokoscWynikow(true),
        // and returns to 330 with false.
        o.resultWidth = 440;
        t.push_back(o);
    }
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("Update_Rozrachunki");
        o.title = QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0");
        o.width = 422;
        o.height = 220;
        // Copies the title, so it has to come after the title is set.
        o.header = o.title;
        o.headerId = QStringLiteral("?STRING10");
        o.pictureHeight = 195;
        o.tabs = tabs({1, 2, 4, 6});
        o.tabStrip = true;
        o.tabCaptions = QStringList{"Rok obrotowy", "Pozycje dokumentów", "Pary zapisów", "Salda rozrachunków"};
        // No back button or key hint is created for this row; wlaczWstecz finds no control and
        // does nothing.
        o.hasBack = false;
        o.refusesWithoutYear = false;
        o.registered = false;
        o.pictureFollowsSetting = false;
        o.headerRestyled = false;
        t.push_back(o);
    }
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("FK_MPK");
        o.title = QStringLiteral("Funkcje kontrolne\\MPK");
        o.width = 330;
        o.height = 220;
        o.header = QStringLiteral("Funkcje kontrolne - MPK");
        o.headerOnFirstPage = true;
        o.tabs = tabs({2, 3});
        o.forwardId = QStringLiteral("?B_WYKONAJ");
        o.single = true;
        // FK_BT uses the same two ids. The states stay apart because the procedure is part of the
        // key.
        o.keptBoxes = QStringList{"?SPR_BRAK_ZAPISU", "?SPR_NIEZGODNOSC_KWOTY"};
        o.resultWidth = 450;
        t.push_back(o);
    }
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("FK_Scalenie_Rozrach");
        o.title = QStringLiteral("Funkcje kontrolne/Integracja rozrachunków");
        o.width = 400;
        o.height = 221;
        o.header = QStringLiteral("Integracja rozrachunków");
        o.tabs = tabs({2, 1});
        // The forward button starts disabled and stays so until the window calls wlaczDalej(true).
        o.forwardDisabled = true;
        o.progress = true;
        o.single = true;
        t.push_back(o);
    }
    {
        OknoKontroli o;
        o.procedure = QStringLiteral("FK_BT");
        o.title = QStringLiteral("Funkcje kontrolne\\Klasyfikacja budżetowa");
        o.width = 330;
        o.height = 220;
        o.header = QStringLiteral("Funkcje kontrolne - Klasyfikacja budżetowa");
        o.headerSize = 11;
        o.headerOnFirstPage = true;
        o.tabs = tabs({2, 3});
        o.forwardId = QStringLiteral("?B_WYKONAJ");
        o.single = true;
        o.keptBoxes = QStringList{"?SPR_BRAK_ZAPISU", "?SPR_NIEZGODNOSC_KWOTY"};
        o.resultWidth = 450;
        t.push_back(o);
    }
    return t;
}

// Program-wide, written only by the one window of each procedure; reset with
// the working context, so that a new session starts with every box off.
Shared<std::map<QString, int>> g_zapamietane;

// The procedure keeps equal box ids apart: "FK_MPK|?SPR_BRAK_ZAPISU" and "FK_BT|?SPR_BRAK_ZAPISU"
// are two entries.
QString klucz(const QString &procedure, const QString &box) { return procedure + QLatin1Char('|') + box; }

rt::ControlDecl hint(const QString &id, const QString &text)
{
    rt::ControlDecl c = rt::control(id, rt::Ctl::String, text);
    return c;
}

} // namespace

const std::vector<OknoKontroli> &oknaKontroli()
{
    // Built once, at the first call, and never changed afterwards, so references to its rows stay
    // valid until the program ends.
    static const std::vector<OknoKontroli> t = tabela();
    return t;
}

const OknoKontroli &oknoKontroli(const QString &procedure)
{
    for (const OknoKontroli &o : oknaKontroli())
        if (o.procedure == procedure)
            return o;
    // The function returns a reference, so the empty row for an unknown name has to outlive the
    // call.
    static const OknoKontroli none;
    return none;
}

int zapamietanyZnacznik(const QString &procedure, const QString &box)
{
    // Looks the key up with find, since operator[] would add an entry for every box merely asked
    // about. A box never saved reads as 0.
    return g_zapamietane.update([&](std::map<QString, int> &m) {
        auto it = m.find(klucz(procedure, box));
        return it == m.end() ? 0 : it->second;
    });
}

void zapamietajZnacznik(const QString &procedure, const QString &box, int value)
{
    g_zapamietane.update([&](std::map<QString, int> &m) { m[klucz(procedure, box)] = value; });
}

bool inneOknaOtwarte() { return rt::DANE_WATKI().count() > 1; }

// A bare name would depend on the folder the program happened to be started from.
void otworzOpisProgramu(const QString &nazwa)
{
    // The current folder is used only when the program path is empty or blank.
    const QString folder = GGG::PROGRAMPATH.get().trimmed().isEmpty() ? QDir::currentPath() : GGG::PROGRAMPATH.get();
    const QString plik = QDir(folder).filePath(nazwa);
    // A folder of that name fails this test as well as a missing file, so only a real file is
    // opened.
    if (!QFileInfo(plik).isFile()) {
        MSG_INF(QStringLiteral("Nie odnaleziono opisu działania funkcji: brak pliku ") + QDir::toNativeSeparators(plik) +
                QStringLiteral("."));
        return;
    }
    rt::openPage(plik);
}

void dodajPrzycisk(std::vector<rt::ControlDecl> &controls, const QString &id, const QString &text, int key, const QString &hint,
                   const QString &page)
{
    // the key hint stands before its button, as the view pairs them
    rt::ControlDecl h = rt::control(id + QStringLiteral("_KLAWISZ"), rt::Ctl::String, hint, page);
    // Ties the hint to its button by id; the hint itself is found under the button's id with
    // _KLAWISZ added.
    h.belongsTo = id;
    controls.push_back(h);
    rt::ControlDecl b = rt::control(id, rt::Ctl::Button, text, page);
    b.key = key;
    controls.push_back(b);
}

void dodajDrukuj(std::vector<rt::ControlDecl> &controls, const QString &id, const QString &page)
{
    dodajPrzycisk(controls, id, QStringLiteral("Drukuj"), rt::Key::F3, QStringLiteral("F3"), page);
}

// Static, because it is called while the base class is being constructed, when m_okno does not
// exist yet.
rt::FrameOptions KreatorKontroli::ramka(const OknoKontroli &okno)
{
    int flags = 0;
    if (okno.registered)
        flags |= rt::Frame::Registered;
    if (okno.single)
        flags |= rt::Frame::Guarded;
    return rt::frameOptions(okno.procedure, okno.closeId, flags);
}

namespace {

// The check windows' lists are set close, the lines of their results drawn
// while a window theme is on.
void listyKontroli(rt::WindowDecl &d)
{
    const bool motyw = rt::GlobalTheme().ISTHEMEACTIVE();
    for (rt::ControlDecl &c : d.controls) {
        if (c.type != rt::Ctl::List)
            continue;
        // Height 0 means that the page set none; a list with its own line height keeps it. The
        // grid colour below is replaced whatever the page chose.
        if (c.look.lineHeight == 0)
            c.look.lineHeight = 11;
        if (motyw)
            c.look.gridColor = rt::rgb(198, 199, 181);
    }
}

} // namespace

// Joins the fixed controls with those of the pages. The order is kept deliberate: sheet, then
// tabs, then page controls, so that a parent is declared before its children, and the common
// buttons come last.
std::vector<rt::ControlDecl> KreatorKontroli::ksztalt(const OknoKontroli &okno, std::vector<rt::ControlDecl> strony)
{
    std::vector<rt::ControlDecl> k;
    rt::ControlDecl obraz = rt::control(QStringLiteral("?IMAGE1"), rt::Ctl::Image, {}, QRect(0, 0, 103, okno.pictureHeight));
    obraz.icon = kObraz;
    k.push_back(obraz);
    rt::ControlDecl naglowek = rt::control(okno.headerId, rt::Ctl::String, okno.header);
    if (!okno.headerOnFirstPage)
        k.push_back(naglowek);
    k.push_back(rt::control(QStringLiteral("?SHEET1"), rt::Ctl::Sheet));
    for (int i = 0; i < okno.tabs.size(); ++i) {
        const QString &tab = okno.tabs[i];
        // value(i) gives an empty caption when the list is shorter than the tabs, where an index
        // would run past its end.
        const QString caption = okno.tabStrip ? okno.tabCaptions.value(i) : QString();
        k.push_back(rt::control(tab, rt::Ctl::Tab, caption, QStringLiteral("?SHEET1")));
        // With the first tab as its parent the header belongs to page 1 and disappears with it.
        // For FK_MPK that tab is ?TAB2.
        if (okno.headerOnFirstPage && tab == okno.tabs.value(0)) {
            naglowek.parent = tab;
            k.push_back(naglowek);
        }
    }
    for (rt::ControlDecl &s : strony)
        k.push_back(std::move(s));

    rt::ControlDecl czekaj = rt::control(okno.busyId, rt::Ctl::String, QStringLiteral("Proszę czekać..."));
    czekaj.hidden = true;
    rt::bold(czekaj);
    k.push_back(czekaj);
    // Declared for every window, even one whose row has no progress bar, because krok hides it at
    // the end without asking the row.
    rt::ControlDecl progres = rt::control(kProgres, rt::Ctl::Progress);
    progres.hidden = true;
    k.push_back(progres);
    rt::ControlDecl przerwij = rt::control(kPrzerwij, rt::Ctl::Button, QStringLiteral("Anuluj"));
    przerwij.hidden = true;
    przerwij.belongsTo = kProgres;
    k.push_back(przerwij);

    if (okno.hasBack) {
        k.push_back(hint(QStringLiteral("?HINT_WSTECZ"), QStringLiteral("Ctrl+ <--")));
        rt::ControlDecl wstecz = rt::control(kWstecz, rt::Ctl::Button, QStringLiteral("Wstecz"));
        wstecz.key = rt::Key::Left | rt::Key::Ctrl;
        // Page 1 has nothing before it; the derived class enables the button through wlaczWstecz
        // when it moves on.
        wstecz.disabled = true;
        k.push_back(wstecz);
    }
    k.push_back(hint(QStringLiteral("?HINT_DALEJ"), QStringLiteral("Ctrl+ -->")));
    rt::ControlDecl dalej = rt::control(okno.forwardId, rt::Ctl::Button, okno.forwardCaption);
    dalej.key = rt::Key::Right | rt::Key::Ctrl;
    dalej.disabled = okno.forwardDisabled;
    k.push_back(dalej);
    k.push_back(hint(QStringLiteral("?HINT_ZAMKNIJ"), QStringLiteral("Esc")));
    rt::ControlDecl zamknij = rt::control(okno.closeId, rt::Ctl::Button, QStringLiteral("Zamknij"));
    zamknij.key = rt::Key::Esc;
    k.push_back(zamknij);
    return k;
}

// The base class is initialised before m_okno, so the declaration is built from the parameter
// okno, never from the member. Presets is left to Setup, as a virtual call made here would not
// reach the derived class.
KreatorKontroli::KreatorKontroli(const OknoKontroli &okno, std::vector<rt::ControlDecl> strony)
    : rt::StandardWindow(ramka(okno),
                         [&] {
                             rt::WindowDecl d = rt::windowDecl(okno.title, okno.width, okno.height);
                             d.controls = ksztalt(okno, std::move(strony));
                             // every check window's lists show which of them has the focus
                             rt::focusBarsOnLists(d);
                             listyKontroli(d);
                             return d;
                         }()),
      m_okno(okno)
{
}

rt::Level KreatorKontroli::Setup()
{
    if (m_okno.headerRestyled)
        STRSTYLNAGLOWEK(c(m_okno.headerId), m_okno.headerSize);
    // The refusal comes before any state is restored and before Presets, so a derived class can
    // count on a company and a year there unless its row sets refusesWithoutYear to false.
    if (m_okno.refusesWithoutYear && (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0))
        return rt::Level::Fatal;
    for (const QString &box : m_okno.keptBoxes)
        if (c(box))
            ustaw(box, zapamietanyZnacznik(m_okno.procedure, box));
    if (m_okno.pictureFollowsSetting && GGG::PARAMETR_UZ_GRAFIKA.get() == 0)
        ukryj(QStringLiteral("?IMAGE1"), true);
    listy.ustawBiezace();
    // F10 is the program's key of "Wykonaj"; here it runs the step the forward
    // button offers under that name
    window->alertWindow(rt::Key::F10);
    // The row's size is only a fallback; a geometry that is already valid is left as it is.
    if (!window->geometry().isValid())
        window->setGeometry(QRect(0, 0, m_okno.width, m_okno.height));
    // Page 1 is shown before Presets runs, so Presets may change the page, buttons or values and
    // have the last word.
    pokazStrone(1);
    return Presets();
}

rt::Level KreatorKontroli::Kill()
{
    return rt::StandardWindow::Kill();
}

// The close and cancel buttons reach no hook. Every accepted control, those handled by a hook
// included, still goes on to the standard window.
rt::Level KreatorKontroli::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == m_okno.forwardId)
        Dalej();
    else if (id == kWstecz)
        Wstecz();
    else if (id != m_okno.closeId && id != kPrzerwij)
        Akceptacja(id);
    return rt::StandardWindow::TakeAccepted();
}

rt::Level KreatorKontroli::TakeFieldEvent()
{
    if (klawiszOkna())
        return rt::Level::Benign;
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level KreatorKontroli::TakeWindowEvent()
{
    if (klawiszOkna())
        return rt::Level::Benign;
    // The states are read here, before the standard handling of the close, while the controls can
    // still be asked. Setup reads them back the next time this procedure's window opens.
    if (event() == rt::Event::CloseWindow)
        for (const QString &box : m_okno.keptBoxes)
            if (c(box))
                zapamietajZnacznik(m_okno.procedure, box, znacznik(box));
    return rt::StandardWindow::TakeWindowEvent();
}

rt::Level KreatorKontroli::TakeSelected()
{
    return rt::StandardWindow::TakeSelected();
}

// In FK_Obroty_i_Salda, page 3 shows ?TAB1 and hides ?TAB2 and ?TAB3. The number is not checked:
// without a tab strip, one outside the range hides every tab, and the focus is left alone.
void KreatorKontroli::pokazStrone(int page)
{
    m_strona = page;
    window->setValue(c(QStringLiteral("?SHEET1")), page);
    // a sheet with a tab strip lets the user bring any page forward; the others
    // show only the page their steps lead to
    if (!m_okno.tabStrip)
        for (int i = 0; i < m_okno.tabs.size(); ++i)
            window->setHidden(c(m_okno.tabs[i]), i + 1 != page);
    // the page that comes forward takes the keyboard when its field had it
    if (page >= 1 && page <= m_okno.tabs.size())
        rt::focusFirstFieldIfLost(*window, m_okno.tabs[page - 1]);
}

// A new caption also decides what F10 does, as klawiszOkna compares it with "Wykonaj".
void KreatorKontroli::ustawDalej(const QString &caption) { window->setText(c(m_okno.forwardId), caption); }
void KreatorKontroli::wlaczDalej(bool on) { window->setDisabled(c(m_okno.forwardId), !on); }

void KreatorKontroli::pokazDalej(bool on)
{
    window->setHidden(c(m_okno.forwardId), !on);
    ukryj(QStringLiteral("?HINT_DALEJ"), !on);
}

bool KreatorKontroli::klawiszOkna()
{
    if (event() != rt::Event::AlertKey)
        return false;
    // Returning false after Klawisz lets the standard window handle the key too.
    if (keyCode() != rt::Key::F10) {
        Klawisz(keyCode());
        return false;
    }
    const int forward = c(m_okno.forwardId);
    // The caption alone is not enough: a forward button the user cannot reach must not be run by
    // the key either.
    if (dalejCaption() == QLatin1String("Wykonaj") && window->reachable(forward)) {
        Dalej();
        return true;
    }
    // a page whose own button carries F10 ("Napraw") has it pressed: the
    // window's alert comes first and would keep the key from it
    for (int n : window->controls())
        if (n != forward && window->state(n).decl.key == rt::Key::F10 && window->reachable(n)) {
            if (window->canFocus(n))
                window->setFocus(n);
            // The press is posted rather than called, so it arrives through TakeAccepted like a
            // click. The loop ends at the first match, so one key press gives one action.
            rt::post(rt::Event::Accepted, n, window->thread());
            break;
        }
    // F10 counts as taken even when no button answered it.
    return true;
}

QString KreatorKontroli::dalejCaption() const { return window->text(c(m_okno.forwardId)); }

void KreatorKontroli::wlaczWstecz(bool on)
{
    if (c(kWstecz))
        window->setDisabled(c(kWstecz), !on);
}

void KreatorKontroli::szerokoscWynikow(bool wynik)
{
    if (!m_okno.resultWidth)
        return;
    // Only the width changes; the position and height stay as the user left them.
    QRect g = window->geometry();
    g.setWidth(wynik ? m_okno.resultWidth : m_okno.width);
    window->setGeometry(g);
}

int KreatorKontroli::szerokosc() const { return window->geometry().width(); }

QString KreatorKontroli::wartosc(const QString &id) const { return window->valueText(c(id)); }
int KreatorKontroli::znacznik(const QString &id) const { return window->value(c(id)).toInt(); }
void KreatorKontroli::ustaw(const QString &id, const QVariant &value) { window->setValue(c(id), value); }
void KreatorKontroli::ukryj(const QString &id, bool on) { window->setHidden(c(id), on); }
void KreatorKontroli::wylacz(const QString &id, bool on) { window->setDisabled(c(id), on); }

// Radios are numbered by their order among the window's controls, so reordering their declarations
// changes which choice each one stands for.
int KreatorKontroli::wybor(const QString &id, const QString &option) const
{
    std::vector<QString> radios;
    for (int n : window->controls())
        if (window->typeOf(n) == rt::Ctl::Radio && window->state(n).decl.parent == option)
            radios.push_back(window->idOf(n));
    // The value is forced into the range of the radios: with three of them 0 becomes 1 and 5
    // becomes 3. The inner max keeps the upper bound at 1 or more when there are none, as
    // std::clamp needs bounds in order.
    if (id == option)
        return std::clamp(window->value(c(option)).toInt(), 1, std::max(1, int(radios.size())));
    const auto it = std::find(radios.begin(), radios.end(), id);
    return it == radios.end() ? 0 : int(it - radios.begin()) + 1;
}

// The member is set before the hook runs, so operacjaWybrana may read either it or its argument.
// Operation 2 is shown as choice 3.
void KreatorKontroli::wybierzOperacje(int operacja)
{
    RODZAJ_OPERACJI = operacja;
    ustaw(QStringLiteral("?RODZAJ_OPERACJI"), operacja + 1);
    operacjaWybrana(operacja);
}

bool KreatorKontroli::wyborOperacji(const QString &id)
{
    // 0 means that the control is not part of the choice, and the caller goes on to its other
    // controls; the third radio gives 3 and so operation 2.
    const int w = wybor(id, QStringLiteral("?RODZAJ_OPERACJI"));
    if (w)
        wybierzOperacje(w - 1);
    return w != 0;
}

void KreatorKontroli::wypelnijSortowanie(const QStringList &nazwy)
{
    std::vector<rt::Row> rows;
    for (const QString &n : nazwy)
        rows.push_back(rt::row({n}));
    const int lista = c(QStringLiteral("?S:NAZWA"));
    window->setRows(lista, rows);
    window->setSelected(lista, 1);
    ustaw(QStringLiteral("?S:NAZWA"), nazwy.value(0));
}

void KreatorKontroli::pokazListe(const QString &id, std::vector<rt::Row> rows)
{
    // Noted before the rows are moved away, since the vector cannot be relied on afterwards.
    const bool any = !rows.empty();
    window->setRows(c(id), std::move(rows));
    window->setSelected(c(id), any ? 1 : 0);
    window->setFocus(c(id));
}

// Shows the busy controls, runs the work, then hides them and releases the events held back
// meanwhile. The work stays on this thread, so the window answers only when the work reports; work
// that never reports can be neither cancelled nor seen to progress.
bool KreatorKontroli::krok(const std::function<void()> &praca, Przerwanie przerwanie, int start)
{
    m_wKroku = true;
    m_przerwano = false;
    const bool moznaPrzerwac = przerwanie == Przerwanie::Tak;
    ukryj(m_okno.busyId, false);
    if (m_okno.progress) {
        window->setProgress(c(kProgres), start);
        ukryj(kProgres, false);
    }
    ukryj(kPrzerwij, !moznaPrzerwac);
    {
        // The cursor and the progress scope end with this block, before the busy controls are
        // hidden.
        rt::WaitCursor czekaj;
        // Called at each report. It answers false, which asks the work to stop, only when the step
        // may be interrupted and the user has cancelled.
        rt::progress::Scope scope([this, moznaPrzerwac](int percent) {
            pompuj(percent);
            return !(moznaPrzerwac && m_przerwano);
        });
        praca();
    }
    ukryj(kPrzerwij, true);
    ukryj(kProgres, true);
    ukryj(m_okno.busyId, true);
    m_wKroku = false;
    // what the user did meanwhile is handled now, in its order
    for (rt::EventMsg &m : m_odlozone)
        rt::post(std::move(m), window->thread());
    m_odlozone.clear();
    // Without Przerwanie::Tak the cancel button stays hidden, pompuj accepts no cancel, and the
    // answer is true.
    return !m_przerwano;
}

void KreatorKontroli::postep(int percent)
{
    if (m_okno.progress)
        window->setProgress(c(kProgres), percent);
}

// A negative percent means there is no new value: the bar stays, but the events are still
// collected.
bool KreatorKontroli::pompuj(int percent)
{
    if (percent >= 0)
        postep(percent);
    const int przerwij = c(kPrzerwij);
    const quint64 serial = window->serial();
    for (rt::EventMsg &m : rt::takeEvents([](const rt::EventMsg &) { return true; })) {
        // An event with window number 0 is treated as this window's; one meant for another window
        // can never cancel the step.
        const bool tego = m.window == 0 || m.window == serial;
        // The hidden state of the button doubles as the switch for cancelling. While it is hidden,
        // Esc is put off like any other event.
        const bool anuluj = tego && !window->hidden(przerwij)
                            && ((m.event == rt::Event::Accepted && m.control == przerwij)
                                || (m.event == rt::Event::Key && m.keyCode == rt::Key::Esc));
        if (anuluj) {
            // The cancelling event is not kept for later, so its own action has to run now.
            if (m.apply)
                m.apply();
            m_przerwano = true;
            // The loop goes on after a cancel so that the events behind it are kept too.
            continue;
        }
        // everything else, the views' markers too, waits for the step's end:
        // whoever waits for the window to answer waits until it has finished
        m_odlozone.push_back(std::move(m));
    }
    return !m_przerwano;
}

bool KreatorKontroli::drukuj(const QString &title, const QStringList &opis,
                             const std::function<void(const QString &)> &raport)
{
    Update();
    // Emptied before the print options appear, and again in the callback, so that the list holds
    // exactly the lines of opis when the report starts.
    DANE_OPIS_PRN.clear();
    listy.ustawBiezace();
    // The title is cut to its first 150 characters; a shorter one passes unchanged.
    return admin::Drukuj_raport(title.left(150), [&] {
        DANE_OPIS_PRN.clear();
        DANE_OPIS_PRN << opis;
    }, raport);
}

} // namespace checks
