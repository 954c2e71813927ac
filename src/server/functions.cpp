#include "server.h"
#include "clock.h"
#include "kwoty.h"

#include <QDateTime>
#include <QVariant>

#include <db/sqliteapi.h>
#include <db/utf8.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace server {
namespace {

namespace kwoty = Internal::kwoty;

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

// --- exact amounts (see kwoty.h) ------------------------------------------

using kwoty::Kind;
using kwoty::Wide;

Kind decimalArg(sqlite3_value *v, Wide &out)
{
    const int type = api().valueType(v);
    switch (type) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return kwoty::read(type, api().valueInt64(v), 0, {}, out);
    case SQLITE_FLOAT:
        return kwoty::read(type, 0, api().valueDouble(v), {}, out);
    default: {
        const unsigned char *t = api().valueText(v);
        if (!t)
            return Kind::Other;
        return kwoty::read(type, 0, 0, QByteArrayView(reinterpret_cast<const char *>(t)), out);
    }
    }
}

// SQLite's aggregate memory is only 8-byte aligned; the sum is kept at the
// first 16-byte boundary inside a block asked a little larger.
kwoty::Sum *sumOf(sqlite3_context *ctx, bool create)
{
    constexpr std::size_t align = alignof(kwoty::Sum);
    void *raw = api().aggregateContext(ctx, create ? int(sizeof(kwoty::Sum) + align) : 0);
    if (!raw)
        return nullptr;
    const auto at = (reinterpret_cast<std::uintptr_t>(raw) + align - 1) & ~std::uintptr_t(align - 1);
    // SQLite hands the block zeroed, which is an empty sum.
    return reinterpret_cast<kwoty::Sum *>(at);
}

void sumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    kwoty::Sum *s = sumOf(ctx, true);
    if (!s)
        return;
    Wide v = 0;
    const Kind k = decimalArg(argv[0], v);
    s->add(k, v);
}

void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        api().resultDouble(ctx, v.toDouble());
    else
        resultText(ctx, v.toString());
}

template <bool Total>
void sumFinal(sqlite3_context *ctx)
{
    const kwoty::Sum *s = sumOf(ctx, false);
    if (!s || !s->any) {
        if (Total)
            api().resultDouble(ctx, 0.0);
        else
            api().resultNull(ctx);
        return;
    }
    if (s->overflow) {
        api().resultError(ctx, kwoty::kOverflow, -1);
        return;
    }
    if (!Total && !s->fraction) {
        constexpr Wide unit = Wide(1000000000) * Wide(1000000000);
        const Wide whole = s->value / unit;
        if (whole > Wide(INT64_MAX) || whole < Wide(INT64_MIN)) {
            api().resultError(ctx, kwoty::kOverflow, -1);
            return;
        }
        api().resultInt64(ctx, sqlite3_int64(whole));
        return;
    }
    resultVariant(ctx, kwoty::total(*s));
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

// The place of a small letter in the Polish order, -1 for any other
// character: read from a table, as it is asked for every character compared.
int polishPlace(char16_t lower)
{
    static const auto places = [] {
        const QString order = QStringLiteral("aąbcćdeęfghijklłmnńoópqrsśtuvwxyzźż");
        std::array<signed char, 0x180> t;
        t.fill(-1);
        for (int p = 0; p < order.size(); ++p)
            t[order[p].unicode()] = static_cast<signed char>(p);
        return t;
    }();
    return lower < places.size() ? places[lower] : -1;
}

// Primary weight: digits, then letters in the Polish order, then the rest by code.
int weight(QChar c)
{
    if (c.isDigit())
        return 1 + c.digitValue();
    const int p = polishPlace(c.toLower().unicode());
    if (p >= 0)
        return 20 + p;
    if (c.isLetter())
        return 100 + c.toLower().unicode();
    return c.unicode() < 0x30 ? -100 + c.unicode() : 100000 + c.unicode();
}

// The weights of every character of one or two UTF-8 bytes (all the Latin,
// Greek and Cyrillic letters), taken from weight() itself, so that names
// compare without being turned into QStrings. Each is worked out when a text
// first holds its character: a list of names meets a few dozen of them.
// Connections of several threads may sort at once; a weight worked out
// twice is the same weight.
class Weights {
public:
    static constexpr int kSize = 0x800;
    Weights()
    {
        for (auto &x : m_w)
            x.store(kUnknown, std::memory_order_relaxed);
    }
    int weightOf(int cp)
    {
        int v = m_w[cp].load(std::memory_order_relaxed);
        if (v == kUnknown) {
            const QChar c{char16_t(cp)};
            v = (weight(c) << 1) | (c.isUpper() ? 1 : 0);
            m_w[cp].store(v, std::memory_order_relaxed);
        }
        return v >> 1;
    }
    /** Known once weightOf(cp) was asked. */
    bool upper(int cp) const { return m_w[cp].load(std::memory_order_relaxed) & 1; }

private:
    static constexpr int kUnknown = std::numeric_limits<int>::min();
    std::atomic<int> m_w[kSize];
};

Weights &weights()
{
    static Weights t;
    return t;
}

int collate(void *which, int la, const void *a, int lb, const void *b)
{
    if (!which)
        return comparePolishUtf8(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
    return compareMenuIdUtf8(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
}

} // namespace

int comparePolishUtf8(const char *a, int la, const char *b, int lb)
{
    Weights &t = weights();
    const auto *pa = reinterpret_cast<const unsigned char *>(a), *pb = reinterpret_cast<const unsigned char *>(b);
    const unsigned char *ea = pa + la, *eb = pb + lb;
    int tie = 0;
    while (pa < ea && pb < eb) {
        const int ca = db::utf8::nextShort(pa, ea), cb = db::utf8::nextShort(pb, eb);
        if (ca < 0 || cb < 0)
            return comparePolish(QString::fromUtf8(a, la), QString::fromUtf8(b, lb));
        if (ca == cb)
            continue;
        const int wa = t.weightOf(ca), wb = t.weightOf(cb);
        if (wa != wb)
            return wa < wb ? -1 : 1;
        // same letter: the first such pair decides when all else is equal
        if (tie == 0)
            tie = t.upper(ca) ? -1 : 1;
    }
    // every character so far was one UTF-16 unit: the longer text has more
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return tie;
}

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

// Menu keys are plain ASCII: compared on their bytes, which order as their
// characters do; a key with any other character takes the full path.
int compareMenuIdUtf8(const char *a, int la, const char *b, int lb)
{
    const int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca == cb)
            continue;
        if (ca >= 0x80 || cb >= 0x80)
            return compareMenuId(QString::fromUtf8(a, la), QString::fromUtf8(b, lb));
        if (ca == '_')
            return -1;
        if (cb == '_')
            return 1;
        return ca < cb ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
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
