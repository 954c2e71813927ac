#pragma once

#include <QString>

namespace db {

/** A blank between the words of a statement, as the server reads one: a
 *  space, a tab or a line break. */
inline bool sqlBlank(QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); }

/** What differs between the two databases the program talks to. Statements
 *  are written in the server's dialect (as the program always wrote them);
 *  `translate` gives the embedded database a text with the same meaning.
 *  Procedures never ask which database they talk to: they ask the dialect. */
class Dialect {
public:
    enum class Kind { SqlServer, Sqlite };

    explicit Dialect(Kind kind = Kind::Sqlite) : m_kind(kind) {}
    Kind kind() const { return m_kind; }

    /** Whether `CALL name(...)` reaches procedures stored in the database;
     *  otherwise the stand-in server's registry answers. */
    bool hasStoredProcedures() const { return m_kind == Kind::SqlServer; }

    /** The statement as this database must receive it. On the server the text
     *  is returned unchanged but for the program's collations ("collate PL",
     *  "collate MENUID"), which the server's own collation stands for. On SQLite: known statements are mapped to their
     *  equivalents; lock hints and the "dbo." schema are dropped; `isnull`,
     *  `getdate()`, `@@version`, `datepart`, `convert(varchar(n), x)`, the
     *  catalogue views and `UPDATE t SET .. FROM t alias WHERE ..` on the same
     *  table are rewritten. Only our own statement text passes through here,
     *  never values. */
    QString translate(const QString &statement) const;

    /** " with (NOLOCK)" on the server, empty on SQLite. */
    QString nolock() const;
    /** A statement limited to its first `n` rows: `select top n ...` or
     *  `select ... limit n`. `selectRest` starts after the word "select". */
    QString selectFirst(int n, const QString &selectRest) const;
    /** The statement that returns the identity given by the last insert made
     *  on this same connection (SCOPE_IDENTITY / last_insert_rowid). */
    QString lastIdentity() const;
    /** A statement returning the server's date and time as one column. */
    QString serverNow() const;
    /** "select 1,@@version" in the program's form: column 2 the version text. */
    QString versionQuery() const;
    /** The null-replacing function name ("isnull" / "ifnull"). */
    QString isnull() const;
    /** `a + b` or `a || b` for texts. */
    QString concat(const QString &a, const QString &b) const;
    /** First base table of a view, from the catalogue, one column. One `?`: the view name. */
    QString viewBaseTable() const;

private:
    Kind m_kind;
};

} // namespace db
