/*
 * Checks how a filter made of column, operator and value becomes an SQL condition. Terms are
 * joined by "and", the comparisons inside one term by "or". ColumnSet::toSql accepts only listed
 * columns and puts the values in params, while text() writes the same filter out with its values
 * in place.
 */
#include <libs/commonfuncs/filtr.h>

#include <gtest/gtest.h>

namespace {

// Ties each name a filter may use to its SQL column and to the kind that decides which values and
// operators pass. The set is built on the first call and then shared, unchanged, by the tests.
const filtr::ColumnSet &kolumny()
{
    static const filtr::ColumnSet set({
        {"UFL:ID_FIRMY", "l.ID_FIRMY", filtr::Kind::Number, "Numer firmy"},
        {"UFL:MODUL_OPERACJI", "l.MODUL_OPERACJI", filtr::Kind::Text, "Kod modułu"},
        {"UFL:DATACZAS", "l.DATACZAS", filtr::Kind::DateTime, "Data i godzina"},
    });
    return set;
}

} // namespace

TEST(Filtr, BecomesOneConditionWithEveryValueBound)
{
    filtr::Filter f;
    // The second name is in small letters and still finds its column, and the quote in its value
    // reaches params unaltered.
    f.add(filtr::Term{{{"UFL:MODUL_OPERACJI", filtr::Op::Equal, "SYS"}, {"ufl:modul_operacji", filtr::Op::Equal, "x' or 1=1 --"}}});
    f.add(filtr::Comparison{"UFL:ID_FIRMY", filtr::Op::NotEqual, "7"});
    f.add(filtr::Comparison{"UFL:MODUL_OPERACJI", filtr::Op::Contains, "5%_[\\"});
    filtr::Sql sql;
    ASSERT_TRUE(kolumny().toSql(f, sql));
    EXPECT_EQ(sql.where, "(l.MODUL_OPERACJI = ? or l.MODUL_OPERACJI = ?) and l.ID_FIRMY <> ? and l.MODUL_OPERACJI like ? escape '\\'");
    ASSERT_EQ(sql.params.size(), 4);
    EXPECT_EQ(sql.params[1].toString(), "x' or 1=1 --");
    EXPECT_EQ(sql.params[2].typeId(), QMetaType::LongLong);
    EXPECT_EQ(sql.params[3].toString(), "%5\\%\\_\\[\\\\%");
    // the written-out text is what the length rules measure
    EXPECT_EQ(f.text(), "(UFL:MODUL_OPERACJI = 'SYS' OR ufl:modul_operacji = 'x'' or 1=1 --') AND UFL:ID_FIRMY <> '7' "
                        "AND UFL:MODUL_OPERACJI like '%5\\%\\_\\[\\\\%'");
}

TEST(Filtr, RefusesColumnsOutsideTheListAndValuesOfTheWrongKind)
{
    // The kind limits the operator too: Contains is refused on a number column even for "7".
    // Blanks around a number are allowed, and a day missing from the calendar is refused.
    struct Case { filtr::Comparison c; bool ok; } cases[] = {
        {{"UFL:HASLO", filtr::Op::Equal, "x"}, false},
        {{"1=1; drop table FIRMA", filtr::Op::Equal, "x"}, false},
        {{"UFL:ID_FIRMY", filtr::Op::Equal, "7 or 1=1"}, false},
        {{"UFL:ID_FIRMY", filtr::Op::Contains, "7"}, false},
        {{"UFL:DATACZAS", filtr::Op::Less, "31-02-2026"}, false},
        {{"UFL:DATACZAS", filtr::Op::Less, "2026-02-28 23:59:59"}, true},
        {{"UFL:ID_FIRMY", filtr::Op::GreaterEqual, " 12 "}, true},
    };
    for (const auto &c : cases) {
        filtr::Filter f;
        f.add(c.c);
        filtr::Sql sql;
        QString error;
        EXPECT_EQ(kolumny().toSql(f, sql, &error), c.ok) << c.c.column.toStdString() << " " << c.c.value.toStdString();
        if (!c.ok) {
            // A refusal leaves no half-built condition behind and says why in error.
            EXPECT_TRUE(sql.where.isEmpty());
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(Filtr, OperatorCodesOfTheTree)
{
    for (const auto &[op, caption] : filtr::operators()) {
        EXPECT_LE(filtr::code(op).size(), 2) << caption.toStdString();
        EXPECT_EQ(filtr::opFromCode(filtr::code(op)), op);
    }
    // An unknown code gives no operator rather than a default one; blanks around a known code are
    // ignored.
    EXPECT_EQ(filtr::opFromCode("=="), std::nullopt);
    EXPECT_EQ(filtr::opFromCode(" <> "), filtr::Op::NotEqual);
}
