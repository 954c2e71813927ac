#pragma once

#include <vector>

namespace rt {

class WindowManager;

/** Enter and the arrow keys move the focus like Tab and Shift+Tab, by control
 *  type. It works through the controls' alert slots 249 to 255 only, so the
 *  window's own alerts in the lower slots stay untouched. */
class FieldNavigatorClass {
public:
    struct CT { unsigned short CT; };
    struct TabPair { long CT; long NEXTCT; };

    std::vector<CT> EXCLUDEDCONTROL;           // kept in CT order
    std::vector<TabPair> NEXTTABSTOPCONTROLQ;
    bool INITED = false;

    void AddExcludedControl(int control);
    void Init(WindowManager &wm, bool flag = false);
    /** True when the event was a navigation key that was handled here. */
    bool TakeEvent(WindowManager &wm);
    void PressKey(WindowManager &wm, int keyCode);
    bool isExcluded(int control) const;
};

} // namespace rt
