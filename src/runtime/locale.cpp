#include "locale.h"

#include <QDate>

namespace rt::locale {
namespace {
const QString kOrder = QStringLiteral("AaĄąBbCcĆćDdEeĘęFfGgHhIiJjKkLlŁłMmNnŃńOoÓóPpQqRrSsŚśTtUuVvWwXxYyZzŹźŻż");
const QString kUpper = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
const QString kLower = QStringLiteral("ąćęłńóśźż");

// Characters outside the order keep their code-point order: those below 'A'
// (blanks, digits, punctuation) before every letter, the rest after.
int rankOf(QChar c)
{
    const int i = int(kOrder.indexOf(c));
    if (i >= 0)
        return 0x10000 + i;
    return c.unicode() < 'A' ? c.unicode() : 0x20000 + c.unicode();
}

// The ranks of every character up to the end of the Latin letters with
// marks, where all the Polish ones lie: lists sort thousands of names.
struct Ranks {
    static constexpr int kSize = 0x180;
    int r[kSize];
    Ranks()
    {
        for (int c = 0; c < kSize; ++c)
            r[c] = rankOf(QChar(char16_t(c)));
    }
};

int rank(QChar c)
{
    static const Ranks table;
    return c.unicode() < Ranks::kSize ? table.r[c.unicode()] : rankOf(c);
}
} // namespace

QString collationOrder() { return kOrder; }

int compare(const QString &a, const QString &b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        const int ra = rank(a[i]), rb = rank(b[i]);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString upper(const QString &s)
{
    QString out = s;
    for (auto &ch : out) {
        const int i = kLower.indexOf(ch);
        if (i >= 0)
            ch = kUpper[i];
        else if (ch.unicode() < 128)
            ch = ch.toUpper();
    }
    return out;
}

QString lower(const QString &s)
{
    QString out = s;
    for (auto &ch : out) {
        const int i = kUpper.indexOf(ch);
        if (i >= 0)
            ch = kLower[i];
        else if (ch.unicode() < 128)
            ch = ch.toLower();
    }
    return out;
}

QStringList buttonCaptions()
{
    return QStringLiteral("OK,&Tak,&Nie,&Wyjdź,&Powtórz,&Ignoruj,&Anuluj,&Pomoc").split(QLatin1Char(','));
}

QString shortDate(int year, int month, int day)
{
    return QDate(year, month, day).toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace rt::locale
