/*
 * Marks one control at a time and undoes the mark from saved state. Highlight stores the control's
 * number, font style, background and, when something is drawn, its rectangle in the SC fields;
 * Restore reads them back. Restore therefore has to run before the next Highlight overwrites them,
 * and TakeEvent keeps that order for each event it handles. Init comes first, since without a
 * window nothing is highlighted or restored.
 */
#include "fieldhighlighter.h"

#include "text.h"

#include "events.h"
#include "windowmanager.h"

#include <algorithm>

namespace rt {

void FieldHighlighterClass::Init(WindowManager &wm, const Settings &s)
{
    m_window = wm.window;
    CHANGECOLOR = s.changeColor;
    BACKGROUNDCOLOR = s.backgroundColor;
    USEBOLDTEXT = s.useBoldText;
    BACKGROUNDCOLORREQUIRED = s.backgroundColorRequired;
    DISPLAYBOX = s.displayBox;
    BOXFILLCOLOR = s.boxFillColor;
    BOXBORDERCOLOR = s.boxBorderColor;
    BOXSIZE = s.boxSize;
    BOXFILLCOLORREQUIRED = s.boxFillColorRequired;
    BOXBORDERCOLORREQUIRED = s.boxBorderColorRequired;
    DISPLAYINDICATOR = s.displayIndicator;
    INDICATORCOLOR = s.indicatorColor;
    INDICATORCHARACTER = withoutTrailingBlanks(s.indicatorCharacter);
    INDICATOROFFSET = s.indicatorOffset;
    EXCLUDEDROPLIST = false;
    // never highlighted: what shows but takes no input
    for (Ctl t : {Ctl::String, Ctl::Image, Ctl::Region, Ctl::Line, Ctl::Box, Ctl::Ellipse, Ctl::Prompt,
                  Ctl::Group, Ctl::Custom, Ctl::Ole, Ctl::Progress, Ctl::Menu, Ctl::Item, Ctl::MenuBar,
                  Ctl::Sheet, Ctl::Tab, Ctl::Panel, Ctl::Button})
        AddExcludedControlType(t);
}

void FieldHighlighterClass::AddExcludedControlType(Ctl type) { EXCLUDEDCONTROLTYPE.push_back(CT{type}); }

bool FieldHighlighterClass::CanHighlight(int control) const
{
    // The window is asked whether it has the control before its state is read.
    if (control == 0 || !m_window || !m_window->has(control))
        return false;
    const ControlState s = m_window->state(control);
    if (s.readOnly || s.hidden)
        return false;
    if (EXCLUDEDCONTROLTYPE.empty())
        return true;
    return std::none_of(EXCLUDEDCONTROLTYPE.begin(), EXCLUDEDCONTROLTYPE.end(),
                        [&](const CT &c) { return c.CT == s.decl.type; });
}

// The rectangle grown by BOXSIZE on each side: a field at 10,20 of 100 by 12 with size 1 gives
// 9,19 and 102 by 14. Highlight draws it and Restore erases it, so both must use the same SC
// values.
QRect FieldHighlighterClass::boxRect() const
{
    return QRect(SCX - BOXSIZE, SCY - BOXSIZE, SCW + 2 * BOXSIZE, SCH + 2 * BOXSIZE);
}

void FieldHighlighterClass::Highlight(int control)
{
    if (!CanHighlight(control)) {
        // Zero makes the next Restore return at once, as there is nothing to undo.
        SCFIELD = 0;
        return;
    }
    auto &w = m_window;
    const ControlState s = w->state(control);
    SCFIELD = control;
    // Saved before the changes below, otherwise Restore would put back the highlight's own look.
    SCSTYLE = s.fontStyle;
    SCCOLOR = s.background;
    const Ctl t = s.decl.type;
    // Restore repeats this condition; the two must stay alike, or a control keeps its highlight or
    // gets values it never lost. Bold text also depends on CHANGECOLOR.
    if (t != Ctl::Rtf && t != Ctl::List && t != Ctl::DropList && CHANGECOLOR) {
        if (USEBOLDTEXT)
            w->setFontStyle(control, 700);
        w->setBackground(control, s.required ? BACKGROUNDCOLORREQUIRED : BACKGROUNDCOLOR);
    }
    if (DISPLAYBOX || DISPLAYINDICATOR) {
        SCX = short(s.rect.x());
        SCY = short(s.rect.y());
        SCW = short(s.rect.width());
        SCH = short(s.rect.height());
    }
    if (DISPLAYBOX) {
        // Takes the picture's type letter with or without the leading @: "@S30" gives "s" and
        // "n10" gives "n".
        const QString pic = s.decl.picture.mid(s.decl.picture.startsWith(QLatin1Char('@')) ? 1 : 0, 1).toLower();
        const QString shown = s.value.toString();
        // For a required control, a lone "0" counts as unfilled under a d or n picture but as
        // filled under s. Other pictures never count as unfilled.
        const bool unfilled = s.required
                              && ((pic == QLatin1String("s") && shown.isEmpty())
                                  || ((pic == QLatin1String("d") || pic == QLatin1String("n"))
                                      && (shown == QLatin1String("0") || shown.isEmpty())));
        Drawing box;
        box.kind = Drawing::Box;
        box.rect = boxRect();
        box.border = unfilled ? BOXBORDERCOLORREQUIRED : BOXBORDERCOLOR;
        box.fill = unfilled ? BOXFILLCOLORREQUIRED : BOXFILLCOLOR;
        w->draw(box);
    }
    if (DISPLAYINDICATOR) {
        Drawing ind;
        ind.kind = Drawing::Text;
        ind.rect = QRect(SCX - INDICATOROFFSET, SCY, INDICATOROFFSET, SCH);
        ind.text = INDICATORCHARACTER;
        ind.color = INDICATORCOLOR;
        w->draw(ind);
    }
}

void FieldHighlighterClass::Restore()
{
    // SCFIELD is left set afterwards, which lets TakeEvent highlight the same control again.
    if (SCFIELD == 0 || !m_window)
        return;
    auto &w = m_window;
    const Ctl t = w->typeOf(int(SCFIELD));
    if (t != Ctl::Rtf && t != Ctl::List && t != Ctl::DropList && CHANGECOLOR) {
        w->setBackground(int(SCFIELD), SCCOLOR);
        if (USEBOLDTEXT)
            w->setFontStyle(int(SCFIELD), int(SCSTYLE));
    }
    QRect r;
    // One rectangle covers both drawings. With offset 8 and size 1, a field at x 10, 100 wide, is
    // erased from x 2 over a width of 116. When the offset is no larger than the box size, the box
    // already covers the indicator.
    if (DISPLAYBOX && DISPLAYINDICATOR)
        r = INDICATOROFFSET > BOXSIZE
                ? QRect(SCX - INDICATOROFFSET, SCY - BOXSIZE, SCW + 2 * INDICATOROFFSET, SCH + 2 * BOXSIZE)
                : boxRect();
    else if (DISPLAYBOX)
        r = boxRect();
    else if (DISPLAYINDICATOR)
        r = QRect(SCX - INDICATOROFFSET, SCY, INDICATOROFFSET, SCH);
    // The rectangle stays null when neither box nor indicator is in use, so nothing is erased.
    if (!r.isNull())
        w->erase(r);
}

bool FieldHighlighterClass::TakeEvent(WindowManager &wm)
{
    switch (wm.event()) {
    case Event::Maximized:
    case Event::Redraw:
        // Erases at the old place, then reads the control's state afresh, so the box follows a
        // control that moved.
        Restore();
        Highlight(int(SCFIELD));
        return true;
    case Event::Selected:
        Restore();
        Highlight(wm.field());
        return true;
    case Event::TabChanging:
        Restore();
        // The focus comes from the window here, not from the event; 0 leaves nothing highlighted.
        Highlight(m_window ? m_window->focus() : 0);
        return true;
    default:
        return false;
    }
}

} // namespace rt
