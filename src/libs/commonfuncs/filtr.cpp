/*
 * Turns comparisons of a column, an operator and a value into two forms: readable text with quoted
 * values, and an SQL condition with placeholders and bound parameters. The operator table feeds
 * both, as well as the stored codes and the captions. A filter is a list of terms joined by AND,
 * each term a list of alternatives joined by OR. Before SQL is built, ColumnSet looks up each
 * column and checks the value against its kind, and one failure rejects the whole filter.
 */
#include "filtr.h"

#include <libs/coredata/coredata.h>

#include <QDateTime>

namespace filtr {
namespace {

// The two pattern operators share the SQL word "like"; what sets them apart is the value built by
// pattern().
struct OpInfo {
    Op op;
    const char *code;
    const char *sql;
    const char *caption;
};

// The order matters: operators() lists them this way, and the first entry is what info() falls
// back to.
const OpInfo kOps[] = {
    {Op::Equal, "=", "=", "równe"},
    {Op::NotEqual, "<>", "<>", "różne od"},
    {Op::Less, "<", "<", "mniejsze od"},
    {Op::LessEqual, "<=", "<=", "nie większe od"},
    {Op::Greater, ">", ">", "większe od"},
    {Op::GreaterEqual, ">=", ">=", "nie mniejsze od"},
    {Op::Contains, "LI", "like", "zawiera"},
    {Op::StartsWith, "ZP", "like", "zaczyna się od"},
};

const OpInfo &info(Op op)
{
    for (const OpInfo &i : kOps)
        if (i.op == op)
            return i;
    return kOps[0];
}

bool isPattern(Op op) { return op == Op::Contains || op == Op::StartsWith; }

// Doubles apostrophes, so d'or becomes 'd''or'. Serves the readable text; toSql binds its values
// instead.
QString quoted(const QString &v)
{
    QString s = v;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The user's own wildcards are escaped before the real ones are added: 50% gives %50\%% for
// "contains" and 50\%% for "starts with".
QString pattern(const Comparison &c)
{
    const QString lit = likeLiteral(c.value);
    return c.op == Op::Contains ? QLatin1Char('%') + lit + QLatin1Char('%') : lit + QLatin1Char('%');
}

bool validDateTime(const QString &v)
{
    return QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
}

// Accepts a full timestamp, whose time is dropped, or a day alone; anything else comes back as an
// invalid date, which accepts() tests for.
QDate dayOf(const QString &v)
{
    const QDateTime d = QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d.isValid() ? d.date() : QDate::fromString(v.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString code(Op op) { return QString::fromLatin1(info(op).code); }

// Surrounding blanks are ignored but case counts: "LI " is found, "li" is not.
std::optional<Op> opFromCode(const QString &c)
{
    const QString t = c.trimmed();
    for (const OpInfo &i : kOps)
        if (t == QLatin1String(i.code))
            return i.op;
    return std::nullopt;
}

const std::vector<std::pair<Op, QString>> &operators()
{
    static const std::vector<std::pair<Op, QString>> list = [] {
        std::vector<std::pair<Op, QString>> l;
        for (const OpInfo &i : kOps)
            l.emplace_back(i.op, QString::fromUtf8(i.caption));
        return l;
    }();
    return list;
}

// Works only together with the escape '\' clause that toSql writes. The backslash is escaped as
// well, or one typed by the user would swallow the character after it.
QString likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (QChar ch : text) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('[') || ch == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

QString text(const Comparison &c)
{
    const QString op = QString::fromLatin1(info(c.op).sql);
    const QString value = isPattern(c.op) ? quoted(pattern(c)) : quoted(c.value);
    return c.column + QLatin1Char(' ') + op + QLatin1Char(' ') + value;
}

// A term without alternatives is dropped, since text() would render it as "()".
Filter &Filter::add(Term term)
{
    if (!term.anyOf.empty())
        terms.push_back(std::move(term));
    return *this;
}

Filter &Filter::append(const Filter &other)
{
    for (const Term &t : other.terms)
        terms.push_back(t);
    return *this;
}

// Alternatives are bracketed because AND binds tighter than OR: A and (B OR C) must not turn into
// (A AND B) OR C. An empty filter gives "".
QString Filter::text() const
{
    QStringList parts;
    for (const Term &t : terms) {
        QStringList alternatives;
        for (const Comparison &c : t.anyOf)
            alternatives << filtr::text(c);
        parts << (alternatives.size() == 1 ? alternatives.front()
                                           : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    return parts.join(QStringLiteral(" AND "));
}

// The pointer leads into this set's own list, so it is valid only as long as the set; null means
// an unknown column.
const Column *ColumnSet::find(const QString &name) const
{
    for (const Column &c : m_columns)
        if (c.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Pattern operators fit text columns only, whatever the value. A number has to be whole: " 12 "
// passes, "12.5" and "" do not.
bool ColumnSet::accepts(const Column &column, Op op, const QString &value) const
{
    if (isPattern(op))
        return column.kind == Kind::Text;
    switch (column.kind) {
    case Kind::Number: {
        bool ok = false;
        value.trimmed().toLongLong(&ok);
        return ok;
    }
    case Kind::DateTime: return validDateTime(value);
    case Kind::Day: return dayOf(value).isValid();
    case Kind::Text: return true;
    }
    return false;
}

// Parameters are added in the order of their placeholders, and the two must stay in step. A number
// column tested for 5 or 7 gives "(x = ? or x = ?)" with 5 and 7 bound, x being the column's
// expression and not its name.
bool ColumnSet::toSql(const Filter &filter, Sql &out, QString *error) const
{
    out = {};
    QStringList terms;
    for (const Term &t : filter.terms) {
        QStringList alternatives;
        for (const Comparison &c : t.anyOf) {
            const Column *col = find(c.column);
            if (!col || !accepts(*col, c.op, c.value)) {
                if (error)
                    *error = col ? QStringLiteral("Nieprawidłowa wartość warunku: %1").arg(filtr::text(c))
                                 : QStringLiteral("Nieznana kolumna warunku: %1").arg(c.column);
                // Parameters of earlier comparisons may already be in out, so it is emptied to
                // leave the caller no half-built condition.
                out = {};
                return false;
            }
            if (isPattern(c.op)) {
                alternatives << col->expression + QStringLiteral(" like ? escape '\\'");
                out.params << pattern(c);
            } else {
                alternatives << col->expression + QLatin1Char(' ') + QString::fromLatin1(info(c.op).sql) + QStringLiteral(" ?");
                // Numbers and days are bound as integers, the day as coredata's day number;
                // timestamps and text are bound as the string given.
                if (col->kind == Kind::Number)
                    out.params << QVariant(c.value.trimmed().toLongLong());
                else if (col->kind == Kind::Day)
                    out.params << QVariant(qlonglong(coredata::toDayNumber(dayOf(c.value))));
                else
                    out.params << QVariant(c.value);
            }
        }
        // Terms can also reach the list without add(), so an empty one is skipped here too.
        if (alternatives.isEmpty())
            continue;
        terms << (alternatives.size() == 1 ? alternatives.front()
                                           : QLatin1Char('(') + alternatives.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    }
    out.where = terms.join(QStringLiteral(" and "));
    return true;
}

// Returns -1 on failure, so 0 is a real count. `from` is joined directly to "count(*)" and has to
// bring its leading blank and the word "from".
long ColumnSet::count(const Filter &filter, const QString &from, QString &error) const
{
    Sql sql;
    if (!toSql(filter, sql, &error))
        return -1;
    const db::Result r = db::execute(QStringLiteral("select count(*)") + from
                                         + (sql.where.isEmpty() ? QString() : QStringLiteral(" where ") + sql.where),
                                     sql.params);
    if (!r.ok || r.rows.empty()) {
        error = r.error;
        return -1;
    }
    return long(r.rows.front().value(0).toLongLong());
}

} // namespace filtr
