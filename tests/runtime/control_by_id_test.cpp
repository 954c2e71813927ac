// A window's controls found by their ids, as procedures name them.
#include "runtime/toolkit.h"

#include <gtest/gtest.h>

TEST(ControlById, FindsTheFirstControlOfAnIdInAnyCaseAndNothingForAnUnknownOne)
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Okno"), 100, 50);
    d.controls = {rt::control("?Nazwa", rt::Ctl::Entry), rt::control("?OK", rt::Ctl::Button),
                  rt::control("?nazwa", rt::Ctl::Entry), rt::control("?Źródło", rt::Ctl::Entry),
                  rt::control("?Ok", rt::Ctl::Button)};
    auto w = rt::Window::create(d, QStringLiteral("Okno"));
    const std::vector<int> numbers = w->controls();
    ASSERT_EQ(numbers.size(), 5u);
    struct Case {
        const char *id;
        int index;   // into the declared controls; -1: none
    };
    const Case cases[] = {
        {"?Nazwa", 0}, {"?NAZWA", 0}, {"?nazwa", 0},   // a repeated id answers with its first control
        {"?ok", 1},    {"?ŹRÓDŁO", 3}, {"?źródło", 3},
        {"?Ok", 1},    {"?OK", 1},   // also spelt as a later control of the id is declared
        {"?nAzWa", 0}, {"?oK", 1}, {"?źRÓDło", 3}, {"?ŹróDŁO", 3},   // any letter in any case
        {"?BRAK", -1}, {"", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(w->ctl(QString::fromUtf8(c.id)), c.index < 0 ? 0 : numbers[size_t(c.index)]);
    }
}
