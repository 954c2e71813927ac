#pragma once

// The windows of the sibling libraries that the program only starts. Each is
// a small window titled with its function's caption that says the function
// belongs to another program of the package; the library, the entry and the
// parameters it got go to the call log. It opens on the thread it is started
// on and closes cleanly. The VAT-rate window tells its waiting caller when it
// closes, as the program relies on.

#include <QString>
#include <QStringList>

#include <vector>

namespace placeholders {

struct Entry {
    QString library;
    QString procedure;
    QString title;
    /** Parameters (joined by "|") this title belongs to; empty = any. */
    QString forArgs;
    /** The parameter (1-based) that holds the caller's thread; 0 = nobody waits. */
    int callerParam = 0;
};

/** Every entry, in the libraries' order. */
const std::vector<Entry> &entries();

/** The entry a procedure started with these parameters shows; null when unknown. */
const Entry *find(const QString &procedure, const QStringList &args = {});

/** Runs the placeholder window of an entry on the calling thread until it closes. */
void run(const QString &procedure, const QString &p1 = {}, const QString &p2 = {}, const QString &p3 = {});

/** PartnersLib's bank-account form of a company over the RACHUNEK_FIRMY
 *  buffer, with the class library's request and answer. */
void UP_RACHUNKI_BANK_FIRMY();

/** Registers every entry by its procedure name (rt::procedures), and the
 *  bank-account form. */
void registerPlaceholderProcedures();

} // namespace placeholders
