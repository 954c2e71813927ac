/*
 * Exercises what the embedded database supplies in place of a server: menu order, access rights,
 * log-in, record locks, the operation log, user parameters and the opening of the file. The
 * procedure tests put rows in place with EXECSQL, run a CALL, and judge it by KOL1 of the fetched
 * row, by ERRORCODE or by reading the tables back with FUNCVAY. The log test first sets the DANE_
 * globals, from which LOG_ADD takes the user, the company and the year. The opening test goes in
 * twice, through prepareEmbedded and through an ordinary statement, and expects the same text from
 * both.
 */
#include "dbtest.h"

#include <db/embedded.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <server/procedures.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QSqlQuery>

#include <type_traits>

namespace {

class Server : public DbTest {};

TEST(MenuIdOrder, UnderscoreSortsBeforeDigitsAndLetters)
{
    // The left one always comes first: 4_6_2 goes before 4_60 because the underscore ranks below
    // 0, and 4_6 before 4_6_1 because a beginning goes before its continuation. Both directions
    // are checked, so an answer with a fixed sign cannot pass.
    const char *pairs[][2] = {{"4_6_2", "4_60"}, {"2_9_2", "2a"}, {"5_7", "5a"}, {"7_5", "7_5a"},
                              {"4_6", "4_6_1"}, {"4_60", "4_62"}, {"4_62", "4_7"}};
    for (auto &p : pairs) {
        EXPECT_LT(server::compareMenuId(QString::fromLatin1(p[0]), QString::fromLatin1(p[1])), 0) << p[0] << " " << p[1];
        EXPECT_GT(server::compareMenuId(QString::fromLatin1(p[1]), QString::fromLatin1(p[0])), 0);
    }
}

TEST(ProcedureList, EveryProcedureStandsOnce)
{
    // the registry keeps the last of two lines of one name, so a second line
    // would silently replace the first one's procedure
    QStringList seen, twice;
    for (const server::Internal::ProcedureEntry &e : server::Internal::procedureList()) {
        // Compared in capitals, since a CALL finds its procedure in any case. A repeated name goes
        // to the second list, so a failure shows which ones they are.
        const QString name = QString::fromLatin1(e.name).toUpper();
        (seen.contains(name) ? twice : seen) << name;
    }
    EXPECT_EQ(twice, QStringList());
}

TEST_F(Server, MenuSeedIsInServerOrderWithPositions)
{
    EXECVAX(QStringLiteral("select id_menu from MENU where czy_funkcja is not null and czy_funkcja <> 1 order by id_menu collate MENUID"));
    QStringList ids;
    while (NEXT(VAX_FK))
        ids << VAX_FK.col(1);
    ASSERT_EQ(ids.size(), 147);
    // Positions count from 1. An id that is missing gives -1 + 1 = 0 and fails as well.
    EXPECT_EQ(ids.indexOf(QStringLiteral("4_60")) + 1, 64);
    EXPECT_EQ(ids.indexOf(QStringLiteral("2a")) + 1, 35);
    EXPECT_EQ(ids.indexOf(QStringLiteral("7_5a")) + 1, 137);
    EXPECT_EQ(ids.last(), QStringLiteral("8_3"));
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from MENU where czy_funkcja = 1 and id_menu like '6_02_%'")),
              QStringLiteral("3"));
}

TEST_F(Server, RightToAFunction)
{
    EXECSQL(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values ('ADMIN'), ('jan'), ('ewa')"));
    // The memberships are written in another case than the users, so matching them must ignore
    // case. Group 0 of company 0 makes the administrator, whose right then holds in company 5 too.
    EXECSQL(QStringLiteral("insert into GRUPA_UZYTKOWNIK values (0, 0, 'admin'), (5, 1, 'JAN'), (5, 2, 'ewa')"));
    EXECSQL(QStringLiteral("insert into GRUPA values (5, 1, 'Księgowi', 1), (5, 2, 'Byli', 0)"));
    // The second group does hold 6_02_2, so ewa is refused only because her group is marked 0 in
    // GRUPA.
    EXECSQL(QStringLiteral("insert into GRUPA_MENU values (5, 1, '6_02_1'), (5, 2, '6_02_2')"));
    struct Case { long company; const char *user; const char *menu; int allowed; };
    const Case cases[] = {
        {5, "Admin", "6_02_3", 1},   // administrator, any case
        {5, "jan", "6_02_1", 1},     // member of a group holding the row
        {5, "jan", "6_02_2", 0},     // not granted to his group
        {6, "jan", "6_02_1", 0},     // another company
        {5, "ewa", "6_02_2", 0},     // an inactive group grants nothing
        {5, "nikt", "6_02_1", 0},
    };
    for (const auto &c : cases) {
        EXECSQL(QStringLiteral("CALL USTAL_PRAWO_DOSTEPU_FUNKCJA(?, ?, ?)"),
                {qlonglong(c.company), QString::fromLatin1(c.user), QString::fromLatin1(c.menu)});
        // A refusal is an answer and not an error: even the unknown user gets a row with 0.
        ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
        ASSERT_TRUE(NEXT(ZAPYTANIESQL));
        EXPECT_EQ(ZAPYTANIESQL.KOL1.toInt(), c.allowed) << c.user << " " << c.menu;
    }
}

TEST_F(Server, LoginRecordsTheInstanceAndLogoutEndsIt)
{
    EXECSQL(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values ('jan')"));
    // The user is stored as jan and logs in as JAN; the row found must be the same one.
    EXECSQL(QStringLiteral("CALL Zaloguj_uzytkownika(?, '')"), {QStringLiteral("JAN")});
    ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    EXPECT_EQ(FUNCVAY(QStringLiteral("select hostprocess from UZYTKOWNIK_FK where identyfikator='jan'")).toLongLong(),
              QCoreApplication::applicationPid());
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from ZALOGOWANI")), QStringLiteral("1"));
    EXECSQL(QStringLiteral("CALL Wyloguj_uzytkownika(?)"), {QStringLiteral("jan")});
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from ZALOGOWANI")), QStringLiteral("0"));
    // Unlike the question about a right, a log-in with an unknown name fails as a server error.
    EXECSQL(QStringLiteral("CALL Zaloguj_uzytkownika(?, '')"), {QStringLiteral("obcy")});
    EXPECT_EQ(ERRORCODE(), kErrServer);
}

TEST_F(Server, RemovesOnlyLocksOfInstancesThatNoLongerRun)
{
    EXECSQL(QStringLiteral("insert into UZYTKOWNIK_FK (id_uzytkownika, identyfikator) values (3, 'jan')"));
    EXECSQL(QStringLiteral("CALL Zaloguj_uzytkownika(?, '')"), {QStringLiteral("jan")});
    // Has to be the name the procedure takes for this computer; otherwise lock 2 would pass for
    // another computer's and stay.
    const QString host = QSysInfo::machineHostName().isEmpty() ? QStringLiteral("localhost") : QSysInfo::machineHostName();
    const qlonglong self = QCoreApplication::applicationPid();
    const qlonglong gone = 0x3FFFFFF0;   // beyond any process id of this system
    // Lock 1 belongs to this running process, lock 2 to a process of this computer that is gone,
    // lock 3 to the same number on another computer. Only lock 2 may go, since a process elsewhere
    // cannot be looked up from here; the answer is 1 removed, with 1 and 3 left.
    EXECSQL(QStringLiteral("insert into BLOKADY values ('firma', 1, 3, ?, ?, getdate()), ('firma', 2, 3, ?, ?, getdate()), "
                           "('firma', 3, 3, 'inny-komputer', ?, getdate())"),
            {host, self, host, gone, gone});
    EXECSQL(QStringLiteral("CALL USUN_BLOKADY(?)"), {QStringLiteral("JAN")});
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ZAPYTANIESQL.KOL1.toInt(), 1);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select group_concat(id_rekordu) from (select id_rekordu from BLOKADY order by 1)")),
              QStringLiteral("1,3"));
}

TEST_F(Server, NewDatabaseIsCreatedAndSecondOpenFindsIt)
{
    // This first statement creates the file and its starting rows; the opening below then meets a
    // file that already exists.
    EXPECT_EQ(FUNCVAY(QStringLiteral("select nazwa_grupy from GRUPA where id_firmy=0 and id_grupy=0")),
              QStringLiteral("Administratorzy"));
    EXPECT_TRUE(QFile::exists(dbPath()));
    EXPECT_EQ(db::prepareEmbedded(dbPath()), db::OpenStatus::Ready);
}

// A file that cannot be opened reads as empty, which differs from each content compared below, so
// a vanished file is noticed.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Server, BadFilesAreRefusedAndNeverOverwritten)
{
    // Another program's database and one written by a newer version.
    const QString foreign = m_dir.filePath(QStringLiteral("obca.db"));
    const QString newer = m_dir.filePath(QStringLiteral("nowsza.db"));
    {
        auto d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        d.setDatabaseName(foreign);
        d.open();
        QSqlQuery(d).exec(QStringLiteral("create table t(x)"));
        d.close();
        d.setDatabaseName(newer);
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("create table t(x)"));
        // The application id is what tells this file from the foreign one; the version one above
        // the current then makes it too new.
        q.exec(QStringLiteral("PRAGMA application_id=%1").arg(db::kApplicationId));
        q.exec(QStringLiteral("PRAGMA user_version=%1").arg(server::schemaVersion() + 1));
        d.close();
    }
    // Comes after the block because Qt wants no QSqlDatabase or QSqlQuery of a connection left
    // when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    // The length of 16 takes in the closing zero byte of the SQLite header. The file therefore
    // starts like a real one and breaks only after it.
    QByteArray corrupt("SQLite format 3\0", 16);
    corrupt += QByteArray(4096, '\x7f');
    struct Case { const char *name; QByteArray content; db::OpenStatus expected; const char *says; };
    // The two made databases are read into memory here, before the loop opens the same paths for
    // writing and empties them.
    const Case cases[] = {
        {"tekst.db", QByteArray("to nie jest baza danych"), db::OpenStatus::NotADatabase, "nie jest bazą danych programu"},
        {"uszkodzona.db", corrupt, db::OpenStatus::NotADatabase, "lub jest uszkodzony"},
        {"obca.db", readAll(foreign), db::OpenStatus::Foreign, "nie jest bazą danych programu"},
        {"nowsza.db", readAll(newer), db::OpenStatus::TooNew, "nowszą wersję programu"},
    };
    for (const auto &c : cases) {
        const QString path = m_dir.filePath(QString::fromLatin1(c.name));
        {
            // The inner block closes the file, so that its bytes are written before the database
            // code opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        QString message;
        EXPECT_EQ(db::prepareEmbedded(path, &message), c.expected) << c.name;
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << c.name << ": " << message.toStdString();
        // The program's own way in: the statement fails with the same text.
        db::Settings s = db::settings();
        s.embeddedPath = path;
        db::setSettings(s);
        EXECSQL(QStringLiteral("select count(*) from FIRMA"));
        EXPECT_EQ(ERRORCODE(), kErrServer) << c.name;
        EXPECT_EQ(FILEERROR(), message) << c.name;
        EXPECT_FALSE(NEXT(ZAPYTANIESQL));
        // A refused file must keep every byte, and the missing -wal shows that no write-ahead log
        // was left beside it.
        EXPECT_EQ(readAll(path), c.content) << c.name;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal"))) << c.name;
    }
}

// The kind, the module and the details are of three types: a call that
// swaps two of them, or passes plain texts, does not compile.
static_assert(std::is_invocable_v<decltype(&LOG_ADD), long, LogKind, LogModule, LogDetails>);
static_assert(!std::is_invocable_v<decltype(&LOG_ADD), long, LogModule, LogKind, LogDetails>);
static_assert(!std::is_invocable_v<decltype(&LOG_ADD), long, LogKind, LogModule, QString>);
static_assert(!std::is_invocable_v<decltype(&LOG_ADD), long, QString, QString, QString>);

TEST_F(Server, LogEntryCarriesTheWorkingContext)
{
    DANE_ID_UZYTKOWNIKA_NR = 4;
    DANE_ID_FIRMY = 2;
    DANE_LATA_OBROTOWE = 9;
    // Fails on purpose, so that an error is standing which the log's own insert could otherwise
    // replace.
    EXECSQL(QStringLiteral("select nie_ma from FIRMA"));
    LOG_ADD(17, kLogInformacja, kLogSystem, LogDetails(QStringLiteral("Usunięcie firmy")));
    EXPECT_EQ(ERRORCODE(), kErrServer);   // the caller's own state is untouched
    EXECVAX(QStringLiteral("select ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, ID_REKORDU, MODUL_OPERACJI, RODZAJ_OPERACJI, "
                           "SZCZEGOLY_OPERACJI, ZRODLO from UZYTKOWNIK_FK_LOG"));
    ASSERT_TRUE(NEXT(VAX_FK));
    QStringList cols;
    for (int i = 1; i <= 8; ++i)
        cols << VAX_FK.col(i);
    // The first three values come from the globals and 17 from the call; the last one was not
    // passed by the caller at all.
    EXPECT_EQ(cols.join(QLatin1Char('|')), QStringLiteral("4|2|9|17|SYS|I|Usunięcie firmy|A"));
    // The first argument chooses the list, M for modules and R for kinds of operation; the code is
    // matched in any case, as sys shows.
    EXPECT_EQ(LOG_DISPLAY(QStringLiteral("M"), QStringLiteral("sys")), QStringLiteral("Pozostałe"));
    EXPECT_EQ(LOG_DISPLAY(QStringLiteral("R"), QStringLiteral("I")), QStringLiteral("Inne operacje"));
}

TEST_F(Server, UserParametersRoundTrip)
{
    DANE_ID_FIRMY = 3;
    DANE_ID_UZYT = QStringLiteral("jan");
    EXPECT_EQ(GETPARAMETRU(69), QString());
    PUTPARAMETRU(69, QStringLiteral("tak"), 0);
    // Differs from the first value only in case: the new spelling must win, and it must replace
    // the row rather than add a second.
    PUTPARAMETRU(69, QStringLiteral("TAK"), 0);
    EXPECT_EQ(GETPARAMETRU(69), QStringLiteral("TAK"));
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from OPCJE_UZYTKOWNIKA")), QStringLiteral("1"));
}

} // namespace
