#include "main.h"

#include "maincommandbars.h"

// The menu sets the working context switches. A set names controls by id;
// a control the frame's declaration does not have is left out.

namespace shell {

const QStringList &yearMenuSet()
{
    static const QStringList ids = {
        QStringLiteral("?2"), QStringLiteral("?2A"), QStringLiteral("?3"), QStringLiteral("?4"), QStringLiteral("?5"),
        QStringLiteral("?6_05"), QStringLiteral("?6_06"), QStringLiteral("?6_07"), QStringLiteral("?6_08"),
        QStringLiteral("?7_4"), QStringLiteral("?7_5"), QStringLiteral("?7_5A"), QStringLiteral("?7_6"), QStringLiteral("?7_7"),
        QStringLiteral("?2_2_B"), QStringLiteral("?3_1_B"), QStringLiteral("?4_1_1_B"), QStringLiteral("?4_1_2_B"),
        QStringLiteral("?4_6_B"), QStringLiteral("?5_1_B"), QStringLiteral("?6_05_B"), QStringLiteral("?7_5_B"),
    };
    return ids;
}

const QStringList &emergencyMenuSet()
{
    static const QStringList ids = {
        QStringLiteral("?6"), QStringLiteral("?7_2"), QStringLiteral("?7_3"),
        QStringLiteral("?6_03_1_B"), QStringLiteral("?6_03_2_B"), QStringLiteral("?6_10_B"), QStringLiteral("?6_09_B"),
    };
    return ids;
}

const QStringList &mainMenuSet()
{
    static const QStringList ids = {
        QStringLiteral("?1"), QStringLiteral("?2"), QStringLiteral("?2A"), QStringLiteral("?3"), QStringLiteral("?4"),
        QStringLiteral("?5"), QStringLiteral("?6"), QStringLiteral("?7"),
        // the toolbar's first twelve buttons, in toolbar order
        QStringLiteral("?2_2_B"), QStringLiteral("?3_1_B"), QStringLiteral("?4_1_1_B"), QStringLiteral("?4_1_2_B"),
        QStringLiteral("?4_6_B"), QStringLiteral("?5_1_B"), QStringLiteral("?6_03_1_B"), QStringLiteral("?6_03_2_B"),
        QStringLiteral("?6_05_B"), QStringLiteral("?6_10_B"), QStringLiteral("?6_09_B"), QStringLiteral("?7_5_B"),
    };
    return ids;
}

namespace {

void apply(MainFrame &frame, const QStringList &set, bool enable)
{
    if (!frame.window)
        return;
    for (const QString &id : set)
        if (const int c = frame.ctl(id))
            frame.window->setDisabled(c, !enable);
    if (frame.RibbonActive && frame.CommandBars)
        frame.CommandBars->MirrorAfterRights(frame);
}

// Enabling a set must not give back what the rights took away. Before the
// first company choice nothing was taken: the rights of a user whose
// company and administrator flag are not known yet mean nothing.
void enable(MainFrame &frame, const QStringList &set)
{
    apply(frame, set, true);
    Przywroc_prawa(frame);
}

} // namespace

void Odblokuj_menu_glowne(MainFrame &frame) { enable(frame, mainMenuSet()); }
void Zablokuj_menu_glowne(MainFrame &frame) { apply(frame, mainMenuSet(), false); }
void Odblokuj_menu_roku(MainFrame &frame) { enable(frame, yearMenuSet()); }
void Zablokuj_menu_roku(MainFrame &frame) { apply(frame, yearMenuSet(), false); }
void Odblokuj_menu_awaryjne(MainFrame &frame) { enable(frame, emergencyMenuSet()); }
void Zablokuj_menu_awaryjne(MainFrame &frame) { apply(frame, emergencyMenuSet(), false); }
void Odblokuj_menu_roku_bez_praw(MainFrame &frame) { apply(frame, yearMenuSet(), true); }
void Odblokuj_menu_awaryjne_bez_praw(MainFrame &frame) { apply(frame, emergencyMenuSet(), true); }

} // namespace shell
