#pragma once

// AdminLib: what the package's administration library gives the program:
// start-up call, folders, the log-in dialog, the news ticket and password
// encoding.

#include <QString>

#include <cstddef>

#include <functional>

/** Called first at start; prepares nothing the program depends on. */
long Admin2Belvo(long mode);

/** Fills `target` with one folder (created when missing). Codes 1..6 with mode
 *  1: instance, user instance, program, user program, family, user family
 *  folders; 0 and 103 with mode 3: the family's shared tools and common
 *  program folder; 100, 101, 102 with mode 1: documents, desktop, temporary.
 *  On Linux the XDG folders; ZORDI_HOME, when set, is one root that replaces
 *  them all (tests give each run its own). */
void GetDataPath(int code, int mode, QString &target);

/** What the log-in asks for, and how a log-in without a window is answered. */
struct LoginSettings {
    QString identifier;
    QString password;
    QString server;        // empty or "(lokalna baza danych)": the embedded database
    QString database;
    /** On a new embedded database: the first administrator and the password
     *  typed twice. */
    QString adminIdentifier;
    QString adminPassword;
    QString adminPasswordRepeat;
    /** For a user whose password is still empty: the new password, twice. */
    QString newPassword;
    QString newPasswordRepeat;
    bool cancelled = false;
};

/** The identifier as the log-in takes it: without the blanks around it. */
QString userIdentifier(const QString &typed);
/** Why a typed user identifier cannot be taken, in words for the user; empty
 *  when it can. It is never cut: more than 8 characters, or a tab, a new line,
 *  NUL or any other character that does not show, is refused. */
QString identifierRefusal(const QString &typed);
/** The first administrator's identifier: as above, and not empty. */
QString administratorRefusal(const QString &typed);
/** Why a new password typed twice cannot be taken; empty when it can. */
enum class EmptyPassword { Allowed, Refused };
QString newPasswordRefusal(const QString &password, const QString &repeat, EmptyPassword empty);

/** The dialog itself: shows the fields of `settings`, lets the user fill them
 *  and returns false on cancel. `stage` says which question is asked:
 *  0 log-in, 1 first administrator, 2 new password. `message` is the refusal
 *  of the previous attempt ("" the first time). The window layer installs
 *  it; without one, LoginApp uses the settings given to setLoginAnswer. */
using LoginDialog = std::function<bool(int stage, LoginSettings &settings, const QString &message)>;
void setLoginDialog(LoginDialog dialog);
/** The non-interactive answer (tests, scripted starts). */
void setLoginAnswer(const LoginSettings &settings);

/** The log-in. Returns 1 with `descriptor` = "identifier,,,,,,,server,database,"
 *  (fields 1, 8, 9; the embedded server is named "(lokalna baza danych)") and
 *  `owner` = the connection text, or 0 with an empty descriptor on cancel or
 *  refusal (the refusal shown as a warning). On a re-log-in `descriptor`
 *  comes in as "server,hostprocess". */
long LoginApp(quint64 frame, long a, long minorVersion, long majorVersion, long b, QString &owner,
              QString &descriptor, long c);

/** The user has begun filling the log-in window (`typed` holds its fields as
 *  they stand): on the embedded database its file is opened and its schema
 *  read on a thread of its own while he types the password, so that the
 *  log-in after it finds the file open. The log-in window tells it at the
 *  user's first change of a field; a window cancelled or closed untouched
 *  never opens the file. */
void loginBegun(const LoginSettings &typed);

/** The news-service ticket of this log-in. */
void GetNuveloTicket(QString &ticket);

/** Encodes a password for storage in UZYTKOWNIK_FK.HASLOS (at most 80
 *  characters): Argon2id over the text with a salt from the user number and
 *  the database's own random value, so equal (text, number) always give equal
 *  output and users with one password differ. The text has the standard form
 *  "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>"; a stored value of
 *  another cost still logs in and is encoded again at that log-in. Returns 1
 *  on success, 0 on failure (`out` then empty). The plain text is never
 *  stored or logged. */
long EncodePWD(const QString &plain, QString &out, long userNumber, long reserved = 0);
/** Whether `plain` is the password the stored HASLOS of this user was
 *  encoded from, whatever cost or earlier form it was encoded in (a plain
 *  comparison with a new encoding refuses those). */
bool passwordMatches(const QString &plain, long userNumber, const QString &stored);
/** Tests: make the next encodings fail. */
void setEncodePWDFailure(bool fail);
/** The cost of new encodings (passes, memory in KiB); 0, 0 restores the
 *  default (2 passes over 64 MiB). */
void setPasswordCost(unsigned long long passes, size_t memoryKiB);
