// Which prompt texts the layout takes for the hint of a key beside a field.
#include "ui/qt/layoutengine.h"

#include <gtest/gtest.h>

TEST(KeyHint, TakesATextThatBeginsWithAKeysName)
{
    struct Case {
        const char *text;
        bool hint;
    };
    const Case cases[] = {
        {"Ctrl+N", true},      {"ctrl", true},        {"  Alt+F4", true},   {"Shift+Tab", true},
        {"Ctrlx", true},       // a chord's name needs no word's end
        {"F2", true},          {"f12 lista", true},   {"F2-wybór", true},   {"F1ą", true},
        {"F123", false},       {"F", false},          {"Fx", false},        {"F2a", false},
        {"F_2", false},        {"Esc", true},         {"ESC - wyjście", true}, {"Escape", false},
        {"Enter", true},       {"Entery", false},     {"Spacja", true},     {"Spacjax", false},
        {"Ins", true},         {"Insert", false},     {"Del", true},        {"Delete", false},
        {"Tab", true},         {"Tabela", false},     {"\t\nEnter", true},  {"Esc_", false},
        {"Nazwa", false},      {"", false},           {"   ", false},
        {"Ctrl+N nowy wpis kont", false},   // longer than a hint
        {"      Ctrl+N      ", true},       // the blanks around do not count
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::LayoutEngine::isKeyHint(QString::fromUtf8(c.text)), c.hint);
    }
}
