#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace rt {

/** What an entry's picture ("@s20", "@d6-", "@d17", "@n10.2", "@n-14_`2")
 *  allows and how it shows its value. Both views read it from here, so the
 *  screen and the tests refuse and show the same things. */
struct Picture {
    enum Kind { None, Text, Date, Number } kind = None;
    int width = 0;            // characters of a text, digits of a number
    int decimals = 0;
    bool negative = false;    // a number may take a leading minus
    bool zeroFill = false;    // "@n05": leading zeros
    QChar grouping;           // thousands separator shown, null for none
    QChar decimalPoint = QLatin1Char(',');
    int dateForm = 0;         // the number after "@d"
    QChar dateSeparator;

    static Picture parse(const QString &picture);

    /** The longest text a text entry takes; 0 = no limit. */
    int maxLength() const { return kind == Text ? width : 0; }
    /** The part of a typed text the entry keeps: a text picture refuses what
     *  goes past its length. */
    QString fitted(const QString &typed) const;

    /** A date in this picture's form ("31-12-2026", "31.12.2026"). */
    QString dateText(const QDate &d) const;
    QDate parseDate(const QString &text) const;
    QString dateFormat() const;

    /** A number in this picture's form: "1 234,50". */
    QString numberText(const QVariant &value) const;
    /** What the user typed as a number (spaces, comma or dot), in the model's
     *  form ("1234.50"); the text itself when it is no number. */
    QVariant parseNumber(const QString &text) const;
};

/** The runtime's day numbers: days since 28 December 1800, 0 = no date. */
QDate fromDayNumber(long day);
long toDayNumber(const QDate &date);

} // namespace rt
