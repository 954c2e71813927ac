/*
 * Reads a picture string into a Picture and converts dates and numbers between values and text by
 * it. parse() fills the fields; the other methods are const and work from them. dateText() and
 * parseDate() share dateFormat(), so a date is written and read in one form. numberText() shows
 * grouping and a decimal comma, while parseNumber() strips the grouping and gives back a dot.
 */
#include "picture.h"

#include <QLocale>
#include <QRegularExpression>

namespace rt {

namespace {
const QDate kDayZero(1800, 12, 28);
}

// Day 1 is 29 December 1800; zero and negative numbers give a null date.
QDate fromDayNumber(long day) { return day > 0 ? kDayZero.addDays(day) : QDate(); }
long toDayNumber(const QDate &date) { return date.isValid() ? long(kDayZero.daysTo(date)) : 0; }

Picture Picture::parse(const QString &picture)
{
    Picture p;
    if (picture.size() < 2 || picture[0] != QLatin1Char('@'))
        return p;
    const QChar kind = picture[1].toLower();
    const QString rest = picture.mid(2);
    if (kind == QLatin1Char('s')) {
        p.kind = Text;
        // A width that isn't a plain number reads as 0, which maxLength() takes as no limit.
        p.width = rest.toInt();
    } else if (kind == QLatin1Char('d')) {
        p.kind = Date;
        static const QRegularExpression re(QStringLiteral("^([0-9]+)([-./_ ]?)"));
        const auto m = re.match(rest);
        p.dateForm = m.captured(1).toInt();
        const QString sep = m.captured(2);
        if (!sep.isEmpty())
            p.dateSeparator = sep == QLatin1String("_") ? QLatin1Char(' ') : sep[0];
    } else if (kind == QLatin1Char('n')) {
        p.kind = Number;
        // [currency][-][0 fill]width[grouping][places indicator][places]
        static const QRegularExpression re(QStringLiteral("^(-?)(0?)([0-9]+)([-._ ]?)([.`v]?)([0-9]*)"));
        // For "@n-10_.2" the captures are "-", "", "10", "_", "." and "2": negative, width 10, a
        // no-break space as grouping, two decimals.
        const auto m = re.match(rest);
        p.negative = !m.captured(1).isEmpty();
        p.zeroFill = !m.captured(2).isEmpty();
        p.width = m.captured(3).toInt();
        QString group = m.captured(4);
        QString places = m.captured(5);
        // "@n10.2": a lone dot before the places is the decimal point, not a grouping
        if (group == QLatin1String(".") && places.isEmpty() && !m.captured(6).isEmpty()) {
            // The dot was captured as the grouping here; moving it to the places lets the rule
            // below choose the grouping.
            group.clear();
            places = QStringLiteral(".");
        }
        if (group == QLatin1String("_") || group == QLatin1String(" "))
            p.grouping = QChar(0x00A0);
        else if (!group.isEmpty())
            p.grouping = group[0];
        else if (!p.zeroFill && (!places.isEmpty() || p.width > 6))
            p.grouping = QChar(0x00A0);   // the Polish thousands separator
        p.decimals = places.isEmpty() ? 0 : m.captured(6).toInt();
        // the program is Polish: the decimal point shows as a comma whatever the picture says
        p.decimalPoint = QLatin1Char(',');
    }
    return p;
}

QString Picture::fitted(const QString &typed) const
{
    const int max = maxLength();
    return max > 0 && typed.size() > max ? typed.left(max) : typed;
}

QString Picture::dateFormat() const
{
    // the program's windows show dates day first; without a separator of its own
    // a picture takes the Polish short form's dot
    const QString sep = dateSeparator.isNull() ? QStringLiteral(".") : QString(dateSeparator);
    // Forms 10 to 12 put the year first: "@d10-" gives yyyy-MM-dd, "@d6-" gives dd-MM-yyyy.
    if (dateForm >= 10 && dateForm <= 12)
        return QStringLiteral("yyyy%1MM%1dd").arg(sep);
    return QStringLiteral("dd%1MM%1yyyy").arg(sep);
}

QString Picture::dateText(const QDate &d) const { return d.isValid() ? d.toString(dateFormat()) : QString(); }

QDate Picture::parseDate(const QString &text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, dateFormat());
    if (!d.isValid()) {
        // whatever separator the user typed, day first
        static const QRegularExpression re(QStringLiteral("^([0-9]{1,2})[-./ ]([0-9]{1,2})[-./ ]([0-9]{2,4})$"));
        const auto m = re.match(t);
        if (m.hasMatch()) {
            // Years below 100 count from 2000: "5/3/26" is 5 March 2026.
            int y = m.captured(3).toInt();
            if (y < 100)
                y += 2000;
            d = QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
        }
    }
    return d;
}

QString Picture::numberText(const QVariant &value) const
{
    if (!value.isValid() || value.toString().trimmed().isEmpty())
        return QString();
    bool ok = false;
    const double n = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return value.toString();
    // The sign is left off here and put back at the end, so that padding and grouping count digits
    // only.
    QString digits = QString::number(std::abs(n), 'f', decimals);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    const QString part = digits.section(QLatin1Char('.'), 1);
    // The width includes the decimals and their comma: "@n08.2" leaves five places, so 12.5 shows
    // as "00012,50".
    if (zeroFill && whole.size() < width - (decimals ? decimals + 1 : 0))
        whole = whole.rightJustified(width - (decimals ? decimals + 1 : 0), QLatin1Char('0'));
    // Going from the right keeps the positions still to come valid: 1234567 is split at 4, then at
    // 1.
    if (!grouping.isNull())
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, grouping);
    QString out = (n < 0 ? QStringLiteral("-") : QString()) + whole;
    if (decimals)
        out += decimalPoint + part;
    return out;
}

QVariant Picture::parseNumber(const QString &text) const
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return t;
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    // With a dot as grouping, "1.234,50" becomes "1234,50" here; a comma is kept, as it stands for
    // the decimal point.
    if (!grouping.isNull() && grouping != QLatin1Char(','))
        t.remove(grouping);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok)
        return text;
    // Without decimals the fraction is cut off, not rounded: "12,7" gives 12.
    if (!decimals)
        return qlonglong(n);
    return QString::number(n, 'f', decimals);
}

} // namespace rt
