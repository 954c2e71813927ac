#pragma once

// The filter of a browse and of the report printed from it, held as terms
// instead of text: each comparison names a column of the browse's fixed list,
// an operator of a fixed list and a plain value. It becomes SQL in one place
// (ColumnSet::toSql) with every value bound, so what the user typed never
// becomes statement text, and a browse and its report select the same rows.
// Its written-out text is what the program's length rules measure.

#include <db/statement.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace filtr {

/** Day: a date kept as a day number; its values are dates written like
 *  those of DateTime (the time of day is not read). */
enum class Kind { Number, Text, DateTime, Day };

/** A column a filter may test. `name` is how filters know it ("UFL:DATACZAS",
 *  "bro_modul"); `expression` is our own SQL text for it in the browse's
 *  statement; `caption` is what the branch dialog offers. */
struct Column {
    QString name;
    QString expression;
    Kind kind = Kind::Text;
    QString caption;
};

enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, StartsWith };

/** Operator codes as a filter tree stores them: "=", "<>", "<", "<=", ">",
 *  ">=", "LI" (contains the text), "ZP" (begins with it). */
QString code(Op op);
std::optional<Op> opFromCode(const QString &code);
/** The operators in the order the branch dialog offers them, with their captions. */
const std::vector<std::pair<Op, QString>> &operators();

/** A column compared with one value. Dates and times are values of the form
 *  "yyyy-MM-dd HH:mm:ss"; numbers are whole numbers. */
struct Comparison {
    QString column;
    Op op = Op::Equal;
    QString value;
};

/** One term: its comparisons are alternatives (joined by OR). */
struct Term {
    std::vector<Comparison> anyOf;
};

/** Terms joined by AND; no term lets every row through. */
class Filter {
public:
    Filter() = default;
    Filter(std::initializer_list<Term> terms) : terms(terms) {}

    std::vector<Term> terms;

    bool isEmpty() const { return terms.empty(); }
    Filter &add(Term term);
    Filter &add(const Comparison &c) { return add(Term{{c}}); }
    /** This filter's terms, then the other's. */
    Filter &append(const Filter &other);
    /** Written out with the values in place: " OR " inside a term of several
     *  alternatives (in parentheses), " AND " between terms. */
    QString text() const;
};

/** A comparison written out: column, operator and the value as a literal. */
QString text(const Comparison &c);
/** The pattern of a text search in which %, _ and [ stand for themselves,
 *  escaped with '\' (both databases take `like ? escape '\'`). */
QString likeLiteral(const QString &text);

/** The SQL condition of a filter and the values for its `?` marks. */
struct Sql {
    QString where;            // empty when the filter is empty
    db::Params params;
};

/** A browse's fixed list of columns. */
class ColumnSet {
public:
    explicit ColumnSet(std::vector<Column> columns) : m_columns(std::move(columns)) {}
    const std::vector<Column> &columns() const { return m_columns; }
    const Column *find(const QString &name) const;

    /** The one place a filter becomes SQL. A comparison on a column outside
     *  this list, or a number or date that is not one, makes it fail: false
     *  with the reason, and nothing is selected by a half-made condition. */
    bool toSql(const Filter &filter, Sql &out, QString *error = nullptr) const;
    /** How many rows of `from` (our own " from ..." clause, which the
     *  columns' expressions name) the filter selects; -1 with the reason
     *  when the filter or the statement fails. */
    long count(const Filter &filter, const QString &from, QString &error) const;
    /** Whether a value fits the column's kind (the branch dialog's check). */
    bool accepts(const Column &column, Op op, const QString &value) const;

private:
    std::vector<Column> m_columns;
};

} // namespace filtr
