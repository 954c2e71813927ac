#pragma once

// The SQL result buffers of CoreData. Every thread has its own instance of
// each, so windows on different threads never see one another's rows. A
// runner loads all rows of its statement; reading moves them one by one into
// the buffer's record fields, which keep their last values after the end.

#include <db/decimal.h>
#include <db/statement.h>

#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace coredata {

template <class Rec>
class ResultBuffer : public Rec {
public:
    /** The statement of the last run (set by the runner, or by the caller of
     *  a buffer it runs itself, `ZAPYTANIESQL1`). */
    QString SQL;

    /** Replaces the rows; the record is cleared (column 1 at 0, texts empty). */
    void load(const std::vector<db::ResultRow> &rows)
    {
        clearRecord();
        m_rows.clear();
        m_rows.reserve(rows.size());
        for (const auto &r : rows)
            m_rows.push_back(Rec::fromRow(r));
        m_pos = 0;
    }
    /** Moves the next row into the record; false when no row is left. */
    bool next()
    {
        if (m_pos >= m_rows.size())
            return false;
        static_cast<Rec &>(*this) = m_rows[m_pos++];
        return true;
    }
    void clearRecord() { static_cast<Rec &>(*this) = Rec{}; }
    void close() { m_rows.clear(); m_pos = 0; clearRecord(); }
    std::size_t records() const { return m_rows.size(); }

private:
    std::vector<Rec> m_rows;
    std::size_t m_pos = 0;
};

/** `ZAPYTANIESQL` / `ZAPYTANIESQL1`: column 1 DECIMAL(15,2), columns 2 and 3
 *  texts of 150, column 4 DECIMAL(15,2). */
struct ZapytanieSqlRecord {
    db::Decimal KOL1;
    QString KOL2;
    QString KOL3;
    db::Decimal KOL4;
    static ZapytanieSqlRecord fromRow(const db::ResultRow &row);
};

/** A record of N text columns; column n (1-based) of up to `Width` (first) or
 *  255 characters, as at byte offset (n-1) x 256 of the original buffer. */
template <std::size_t N, int FirstWidth>
struct TextColumnsRecord {
    std::array<QString, N> KOL;
    const QString &col(std::size_t n) const { static const QString none; return n >= 1 && n <= N ? KOL[n - 1] : none; }
    /** The column converted as the program converts numbers from text (0 when not a number). */
    db::Decimal num(std::size_t n) const { return db::Decimal::fromString(col(n).trimmed()); }
    static TextColumnsRecord fromRow(const db::ResultRow &row);
};

constexpr std::size_t kTextColumns = 20;
using VaxFkRecord = TextColumnsRecord<kTextColumns, 255>;
using VayFkRecord = TextColumnsRecord<kTextColumns, 500>;

using ZapytanieSqlBuffer = ResultBuffer<ZapytanieSqlRecord>;
using VaxFkBuffer = ResultBuffer<VaxFkRecord>;
using VayFkBuffer = ResultBuffer<VayFkRecord>;

/** Text of a result value as the buffers hold it: decimals without binary
 *  noise, dates as the database gave them, null as empty. */
QString cellText(const QVariant &value);
/** The same for a column of a streamed row, read in its own type: a report
 *  puts the text VAX_FK would hold straight into its band. */
QString cellText(const db::Row &row, int column);
/** A text as a statement's value: an empty text goes as '' (the text
 *  columns take no nulls, and a null QString would bind as NULL). */
QVariant sqlText(const QString &text);

template <std::size_t N, int FirstWidth>
TextColumnsRecord<N, FirstWidth> TextColumnsRecord<N, FirstWidth>::fromRow(const db::ResultRow &row)
{
    TextColumnsRecord r;
    for (std::size_t i = 0; i < N && i < std::size_t(row.size()); ++i)
        r.KOL[i] = cellText(row[int(i)]).left(i == 0 ? FirstWidth : 255);
    return r;
}

} // namespace coredata

inline thread_local coredata::ZapytanieSqlBuffer ZAPYTANIESQL;
inline thread_local coredata::ZapytanieSqlBuffer ZAPYTANIESQL1;
inline thread_local coredata::VaxFkBuffer VAX_FK;
inline thread_local coredata::VayFkBuffer VAY_FK;
