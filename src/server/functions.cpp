#include "server.h"
#include "clock.h"

#include <QDateTime>
#include <QVariant>

#include <db/sqliteapi.h>

#include <cmath>
#include <mutex>

namespace server {
namespace {

const db::Internal::SqliteApi &api() { return db::Internal::sqliteApi(); }

QString text(sqlite3_value *v)
{
    const unsigned char *t = api().valueText(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray b = s.toUtf8();
    api().resultText(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

QDateTime dateArg(sqlite3_value *v)
{
    QString s = text(v);
    QDateTime d = QDateTime::fromString(s, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
    return d;
}

void fnGetdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// AZ_Func_CheckSum(): the check value the SMS log-in save stores in option
// 318. Nothing in the program reads it back; it changes with every save, so
// a stored log-in can be told from one written by another program.
void fnCheckSum(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray moment = now().toString(Qt::ISODateWithMs).toUtf8();
    quint32 h = 2166136261u;
    for (char c : moment)
        h = (h ^ quint8(c)) * 16777619u;
    resultText(ctx, QString::number(h, 16).toUpper());
}

void fnDatepart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QString part = text(argv[0]).toLower();
    const QDateTime d = dateArg(argv[1]);
    if (!d.isValid()) { api().resultNull(ctx); return; }
    qint64 r = 0;
    if (part == QLatin1String("year") || part == QLatin1String("yy") || part == QLatin1String("yyyy")) r = d.date().year();
    else if (part == QLatin1String("month") || part == QLatin1String("mm") || part == QLatin1String("m")) r = d.date().month();
    else if (part == QLatin1String("day") || part == QLatin1String("dd") || part == QLatin1String("d")) r = d.date().day();
    else if (part == QLatin1String("hour") || part == QLatin1String("hh")) r = d.time().hour();
    else if (part == QLatin1String("minute") || part == QLatin1String("mi")) r = d.time().minute();
    else if (part == QLatin1String("second") || part == QLatin1String("ss")) r = d.time().second();
    else { api().resultNull(ctx); return; }
    api().resultInt64(ctx, r);
}

template <int Part>
void fnDatePiece(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDateTime d = dateArg(argv[0]);
    if (!d.isValid()) { api().resultNull(ctx); return; }
    api().resultInt64(ctx, Part == 0 ? d.date().year() : Part == 1 ? d.date().month() : d.date().day());
}

void fnConvertText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (api().valueType(argv[0])) {
    case SQLITE_NULL: api().resultNull(ctx); return;
    case SQLITE_INTEGER: resultText(ctx, QString::number(api().valueInt64(argv[0]))); return;
    case SQLITE_FLOAT: resultText(ctx, QString::number(api().valueDouble(argv[0]), 'g', 15)); return;
    default: resultText(ctx, text(argv[0]));
    }
}

// --- exact amounts --------------------------------------------------------
//
// A value is taken as a decimal: an INTEGER as it is, a TEXT by its digits, a
// REAL as the decimal of at most 15 significant digits nearest to it (the
// value it was stored as, without binary noise). Decimals are held in
// units of 10^-18 in 128 bits: exact for any sum of the program's amounts.

using Wide = __int128;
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
        if (digits >= pow10(36))
            return false;
        digits = digits * 10 + (c - '0');
        if (point)
            ++places;
    }
    if (!any)
        return false;
    int shift = kScale - places + exponent;
    if (shift >= 0) {
        if (shift > 38 || digits > kLimit / pow10(std::min(shift, 38)))
            return false;
        digits *= pow10(shift);
    } else {
        const Wide d = pow10(std::min(-shift, 38));
        const Wide rest = digits % d;
        digits /= d;
        if (rest * 2 >= d)
            ++digits;
    }
    if (digits >= kLimit)
        return false;
    out = negative ? -digits : digits;
    return true;
}

enum class Kind { Null, Whole, Decimal, Other };

/** The argument as a decimal. `Other` for what is no number (SQLite's sum counts it as 0). */
Kind decimalArg(sqlite3_value *v, Wide &out)
{
    switch (api().valueType(v)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        out = Wide(api().valueInt64(v)) * pow10(kScale);
        return Kind::Whole;
    case SQLITE_FLOAT: {
        const double d = api().valueDouble(v);
        // An amount in grosze is the double nearest to it: when the whole
        // grosze come back to that very double, they are the decimal of at
        // most 15 digits that the text below would give, without writing
        // and reading the text.
        if (d > -1e13 && d < 1e13) {
            const double g = std::nearbyint(d * 100.0);
            if (g / 100.0 == d) {
                out = Wide(static_cast<long long>(g)) * pow10(kScale - 2);
                return Kind::Decimal;
            }
        }
        if (!std::isfinite(d) || !parseDecimal(QByteArray::number(d, 'g', 15), out))
            return Kind::Other;
        return Kind::Decimal;
    }
    default: {
        const unsigned char *t = api().valueText(v);
        if (!t || !parseDecimal(QByteArray(reinterpret_cast<const char *>(t)), out))
            return Kind::Other;
        return Kind::Decimal;
    }
    }
}

/** The exact decimal text of a value in units: "-12.5", "30". */
QByteArray decimalText(Wide v)
{
    const bool negative = v < 0;
    if (negative)
        v = -v;
    const Wide unit = pow10(kScale);
    Wide whole = v / unit, fraction = v % unit;
    QByteArray w;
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

/** A decimal result: the REAL that stands for it when it has at most 15
 *  significant digits, otherwise its exact text. */
void resultDecimal(sqlite3_context *ctx, Wide v)
{
    const QByteArray text = decimalText(v);
    if (significantDigits(text) <= 15)
        api().resultDouble(ctx, text.toDouble());
    else
        api().resultText(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

struct Sum {
    Wide value;
    bool any;
    bool fraction;   // a value that was not an INTEGER was added
    bool overflow;
};

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *s = static_cast<Sum *>(api().aggregateContext(ctx, sizeof(Sum)));
    if (!s)
        return;
    Wide v = 0;
    const Kind k = decimalArg(argv[0], v);
    if (k == Kind::Null)
        return;
    s->any = true;
    if (k != Kind::Whole)
        s->fraction = true;
    if (k == Kind::Other)
        return;
    s->value += v;
    if (s->value >= kLimit || s->value <= -kLimit)
        s->overflow = true;
}

template <bool Total>
void sumFinal(sqlite3_context *ctx)
{
    auto *s = static_cast<Sum *>(api().aggregateContext(ctx, 0));
    if (!s || !s->any) {
        if (Total)
            api().resultDouble(ctx, 0.0);
        else
            api().resultNull(ctx);
        return;
    }
    if (s->overflow) {
        api().resultError(ctx, "integer overflow", -1);
        return;
    }
    const Wide unit = pow10(kScale);
    if (!Total && !s->fraction) {
        const Wide whole = s->value / unit;
        if (whole > Wide(INT64_MAX) || whole < Wide(INT64_MIN)) {
            api().resultError(ctx, "integer overflow", -1);
            return;
        }
        api().resultInt64(ctx, sqlite3_int64(whole));
        return;
    }
    resultDecimal(ctx, s->value);
}

/** dec_cmp(a, b): -1, 0 or 1 as amount a is below, equal to or above b;
 *  null when either is null or no number. */
void fnDecCmp(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Wide a = 0, b = 0;
    const Kind ka = decimalArg(argv[0], a), kb = decimalArg(argv[1], b);
    if (ka == Kind::Null || kb == Kind::Null || ka == Kind::Other || kb == Kind::Other) {
        api().resultNull(ctx);
        return;
    }
    api().resultInt64(ctx, a < b ? -1 : a > b ? 1 : 0);
}

int collate(void *which, int la, const void *a, int lb, const void *b)
{
    const QString sa = QString::fromUtf8(static_cast<const char *>(a), la);
    const QString sb = QString::fromUtf8(static_cast<const char *>(b), lb);
    return which ? compareMenuId(sa, sb) : comparePolish(sa, sb);
}

const QString kPolishOrder = QStringLiteral("aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż");

// Primary weight: digits, then letters in the Polish order, then the rest by code.
int weight(QChar c)
{
    if (c.isDigit())
        return 1 + c.digitValue();
    const int p = kPolishOrder.indexOf(c.toLower());
    if (p >= 0)
        return 20 + p;
    if (c.isLetter())
        return 100 + c.toLower().unicode();
    return c.unicode() < 0x30 ? -100 + c.unicode() : 100000 + c.unicode();
}

} // namespace

int comparePolish(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        const int wa = weight(a[i]), wb = weight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Same letters: the upper-case form first.
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i].isUpper() ? -1 : 1;
    }
    return 0;
}

int compareMenuId(const QString &a, const QString &b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        if (a[i] == QLatin1Char('_'))
            return -1;
        if (b[i] == QLatin1Char('_'))
            return 1;
        return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void registerFunctions(QSqlDatabase &db)
{
    const auto &a = api();
    sqlite3 *handle = a.ok ? db::Internal::sqliteHandle(db) : nullptr;
    if (!handle)
        return;
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    a.createFunction(handle, "getdate", 0, SQLITE_UTF8, nullptr, fnGetdate, nullptr, nullptr, nullptr);
    a.createFunction(handle, "AZ_Func_CheckSum", 0, SQLITE_UTF8, nullptr, fnCheckSum, nullptr, nullptr, nullptr);
    a.createFunction(handle, "datepart", 2, det, nullptr, fnDatepart, nullptr, nullptr, nullptr);
    a.createFunction(handle, "year", 1, det, nullptr, fnDatePiece<0>, nullptr, nullptr, nullptr);
    a.createFunction(handle, "month", 1, det, nullptr, fnDatePiece<1>, nullptr, nullptr, nullptr);
    a.createFunction(handle, "day", 1, det, nullptr, fnDatePiece<2>, nullptr, nullptr, nullptr);
    a.createFunction(handle, "convert_text", 1, det, nullptr, fnConvertText, nullptr, nullptr, nullptr);
    // in place of SQLite's own: exact over decimals (see schema.cpp)
    a.createFunction(handle, "sum", 1, det, nullptr, nullptr, sumStep, sumFinal<false>, nullptr);
    a.createFunction(handle, "total", 1, det, nullptr, nullptr, sumStep, sumFinal<true>, nullptr);
    a.createFunction(handle, "dec_cmp", 2, det, nullptr, fnDecCmp, nullptr, nullptr, nullptr);
    static int menuTag = 1;
    a.createCollation(handle, kCollationPolish, SQLITE_UTF8, nullptr, collate, nullptr);
    a.createCollation(handle, kCollationMenuId, SQLITE_UTF8, &menuTag, collate, nullptr);
}

} // namespace server
