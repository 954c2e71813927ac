#include "adminlib.h"

#include <db/connection.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <server/server.h>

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

std::mutex g_mutex;
LoginDialog g_dialog;
std::optional<LoginSettings> g_answer;
std::atomic<bool> g_encodeFails{false};
QString g_ticket;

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

bool isEmbedded(const QString &server)
{
    return server.trimmed().isEmpty() || server.trimmed() == db::kEmbeddedServerName;
}

/** The database's own random value for password salts, made once. */
QByteArray passwordPepper()
{
    server::install();
    const QString name = QStringLiteral("sol_hasel");
    db::execute(QStringLiteral("insert into PARAMETRY_BAZY (nazwa, wartosc) select ?, ? "
                               "where not exists (select 1 from PARAMETRY_BAZY where nazwa = ?)"),
                {name, QUuid::createUuid().toString(QUuid::WithoutBraces) + QUuid::createUuid().toString(QUuid::WithoutBraces), name});
    const db::Result r = db::execute(QStringLiteral("select wartosc from PARAMETRY_BAZY where nazwa = ?"), {name});
    if (!r.ok || r.rows.empty())
        return {};
    return r.rows.front().value(0).toString().toUtf8();
}

struct Attempt {
    QString refusal;        // empty: logged in
    QString identifier;
};

QString encoded(const QString &plain, long number)
{
    QString out;
    return EncodePWD(plain, out, number) == 1 ? out : QString();
}

bool ask(int stage, LoginSettings &s, const QString &message, bool interactive)
{
    if (!interactive)
        return !s.cancelled;
    LoginDialog dialog;
    {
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
    db::Transaction tx;
    db::Result r = db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny, nazwisko) values (?, 1, ?)"),
                               {id, QStringLiteral("Administrator")});
    if (!r.ok)
        return r.error;
    const db::Connection *c = db::Connection::current();
    r = db::execute(c->dialect().lastIdentity());
    const long number = r.ok && !r.rows.empty() ? r.rows.front().value(0).toLongLong() : 0;
    const QString hash = encoded(s.adminPassword, number);
    if (number == 0 || hash.isEmpty())
        return QStringLiteral("Nie można zapisać hasła administratora.");
    r = db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(number)});
    if (r.ok)
        r = db::execute(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (0, 0, ?)"), {id});
    if (!r.ok)
        return r.error;
    if (!tx.commit())
        return tx.error();
    s.identifier = id;
    s.password = s.adminPassword;
    return QString();
}

Attempt attempt(LoginSettings &s, bool interactive)
{
    const QString wrongIdentifier = identifierRefusal(s.identifier);
    if (!wrongIdentifier.isEmpty())
        return {wrongIdentifier, {}};
    db::Settings ds;
    if (isEmbedded(s.server)) {
        QString instance = GGG::CUINSTANCE.get();
        if (instance.isEmpty())
            GetDataPath(2, 1, instance);
        ds.backend = db::Settings::Backend::Embedded;
        ds.embeddedPath = QDir(instance).filePath(QStringLiteral("zordi.db"));
    } else {
        ds = db::settings();
        ds.backend = db::Settings::Backend::Odbc;
        ds.server = s.server.trimmed();
        ds.database = s.database.trimmed();
    }
    db::setSettings(ds);
    db::Connection::closeThreadConnection();

    db::Result r = db::execute(QStringLiteral("select count(*) from UZYTKOWNIK_FK"));
    if (!r.ok)
        return {r.error, {}};
    if (r.rows.front().value(0).toLongLong() == 0) {
        const QString why = createFirstAdministrator(s, interactive);
        if (!why.isEmpty())
            return {why, {}};
    }
    const QString id = userIdentifier(s.identifier);
    r = db::execute(QStringLiteral("select id_uzytkownika, haslos, czy_aktywny from UZYTKOWNIK_FK where identyfikator = ?"), {id});
    if (!r.ok)
        return {r.error, {}};
    if (r.rows.empty())
        return {kRefused, {}};
    const long number = r.rows.front().value(0).toLongLong();
    const QString stored = rt::withoutTrailingBlanks(r.rows.front().value(1).toString());
    const QString given = encoded(s.password, number);
    if (given.isEmpty() || given != stored)
        return {kRefused, {}};
    if (r.rows.front().value(2).toInt() == 0)
        return {QStringLiteral("Konto użytkownika %1 jest nieaktywne.").arg(id), {}};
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
    for (const QChar c : typed)
        if (!c.isPrint())
            return QStringLiteral("Identyfikator użytkownika nie może zawierać znaku tabulacji, końca wiersza "
                                  "ani innych niewidocznych znaków.");
    const QString id = userIdentifier(typed);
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
    if (empty == EmptyPassword::Refused && password.isEmpty())
        return QStringLiteral("Hasło nie może być puste.");
    if (password != repeat)
        return QStringLiteral("Hasła nie są zgodne.");
    return QString();
}

void GetDataPath(int code, int mode, QString &target)
{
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
    server::install();
    LoginSettings s;
    bool interactive = false;
    {
        std::lock_guard l(g_mutex);
        interactive = bool(g_dialog);
        if (!interactive && g_answer)
            s = *g_answer;
        else if (!interactive)
            s.cancelled = true;
    }
    // A re-log-in hands in "server,hostprocess": the dialog starts on that server.
    const QStringList given = descriptor.split(QLatin1Char(','));
    if (given.size() >= 2 && s.server.isEmpty() && !isEmbedded(given[0]))
        s.server = given[0];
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
            descriptor = QStringLiteral("%1,,,,,,,%2,%3,").arg(a.identifier, serverName, database);
            owner = QStringLiteral("%1;%2;%3").arg(serverName, database, a.identifier);
            GetNuveloTicket(g_ticket);
            return 1;
        }
        message = a.refusal;
        if (!interactive) {
            MSG_OST(a.refusal);
            return 0;
        }
        s.password.clear();
    }
}

void GetNuveloTicket(QString &ticket)
{
    static const QString t = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ticket = t;
}

long EncodePWD(const QString &plain, QString &out, long userNumber, long)
{
    out.clear();
    if (g_encodeFails.load() || sodium_init() < 0)
        return 0;
    const QByteArray pepper = passwordPepper();
    if (pepper.isEmpty())
        return 0;
    // The salt binds the encoding to the user: equal passwords of two users differ.
    unsigned char salt[crypto_pwhash_SALTBYTES];
    const QByteArray material = pepper + ':' + QByteArray::number(qlonglong(userNumber));
    crypto_generichash(salt, sizeof salt, reinterpret_cast<const unsigned char *>(material.constData()),
                       material.size(), nullptr, 0);
    QByteArray secret = plain.toUtf8();
    unsigned char hash[32];
    const int rc = crypto_pwhash(hash, sizeof hash, secret.constData(), secret.size(), salt,
                                 crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                 crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(secret.data(), secret.size());
    if (rc != 0)
        return 0;
    out = QStringLiteral("$a2id$") + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toBase64());
    sodium_memzero(hash, sizeof hash);
    return 1;
}

void setEncodePWDFailure(bool fail) { g_encodeFails = fail; }
