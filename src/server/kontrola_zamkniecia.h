#pragma once

#include <db/decimal.h>
#include <db/statement.h>

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// What the two closing procedures test on the books, each test one question
// to the data: the fiscal year's row, its periods, the documents, the
// turnovers and the accounts of the chart that must come to a zero balance.

namespace server::Internal::zamkniecie {

/** The runtime's day number of a date (day 4 is 1 January 1801) and back. */
long dzien(const QDate &date);
QDate data(long dayNumber);

/** A fiscal year's row as the closings read it. */
struct Rok {
    long id = 0;
    long firma = 0;
    long poczatek = 0;
    long koniec = 0;
    long zamknietyOkres = 0;
    bool zamknieteBo = false;
    bool zatwierdzony = false;   // status 2: the closing balance is closed

    long kodBo() const;          // day 1 of the first month
    long kodBz() const;          // day 28 of the last month
    long kodOstatniegoMiesiaca() const;
    /** Whether a month code (day 2) lies within the year's months. */
    bool maMiesiac(long code) const;
};

/** The five arguments of both procedures, in their order. */
struct Argumenty {
    long firma = 0;
    long rok = 0;
    long okres = 0;
    long uzytkownik = 0;
    long tryb = 0;
};

/** What a procedure does once its year is read: the code it answers, or
 *  nothing with the failure in `error`. */
using Krok = std::function<std::optional<long>(const Argumenty &args, const Rok &rok, db::Result &error)>;
/** One call in one transaction: the year of the arguments read, `krok` run,
 *  everything it wrote kept only when it answers a code (and what it
 *  compared remembered on the connection once that is committed). */
db::Result wykonaj(const QString &procedure, const db::Params &args, const Krok &krok);

/** Documents of a period not yet approved (status other than 2). */
std::optional<long> niezatwierdzone(const Rok &rok, long period, db::Result &error);
/** Whether the document lines of a period post, account by account and side
 *  by side, exactly what the turnovers of that period hold (of registered
 *  and approved documents together). The answer of an earlier call on this
 *  connection is given again only while nothing at all changed in the file
 *  since it was read. */
std::optional<bool> zapisyZgodneZObrotami(const Rok &rok, long period, db::Result &error);
/** Whether the debit turnovers of a period equal its credit turnovers. */
std::optional<bool> obrotyBilansujaSie(const Rok &rok, long period, db::Result &error);

/** The accounts with the zero-balance control whose balance at the end of
 *  `upTo` (every period of the year from its opening balance on) is not zero,
 *  left as the user's "KONTROLA SALDA" rows in place of the user's earlier
 *  ones: a debit balance in tekst1/tekst2, a credit balance (as a positive
 *  amount) in tekst3/tekst4, one account a row. Answers how many there are. */
std::optional<long> kontrolaZerowegoSalda(const Rok &rok, long from, long upTo, long user, db::Result &error);

/** Gives the period's documents that have no journal number yet the next
 *  numbers of the year, by posting date, record number and id. */
db::Result numerujDziennik(const Rok &rok, long period);

} // namespace server::Internal::zamkniecie
