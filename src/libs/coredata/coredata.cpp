#include "coredata.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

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

namespace {

/** A whole number's decimal text, as QString::number() writes it, written
 *  straight from its digits into a string of its length. */
QString wholeNumberText(qint64 n)
{
    quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    char16_t digits[20];
    char16_t *end = digits + 20, *at = end;
    do {
        *--at = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    const qsizetype length = (end - at) + (n < 0 ? 1 : 0);
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    if (n < 0)
        *out++ = u'-';
    std::copy(at, end, reinterpret_cast<char16_t *>(out));
    return text;
}

/** The text of a small whole number (an id, a year's number, a kind, a
 *  count): a long read meets the same few again and again, and each thread
 *  keeps one text of each, made the first time it is met and shared after,
 *  so a row costs no new string for them. */
QString smallNumberText(qint64 n)
{
    constexpr qint64 kKept = 1024;
    if (n < 0 || n >= kKept)
        return wholeNumberText(n);
    thread_local std::vector<QString> kept(kKept);
    QString &t = kept[size_t(n)];
    if (t.isNull())
        t = wholeNumberText(n);
    return t;
}

/** A column's text of a streamed row, decoded into the room its text of the
 *  row before had on this thread: a long read most often drops a row's texts
 *  (a band has copied them) before the next row, so a row costs no new
 *  string for them. A text still kept elsewhere is left to its keeper. */
QString columnText(int column, QByteArrayView utf8)
{
    constexpr int kKept = 64;
    if (column < 0 || column >= kKept || utf8.isEmpty())
        return QString::fromUtf8(utf8);
    thread_local std::array<QString, kKept> kept;
    QString &t = kept[size_t(column)];
    db::Row::readUtf8(utf8, t);
    return t;
}

} // namespace

QString cellText(const db::Row &row, int column)
{
    // a streamed select has no decimals of ours among its values: its texts are as they came
    // the value looked up once; a whole number's text is the one its value
    // gives, written from the number without a value made for it
    const db::Row::Field f = row.field(column);
    switch (f.type) {
    case db::Row::Text: return columnText(column, f.utf8);
    case db::Row::Integer: return smallNumberText(f.integer);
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
