/*
 * Adds up database amounts exactly, as integers counting units of 10^-18, so that no rounding of
 * doubles builds up over many rows. A cell goes through read(), which turns it into units and says
 * what kind of value it was; Sum::add() gathers units and kinds; total() turns the sum back into a
 * double or decimal text. Values must stay below 10^20 either way.
 */
#include "kwoty.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace server::Internal::kwoty {
namespace {

constexpr int kScale = 18;

constexpr Wide pow10Slow(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Summing a million lines asks for these powers a few times per line.
struct Powers {
    Wide p[39];
    constexpr Powers() : p()
    {
        for (int i = 0; i < 39; ++i)
            p[i] = pow10Slow(i);
    }
};
constexpr Powers kPowers;

// Not range-checked: n must lie in 0 to 38, which is why callers clamp or test a shift first.
constexpr Wide pow10(int n) { return kPowers.p[n]; }

const Wide kLimit = pow10(kScale + 20);   // |value| < 10^20

/** "-12.345e3" and the like into units; false when it is not a number or too large. */
bool parseDecimal(QByteArray text, Wide &out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    int exponent = 0;
    const int e = int(std::max(text.indexOf('e'), text.indexOf('E')));
    if (e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        if (!ok || exponent > 20 || exponent < -40)
            return false;
        text.truncate(e);
    }
    bool negative = false;
    int i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    Wide digits = 0;
    int places = 0;
    bool point = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        any = true;
        // Tested before the next digit is appended, so digits stays below 10^37; leading zeros
        // cost nothing.
        if (digits >= pow10(36))
            return false;
        digits = digits * 10 + (c - '0');
        if (point)
            ++places;
    }
    if (!any)
        return false;
    // The power of ten that takes the digits to units: "-12.345e3" gives digits 12345, places 3,
    // exponent 3, so shift 18 and 12345 * 10^18 units before the sign.
    int shift = kScale - places + exponent;
    if (shift >= 0) {
        // Dividing the limit tests the product before it is formed, as the multiplication itself
        // could overflow.
        if (shift > 38 || digits > kLimit / pow10(std::min(shift, 38)))
            return false;
        digits *= pow10(shift);
    } else {
        // Capping at 10^38 changes no result: digits is below 10^37, so any such shift rounds to
        // zero.
        const Wide d = pow10(std::min(-shift, 38));
        const Wide rest = digits % d;
        digits /= d;
        // Halves round away from zero, because the sign is put back only afterwards.
        if (rest * 2 >= d)
            ++digits;
    }
    if (digits >= kLimit)
        return false;
    out = negative ? -digits : digits;
    return true;
}

} // namespace

Kind read(int type, qint64 whole, double d, QByteArrayView text, Wide &out)
{
    switch (type) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        out = Wide(whole) * pow10(kScale);
        return Kind::Whole;
    case SQLITE_FLOAT: {
        // An amount in grosze is the double nearest to it: when the whole
        // grosze come back to that very double, they are the decimal of at
        // most 15 digits that the text below would give, without writing
        // and reading the text.
        if (d > -1e13 && d < 1e13) {
            const double g = std::nearbyint(d * 100.0);
            // 12.34 gives g = 1234 and passes; 0.1 + 0.2 gives g = 30, but 0.3 is a different
            // double, so it goes through the 15-digit text "0.3".
            if (g / 100.0 == d) {
                out = Wide(static_cast<long long>(g)) * pow10(kScale - 2);
                return Kind::Decimal;
            }
        }
        if (!std::isfinite(d) || !parseDecimal(QByteArray::number(d, 'g', 15), out))
            return Kind::Other;
        return Kind::Decimal;
    }
    default:
        // Numeric text is Decimal even when it reads "30", so it marks a sum as fractional. On
        // Other, out is left unset.
        if (!parseDecimal(text.toByteArray(), out))
            return Kind::Other;
        return Kind::Decimal;
    }
}

Kind read(const db::Row &row, int column, Wide &out)
{
    const int type = row.type(column);
    switch (type) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return read(type, row.toInt(column), 0, {}, out);
    case SQLITE_FLOAT:
        return read(type, 0, row.toDouble(column), {}, out);
    default:
        return read(type, 0, 0, row.utf8(column), out);
    }
}

void Sum::add(Kind k, Wide v)
{
    if (k == Kind::Null)
        return;
    any = true;
    if (k != Kind::Whole)
        fraction = true;
    // An unreadable value adds nothing, yet has already marked the sum as non-empty and
    // fractional.
    if (k == Kind::Other)
        return;
    value += v;
    // Once set, the flag stays, even if later values bring the sum back into range.
    if (value >= kLimit || value <= -kLimit)
        overflow = true;
}

namespace {

/** The exact decimal text of a value in units: "-12.5", "30". */
QByteArray decimalText(Wide v)
{
    const bool negative = v < 0;
    if (negative)
        v = -v;
    const Wide unit = pow10(kScale);
    Wide whole = v / unit, fraction = v % unit;
    QByteArray w;
    // Runs at least once, so that 0.5 gets its "0" before the point.
    do {
        w.prepend(char('0' + int(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    QByteArray f;
    for (int i = 0; i < kScale; ++i) {
        f.prepend(char('0' + int(fraction % 10)));
        fraction /= 10;
    }
    while (f.endsWith('0'))
        f.chop(1);
    QByteArray out = negative ? QByteArray("-") + w : w;
    if (!f.isEmpty())
        out += '.' + f;
    return out;
}

int significantDigits(const QByteArray &text)
{
    int n = 0;
    bool leading = true;
    for (const char c : text) {
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++n;
    }
    return n;
}

} // namespace

// Does not look at overflow; suma() tests that before calling.
QVariant total(const Sum &s)
{
    if (!s.any)
        return QVariant(0.0);
    const QByteArray text = decimalText(s.value);
    // Up to 15 significant digits survive a double; longer sums go out as text to stay exact.
    // Trailing zeros of a whole number count, so 10^15 is already text.
    if (significantDigits(text) <= 15)
        return QVariant(text.toDouble());
    return QVariant(QString::fromLatin1(text));
}

} // namespace server::Internal::kwoty
