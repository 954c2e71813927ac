// The version window of "&O programie...": version, build and connection, the
// product's description with its links, the template service's offer, and the
// hidden key that switches off the descriptions on printouts.

#include "frame_windows.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "main.h"
#include "shell.h"

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

namespace shell {
namespace {

constexpr long kBlue = 0xFF0000;   // the runtime's colour order: blue, green, red
constexpr long kRed = 0x0000FF;
constexpr int kCtrlShiftW = 0x357;
// One constant serves the adverts and the ?STRINGIVORA link, whose text follow() reads back for
// page 102, so the address shown and the address handed on stay the same.
const QString kServiceAddress = QStringLiteral("www.papirex.pl");

// One clickable text. The label is the control that changes colour, the region its click area;
// events are accepted from either, so both ids must match controls added in infoWersjaDecl().
struct Link {
    const char *label;
    const char *region;
    int page;      // the information panel's page, 0 = the help topic
};
// This table drives the hand pointer, the colours and the clicks. A further link needs a row here
// and its two controls in the declaration; the handlers change only if its page needs extra data,
// as 102 does.
constexpr Link kLinks[] = {
    {"?STR_ZMIANY", "?REGION6", 0},
    {"?STR_WERSJE", "?REGION7", 98},
    {"?STR_ZASADY", "?REGION11", 99},
    {"?STR_PORADY", "?REGION13", 90},
    {"?STRINGIVORA", "?REGION14", 102},
};

// Builds the whole window as data before the window exists. A tab's controls name that tab as
// parent; an empty parent leaves a control outside the sheet.
rt::WindowDecl infoWersjaDecl()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("KV-Zordi dla Windows - Informacje"), 370, 289);
    // Hands back the new control so that further fields can be set. Use the reference before the
    // next add(), since a growing list may move its elements.
    auto add = [&](const char *id, rt::Ctl type, const QString &text = {}, const char *parent = "") -> rt::ControlDecl & {
        d.controls.push_back(rt::control(id, type, text, parent));
        return d.controls.back();
    };
    add("?IMAGE1", rt::Ctl::Image).icon = QStringLiteral("belvo-baner-553.bmp");
    add("?WERSJA", rt::Ctl::String).picture = QStringLiteral("@s150");
    add("?POLACZENIE", rt::Ctl::String).picture = QStringLiteral("@s150");
    add("?PANEL1", rt::Ctl::Line);
    add("?SHEET1", rt::Ctl::Sheet);
    add("?TAB4", rt::Ctl::Tab, QStringLiteral("&Informacje"), "?SHEET1");
    // Raised before use, so the five texts become ?OPIS1 to ?OPIS5. The id's temporary bytes live
    // to the end of the full expression, which covers the call of add().
    int line = 0;
    for (const char *text : {"Program Finanse i księgowość - KV-Zordi jest systemem przeznaczonym do prowadzenia księgowości ",
                             "w przedsiębiorstwach produkcyjnych, handlowych, usługowych oraz jednostkach budżetowych.",
                             "Skutecznie wspomaga prowadzenie ewidencji dokumentów oraz ułatwia analizę wyników finansowych firmy.",
                             "Program został zrealizowany w nowoczesnej technologii klient-serwer w oparciu o Microsoft SQL Server, która",
                             "gwarantuje wysoki poziom wydajności, stabilności oraz bezpieczeństwa systemu  informatycznego."})
        add(QStringLiteral("?OPIS%1").arg(++line).toUtf8().constData(), rt::Ctl::String, QString::fromUtf8(text), "?TAB4");
    add("?IMAGE_ZORDI", rt::Ctl::Image, {}, "?TAB4").icon = QStringLiteral("Zordi.bmp");
    // four lines, each with its bullet, each ending in a link
    auto bullet = [&](const char *id) { add(id, rt::Ctl::Image, {}, "?TAB4").icon = QStringLiteral("~punktor.ico"); };
    bullet("?PUNKT1");
    add("?LINIA1", rt::Ctl::String, QStringLiteral("Zapoznaj się ze zmianami w tej wersji"), "?TAB4");
    add("?STR_ZMIANY", rt::Ctl::String, QStringLiteral("programu."), "?TAB4").belongsTo = QStringLiteral("?LINIA1");
    add("?REGION6", rt::Ctl::Region, {}, "?TAB4");
    bullet("?PUNKT2");
    add("?LINIA2", rt::Ctl::String, QStringLiteral("Odwiedź stronę internetową zawierającą informację"), "?TAB4");
    // This sentence is split over two text controls, so the link belongs to the second part,
    // ?LINIA2A, and not to ?LINIA2.
    add("?LINIA2A", rt::Ctl::String, QStringLiteral("o aktualnych"), "?TAB4");
    add("?STR_WERSJE", rt::Ctl::String, QStringLiteral("wersjach."), "?TAB4").belongsTo = QStringLiteral("?LINIA2A");
    add("?REGION7", rt::Ctl::Region, {}, "?TAB4");
    bullet("?PUNKT3");
    add("?LINIA3", rt::Ctl::String, QStringLiteral("Zapoznaj się z "), "?TAB4");
    add("?STR_ZASADY", rt::Ctl::String, QStringLiteral("zasadami aktualizacji."), "?TAB4").belongsTo = QStringLiteral("?LINIA3");
    add("?REGION11", rt::Ctl::Region, {}, "?TAB4");
    bullet("?PUNKT4");
    add("?LINIA4", rt::Ctl::String, QStringLiteral("Zapoznaj się z "), "?TAB4");
    add("?STR_PORADY", rt::Ctl::String, QStringLiteral("poradami menadżera"), "?TAB4").belongsTo = QStringLiteral("?LINIA4");
    add("?REGION13", rt::Ctl::Region, {}, "?TAB4");

    add("?TAB7", rt::Ctl::Tab, QStringLiteral("&Papirex"), "?SHEET1");
    // the offer's texts are read, never edited nor copied through a menu
    auto advert = [&](const char *id) {
        // The control starts without text; setAdverts() supplies it later under the same id, so an
        // id changed in one place must be changed in the other.
        rt::ControlDecl &c = add(id, rt::Ctl::Rtf, {}, "?TAB7");
        c.readOnly = true;
        c.noContextMenu = true;
    };
    add("?NAGLOWEK_OFERTA", rt::Ctl::String, QStringLiteral("Oferta Papirex"), "?TAB7");
    advert("?OFERTAPAPIREX");
    add("?NAGLOWEK_SUBSKRYPCJA", rt::Ctl::String, QStringLiteral("Subskrypcja serwisu"), "?TAB7");
    advert("?SUBSKRYPCJASERWISU");
    add("?NAGLOWEK_POBRANIA", rt::Ctl::String, QStringLiteral("Pakiety pobrań"), "?TAB7");
    advert("?PAKIETYPOBRAN");
    add("?NAGLOWEK_TEMATYCZNE", rt::Ctl::String, QStringLiteral("Pakiety tematyczne"), "?TAB7");
    advert("?PAKIETYTEMATYCZNE");
    add("?NAGLOWEK_FORMULARZE", rt::Ctl::String, QStringLiteral("Pojedyncze formularze"), "?TAB7");
    advert("?POJEDYNCZEFORMULARZE");
    add("?WIECEJ", rt::Ctl::String, QStringLiteral("Więcej na stronie"), "?TAB7");
    add("?STRINGIVORA", rt::Ctl::String, kServiceAddress, "?TAB7").belongsTo = QStringLiteral("?WIECEJ");
    add("?REGION14", rt::Ctl::Region, {}, "?TAB7");
    add("?DALEJ", rt::Ctl::Button, QStringLiteral("Zamknij"));
    // a link and its click region show the hand and answer the pointer's coming and going
    for (const Link &l : kLinks)
        for (rt::ControlDecl &c : d.controls)
            if (c.id == QLatin1String(l.label) || c.id == QLatin1String(l.region)) {
                // Runs after the last add(), because it searches the finished list. Either id of a
                // row matches, so the five rows mark ten controls.
                c.pointer = rt::Pointer::Hand;
                c.hover = true;
            }
    return d;
}

// The window's behaviour. Each Take handler deals with this window's own cases and returns at
// once; everything else goes on to rt::StandardWindow.
class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(options(), infoWersjaDecl()) {}

    rt::Level Setup() override
    {
        const QString settings = rt::joinPath(GGG::PROGRAMPATH.get(), QStringLiteral("admin_init.ini"));
        // an installation that names no build shows none
        const QString build = rt::withoutTrailingBlanks(rt::ini::get(settings, QStringLiteral("Install"), QStringLiteral("BUILD")));
        // Data_wydania is filled by writeWorkingContext() during the frame's Init(), so the frame
        // must be up before this window opens. With BUILD=7 the line contains "wydanie nr 7 z dnia
        // " and then the date.
        window->setValue(ctl(QStringLiteral("?WERSJA")), QStringLiteral("KV-Zordi dla Windows - wersja ") + versionText() +
                                                             QStringLiteral(", wydanie nr ") + build + QStringLiteral(" z dnia ") +
                                                             Data_wydania.get());
        window->setText(ctl(QStringLiteral("?WERSJA")), window->valueText(ctl(QStringLiteral("?WERSJA"))));
        window->setFontStyle(ctl(QStringLiteral("?WERSJA")), 700);
        // Blanks at the end of the two names are cut so that the punctuation follows directly:
        // "SRV  " and "FK  " give "(Serwer: SRV, Baza danych: FK)".
        const QString connection = QStringLiteral("Parametry połączenia (Serwer: ") + rt::withoutTrailingBlanks(GGG::SERWER.get()) +
                                   QStringLiteral(", Baza danych: ") + rt::withoutTrailingBlanks(GGG::BAZA.get()) + QStringLiteral(")");
        window->setValue(ctl(QStringLiteral("?POLACZENIE")), connection);
        window->setText(ctl(QStringLiteral("?POLACZENIE")), connection);
        // Blue is the resting colour that TakeFieldEvent() goes back to when the pointer leaves,
        // so both places must use the same one.
        for (const Link &l : kLinks)
            window->setFontColor(ctl(QString::fromUtf8(l.label)), kBlue);
        setAdverts();
        // Asks for the key, so that it arrives as an AlertKey event in TakeWindowEvent().
        window->alertWindow(kCtrlShiftW);
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        if (field() == ctl(QStringLiteral("?DALEJ"))) {
            Close();
            return rt::Level::Benign;
        }
        for (const Link &l : kLinks)
            if (field() == ctl(QString::fromUtf8(l.region)) || field() == ctl(QString::fromUtf8(l.label))) {
                follow(l);
                return rt::Level::Benign;
            }
        return rt::StandardWindow::TakeAccepted();
    }

    // Colours a link while the pointer is over it. The event may come from the region, but the
    // colour goes to the row's label: MouseIn on ?REGION7 turns ?STR_WERSJE red.
    rt::Level TakeFieldEvent() override
    {
        if (event() == rt::Event::MouseIn || event() == rt::Event::MouseOut)
            for (const Link &l : kLinks)
                if (field() == ctl(QString::fromUtf8(l.region)) || field() == ctl(QString::fromUtf8(l.label))) {
                    // red while the pointer is over the link, blue again when it leaves
                    window->setFontColor(ctl(QString::fromUtf8(l.label)), event() == rt::Event::MouseIn ? kRed : kBlue);
                    return rt::Level::Benign;
                }
        return rt::StandardWindow::TakeFieldEvent();
    }

    rt::Level TakeWindowEvent() override
    {
        if (event() == rt::Event::AlertKey && keyCode() == kCtrlShiftW) {
            // nothing is shown: printouts go without descriptions until the program ends
            GGG::SERWIS_UKRYJ_OPISY_WYDRUKU = 1;
            // The log entry leaves a record of the switch, which the user cannot see on the
            // screen.
            LOG_ADD(0, kLogInformacja, kLogSystem, LogDetails(QStringLiteral("Uruchomienie funkcji ukrytej: wyłączenie opisów wydruku.")));
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeWindowEvent();
    }

private:
    // Static because its result is an argument of the base class's constructor, which runs before
    // this object's own part exists.
    static rt::FrameOptions options() { return rt::frameOptions(QStringLiteral("InfoWersja"), QStringLiteral("?DALEJ")); }

    void follow(const Link &l)
    {
        if (l.page == 0) {
            // The topic is set before F1 is pressed, so that the key press finds it in place. Its
            // name comes from writeWorkingContext().
            Help.SetTopic(GLO::HTM_AKTUALNEZMIANY.get());
            pressKey(rt::Key::F1);
            return;
        }
        // Page 102 alone needs an address besides its number. It is stored before the panel is
        // asked for the page, so that it is there when the panel's thread looks for it.
        if (l.page == 102)
            GGG::WWW_KONTRAHENTA = window->text(ctl(QStringLiteral("?STRINGIVORA")));
        // The page travels in two forms, of which startOrShowPanel() uses one: text for a panel
        // still to be started, an event for one already running. Page 98 gives "98" or 1024 + 98 =
        // 1122.
        startOrShowPanel(QString::number(l.page), rt::Event::User + l.page);
    }

    // Fills the five read-only texts of the second tab. It is called from Setup(), as the controls
    // must exist before their values can be set.
    void setAdverts()
    {
        const auto set = [&](const char *id, const QString &text) {
            window->setValue(ctl(QString::fromUtf8(id)), text);
        };
        set("?OFERTAPAPIREX",
            QStringLiteral("Internetowa baza wzorów dokumentów i formularzy Papirex jest największą w Polsce. Zawiera ponad  5000 wzorów "
                           "dokumentów oraz pism stosowanych w każdej działalności gospodarczej oraz do użytku prywatnego. W naszych "
                           "zasobach znajdziesz między innymi interaktywne formularze podatkowe obowiązujące w tym roku."));
        set("?SUBSKRYPCJASERWISU",
            QStringLiteral("Wszystkim firmom, które poszukują wzorów dokumentów lub na co dzień korzystają z formularzy papierowych, "
                           "proponujemy stały dostęp do całej bazy serwisu ") + kServiceAddress + QLatin1Char('.'));
        set("?PAKIETYPOBRAN",
            QStringLiteral("Wszystkim firmom i osobom prywatnym, które są zainteresowane pobraniem tylko kilku wzorów dokumentów "
                           "proponujemy pakiety dowolnych pobrań."));
        set("?PAKIETYTEMATYCZNE",
            QStringLiteral("Wszystkim, którzy na co dzień korzystają ze wzorów dokumentów jednej dziedziny, serwis ") + kServiceAddress +
                QStringLiteral(" proponuje pakiety tematyczne."));
        set("?POJEDYNCZEFORMULARZE",
            QStringLiteral("Pojedyncze formularze można kupić na stronach internetowych ") + kServiceAddress + QLatin1Char('.'));
    }
};

} // namespace

void startOrShowPanel(const QString &page, int eventWhileRunning)
{
    // The stored long is the panel's thread number, 0 meaning none. It is changed through the
    // reference, so a new number is stored in the same step as the test. A start that fails gives
    // 0, which leaves the variable as it was, and the next call tries again.
    GLO::PANELWYSTARTOWANY.update([&](long &panel) {
        if (panel == 0)
            panel = rt::procedures::start(QStringLiteral("PULPITPROGRAMU"), 25000, page);
        else
            rt::post(eventWhileRunning, int(panel));
    });
}

void InfoWersja(const QString &, const QString &)
{
    ThisWindow w;
    rt::GlobalResponse = w.Run();
}

} // namespace shell
