#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The administrators' service window that replaces, for the rest of the run,
// the part of every printout's page header after the program's name.
// Nothing is stored: the next start composes the header anew.

namespace years {
namespace {

/** The header split where the user's text begins: the kept part up to and
 *  including the comma after the program's name, and the rest (at most 50). */
struct PodzialNaglowka {
    QString staly;
    QString zmienny;
};

PodzialNaglowka podzialNaglowka(const QString &header)
{
    // the first 39 characters hold the maker's name: the comma that ends the
    // program's name is looked for after them
    const qsizetype comma = header.indexOf(QLatin1Char(','), 39);
    PodzialNaglowka p;
    p.staly = comma >= 0 ? header.left(comma + 1) : QString();
    p.zmienny = header.mid(comma + 1).left(50);
    return p;
}

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Zmiana nagłówka wydruku"), 400, 50);
    auto &k = d.controls;
    // the kept part stands before the entry on its line, as the entry's prompt
    k.push_back(rt::control("?STRING1", rt::Ctl::Prompt));
    k.push_back(rt::control("?ZMIENNA_NAGLOWEK_STRONY", rt::Ctl::Entry, {}, {}, QStringLiteral("@s50")));
    k.back().tip = QStringLiteral("Dalsza część nagłówka wydruku");
    k.push_back(rt::control("?HINT_BUTTON1", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?BUTTON1", rt::Ctl::Button, QStringLiteral("Zapisz")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_BUTTON2", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?BUTTON2", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Zmiana_naglowka_wydruku"), QStringLiteral("?BUTTON2"));
    o.enterPresses = QStringLiteral("?BUTTON1");
    return o;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()) {}

    rt::Level Setup() override
    {
        const PodzialNaglowka p = podzialNaglowka(DANE_NAGLOWEK_STRONY.get());
        window->setText(ctl(QStringLiteral("?STRING1")), p.staly);
        window->setValue(ctl(QStringLiteral("?ZMIENNA_NAGLOWEK_STRONY")), p.zmienny);
        window->setFocus(ctl(QStringLiteral("?ZMIENNA_NAGLOWEK_STRONY")));
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        if (window->idOf(field()) == QLatin1String("?BUTTON1")) {
            const QString wpis = window->valueText(ctl(QStringLiteral("?ZMIENNA_NAGLOWEK_STRONY"))).left(50);
            // the kept part of the header as it is now, another window may have changed it
            DANE_NAGLOWEK_STRONY = (podzialNaglowka(DANE_NAGLOWEK_STRONY.get()).staly + wpis).left(150);
            LOG_ADD(0, kLogInformacja, kLogSystem,
                    LogDetails(QStringLiteral("Uruchomienie funkcji ukrytej: zamiana nagłówka wydruku.")));
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }
};

} // namespace

void Zmiana_naglowka_wydruku()
{
    ThisWindow w;
    w.Run();
}

} // namespace years
