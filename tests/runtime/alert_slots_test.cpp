// The alert slots of a control: a key set in a slot is found there and by
// the control's alerts, a slot cleared holds nothing, slots never set hold
// nothing, slots out of 1..255 are ignored.
#include "runtime/toolkit.h"

#include <gtest/gtest.h>

TEST(AlertSlots, HoldTheKeysSetAndNothingElse)
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Okno"), 100, 50);
    d.controls = {rt::control("?A", rt::Ctl::Entry), rt::control("?B", rt::Ctl::Entry)};
    auto w = rt::Window::create(d, QStringLiteral("Okno"));
    const int a = w->ctl(QStringLiteral("?A")), b = w->ctl(QStringLiteral("?B"));
    for (int slot : {1, 128, 255})
        EXPECT_EQ(w->alertSlot(a, slot), 0) << slot;
    EXPECT_FALSE(w->alerts(a, 113));

    w->alert(a, 200, 113);
    w->alert(a, 3, 114);
    w->alert(b, 7, 0);       // clearing a slot never set
    w->alert(a, 0, 115);     // out of the slots
    w->alert(a, 256, 116);
    struct Case {
        int control, slot, key;
    };
    const Case cases[] = {{a, 200, 113}, {a, 3, 114}, {a, 1, 0}, {a, 199, 0}, {a, 201, 0}, {a, 255, 0},
                          {a, 0, 0},     {a, 256, 0}, {b, 7, 0}, {b, 200, 0}, {0, 200, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(w->alertSlot(c.control, c.slot), c.key) << c.control << " " << c.slot;
    EXPECT_TRUE(w->alerts(a, 113));
    EXPECT_TRUE(w->alerts(a, 114));
    EXPECT_FALSE(w->alerts(a, 115));
    EXPECT_FALSE(w->alerts(a, 116));
    EXPECT_FALSE(w->alerts(b, 113));
    EXPECT_FALSE(w->alerts(a, 0));

    w->alert(a, 200, 0);
    EXPECT_EQ(w->alertSlot(a, 200), 0);
    EXPECT_FALSE(w->alerts(a, 113));
    EXPECT_TRUE(w->alerts(a, 114));
}
