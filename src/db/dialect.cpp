#include "dialect.h"

#include <QHash>
#include <QRegularExpression>

namespace db {
namespace {

QString normalized(const QString &s) { return s.simplified().toLower(); }

// Statements of the program whose server form has no direct SQLite reading
// (string '+' concatenation above all); keyed by their normalized text.
const QHash<QString, QString> &knownStatements()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        m.insert(normalized(QStringLiteral(
                     "select convert(varchar(10),Day(GetDate()))+'-'+convert(varchar(10),Month(GetDate()))"
                     "+'-'+convert(varchar(10),Year(GetDate()))")),
                 QStringLiteral("select day(getdate()) || '-' || month(getdate()) || '-' || year(getdate())"));
        return m;
    }();
    return map;
}

// The words the rewrites look for. Most statements hold none of them, and
// finding them all in one pass over the text costs far less than a pattern's
// match, or a search of the text for each word.
enum Word : unsigned {
    Convert = 1u << 0,
    Nolock = 1u << 1,
    Isnull = 1u << 2,
    Dbo = 1u << 3,
    Version = 1u << 4,
    InformationSchema = 1u << 5,
    Datepart = 1u << 6,
    Update = 1u << 7,
    From = 1u << 8,
    Top = 1u << 9,
};

// A letter in small, as the words are spelled; 0 for what no word holds.
char16_t folded(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    const char16_t lower = c.toLower().unicode();
    return lower < 0x80 ? lower : 0;
}

bool wordAt(const QString &s, qsizetype at, QLatin1String word)
{
    if (s.size() - at < word.size())
        return false;
    for (qsizetype k = 1; k < word.size(); ++k)
        if (folded(s[at + k]) != char16_t(uchar(word[k].toLatin1())))
            return false;
    return true;
}

// Where `word` (spelled in small letters) next stands in the text from `from`
// on, whatever the case of its letters; -1 when nowhere. Qt's search without
// regard to case folds every character of the text through its tables.
qsizetype findWord(const QString &s, QLatin1String word, qsizetype from)
{
    const char16_t first = char16_t(uchar(word[0].toLatin1()));
    for (qsizetype i = from; i + word.size() <= s.size(); ++i)
        if (folded(s[i]) == first && wordAt(s, i, word))
            return i;
    return -1;
}

// Every word of `Word` the text holds anywhere, whatever the case of its letters.
unsigned wordsIn(const QString &s)
{
    unsigned found = 0;
    auto look = [&](qsizetype at, QLatin1String word, Word bit) {
        if (!(found & bit) && wordAt(s, at, word))
            found |= bit;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        switch (folded(s[i])) {
        case u'c': look(i, QLatin1String("convert"), Convert); break;
        case u'n': look(i, QLatin1String("nolock"), Nolock); break;
        case u'i':
            look(i, QLatin1String("isnull"), Isnull);
            look(i, QLatin1String("information_schema"), InformationSchema);
            break;
        case u'd':
            look(i, QLatin1String("dbo."), Dbo);
            look(i, QLatin1String("datepart"), Datepart);
            break;
        case u'@': look(i, QLatin1String("@@version"), Version); break;
        case u'u': look(i, QLatin1String("update"), Update); break;
        case u'f': look(i, QLatin1String("from"), From); break;
        case u't': look(i, QLatin1String("top"), Top); break;
        default: break;
        }
    }
    return found;
}

struct Rewrite {
    /** The word every text the pattern matches holds. */
    Word word;
    QRegularExpression pattern;
    QString replacement;
};

const std::vector<Rewrite> &rewrites()
{
    using RE = QRegularExpression;
    static const std::vector<Rewrite> list = {
        {Dbo, RE(QStringLiteral("\\bdbo\\."), RE::CaseInsensitiveOption), QString()},
        {InformationSchema, RE(QStringLiteral("\\binformation_schema\\.view_table_usage\\b"), RE::CaseInsensitiveOption),
         QStringLiteral("INFORMATION_SCHEMA_VIEW_TABLE_USAGE")},
        {Convert, RE(QStringLiteral("\\bconvert\\s*\\(\\s*n?varchar\\s*\\(\\s*\\d+\\s*\\)\\s*,"), RE::CaseInsensitiveOption),
         QStringLiteral("convert_text(")},
        {Datepart, RE(QStringLiteral("\\bdatepart\\s*\\(\\s*(\\w+)\\s*,"), RE::CaseInsensitiveOption),
         QStringLiteral("datepart('\\1',")},
    };
    return list;
}

// The server's lock hint "(NOLOCK)", with the "with" before it if it has one
// and the blanks before either, goes: SQLite reads without it. Most of the
// program's reads hold it, so it is looked for by hand rather than by a
// pattern.
QString withoutNolock(const QString &s)
{
    static const QLatin1String word("nolock");
    static const QString with = QStringLiteral("with");
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = findWord(s, word, 0); at >= 0; at = findWord(s, word, at + word.size())) {
        qsizetype end = at + word.size();
        while (end < s.size() && sqlBlank(s[end]))
            ++end;
        qsizetype open = at;
        while (open > copied && sqlBlank(s[open - 1]))
            --open;
        if (end >= s.size() || s[end] != QLatin1Char(')') || open == copied || s[open - 1] != QLatin1Char('('))
            continue;
        ++end;
        --open;
        qsizetype start = open;
        while (start > copied && sqlBlank(s[start - 1]))
            --start;
        qsizetype hint = start - with.size();
        if (hint > copied && QStringView(s).mid(hint, with.size()).compare(with, Qt::CaseInsensitive) == 0 && sqlBlank(s[hint - 1])) {
            while (hint > copied && sqlBlank(s[hint - 1]))
                --hint;
            start = hint;
        }
        out += QStringView(s).mid(copied, start - copied);
        copied = end;
    }
    if (copied == 0)
        return s;
    out += QStringView(s).mid(copied);
    return out;
}

bool wordCharacter(QChar c)
{
    return c == QLatin1Char('_') || (c.unicode() < 0x80 && c.isLetterOrNumber());
}

// "isnull" is an operator word in SQLite and cannot name a function: the
// server's isnull(a, b) is SQLite's ifnull(a, b). Many reads use it, so it
// is looked for by hand rather than by a pattern.
QString withIfnull(const QString &s)
{
    static const QLatin1String word("isnull");
    QString out;
    qsizetype copied = 0;
    for (qsizetype at = findWord(s, word, 0); at >= 0; at = findWord(s, word, at + word.size())) {
        if (at > 0 && wordCharacter(s[at - 1]))
            continue;
        qsizetype open = at + word.size();
        while (open < s.size() && sqlBlank(s[open]))
            ++open;
        if (open >= s.size() || s[open] != QLatin1Char('('))
            continue;
        out += QStringView(s).mid(copied, at - copied);
        out += QLatin1String("ifnull(");
        copied = open + 1;
    }
    if (copied == 0)
        return s;
    out += QStringView(s).mid(copied);
    return out;
}

// "update T set .. from T a where .." names T twice on the server; SQLite's
// UPDATE .. FROM would join a second copy of T and update every row.
QString rewriteUpdateFrom(const QString &s)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*update\\s+(\\w+)\\s+set\\s+(.*?)\\s+from\\s+(\\w+)\\s+(?:as\\s+)?(\\w+)\\s+where\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(s);
    if (!m.hasMatch() || m.captured(1).compare(m.captured(3), Qt::CaseInsensitive) != 0)
        return s;
    const QString table = m.captured(1);
    QString where = m.captured(5);
    where.replace(QRegularExpression(QStringLiteral("\\b%1\\.").arg(QRegularExpression::escape(m.captured(4)))),
                  table + QLatin1Char('.'));
    return QStringLiteral("update %1 set %2 where %3").arg(table, m.captured(2), where);
}

QString rewriteTop(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^(\\s*select\\s+)top\\s*\\(?\\s*(\\d+)\\s*\\)?\\s+(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(s);
    if (!m.hasMatch())
        return s;
    return m.captured(1) + m.captured(3) + QStringLiteral(" limit ") + m.captured(2);
}

} // namespace

QString Dialect::translate(const QString &statement) const
{
    if (m_kind == Kind::SqlServer) {
        // The program's own orders are the server database's collation there.
        if (!statement.contains(QLatin1String("collate"), Qt::CaseInsensitive))
            return statement;
        static const QRegularExpression ours(QStringLiteral("\\s+collate\\s+(PL|MENUID)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        QString s = statement;
        return s.remove(ours);
    }
    const unsigned words = wordsIn(statement);
    // every statement known by heart converts a text
    if (words & Convert) {
        const auto known = knownStatements().constFind(normalized(statement));
        if (known != knownStatements().constEnd())
            return *known;
    }
    QString s = words & Nolock ? withoutNolock(statement) : statement;
    if (words & Isnull)
        s = withIfnull(s);
    // a plain word: replaced as it stands, without a pattern compiled for it
    if (words & Version)
        s.replace(QLatin1String("@@version"),
                  QLatin1String("('SQLite ' || sqlite_version() || ' ' || substr(sqlite_source_id(),1,4) || ' - ' || sqlite_source_id())"),
                  Qt::CaseInsensitive);
    for (const auto &r : rewrites())
        if (words & r.word)
            s.replace(r.pattern, r.replacement);
    if ((words & Update) && (words & From))
        s = rewriteUpdateFrom(s);
    if (words & Top)
        s = rewriteTop(s);
    return s;
}

QString Dialect::nolock() const
{
    return m_kind == Kind::SqlServer ? QStringLiteral(" with (NOLOCK)") : QString();
}

QString Dialect::selectFirst(int n, const QString &selectRest) const
{
    if (m_kind == Kind::SqlServer)
        return QStringLiteral("select top %1 %2").arg(n).arg(selectRest);
    return QStringLiteral("select %1 limit %2").arg(selectRest).arg(n);
}

QString Dialect::lastIdentity() const
{
    return m_kind == Kind::SqlServer ? QStringLiteral("select SCOPE_IDENTITY()")
                                     : QStringLiteral("select last_insert_rowid()");
}

QString Dialect::serverNow() const
{
    return m_kind == Kind::SqlServer ? QStringLiteral("select getdate()")
                                     : QStringLiteral("select datetime('now','localtime')");
}

QString Dialect::versionQuery() const
{
    return translate(QStringLiteral("select 1,@@version"));
}

QString Dialect::isnull() const
{
    return m_kind == Kind::SqlServer ? QStringLiteral("isnull") : QStringLiteral("ifnull");
}

QString Dialect::concat(const QString &a, const QString &b) const
{
    return m_kind == Kind::SqlServer ? a + QStringLiteral(" + ") + b : a + QStringLiteral(" || ") + b;
}

QString Dialect::viewBaseTable() const
{
    return translate(QStringLiteral("select table_name from information_schema.view_table_usage where view_name=?"));
}

} // namespace db
