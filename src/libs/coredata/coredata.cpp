#include "coredata.h"

#include <map>

namespace coredata {
namespace {
const QDate kDayZero(1800, 12, 28);
}

QDate fromDayNumber(long day)
{
    return day > 0 ? kDayZero.addDays(day) : QDate();
}

long toDayNumber(const QDate &date)
{
    return date.isValid() ? long(kDayZero.daysTo(date)) : 0;
}

long today() { return toDayNumber(QDate::currentDate()); }

QString dayText(long day)
{
    const QDate d = fromDayNumber(day);
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

long dayFromText(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d-M-yyyy"));
    return toDayNumber(d);
}

QVariant sqlText(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

namespace {

struct ContextValues {
    std::mutex mutex;
    std::map<const void *, std::function<void()>> resets;
};

// Made at the first value's construction, so it outlives every value.
ContextValues &contextValues()
{
    static ContextValues values;
    return values;
}

} // namespace

void Internal::enterContext(const void *value, std::function<void()> reset)
{
    ContextValues &c = contextValues();
    std::lock_guard l(c.mutex);
    c.resets[value] = std::move(reset);
}

void Internal::leaveContext(const void *value)
{
    ContextValues &c = contextValues();
    std::lock_guard l(c.mutex);
    c.resets.erase(value);
}

void resetWorkingContext()
{
    ContextValues &c = contextValues();
    std::lock_guard l(c.mutex);
    for (auto &[value, reset] : c.resets)
        reset();
    DANE_OPIS_PRN.clear();
}

QString cellText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        // A NUMERIC value kept as REAL: print it without binary noise.
        return QString::number(value.toDouble(), 'g', 15);
    }
    if (value.userType() == qMetaTypeId<db::Decimal>())
        return value.value<db::Decimal>().toString();
    return value.toString();
}

QString cellText(const db::Row &row, int column)
{
    // a streamed select has no decimals of ours among its values: its texts are as they came
    // the value looked up once; a whole number's text is the one its value
    // gives, written from the number without a value made for it
    const db::Row::Field f = row.field(column);
    switch (f.type) {
    case db::Row::Text: return QString::fromUtf8(f.utf8);
    case db::Row::Integer: return QString::number(f.integer);
    case db::Row::Null: return QString();
    default: return cellText(row.value(column));
    }
}

ZapytanieSqlRecord ZapytanieSqlRecord::fromRow(const db::ResultRow &row)
{
    ZapytanieSqlRecord r;
    if (row.size() > 0) r.KOL1 = db::Decimal::fromVariant(row[0]);
    if (row.size() > 1) r.KOL2 = cellText(row[1]).left(150);
    if (row.size() > 2) r.KOL3 = cellText(row[2]).left(150);
    if (row.size() > 3) r.KOL4 = db::Decimal::fromVariant(row[3]);
    return r;
}

} // namespace coredata
