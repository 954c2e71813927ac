#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>

namespace db {

/** A fixed-point decimal with two places, the program's money and code type
 *  (DECIMAL(15,2)). Held as hundredths in 64 bits, so sums and comparisons are
 *  exact; texts are parsed digit by digit, never through binary floating point. */
class Decimal {
public:
    constexpr Decimal() = default;
    constexpr Decimal(int whole) : m_units(std::int64_t(whole) * 100) {}
    constexpr Decimal(long long whole) : m_units(whole * 100) {}
    static constexpr Decimal fromUnits(std::int64_t hundredths) { Decimal d; d.m_units = hundredths; return d; }

    /** "12.34", "-0.5", "77", "1 234,50" (a comma counts as the decimal point).
     *  Digits beyond the second place are rounded half away from zero.
     *  `ok` is false for anything that is not a number; the value is then 0. */
    static Decimal fromString(const QString &text, bool *ok = nullptr);
    /** Integers and texts exactly; a double (SQLite keeps non-integer NUMERIC
     *  values as REAL) is rounded to two places, which restores the stored value
     *  for up to 15 significant digits. A null or non-numeric value gives 0. */
    static Decimal fromVariant(const QVariant &value, bool *ok = nullptr);

    constexpr std::int64_t units() const { return m_units; }
    /** The whole part, truncated toward zero: 77.00 gives 77. */
    constexpr long long toLongLong() const { return m_units / 100; }
    int toInt() const { return int(m_units / 100); }
    double toDouble() const { return double(m_units) / 100.0; }
    /** "77.00", "-0.50": always two places, no grouping. */
    QString toString() const;
    /** Without trailing zero places: "77", "12.5". */
    QString toShortString() const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr auto operator<=>(const Decimal &) const = default;
    constexpr Decimal operator+(Decimal o) const { return fromUnits(m_units + o.m_units); }
    constexpr Decimal operator-(Decimal o) const { return fromUnits(m_units - o.m_units); }
    constexpr Decimal operator-() const { return fromUnits(-m_units); }
    Decimal &operator+=(Decimal o) { m_units += o.m_units; return *this; }
    Decimal &operator-=(Decimal o) { m_units -= o.m_units; return *this; }

private:
    std::int64_t m_units = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Decimal)
