#pragma once

#include "window.h"

#include <QString>

#include <vector>

namespace rt {

class WindowManager;

/** Marks the control that has the focus (colour, bold, box, indicator) and
 *  undoes it when the focus moves on. Every window passes one set of settings
 *  whose only visible effect is a red frame around an empty required control. */
class FieldHighlighterClass {
public:
    struct CT { Ctl CT; };

    bool CHANGECOLOR = false;
    long BACKGROUNDCOLOR = -1;
    bool USEBOLDTEXT = false;
    bool EXCLUDEDROPLIST = false;
    long BACKGROUNDCOLORREQUIRED = -1;
    bool DISPLAYBOX = false;
    long BOXFILLCOLOR = -1;
    long BOXBORDERCOLOR = -1;
    short BOXSIZE = 0;
    long BOXFILLCOLORREQUIRED = -1;
    long BOXBORDERCOLORREQUIRED = -1;
    bool DISPLAYINDICATOR = false;
    long INDICATORCOLOR = -1;
    QString INDICATORCHARACTER;
    short INDICATOROFFSET = 0;
    long SCFIELD = 0;
    long SCCOLOR = -1;
    long SCSTYLE = 0;
    long SCPCOLOR = -1;
    short SCX = 0, SCY = 0, SCW = 0, SCH = 0;
    std::vector<CT> EXCLUDEDCONTROLTYPE;

    struct Settings {
        bool changeColor = false;
        long backgroundColor = 0xCCFFFF;
        bool useBoldText = false;
        long backgroundColorRequired = 0xCCFFFF;
        bool displayBox = true;
        long boxFillColor = -1;
        long boxBorderColor = -1;
        short boxSize = 1;
        long boxFillColorRequired = -1;
        long boxBorderColorRequired = 0xFF;
        bool displayIndicator = false;
        long indicatorColor = 0x808080;
        QString indicatorCharacter = QStringLiteral("»");
        short indicatorOffset = 8;
    };
    /** The settings every window of the program passes. */
    static Settings standard() { return Settings{}; }

    void Init(WindowManager &wm, const Settings &s);
    void AddExcludedControlType(Ctl type);
    bool CanHighlight(int control) const;
    void Highlight(int control);
    void Restore();
    bool TakeEvent(WindowManager &wm);

private:
    QRect boxRect() const;
    WindowPtr m_window;
    long m_comboColor = -1;
    int m_comboStyle = 0;
};

} // namespace rt
