/*
 * Runs the log-in, encodes and verifies user passwords, and resolves the data folders. LoginApp
 * repeats one cycle: ask() fills a LoginSettings from the installed dialog or the prepared answer,
 * attempt() connects to the database those fields name and checks the user's row, and in a dialog
 * a refusal becomes the message of the next question. Passwords go through Argon2id with a salt
 * rebuilt from the user number and a random value kept in the database, so verifying means
 * encoding again and comparing the texts. A dialog or an answer has to be set before LoginApp,
 * which otherwise ends as cancelled.
 */
#include "adminlib.h"

#include <db/connection.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>

#include "runtime/text.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <sodium.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace {

// Guards g_dialog, g_answer and g_cost. It is not recursive, so code holding it must not call
// currentCost() or the setters; readers copy what they need and let go.
std::mutex g_mutex;
LoginDialog g_dialog;
std::optional<LoginSettings> g_answer;
// Atomic because the encoders read it without taking g_mutex.
std::atomic<bool> g_encodeFails{false};
QString g_ticket;

// A code outside the list gives an empty string in both branches, which GetDataPath takes as
// nothing to create. With ZORDI_HOME=/tmp/r, code 2 gives /tmp/r/cuinstance.
QString folder(int code, int mode)
{
    const QString root = qEnvironmentVariable("ZORDI_HOME");
    if (!root.isEmpty()) {
        static const QHash<int, QString> names = {
            {0, QStringLiteral("narzedzia")}, {1, QStringLiteral("auinstance")}, {2, QStringLiteral("cuinstance")},
            {3, QStringLiteral("auprogram")}, {4, QStringLiteral("cuprogram")},  {5, QStringLiteral("aubelvo")},
            {6, QStringLiteral("cubelvo")},  {100, QStringLiteral("dokumenty")}, {101, QStringLiteral("pulpit")},
            {102, QStringLiteral("temp")},   {103, QStringLiteral("wspolne")}};
        return names.contains(code) ? QDir(root).filePath(names.value(code)) : QString();
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    switch (code) {
    case 0: return data + QStringLiteral("/Belvo/narzedzia");
    case 1: return data + QStringLiteral("/KV-Zordi/wspolne");
    case 2: return data + QStringLiteral("/KV-Zordi");
    case 3: return QCoreApplication::applicationDirPath();
    case 4: return config + QStringLiteral("/KV-Zordi");
    case 5: return data + QStringLiteral("/Belvo/wspolne");
    case 6: return data + QStringLiteral("/Belvo");
    case 100: return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case 101: return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case 102: return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/kv-zordi");
    case 103: return data + QStringLiteral("/Belvo/common");
    default: return QString();
    }
}

// An empty name counts as embedded too, so settings whose server was never filled in lead to the
// local database.
bool isEmbedded(const QString &server)
{
    return server.trimmed().isEmpty() || server.trimmed() == db::kEmbeddedServerName;
}

/** The database's own random value for password salts. It comes with the
 *  database; a server's database made by another tool gets it at its first
 *  use. Read once per connection. */
QByteArray passwordPepper()
{
    db::Connection *c = db::Connection::current();
    if (!c)
        return {};
    // A reference into the connection's own store: assigning to it below is what keeps the value
    // for later calls, and another connection does not inherit the value of this one's database.
    QVariant &kept = c->remembered()[QStringLiteral("sol_hasel")];
    if (kept.isValid())
        return kept.toByteArray();
    const QString name = QStringLiteral("sol_hasel");
    const QString read = QStringLiteral("select wartosc from PARAMETRY_BAZY where nazwa = ?");
    db::Result r = db::execute(read, {name});
    if (r.ok && r.rows.empty()) {
        // The condition leaves a row alone that another client has added since the read, and the
        // second read takes whatever the table then holds, not the value generated here. Once
        // passwords are stored this row must not change: their salts derive from it, so none of
        // them would verify any more.
        db::execute(QStringLiteral("insert into PARAMETRY_BAZY (nazwa, wartosc) select ?, ? "
                                   "where not exists (select 1 from PARAMETRY_BAZY where nazwa = ?)"),
                    {name, QUuid::createUuid().toString(QUuid::WithoutBraces) + QUuid::createUuid().toString(QUuid::WithoutBraces), name});
        r = db::execute(read, {name});
    }
    // Nothing is kept after a failure, so the next call reads again.
    if (!r.ok || r.rows.empty())
        return {};
    kept = r.rows.front().value(0).toString().toUtf8();
    return kept.toByteArray();
}

// The stored encoding names its parameters in the standard form
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>" (base64 without
// padding), so that their cost can be raised: a value stored with other
// parameters still verifies and is encoded again at the next log-in. A 16-byte
// tag keeps the text within the 80 characters of the column.
struct Cost {
    unsigned long long passes = 0;
    size_t memoryKiB = 0;
    bool operator==(const Cost &) const = default;
};
// libsodium states the limit in bytes while Cost counts KiB, as the stored text does: 67108864 /
// 1024 = 65536, written as m=65536.
const Cost kDefaultCost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024};
Cost g_cost = kDefaultCost;   // under g_mutex

Cost currentCost()
{
    // Returned by value, so that the slow hashing runs without the lock.
    std::lock_guard l(g_mutex);
    return g_cost;
}
// At the default cost the text up to the salt, "$argon2id$v=19$m=65536,t=2,p=1$", takes 31
// characters. Salt and tag are 16 bytes each, 22 characters in unpadded base64, with one "$"
// between them: 31 + 22 + 1 + 22 = 76.
constexpr size_t kTagBytes = 16;

QByteArray unpadded64(const unsigned char *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))
        .toBase64(QByteArray::OmitTrailingEquals);
}

// Fills `salt` from the user number and the database's value, with nothing random of its own: the
// same user in the same database gets the same salt each time, which verify() relies on. False
// when the database's value cannot be read; the encoding then fails instead of using a weaker
// salt.
bool saltFor(long userNumber, unsigned char (&salt)[crypto_pwhash_SALTBYTES])
{
    const QByteArray pepper = passwordPepper();
    if (pepper.isEmpty())
        return false;
    // The salt binds the encoding to the user: equal passwords of two users differ.
    const QByteArray material = pepper + ':' + QByteArray::number(qlonglong(userNumber));
    // The hash brings material of whatever length to exactly the size crypto_pwhash requires.
    // `salt` is a reference to an array, so sizeof gives its full size and not that of a pointer.
    crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char *>(material.constData()),
                       size_t(material.size()), nullptr, 0);
    return true;
}

// `salt` must hold crypto_pwhash_SALTBYTES bytes. False when libsodium cannot compute the hash,
// for instance because the memory the cost asks for is not available.
bool argon2(const QString &plain, const unsigned char *salt, const Cost &cost, unsigned char *out, size_t outBytes)
{
    QByteArray secret = plain.toUtf8();
    const int rc = crypto_pwhash(out, outBytes, secret.constData(), size_t(secret.size()), salt, cost.passes,
                                 cost.memoryKiB * 1024, crypto_pwhash_ALG_ARGON2ID13);
    // The UTF-8 copy is wiped before the result is looked at, so on failure as well.
    sodium_memzero(secret.data(), size_t(secret.size()));
    return rc == 0;
}

// Gives the stored text for a password at a given cost, or an empty string on any failure; callers
// must treat empty as an error and not store it. The cost is a parameter because verify() needs
// that of the stored value, while EncodePWD passes the current one.
QString encodeWith(const QString &plain, long userNumber, const Cost &cost)
{
    // sodium_init() returns 1 when the library is already initialised, so only a negative value is
    // a failure and calling it each time does no harm.
    if (g_encodeFails.load() || sodium_init() < 0)
        return {};
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char hash[kTagBytes];
    if (!saltFor(userNumber, salt) || !argon2(plain, salt, cost, hash, sizeof hash))
        return {};
    const QString out = QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
                            .arg(cost.memoryKiB)
                            .arg(cost.passes)
                            .arg(QString::fromLatin1(unpadded64(salt, sizeof salt)),
                                 QString::fromLatin1(unpadded64(hash, sizeof hash)));
    sodium_memzero(hash, sizeof hash);
    return out;
}

/** The cost a stored encoding names; nothing for a text of another form. */
std::optional<Cost> storedCost(const QString &stored)
{
    // "$argon2id$v=19$m=<memory>,t=<passes>,p=1$<salt>$<hash>", read by hand
    QStringView v(stored);
    if (v.endsWith(QLatin1Char('\n')))
        v.chop(1);
    // The position shared by the three readers below. Each moves it past what it has read, so they
    // have to be called in the order of the text.
    qsizetype i = 0;
    auto literal = [&](QLatin1String text) {
        if (!v.mid(i).startsWith(text))
            return false;
        i += text.size();
        return true;
    };
    // Reads 1 to `most` digits and fails if another digit follows, so a longer number is refused
    // and not cut: with most = 9, "1234567890" fails at its tenth digit. The limit also keeps the
    // value far from overflow.
    auto number = [&](int most, unsigned long long &value) {
        const qsizetype from = i;
        value = 0;
        while (i < v.size() && i - from < most && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'))
            value = value * 10 + (v[i++].unicode() - '0');
        return i > from && (i >= v.size() || v[i] < QLatin1Char('0') || v[i] > QLatin1Char('9'));
    };
    auto base64 = [&] {
        const qsizetype from = i;
        // isLetterOrNumber() accepts letters of other scripts as well; the test for ASCII keeps
        // them out.
        while (i < v.size() && (v[i].unicode() < 0x80 && (v[i].isLetterOrNumber() || v[i] == QLatin1Char('+') || v[i] == QLatin1Char('/'))))
            ++i;
        return i > from;
    };
    unsigned long long memory = 0, passes = 0;
    // The chain stops at the first part that does not fit, and the last condition refuses text
    // left over after the hash. For "m=65536,t=2" it leaves memory = 65536 and passes = 2.
    if (!literal(QLatin1String("$argon2id$v=19$m=")) || !number(9, memory) || !literal(QLatin1String(",t="))
        || !number(4, passes) || !literal(QLatin1String(",p=1$")) || !base64() || !literal(QLatin1String("$")) || !base64()
        || i != v.size())
        return std::nullopt;
    Cost c{passes, size_t(memory)};
    // A cost below libsodium's minimum could not be computed, so such a text counts as one of
    // another form.
    if (c.passes < crypto_pwhash_OPSLIMIT_MIN || c.memoryKiB * 1024 < crypto_pwhash_MEMLIMIT_MIN)
        return std::nullopt;
    return c;
}

/** The first form this program stored: "$a2id$" and a 32-byte hash at the
 *  interactive cost. It verifies and is encoded again in the standard form. */
QString legacyEncoding(const QString &plain, long userNumber)
{
    if (g_encodeFails.load() || sodium_init() < 0)
        return {};
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char hash[32];
    // The cost is fixed here and not taken from currentCost(): values of this form do not name
    // theirs, so a changed setting must not affect how they are checked.
    if (!saltFor(userNumber, salt)
        || !argon2(plain, salt, {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024}, hash,
                   sizeof hash))
        return {};
    // unpadded64 drops the padding, but this form was stored with it: 32 bytes give 43 characters,
    // and "=" makes the 44 of full base64.
    const QString out = QStringLiteral("$a2id$") + QString::fromLatin1(unpadded64(hash, sizeof hash)) + QStringLiteral("=");
    sodium_memzero(hash, sizeof hash);
    return out;
}

// Outdated means that the password is right but the stored text should be replaced; only Refused
// stops a log-in.
enum class Verdict { Refused, Current, Outdated };

/** Whether `plain` is the password the stored encoding was made of, and
 *  whether that encoding is of the current cost. */
Verdict verify(const QString &plain, long userNumber, const QString &stored)
{
    if (const auto cost = storedCost(stored)) {
        // Encoded at the stored cost, since the current one would give a different text for the
        // right password. The comparison covers the salt as well, so a value copied from another
        // user's row is refused.
        const QString again = encodeWith(plain, userNumber, *cost);
        // An empty result is a failed encoding, for instance when the database's random value
        // could not be read, and must not pass as a match.
        if (again.isEmpty() || again != stored)
            return Verdict::Refused;
        // Any difference makes a value outdated, not only a lower cost: with 65536 KiB current,
        // values stored at 32768 and at 131072 are both encoded again.
        return *cost == currentCost() ? Verdict::Current : Verdict::Outdated;
    }
    if (stored.startsWith(QLatin1String("$a2id$"))) {
        const QString again = legacyEncoding(plain, userNumber);
        return !again.isEmpty() && again == stored ? Verdict::Outdated : Verdict::Refused;
    }
    return Verdict::Refused;
}

// The outcome of one attempt. A refusal of "-" marks a question that was cancelled: LoginApp then
// ends without showing a message.
struct Attempt {
    QString refusal;        // empty: logged in
    QString identifier;
};

// Turns the status of EncodePWD into one value: empty means failure.
QString encoded(const QString &plain, long number)
{
    QString out;
    return EncodePWD(plain, out, number) == 1 ? out : QString();
}

// Puts one question and returns false on cancel. Without a dialog nothing is asked: the prepared
// answer already holds the fields of all stages, and only its `cancelled` counts.
bool ask(int stage, LoginSettings &s, const QString &message, bool interactive)
{
    if (!interactive)
        return !s.cancelled;
    LoginDialog dialog;
    {
        // The dialog is copied and run outside the lock. It stays open as long as the user likes,
        // and whatever needs g_mutex meanwhile would otherwise wait for it or deadlock.
        std::lock_guard l(g_mutex);
        dialog = g_dialog;
    }
    return dialog(stage, s, message) && !s.cancelled;
}

const QString kRefused = QStringLiteral("Nieprawidłowy identyfikator użytkownika lub hasło.");

// A new embedded database has no user: its first administrator is made here,
// starting from what was typed in the log-in window.
QString createFirstAdministrator(LoginSettings &s, bool interactive)
{
    // Only when both are empty, so that values from a prepared answer or an earlier round are
    // kept.
    if (s.adminIdentifier.isEmpty() && s.adminPassword.isEmpty()) {
        s.adminIdentifier = userIdentifier(s.identifier);
        s.adminPassword = s.password;
    }
    if (!ask(1, s, QString(), interactive))
        return QStringLiteral("-");
    // the window refuses these itself; a prepared answer is refused here
    QString why = administratorRefusal(s.adminIdentifier);
    if (why.isEmpty())
        why = newPasswordRefusal(s.adminPassword, s.adminPasswordRepeat, EmptyPassword::Allowed);
    if (!why.isEmpty())
        return why;
    const QString id = userIdentifier(s.adminIdentifier);
    // The row is inserted without a password because the salt needs the user number, which exists
    // only after the insert. A transaction joins the steps, since a user left without a password
    // could not log in, yet would make the table non-empty and so prevent this question from
    // coming again.
    const db::Result done = db::inTransaction([&]() -> db::Result {
        db::Result r = db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny, nazwisko) values (?, 1, ?)"),
                                   {id, QStringLiteral("Administrator")});
        if (!r.ok)
            return r;
        const db::Connection *c = db::Connection::current();
        r = db::execute(c->dialect().lastIdentity());
        const long number = r.ok && !r.rows.empty() ? r.rows.front().value(0).toLongLong() : 0;
        const QString hash = encoded(s.adminPassword, number);
        // Number 0 stands for an identity that could not be read; an encoding made with it would
        // not verify for the real number.
        if (number == 0 || hash.isEmpty())
            return db::Result::failure(QStringLiteral("Nie można zapisać hasła administratora."));
        r = db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(number)});
        if (r.ok)
            r = db::execute(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (0, 0, ?)"), {id});
        return r;
    });
    if (!done.ok)
        return done.error;
    // attempt() goes on with these and checks the new row like any other. An administrator made
    // with an empty password therefore gets the question for a new password straight away.
    s.identifier = id;
    s.password = s.adminPassword;
    return QString();
}

/** The database the log-in window's fields name. */
db::Settings databaseSettings(const LoginSettings &s)
{
    db::Settings ds;
    if (isEmbedded(s.server)) {
        // The configured instance folder comes first; GetDataPath supplies the default and also
        // creates it.
        QString instance = GGG::CUINSTANCE.get();
        if (instance.isEmpty())
            GetDataPath(2, 1, instance);
        ds.backend = db::Settings::Backend::Embedded;
        ds.embeddedPath = QDir(instance).filePath(QStringLiteral("zordi.db"));
    } else {
        // Starts from the settings in force, so that what the log-in window does not ask for is
        // kept.
        ds = db::settings();
        ds.backend = db::Settings::Backend::Odbc;
        ds.server = s.server.trimmed();
        ds.database = s.database.trimmed();
    }
    return ds;
}

// Makes one full try at logging in with the fields of `s`, which it may change when a further
// question is asked. A refusal leaves the connection settings switched to the database that was
// tried.
Attempt attempt(LoginSettings &s, bool interactive)
{
    // Checked before the database is touched, so an impossible identifier costs no connection.
    const QString wrongIdentifier = identifierRefusal(s.identifier);
    if (!wrongIdentifier.isEmpty())
        return {wrongIdentifier, {}};
    const db::Settings ds = databaseSettings(s);
    // the same settings again keep the connection, its schema read and its
    // statements prepared
    db::useSettings(ds);

    db::Result r = db::execute(QStringLiteral("select count(*) from UZYTKOWNIK_FK"));
    if (!r.ok)
        return {r.error, {}};
    // count(*) yields one row even for an empty table, so front() is valid once the query has
    // succeeded.
    if (r.rows.front().value(0).toLongLong() == 0) {
        const QString why = createFirstAdministrator(s, interactive);
        if (!why.isEmpty())
            return {why, {}};
    }
    const QString id = userIdentifier(s.identifier);
    r = db::execute(QStringLiteral("select id_uzytkownika, haslos, czy_aktywny from UZYTKOWNIK_FK where identyfikator = ?"), {id});
    if (!r.ok)
        return {r.error, {}};
    // An unknown user and a wrong password get the same text, so the message does not tell which
    // of the two it was.
    if (r.rows.empty())
        return {kRefused, {}};
    const long number = r.rows.front().value(0).toLongLong();
    const QString stored = rt::withoutTrailingBlanks(r.rows.front().value(1).toString());
    const Verdict verdict = verify(s.password, number, stored);
    if (verdict == Verdict::Refused)
        return {kRefused, {}};
    // Looked at after the password, so only someone who knows the password learns that the account
    // is inactive.
    if (r.rows.front().value(2).toInt() == 0)
        return {QStringLiteral("Konto użytkownika %1 jest nieaktywne.").arg(id), {}};
    if (verdict == Verdict::Outdated && !s.password.isEmpty()) {
        // Stored at an older cost: the text is known now, so it is encoded again.
        const QString hash = encoded(s.password, number);
        // The log-in does not depend on this update: if it fails, the old value still verifies
        // next time. Matching the old HASLOS as well keeps a password changed since the read from
        // being overwritten.
        if (!hash.isEmpty())
            db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ? and haslos = ?"),
                        {hash, qlonglong(number), stored});
    }
    // Reached only when the stored value verified against the empty text. The log-in succeeds only
    // after a non-empty password has been stored.
    if (s.password.isEmpty()) {
        // The empty password of a new or cleared account is replaced first.
        if (!ask(2, s, QString(), interactive))
            return {QStringLiteral("-"), {}};
        const QString why = newPasswordRefusal(s.newPassword, s.newPasswordRepeat, EmptyPassword::Refused);
        if (!why.isEmpty())
            return {why, {}};
        const QString hash = encoded(s.newPassword, number);
        if (hash.isEmpty())
            return {QStringLiteral("Nie można zapisać hasła."), {}};
        r = db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(number)});
        if (!r.ok)
            return {r.error, {}};
    }
    return {QString(), id};
}

} // namespace

long Admin2Belvo(long) { return 1; }

QString userIdentifier(const QString &typed) { return typed.trimmed(); }

QString identifierRefusal(const QString &typed)
{
    // Looks at the text as typed, because trimming would silently remove a tab or a new line at
    // either end: "JAN" followed by a tab is refused, while " JAN " is taken as "JAN".
    for (const QChar c : typed)
        if (!c.isPrint())
            return QStringLiteral("Identyfikator użytkownika nie może zawierać znaku tabulacji, końca wiersza "
                                  "ani innych niewidocznych znaków.");
    const QString id = userIdentifier(typed);
    // Counted without the surrounding blanks, so eight characters with a space after them still
    // pass.
    if (id.size() > 8)
        return QStringLiteral("Identyfikator użytkownika może mieć najwyżej 8 znaków (wpisano %1).").arg(id.size());
    return QString();
}

QString administratorRefusal(const QString &typed)
{
    const QString why = identifierRefusal(typed);
    if (why.isEmpty() && userIdentifier(typed).isEmpty())
        return QStringLiteral("Podaj identyfikator administratora.");
    return why;
}

QString newPasswordRefusal(const QString &password, const QString &repeat, EmptyPassword empty)
{
    // Comes before the comparison, since two empty entries are equal and would pass it.
    if (empty == EmptyPassword::Refused && password.isEmpty())
        return QStringLiteral("Hasło nie może być puste.");
    if (password != repeat)
        return QStringLiteral("Hasła nie są zgodne.");
    return QString();
}

void GetDataPath(int code, int mode, QString &target)
{
    // cleanPath leaves an empty string empty, so an unknown code ends with an empty `target` and
    // creates no folder.
    target = QDir::cleanPath(folder(code, mode));
    if (!target.isEmpty())
        QDir().mkpath(target);
}

void setLoginDialog(LoginDialog dialog)
{
    std::lock_guard l(g_mutex);
    g_dialog = std::move(dialog);
}

void setLoginAnswer(const LoginSettings &settings)
{
    std::lock_guard l(g_mutex);
    g_answer = settings;
}

long LoginApp(quint64, long, long, long, long, QString &owner, QString &descriptor, long)
{
    LoginSettings s;
    bool interactive = false;
    {
        std::lock_guard l(g_mutex);
        // Decided once for the whole log-in. An installed dialog takes precedence over a prepared
        // answer, and with neither the log-in counts as cancelled, so it ends at the first ask().
        interactive = bool(g_dialog);
        if (!interactive && g_answer)
            s = *g_answer;
        else if (!interactive)
            s.cancelled = true;
    }
    // A re-log-in hands in "server,hostprocess": the dialog starts on that server.
    const QStringList given = descriptor.split(QLatin1Char(','));
    // "srv1,host" starts on srv1. A descriptor without a comma is ignored, and a server named by
    // the prepared answer is kept.
    if (given.size() >= 2 && s.server.isEmpty() && !isEmbedded(given[0]))
        s.server = given[0];
    // Cleared before the first question, so that each way out with 0 leaves both empty.
    descriptor.clear();
    owner.clear();

    QString message;
    for (;;) {
        if (!ask(0, s, message, interactive))
            return 0;
        const Attempt a = attempt(s, interactive);
        if (a.refusal == QLatin1String("-"))
            return 0;
        if (a.refusal.isEmpty()) {
            const QString serverName = isEmbedded(s.server) ? db::kEmbeddedServerName : s.server.trimmed();
            const QString database = isEmbedded(s.server) ? QStringLiteral("zordi") : s.database.trimmed();
            // For user JAN on srv1 with database fk this gives "JAN,,,,,,,srv1,fk,": seven commas
            // put the server in field 8.
            descriptor = QStringLiteral("%1,,,,,,,%2,%3,").arg(a.identifier, serverName, database);
            owner = QStringLiteral("%1;%2;%3").arg(serverName, database, a.identifier);
            GetNuveloTicket(g_ticket);
            return 1;
        }
        message = a.refusal;
        // A prepared answer would only be refused again, so it is reported and not retried.
        if (!interactive) {
            MSG_OST(a.refusal);
            return 0;
        }
        // The other fields stay for the next round; only the password has to be typed again.
        s.password.clear();
    }
}

void loginBegun(const LoginSettings &typed)
{
    // Uses the same databaseSettings() as attempt(), so the file opened ahead is the one the
    // log-in then asks for.
    if (isEmbedded(typed.server))
        db::warmEmbedded(databaseSettings(typed));
}

void GetNuveloTicket(QString &ticket)
{
    // Made at the first call and the same for the rest of the process, so later log-ins get the
    // same ticket.
    static const QString t = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ticket = t;
}

// On failure `out` is emptied as well, so an earlier value in it is lost.
long EncodePWD(const QString &plain, QString &out, long userNumber, long)
{
    out = encodeWith(plain, userNumber, currentCost());
    return out.isEmpty() ? 0 : 1;
}

bool passwordMatches(const QString &plain, long userNumber, const QString &stored)
{
    // Blanks around the stored value are dropped first, because the comparison in verify() is
    // exact.
    return verify(plain, userNumber, stored.trimmed()) != Verdict::Refused;
}

// Verifying encodes too, so while this is set passwordMatches and log-ins refuse the right
// password as well.
void setEncodePWDFailure(bool fail) { g_encodeFails = fail; }

void setPasswordCost(unsigned long long passes, size_t memoryKiB)
{
    std::lock_guard l(g_mutex);
    // One zero is enough to restore both default values. Stored passwords stay as they are until
    // their users log in.
    g_cost = passes == 0 || memoryKiB == 0 ? kDefaultCost : Cost{passes, memoryKiB};
}
