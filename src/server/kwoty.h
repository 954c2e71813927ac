#pragma once

#include <db/statement.h>

#include <QByteArrayView>
#include <QVariant>

// Exact amounts as the database's sum() and total() of this program take
// them: an INTEGER as it is, a TEXT by its digits, a REAL as the decimal of
// at most 15 significant digits nearest to it (the value it was stored as,
// without binary noise). Decimals are held in units of 10^-18 in 128 bits:
// exact for any sum of the program's amounts. The procedures that add up
// lines in C++ use the very same reading, so their sums agree with what the
// SQL of the same work would give, damaged values included.

namespace server::Internal::kwoty {

using Wide = __int128;

enum class Kind { Null, Whole, Decimal, Other };

/** A value of SQLite's kind `type` (1 integer, 2 real, 3 text, 4 blob, 5
 *  null) as a decimal. `Other` for what is no number (sum() counts it as 0). */
Kind read(int type, qint64 whole, double real, QByteArrayView text, Wide &out);
Kind read(const db::Row &row, int column, Wide &out);

/** One exact sum. Its 128-bit value wants 16-byte alignment: it is never
 *  laid straight into memory that does not promise it. */
struct Sum {
    Wide value = 0;
    bool any = false;
    bool fraction = false;   // a value that was not an INTEGER was added
    bool overflow = false;

    void add(Kind kind, Wide v);
    void add(const db::Row &row, int column)
    {
        Wide v = 0;
        const Kind k = read(row, column, v);
        add(k, v);
    }
};

/** Whether the sum went beyond what an amount can hold: total() then fails
 *  with this text. */
inline constexpr const char *kOverflow = "integer overflow";

/** What total() answers for the sum: a REAL when it has at most 15
 *  significant digits, otherwise its exact text; 0.0 for no value. */
QVariant total(const Sum &s);

} // namespace server::Internal::kwoty
