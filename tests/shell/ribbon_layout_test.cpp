/*
 * Checks the ribbon's tables of tabs, groups and controls against fixed totals, against each other
 * and against the menu items that the main frame declares. Controls hang from a group, a pop-up or
 * the root "SB1", and most checks walk controls() and follow these links by name. The tests share
 * no state: each builds its own sets from the tables, so they can run in any order. Exact figures
 * are pinned on purpose, so adding or removing a control means updating the totals in several
 * tests together.
 */
#include "ribbon_fixture.h"

#include <QRegularExpression>

using namespace shell::ribbon;

namespace {
// The unconstrained auto parameter makes this a template, so each lambda passes without a
// std::function. The result is an int, which is why its expected values carry no u suffix while
// those of size() do.
int countIf(auto pred)
{
    int n = 0;
    for (const Control &c : controls())
        n += pred(c) ? 1 : 0;
    return n;
}
} // namespace

TEST(RibbonLayout, CountsOfTheLayout)
{
    EXPECT_EQ(controls().size(), 151u);
    EXPECT_EQ(tabs().size(), 12u);
    EXPECT_EQ(groups().size(), 39u);
    EXPECT_EQ(countIf([](const Control &c) { return c.mirroring(); }), 129);
    EXPECT_EQ(countIf([](const Control &c) { return c.posts(); }), 138);
    EXPECT_EQ(countIf([](const Control &c) { return c.secondFlag; }), 20);
    EXPECT_EQ(countIf([](const Control &c) { return c.kind == Kind::Hidden; }), 4);
    // An icon is read through its pointer, so a control without one holds an empty string, not
    // null.
    EXPECT_EQ(countIf([](const Control &c) { return *c.icon == 0; }), 9);
    EXPECT_EQ(countIf([](const Control &c) { return c.type == Type::Popup; }), 7);
    EXPECT_EQ(countIf([](const Control &c) { return c.direct != Direct::None; }), 2);
    EXPECT_EQ(countIf([](const Control &c) { return c.parentText() == "SB1"; }), 5);
}

TEST(RibbonLayout, NamesAreUniqueAndEveryParentExists)
{
    QSet<QString> names, parents{QStringLiteral("SB1")};
    for (const Tab &t : tabs())
        EXPECT_FALSE(names.contains(t.name)) << t.name, names.insert(t.name);
    for (const Group &g : groups()) {
        EXPECT_FALSE(names.contains(g.name)) << g.name;
        names.insert(g.name);
        parents.insert(g.name);
        // The names are C strings, so qstrcmp compares their text; == would compare addresses.
        EXPECT_NE(std::find_if(tabs().begin(), tabs().end(), [&](const Tab &t) { return qstrcmp(t.name, g.tab) == 0; }), tabs().end()) << g.name;
    }
    for (const Control &c : controls()) {
        EXPECT_FALSE(names.contains(c.nameText())) << c.name;
        names.insert(c.nameText());
        // Only pop-ups join the groups and "SB1" as possible parents, so an entry placed under a
        // plain button fails below.
        if (c.type == Type::Popup)
            parents.insert(c.nameText());
        // Comparing addresses proves that the lookup returns this very table entry, not merely one
        // of equal name.
        EXPECT_EQ(find(c.nameText()), &c);
    }
    // A second pass, because an entry may stand in the table before its pop-up.
    for (const Control &c : controls())
        EXPECT_TRUE(parents.contains(c.parentText())) << c.name;
    // names with a blank or a bar are whole names, not patterns
    EXPECT_NE(find(QStringLiteral("Kontrola i naprawa")), nullptr);
    EXPECT_NE(find(QStringLiteral("SBWyborF|irmy")), nullptr);
    // The lookup is exact: neither the part before the bar nor a spelling in other case finds a
    // control.
    EXPECT_EQ(find(QStringLiteral("SBWyborF")), nullptr);
    EXPECT_EQ(find(QStringLiteral("kontrola i naprawa")), nullptr);
}

TEST(RibbonLayout, CreationOrderMakesEveryControlOnceAndPopupsBeforeTheirEntries)
{
    const auto order = creationOrder();
    // Equal sizes together with the duplicate check below mean that no control is left out.
    // Stopping here on a mismatch also guards the fixed index used later.
    ASSERT_EQ(order.size(), controls().size());
    QSet<const Control *> seen;
    // The root and the groups are not part of the order, so they count as made from the start.
    QSet<QString> made{QStringLiteral("SB1")};
    for (const Group &g : groups())
        made.insert(g.name);
    for (const Control *c : order) {
        EXPECT_FALSE(seen.contains(c)) << c->name;
        seen.insert(c);
        EXPECT_TRUE(made.contains(c->parentText())) << c->name << " before its pop-up";
        made.insert(c->nameText());
    }
    int total = 0;
    for (const CreationStep &s : creationSteps())
        total += s.count;
    EXPECT_EQ(total, 151);
    EXPECT_STREQ(order[5]->name, "NierozliczoneFS");
    // NierozliczoneFS is nevertheless shown first in V3
    for (const Control &c : controls())
        if (qstrcmp(c.parent, "V3") == 0) {
            EXPECT_STREQ(c.name, "NierozliczoneFS");
            break;
        }
}

TEST(RibbonLayout, IconsAreResourcesOfTheProgram)
{
    QSet<QString> names, resources;
    for (const Control &c : controls())
        if (*c.icon) {
            const QString icon = QString::fromUtf8(c.icon);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^~[a-z0-9_A-Z-]+\\.ico$")).match(icon).hasMatch()) << c.icon;
            names.insert(icon);
            // For example "~ePit.ico" loses its tilde, becomes "EPIT.ICO" and ends as "EPIT_ICO",
            // the same as "~epit.ico" gives.
            resources.insert(icon.mid(1).toUpper().replace(QLatin1Char('.'), QLatin1Char('_')));
        }
    EXPECT_EQ(names.size(), 106);
    EXPECT_EQ(resources.size(), 105);   // "~ePit.ico" and "~epit.ico" name one resource
    EXPECT_TRUE(resources.contains(QStringLiteral("RIB_KASA_ICO")));
}

TEST(RibbonLayout, BindingsThatDifferFromTheirMirror)
{
    struct { const char *name, *runs, *mirrors; } cases[] = {
        {"SBWyborF|irmy", "?1_LIKE_7_1", "?7_1"},
        {"DeklaracjaK1E", "?5_5", "?5_5_DUBLET"},
        {"SKsiegaZestawienia", "?4_6_B", "?4_7_1"},
        {"SPrzegladanieDokumentow", "?2_2_B", "?2_2"},
        {"OrotyISalda", "?7_7_1", "?7_7_1"},
        {"F4MPK", "", "?6_12"},
        {"ImportzKVPALLO", "?6_14_2", "?6_14_2"},
    };
    for (auto &c : cases) {
        const Control *r = find(QString::fromUtf8(c.name));
        // Must stop the test on null, since the lines below, and the icon width check after the
        // loop, dereference the result.
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_STREQ(r->runs, c.runs) << c.name;
        EXPECT_STREQ(r->mirrors, c.mirrors) << c.name;
    }
    EXPECT_EQ(find(QStringLiteral("ImportzKVPALLO"))->iconWidth, 15);

    // five menu items are posted by two controls each
    QMap<QString, int> posted;
    for (const Control &c : controls())
        if (c.posts())
            ++posted[QString::fromUtf8(c.runs)];
    QStringList twice;
    // QMap iterates in ascending key order, so the expected list has to be sorted. With 138
    // posting controls and five items posted twice, 128 items are posted once.
    for (auto it = posted.begin(); it != posted.end(); ++it)
        if (it.value() == 2)
            twice << it.key();
        else
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(twice, (QStringList{"?1_0", "?5_1", "?5_5", "?5_6", "?8_5"}));
    // three commands of the classic face have no ribbon control
    for (const char *id : {"?7_3", "?7_7_5", "?5_1_B", "?B_DLABIUR", "?NUVELOB"})
        EXPECT_EQ(posted.value(id), 0) << id;
}

TEST(RibbonLayout, EveryBindingIsAnItemOfTheFramesMenu)
{
    const rt::WindowDecl decl = shell::mainFrameDecl();
    QSet<QString> ids;
    for (const auto &c : decl.controls)
        ids.insert(c.id);
    for (const Control &c : controls()) {
        // Controls that post nothing, 13 of the 151, are skipped here, as are the 22 without a
        // mirror below.
        if (c.posts()) {
            EXPECT_TRUE(ids.contains(QString::fromUtf8(c.runs))) << c.name << " runs " << c.runs;
        }
        if (c.mirroring()) {
            EXPECT_TRUE(ids.contains(QString::fromUtf8(c.mirrors))) << c.name << " mirrors " << c.mirrors;
        }
    }
}
