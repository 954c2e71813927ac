/*
 * Builds a modal window from a menu text, runs it and returns the number of the entry pressed. The
 * loop gives each entry a button whose id ends in its number; TakeAccepted() reads that number
 * back from the id into chosen and closes the window. Esc closes it with chosen still 0.
 */
#include "popup.h"

#include "events.h"
#include "stdwindow.h"
#include "toolkit.h"

namespace rt {
namespace {

class PopupWindow : public StandardWindow {
public:
    PopupWindow(FrameOptions o, WindowDecl d) : StandardWindow(std::move(o), std::move(d)) {}

    Level TakeAccepted() override
    {
        const QString id = window->idOf(field());
        if (id.startsWith(QLatin1String("?POPUP"))) {
            // The six characters of "?POPUP" are skipped, so "?POPUP3" gives 3.
            chosen = id.mid(6).toInt();
            Close();
            return Level::Benign;
        }
        return StandardWindow::TakeAccepted();
    }
    Level Setup() override
    {
        window->alertWindow(Key::Esc);
        return Level::Benign;
    }
    Level TakeWindowEvent() override
    {
        if (event() == Event::AlertKey && keyCode() == Key::Esc) {
            Close();
            return Level::Benign;
        }
        return StandardWindow::TakeWindowEvent();
    }
    int chosen = 0;
};

} // namespace

int POPUP(const QString &menu) { return POPUP(menu, {}); }

int POPUP(const QString &menu, const QStringList &icons)
{
    WindowDecl d;
    d.kind = WindowKind::PopupMenu;
    d.modal = true;
    d.width = 120;
    int number = 0;
    int separators = 0;
    for (const QString &raw : menu.split(QLatin1Char('|'))) {
        ControlDecl c;
        if (raw.trimmed() == QLatin1String("-")) {
            c.id = QStringLiteral("?SEP%1").arg(++separators);
            c.type = Ctl::Line;
        } else {
            c.id = QStringLiteral("?POPUP%1").arg(++number);
            c.type = Ctl::Button;
            c.disabled = raw.startsWith(QLatin1Char('~'));
            c.text = c.disabled ? raw.mid(1) : raw;
            // value() gives an empty name when the list is shorter than the menu.
            c.icon = icons.value(number - 1);
        }
        d.controls.push_back(c);
    }
    // Entries add height, separators none: three entries give 14 * 3 + 8 = 50.
    d.height = 14 * number + 8;
    FrameOptions o;
    o.procedure = QStringLiteral("POPUP");
    PopupWindow w(o, d);
    w.Run();
    return w.chosen;
}

} // namespace rt
