// Which statements are calls of a procedure, and with what.
#include <db/statement.h>

#include <gtest/gtest.h>

TEST(CallHead, ACallIsKnownByItsHeadInAnyOfItsFormsAndNothingElseIs)
{
    struct Case {
        const char *statement;
        bool call;
        const char *name;
        int args;
    };
    // In the rejected rows the empty name and the 0 are only fillers, as the loop leaves such a
    // row once parseCall has returned false.
    const Case cases[] = {
        {"CALL Zaloguj_uzytkownika(?, ?)", true, "Zaloguj_uzytkownika", 2},
        {"  {call dbo.USTAL_PRAWO(?,?,?)}  ", true, "USTAL_PRAWO", 3},
        {"{ CALL Wyloguj ( ? ) } ;", true, "Wyloguj", 1},
        {"call\tProc", true, "Proc", 0},
        {"call Proc()", true, "Proc", 0},
        {"call Proc ;", true, "Proc", 0},
        {"call P('a)b', ?)", true, "P", 2},
        {"call _p1.x(?)", true, "_p1.x", 1},
        {"callProc(?)", false, "", 0},
        {"call 1Proc(?)", false, "", 0},
        {"call Proc(?) extra", false, "", 0},
        {"call Proc(?", false, "", 0},
        {"call Proc extra", false, "", 0},
        {"select 1", false, "", 0},
        {"{call}", false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        db::Call call;
        QString error;
        // Three values go in with every statement, so the size of args checked below follows the
        // statement's text and not the values given: "call Proc()" ends with none, and "call
        // P('a)b', ?)" with two, since the quoted text is an argument too and the bracket inside
        // it does not close the list.
        EXPECT_EQ(db::parseCall(QString::fromUtf8(c.statement), {1, 2, 3}, call, &error), c.call);
        if (!c.call)
            continue;
        EXPECT_EQ(error, QString());
        EXPECT_EQ(call.name, QString::fromUtf8(c.name));
        EXPECT_EQ(call.args.size(), c.args);
    }
}
