/*
 * Turns text and database values into hundredths held in a 64-bit integer, and back into text.
 * Variants of other than the listed numeric types go through the text parser, and both readers
 * build their results from whole units. A failed reading gives 0, so only the ok flag tells it
 * from a real zero.
 */
#include "decimal.h"

#include <cmath>

namespace db {

Decimal Decimal::fromString(const QString &input, bool *ok)
{
    QString text = input.trimmed();
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    bool negative = false;
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        // Stops early enough that the later multiplication by 100, two fraction digits and a
        // round-up still fit in 64 bits.
        if (whole > (INT64_MAX / 100 - 9) / 10) { if (ok) *ok = false; return {}; }
        whole = whole * 10 + text[i].digitValue();
    }
    std::int64_t fraction = 0;
    int places = 0;
    bool roundUp = false;
    if (i < text.size() && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            // The third place alone decides the rounding; later digits are only checked to be
            // digits. "0.995" keeps 99 and rounds up to 100 units, 1.00.
            if (places < 2)
                fraction = fraction * 10 + text[i].digitValue();
            else if (places == 2)
                roundUp = text[i].digitValue() >= 5;
            ++places;
        }
    }
    // A plain exponent ("1e3") comes from drivers that print large reals.
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        bool dok = false;
        const double d = input.trimmed().toDouble(&dok);
        if (!dok) { if (ok) *ok = false; return {}; }
        if (ok) *ok = true;
        return fromUnits(std::llround(d * 100.0));
    }
    // Refuses trailing characters and texts without a digit, such as "-" or "."; "5." and ".5"
    // pass.
    if (i != text.size() || digits == 0) {
        if (ok) *ok = false;
        return {};
    }
    // "12.5" has fraction 5, which must become 50 to give 1250 units.
    for (; places < 2; ++places)
        fraction *= 10;
    std::int64_t units = whole * 100 + fraction + (roundUp ? 1 : 0);
    if (ok) *ok = true;
    return fromUnits(negative ? -units : units);
}

Decimal Decimal::fromVariant(const QVariant &value, bool *ok)
{
    // A null value counts as a successful reading of 0.
    if (ok) *ok = true;
    if (!value.isValid() || value.isNull())
        return {};
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return Decimal(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) { if (ok) *ok = false; return {}; }
        // 0.29 * 100.0 falls just below 29, so truncating would lose a hundredth.
        return fromUnits(std::llround(d * 100.0));
    }
    default:
        return fromString(value.toString(), ok);
    }
}

QString Decimal::toString() const
{
    // The sign is written separately because -50 / 100 is 0 and would lose it.
    const std::int64_t a = m_units < 0 ? -m_units : m_units;
    return QStringLiteral("%1%2.%3")
        .arg(m_units < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(int(a % 100), 2, 10, QLatin1Char('0'));
}

QString Decimal::toShortString() const
{
    QString s = toString();
    // The point ends this loop, so "100.00" becomes "100." and keeps its whole zeros.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace db
