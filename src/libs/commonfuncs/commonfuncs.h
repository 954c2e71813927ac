#pragma once

// CommonFuncs: the statement runners, message boxes, activity log, parameters
// and the small text helpers every window of the program calls.

#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <utility>
#include <vector>

using Params = db::Params;

// --- error state of the calling thread, set by every runner and read ---
/** 0 after a successful run or read; 90 when the server refused the statement
 *  (its text in FILEERROR); 33 when a read found no further row. */
int ERRORCODE();
/** The server's error text of the last failed statement on this thread. */
QString FILEERROR();
/** A short description of ERRORCODE (the server's text for 90). */
QString ERROR();

constexpr int kErrServer = 90;
constexpr int kErrNoRecord = 33;

// --- statement runners (values always bound, in order, to the `?` marks) ---
/** Rows into the thread's ZAPYTANIESQL. A `CALL name(?, ...)` runs the
 *  server procedure. A failed statement leaves no rows. */
void EXECSQL(const QString &statement, const Params &params = {});
/** Rows into the thread's VAX_FK (every column text). */
void EXECVAX(const QString &statement, const Params &params = {});
/** Rows into the thread's VAY_FK (first column up to 500). */
void EXECVAY(const QString &statement, const Params &params = {});
/** Rows into a buffer the caller names (ZAPYTANIESQL1 inside a loop over ZAPYTANIESQL). */
void EXECSQL(coredata::ZapytanieSqlBuffer &buffer, const QString &statement, const Params &params = {});
/** First column of the first row as text; "" when there is none or on failure. */
QString FUNCVAY(const QString &statement, const Params &params = {});
/** The same for long texts, up to 4000 characters. */
QString FUNCVAZ(const QString &statement, const Params &params = {});

/** Reads the next row into the buffer's record. At the end the read fails:
 *  false, ERRORCODE 33, and the record keeps its last values. */
bool NEXT(coredata::ZapytanieSqlBuffer &buffer);
bool NEXT(coredata::VaxFkBuffer &buffer);
bool NEXT(coredata::VayFkBuffer &buffer);

// --- message boxes (one OK button, shown on the caller's thread) ---
extern const QString kCaptionInformacja;    // "KV-Zordi: Informacja"
extern const QString kCaptionOstrzezenie;   // "KV-Zordi: Ostrzeżenie"
void MSG_INF(const QString &text);
void MSG_OST(const QString &text);

// --- activity log ---
/** The three texts of an entry, each of a type of its own, so that a call
 *  with two of them swapped does not compile. */
struct LogKind {
    explicit LogKind(const QString &code) : code(code) {}
    QString code;   // RODZAJ_OPERACJI, one letter (LOG_KODY("R"))
};
struct LogModule {
    explicit LogModule(const QString &code) : code(code) {}
    QString code;   // MODUL_OPERACJI, three letters (LOG_KODY("M"))
};
struct LogDetails {
    explicit LogDetails(const QString &text) : text(text) {}
    QString text;   // SZCZEGOLY_OPERACJI
};
/** The kind and the module of the program's own entries. */
inline const LogKind kLogInformacja{QStringLiteral("I")};
inline const LogModule kLogSystem{QStringLiteral("SYS")};

/** One entry in UZYTKOWNIK_FK_LOG for the working context's user, company and
 *  fiscal year, now, source "A"; the record id is kept in ID_REKORDU. Details
 *  are cut to 250 characters. Failures are not reported to the user; the
 *  answer says whether the entry was stored (for a caller that keeps its
 *  change and its entry in one transaction). */
bool LOG_ADD(long recordId, const LogKind &kind, const LogModule &module, const LogDetails &details);
/** Display text of a module ("M") or kind ("R") code, up to 50 characters. */
QString LOG_DISPLAY(const QString &codeType, const QString &code);
/** The known codes of a code type with their texts, in the log's order; any
 *  other code shows as "Pozostałe" (modules) or "Inne operacje" (kinds). */
const std::vector<std::pair<QString, QString>> &LOG_KODY(const QString &codeType);

// --- user settings and company parameters ---
/** The user's setting for the current company (DANE_ID_FIRMY, DANE_ID_UZYT); "" when missing. */
QString GETPARAMETRU(long option);
/** The company parameter for the current company and fiscal year; "" when missing. */
QString GETPARAMETRF(long option);
/** Stores the user's setting: options 7, 8, 9, 10, 58, 70 and 71 for the
 *  current company only, every other one in each of the user's companies
 *  that has it, and the current company's row is created when missing. */
void PUTPARAMETRU(long option, const QString &value, long reserved = 0);

// --- VAT months ---
/** The state of a VAT month of the current company: 0 when the month of the
 *  period code is closed (ZAMKNIETE_OKRESY_VAT holds it), 1 when it is open
 *  or cannot be read. The call with code 0 and flag 1 prepares the library's
 *  reading and answers 0. */
std::uint8_t SPR_ZAMKNIETY_OKRES_VAT(long periodCode, std::uint8_t flag);

// --- texts ---
/** "Styczeń" .. "Grudzień" for year 0; with a year: "Styczeń 2024". "" outside 1..12. */
QString NAZWA_MIESIACA(int month, int year = 0);
/** `text` with every `word` replaced by `replacement`. */
QString TG_REPLACE(const QString &replacement, const QString &word, const QString &text);
/** The same, arguments as the settings windows pass them. */
QString ZAMIEN_WYRAZENIE(const QString &text, const QString &word, const QString &replacement);
/** Removes record prefixes ("UFL:DATACZAS" gives "DATACZAS") outside quoted texts. */
QString WYTNIJ_PREFIX(const QString &filter);

// --- windows ---
/** The date picker. Without a window layer the picker hook answers; with none
 *  set, the given date comes back unchanged (as on cancel). */
long KALENDARZ(int x, int y, long date);
using KalendarzHook = std::function<long(int x, int y, long date)>;
void setKalendarzHook(KalendarzHook hook);

/** Header styling of a window's heading control; only the look changes. */
void STRSTYLTOOLBAR(int control, int f1 = 0, int f2 = 0, int f3 = 0);
void STRSTYLNAGLOWEK(int control, int size = 0);

/** Type-ahead of an entry of the calling window from a dictionary
 *  ("KODPOCZT": the postal codes of KOD_POCZTOWY, "WOJEWODZTWO": the
 *  voivodeships), called at every keystroke: while `flag` is 1, the entry is
 *  completed in place with the first entry of the dictionary that begins
 *  with its text, unless the user has just shortened the text (deleted the
 *  completion). The last argument is not used. */
void AUTOUZUPELNIANIE(const QString &dictionary, int control, std::uint8_t &flag, const QString &unused = {});
