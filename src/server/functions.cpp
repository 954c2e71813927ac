#include "server.h"
#include "clock.h"

#include <QDateTime>
#include <QVariant>

#include <db/sqliteapi.h>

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
    a.createFunction(handle, "datepart", 2, det, nullptr, fnDatepart, nullptr, nullptr, nullptr);
    a.createFunction(handle, "year", 1, det, nullptr, fnDatePiece<0>, nullptr, nullptr, nullptr);
    a.createFunction(handle, "month", 1, det, nullptr, fnDatePiece<1>, nullptr, nullptr, nullptr);
    a.createFunction(handle, "day", 1, det, nullptr, fnDatePiece<2>, nullptr, nullptr, nullptr);
    a.createFunction(handle, "convert_text", 1, det, nullptr, fnConvertText, nullptr, nullptr, nullptr);
    static int menuTag = 1;
    a.createCollation(handle, kCollationPolish, SQLITE_UTF8, nullptr, collate, nullptr);
    a.createCollation(handle, kCollationMenuId, SQLITE_UTF8, &menuTag, collate, nullptr);
}

} // namespace server
