// The step locator and the type-ahead of a list, on the runtime alone.
#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/interaction.h"
#include "runtime/toolkit.h"

#include <gtest/gtest.h>

namespace {

// The text goes into the second column, index 1, behind a fixed "x" that none of the typed
// characters match. A search of the wrong column would therefore find no row.
std::vector<rt::Row> rowsOf(const QStringList &texts)
{
    std::vector<rt::Row> rows;
    for (const QString &t : texts)
        rows.push_back(rt::row({QStringLiteral("x"), t}));
    return rows;
}

} // namespace

TEST(Locator, StepsToTheFirstRowWhoseColumnBeginsWithTheTypedCharacter)
{
    const auto rows = rowsOf({"beta", "Alfa", "Łódź", "lato", "20-01-2026", " ćma"});
    struct Case {
        QChar typed;
        int row;
    };
    // The result counts rows from 1, and 0 means that no row matches, as for "z". A typed "l"
    // gives 4: row 3, "Łódź", is passed over and "lato" is the first hit.
    const Case cases[] = {
        {QLatin1Char('a'), 2}, {QLatin1Char('A'), 2},   // small and capital letters alike
        {QChar(0x0141), 3},    {QChar(0x0142), 3},      // Ł, ł: not the plain l of "lato"
        {QLatin1Char('l'), 4}, {QLatin1Char('2'), 5},
        {QChar(0x0106), 6},                              // Ć: the leading blank does not count
        {QLatin1Char('z'), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.typed).toStdString());
        EXPECT_EQ(rt::locator::step(rows, 1, rt::input::keyOfCharacter(c.typed)), c.row);
    }
    EXPECT_EQ(rt::locator::step(rows, 1, rt::Key::F2), 0) << "a key that types nothing";
}

TEST(Locator, TypeAheadKeepsWhatTheEntryHoldsAndTakesBackspace)
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Lata"), 100, 50);
    d.controls = {rt::control("?SZUKAJ", rt::Ctl::Entry, {}, {}, QStringLiteral("@s3")), rt::control("?LIST", rt::Ctl::List)};
    auto w = rt::Window::create(d, QStringLiteral("Lata"));
    const int entry = w->ctl("?SZUKAJ");
    struct Case {
        int key;
        bool taken;
        const char16_t *after;
    };
    // The cases share one entry, so each starts from the text the one before left and their order
    // matters. A fourth character still counts as taken though the text stays "aBż", while F2 and
    // a Backspace in an empty entry are not taken and change nothing.
    const Case cases[] = {
        {rt::input::keyOfCharacter(QLatin1Char('a')), true, u"a"},
        {rt::input::keyOfCharacter(QLatin1Char('B')), true, u"aB"},
        {rt::input::keyOfCharacter(QChar(0x017C)), true, u"aBż"},
        {rt::input::keyOfCharacter(QLatin1Char('c')), true, u"aBż"},   // the picture holds three
        {rt::Key::F2, false, u"aBż"},
        {rt::Key::Backspace, true, u"aB"},
        {rt::Key::Backspace, true, u"a"},
        {rt::Key::Backspace, true, u""},
        {rt::Key::Backspace, false, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.after).toStdString());
        EXPECT_EQ(rt::locator::typeAhead(*w, entry, c.key), c.taken);
        EXPECT_EQ(w->valueText(entry), QString::fromUtf16(c.after));
    }
}
