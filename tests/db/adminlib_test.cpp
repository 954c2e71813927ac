/*
 * Checks log-in, password encoding and data folders against a database of the test's own. The
 * `login` helper puts the answers in place, calls LoginApp and hands back its result and
 * descriptor; the tests then look at the rows, messages or connection left behind. A new database
 * has no users, so a test that needs one first logs in with firstStart(). Password cost and the
 * forced encoding failure are switches outside the fixture, so a test that sets them also puts
 * them back.
 */
#include "dbtest.h"

#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QDir>
#include <QRegularExpression>

namespace {

class Login : public DbTest {
protected:
    long login(LoginSettings s, QString &descriptor)
    {
        // Has to come before LoginApp, whose arguments carry no identifier or password.
        setLoginAnswer(s);
        QString owner;
        descriptor.clear();
        return LoginApp(0, 1, 8106, 20, 1, owner, descriptor, 0);
    }
    // Fills the administrator's fields, which count while there is no user yet; later log-ins use
    // `identifier` and `password` instead.
    static LoginSettings firstStart()
    {
        LoginSettings s;
        s.adminIdentifier = QStringLiteral("admin");
        s.adminPassword = s.adminPasswordRepeat = QStringLiteral("Tajne-1");
        return s;
    }
};

TEST_F(Login, FirstStartCreatesTheAdministratorAndLogsIn)
{
    QString d;
    EXPECT_EQ(login(firstStart(), d), 1);
    const QStringList f = d.split(QLatin1Char(','));
    // Fatal on purpose, as the fields are read by index below.
    ASSERT_GE(f.size(), 10);
    EXPECT_EQ(f[0], QStringLiteral("admin"));
    EXPECT_EQ(f[7], db::kEmbeddedServerName);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from GRUPA_UZYTKOWNIK where id_firmy=0 and id_grupy=0 and id_uzyt='admin'")),
              QStringLiteral("1"));
    // The password is never stored as typed.
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from UZYTKOWNIK_FK where haslos like '%Tajne%'")), QStringLiteral("0"));
}

TEST_F(Login, GoodAndBadPasswords)
{
    QString d;
    ASSERT_EQ(login(firstStart(), d), 1);
    struct Case { const char *id; const char *password; bool ok; };
    // The identifier is matched without regard to case, the password with it: "ADMIN" gets in,
    // "tajne-1" does not. An unknown user is refused just as a wrong password is, with one
    // warning.
    const Case cases[] = {{"admin", "Tajne-1", true}, {"ADMIN", "Tajne-1", true}, {"admin", "tajne-1", false},
                          {"admin", "", false}, {"nikt", "Tajne-1", false}};
    for (const auto &c : cases) {
        LoginSettings s;
        s.identifier = QString::fromLatin1(c.id);
        s.password = QString::fromLatin1(c.password);
        // Empties what earlier log-ins left, so that the count below belongs to this case alone.
        takeMessages();
        EXPECT_EQ(login(s, d), c.ok ? 1 : 0) << c.id << "/" << c.password;
        EXPECT_EQ(d.isEmpty(), !c.ok);
        const auto shown = takeMessages();
        EXPECT_EQ(shown.size(), c.ok ? 0u : 1u);
        if (!c.ok && !shown.empty()) {
            EXPECT_EQ(shown.front().caption, kCaptionOstrzezenie);
        }
    }
}

TEST_F(Login, EmptyPasswordMustBeReplacedFirst)
{
    QString d;
    ASSERT_EQ(login(firstStart(), d), 1);
    EXECSQL(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values ('jan')"));
    // The encoding depends on the user's number, so the row must exist before its empty password
    // can be encoded.
    const long number = FUNCVAY(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator='jan'")).toLong();
    QString empty;
    ASSERT_EQ(EncodePWD(QString(), empty, number), 1);
    EXECSQL(QStringLiteral("update UZYTKOWNIK_FK set haslos=? where identyfikator='jan'"), {empty});
    LoginSettings s;
    s.identifier = QStringLiteral("jan");
    s.newPassword = QStringLiteral("nowe");
    // The two entries differ, so the log-in is refused. Once they agree it succeeds, and the new
    // password then works as an ordinary one.
    s.newPasswordRepeat = QStringLiteral("inne");
    EXPECT_EQ(login(s, d), 0);
    s.newPasswordRepeat = QStringLiteral("nowe");
    EXPECT_EQ(login(s, d), 1);
    LoginSettings again;
    again.identifier = QStringLiteral("jan");
    again.password = QStringLiteral("nowe");
    EXPECT_EQ(login(again, d), 1);
}

TEST_F(Login, CancelGivesAnEmptyDescriptor)
{
    LoginSettings s = firstStart();
    s.cancelled = true;
    QString d = QStringLiteral("serwer,123");
    EXPECT_EQ(login(s, d), 0);
    EXPECT_TRUE(d.isEmpty());
}

TEST_F(Login, EncodingIsDeterministicPerUserAndCanFail)
{
    QString a1, a2, b, c;
    ASSERT_EQ(EncodePWD(QStringLiteral("hasło"), a1, 1), 1);
    ASSERT_EQ(EncodePWD(QStringLiteral("hasło"), a2, 1), 1);
    ASSERT_EQ(EncodePWD(QStringLiteral("hasło"), b, 2), 1);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b);
    // At the cost that the next test reads from the database the length is 76: 31 characters up to
    // the salt, 22 of salt, a dollar sign and 22 of hash.
    EXPECT_LE(a1.size(), 80);
    // The failure stays switched on until it is taken back below, or later encodings would fail
    // too.
    setEncodePWDFailure(true);
    EXPECT_NE(EncodePWD(QStringLiteral("hasło"), c, 1), 1);
    EXPECT_TRUE(c.isEmpty());
    setEncodePWDFailure(false);
}

TEST_F(Login, EncodingNamesItsCostAndAnOlderCostIsRenewedAtLogIn)
{
    QString d;
    ASSERT_EQ(login(firstStart(), d), 1);
    const QString current = FUNCVAY(QStringLiteral("select haslos from UZYTKOWNIK_FK where identyfikator = 'admin'"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\$argon2id\\$v=19\\$m=65536,t=2,p=1\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{22}$"))
                    .match(current).hasMatch()) << current.toStdString();

    // stored when encodings were cheaper
    setPasswordCost(1, 8192);
    QString older;
    ASSERT_EQ(EncodePWD(QStringLiteral("Tajne-1"), older, 1), 1);
    // Zeros bring back the usual cost, so the stored text is now cheaper than what a log-in would
    // write.
    setPasswordCost(0, 0);
    EXPECT_TRUE(older.startsWith(QLatin1String("$argon2id$v=19$m=8192,t=1,p=1$"))) << older.toStdString();
    EXECSQL(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where identyfikator = 'admin'"), {older});

    LoginSettings s;
    s.identifier = QStringLiteral("admin");
    // A wrong password must not lead to a renewal, or the stored encoding would be replaced by
    // that of a password the user does not have.
    s.password = QStringLiteral("zle");
    EXPECT_EQ(login(s, d), 0);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select haslos from UZYTKOWNIK_FK where identyfikator = 'admin'")), older)
        << "a refused log-in changes nothing";
    s.password = QStringLiteral("Tajne-1");
    EXPECT_EQ(login(s, d), 1);
    // Encoding is deterministic per user, so the renewed text equals the first one exactly. The
    // log-in after it shows that the renewed text is accepted.
    EXPECT_EQ(FUNCVAY(QStringLiteral("select haslos from UZYTKOWNIK_FK where identyfikator = 'admin'")), current);
    EXPECT_EQ(login(s, d), 1);
}

TEST_F(Login, OnlyAWholeEncodingOfItsFormIsTakenForThePassword)
{
    // 8 KiB is the least memory Argon2 takes for one lane, which keeps the calls below cheap.
    setPasswordCost(1, 8);
    QString good;
    ASSERT_EQ(EncodePWD(QStringLiteral("Tajne-1"), good, 3), 1);
    setPasswordCost(0, 0);
    ASSERT_TRUE(good.startsWith(QLatin1String("$argon2id$v=19$m=8,t=1,p=1$"))) << good.toStdString();
    EXPECT_TRUE(passwordMatches(QStringLiteral("Tajne-1"), 3, good));
    EXPECT_FALSE(passwordMatches(QStringLiteral("Tajne-2"), 3, good));
    // Each text spoils one thing: a part too many, other parallelism, a huge memory figure, a
    // missing number, another Argon2 variant, an empty hash, and a character outside the alphabet.
    // The copies are needed because replace and insert change the string they are called on.
    const QString spoilt[] = {
        good + QStringLiteral("$x"),
        QString(good).replace(QLatin1String("p=1"), QLatin1String("p=2")),
        QString(good).replace(QLatin1String("m=8,"), QLatin1String("m=1234567890,")),
        QString(good).replace(QLatin1String("t=1,"), QLatin1String("t=,")),
        QString(good).replace(QLatin1String("$argon2id$"), QLatin1String("$argon2i$")),
        good.left(good.lastIndexOf(QLatin1Char('$')) + 1),
        QString(good).insert(good.lastIndexOf(QLatin1Char('$')) + 1, QLatin1Char('-')),
    };
    for (const QString &s : spoilt)
        EXPECT_FALSE(passwordMatches(QStringLiteral("Tajne-1"), 3, s)) << s.toStdString();
}

TEST_F(Login, PepperComesWithTheDatabaseAndIsReadOncePerConnection)
{
    EXPECT_EQ(FUNCVAY(QStringLiteral("select length(wartosc) from PARAMETRY_BAZY where nazwa = 'sol_hasel'")), "64");
    QString first, again;
    ASSERT_EQ(EncodePWD(QStringLiteral("hasło"), first, 5), 1);
    // total_changes() counts the rows changed on this connection. It is read after the first
    // encoding, so the comparison covers the second one alone.
    const QString writes = FUNCVAY(QStringLiteral("select total_changes()"));
    ASSERT_EQ(EncodePWD(QStringLiteral("hasło"), again, 5), 1);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select total_changes()")), writes) << "no write per encoding";
    EXPECT_EQ(again, first);
    // a new database has a pepper of its own
    db::Connection::closeThreadConnection();
    db::Settings other = db::settings();
    other.embeddedPath = m_dir.filePath(QStringLiteral("inna.db"));
    db::setSettings(other);
    // Password and user number are the same as before, so a different result can only come from
    // the other database.
    ASSERT_EQ(EncodePWD(QStringLiteral("hasło"), again, 5), 1);
    EXPECT_NE(again, first);
}

TEST_F(Login, LoggingInAgainKeepsTheConnectionOfTheSameDatabase)
{
    QString d;
    ASSERT_EQ(login(firstStart(), d), 1);
    // The connection's name serves as its identity: the same name after a second log-in means that
    // nothing was reopened.
    const QString first = db::Connection::current()->database().connectionName();
    LoginSettings again;
    again.identifier = QStringLiteral("admin");
    again.password = QStringLiteral("Tajne-1");
    ASSERT_EQ(login(again, d), 1);
    EXPECT_EQ(db::Connection::current()->database().connectionName(), first);

    // a log-in that names another database never goes on on the one before
    db::Settings other = db::settings();
    other.embeddedPath = m_dir.filePath(QStringLiteral("inna.db"));
    db::useSettings(other);
    const QString onOther = db::Connection::current()->database().connectionName();
    ASSERT_EQ(login(again, d), 1);
    db::Connection *c = db::Connection::current();
    // The log-in belongs to the database at dbPath(), so it must leave the connection to inna.db
    // and may not bring back the first one either: a third name is expected.
    EXPECT_NE(c->database().connectionName(), onOther);
    EXPECT_NE(c->database().connectionName(), first);
    EXPECT_EQ(c->database().databaseName(), dbPath());
}

TEST_F(Login, IdentifiersAreRefusedNeverCut)
{
    struct Case { const char *id; const char *says; };
    // "ADMINISTR" has nine characters, one over the limit. Cutting it would create a user under a
    // name nobody typed, so each case also checks that no row was written.
    const Case cases[] = {{"ADMINISTR", "najwyżej 8 znaków"}, {"AD\tMIN", "tabulacji"},
                          {"AD\nMIN", "końca wiersza"}};
    for (const Case &c : cases) {
        LoginSettings s = firstStart();
        s.adminIdentifier = QString::fromUtf8(c.id);
        QString d;
        EXPECT_EQ(login(s, d), 0) << c.id;
        const auto shown = takeMessages();
        ASSERT_EQ(shown.size(), 1u) << c.id;
        EXPECT_TRUE(shown.front().text.contains(QString::fromUtf8(c.says))) << shown.front().text.toStdString();
        EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from UZYTKOWNIK_FK")), "0") << c.id;
    }
    QString d;
    ASSERT_EQ(login(firstStart(), d), 1);
    LoginSettings s;
    // A comparison that stopped at the zero character would take this for "admin" and let it in
    // with the right password.
    s.identifier = QStringLiteral("admin") + QChar(0) + QStringLiteral("x");
    s.password = QStringLiteral("Tajne-1");
    EXPECT_EQ(login(s, d), 0);
    s.identifier = QStringLiteral("adminxyz9");
    EXPECT_EQ(login(s, d), 0);
    // Takes the last message, since the refused log-in before may have left one as well.
    EXPECT_TRUE(takeMessages().back().text.contains(QStringLiteral("najwyżej 8 znaków")));
}

TEST_F(Login, FoldersLieUnderTheTestRoot)
{
    // For each code the folder must exist once the call returns and lie under the test's temporary
    // folder, so that files written there stay out of real data.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 100, 101, 102, 103}) {
        QString target;
        GetDataPath(code, code == 0 || code == 103 ? 3 : 1, target);
        EXPECT_TRUE(target.startsWith(m_dir.path())) << code;
        EXPECT_TRUE(QDir(target).exists()) << code;
    }
}

} // namespace
