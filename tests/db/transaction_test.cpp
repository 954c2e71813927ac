#include "dbtest.h"

#include <db/embedded.h>
#include <db/transaction.h>

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

using Transactions = DbTest;

const char *const kZajeta = "w tej chwili zapisuje w niej inne stanowisko programu";

long firmy(const QString &name)
{
    return testsupport::one(QStringLiteral("select count(*) from FIRMA where nazwa = ?"), {name}).toLongLong();
}

} // namespace

// Another workstation holding the file's write lock: the steps never run,
// the user reads why in Polish, the database's own words stay in the detail;
// the same steps go through once the other is done.
TEST_F(Transactions, StepsOfATransactionThatCannotBeginNeverRun)
{
    auto steps = [](bool &ran) {
        return [&ran]() -> db::Result {
            ran = true;
            return db::execute(QStringLiteral("insert into FIRMA (nazwa, zordi) values ('Alfa', 1)"));
        };
    };
    testsupport::OtherWorkstationWriting other(dbPath());
    bool ran = false;
    const db::Result refused = db::inTransaction(steps(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QLatin1String(kZajeta))) << refused.error.toStdString();
    EXPECT_FALSE(refused.error.contains(QLatin1String("locked"))) << refused.error.toStdString();
    EXPECT_TRUE(refused.detail.contains(QLatin1String("locked"))) << refused.detail.toStdString();

    QString why;
    ran = false;
    EXPECT_FALSE(db::inTransaction(why, [&](QString &) { return ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(why.contains(QLatin1String(kZajeta))) << why.toStdString();

    other.release();
    EXPECT_EQ(firmy(QStringLiteral("Alfa")), 0);
    const db::Result saved = db::inTransaction(steps(ran));
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_TRUE(ran);
    EXPECT_EQ(firmy(QStringLiteral("Alfa")), 1);
}

// What the steps answer decides: a failure anywhere, an inner one too, takes
// back every statement of the whole.
TEST_F(Transactions, AFailedStepTakesBackTheWhole)
{
    auto insert = [](const char *name) {
        return db::execute(QStringLiteral("insert into FIRMA (nazwa, zordi) values (?, 1)"), {QString::fromLatin1(name)});
    };
    struct Case {
        const char *what;
        std::function<db::Result()> steps;
        bool stored;
        const char *error;
    };
    const Case cases[] = {
        {"steps that succeed", [&] { return insert("A"); }, true, ""},
        {"a step that fails", [&] { insert("A"); return db::Result::failure(QStringLiteral("nie")); }, false, "nie"},
        {"a stop without a text", [&] { insert("A"); return db::Result::failure(QString()); }, false, ""},
        {"an inner transaction that succeeds",
         [&] {
             insert("A");
             return db::inTransaction([&] { return insert("B"); });
         },
         true, ""},
        {"an inner failure the outer steps pass over",
         [&] {
             insert("A");
             (void)db::inTransaction([&] { insert("B"); return db::Result::failure(QStringLiteral("wewnątrz")); });
             return db::Result{};
         },
         false, "Nic nie zostało zapisane"},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("delete from FIRMA where id_firmy <> 0"));
        const db::Result r = db::inTransaction(c.steps);
        EXPECT_EQ(r.ok, c.stored) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(firmy(QStringLiteral("A")), c.stored ? 1 : 0) << c.what;
    }
    // an exception leaves nothing behind either, and the next transaction begins
    EXPECT_THROW((void)db::inTransaction([&]() -> db::Result { insert("C"); throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(firmy(QStringLiteral("C")), 0);
    EXPECT_TRUE(db::inTransaction([&] { return insert("C"); }).ok);
    EXPECT_EQ(firmy(QStringLiteral("C")), 1);
}

// A transaction whose connection is lost on the way (a damaged file, a
// broken link) takes its statements with it, and what the steps try after
// is not stored on a new connection on its own.
TEST_F(Transactions, AConnectionLostOnTheWayStoresNothingOfTheSteps)
{
    auto insert = [](const char *name) {
        return db::execute(QStringLiteral("insert into FIRMA (nazwa, zordi) values (?, 1)"), {QString::fromLatin1(name)});
    };
    db::Result after;
    const db::Result r = db::inTransaction([&]() -> db::Result {
        insert("A");
        db::Connection::closeThreadConnection();
        after = insert("B");
        return {};
    });
    EXPECT_FALSE(after.ok);
    EXPECT_TRUE(after.error.contains(QStringLiteral("Połączenie z bazą danych zostało przerwane"))) << after.error.toStdString();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << r.error.toStdString();
    EXPECT_EQ(firmy(QStringLiteral("A")), 0);
    EXPECT_EQ(firmy(QStringLiteral("B")), 0);
    EXPECT_TRUE(db::inTransaction([&] { return insert("C"); }).ok);
    EXPECT_EQ(firmy(QStringLiteral("C")), 1);
}

// The embedded database's own failures in words a bookkeeper understands,
// by primary and extended code; every other failure is worded where it is
// known.
TEST_F(Transactions, TheFilesOwnFailuresInPolish)
{
    const QString path = home.filePath(QStringLiteral("inny/zordi.db"));
    const QString shown = QDir::toNativeSeparators(path);
    struct Case {
        int code;
        const char *part;
    };
    const Case cases[] = {
        {5, kZajeta},                                   // busy
        {5 | (2 << 8), kZajeta},                        // busy, a snapshot
        {6, kZajeta},                                   // locked
        {8, "jest tylko do odczytu"},                   // read-only
        {10, "Nie można odczytać lub zapisać pliku"},   // input/output
        {10 | (13 << 8), "Nie można odczytać lub zapisać pliku"},
        {11, "jest uszkodzony"},                        // damaged
        {13, "zabrakło miejsca"},                       // disk full
        {14, "Nie można otworzyć pliku bazy danych"},
        {26, "jest uszkodzony"},                        // not a database
    };
    for (const Case &c : cases) {
        const QString text = db::embeddedFaultText(c.code, path, QStringLiteral("database says %1").arg(c.code));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.part))) << c.code << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("database"))) << c.code << ": " << text.toStdString();
        if ((c.code & 0xff) != 5 && c.code != 6) {
            EXPECT_TRUE(text.contains(shown)) << c.code << ": " << text.toStdString();
        }
        EXPECT_TRUE(db::isEmbeddedFault(c.code)) << c.code;
    }
    for (int code : {0, 1, 19, 19 | (8 << 8), 20})
        EXPECT_TRUE(db::embeddedFaultText(code, path).isEmpty()) << code;
}

// A file another workstation writes in when this one logs in: the opening
// waits the busy timeout and says why in Polish; once the other is done the
// file opens.
TEST_F(Transactions, ALockedFileAtLogInIsToldInPolish)
{
    const QString path = home.filePath(QStringLiteral("druga/zordi.db"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        testsupport::OtherWorkstationWriting other(path);
        QString message;
        EXPECT_EQ(db::prepareEmbedded(path, &message), db::OpenStatus::Failed);
        EXPECT_TRUE(message.contains(QLatin1String(kZajeta))) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("locked"))) << message.toStdString();
    }
    QString message;
    EXPECT_EQ(db::prepareEmbedded(path, &message), db::OpenStatus::Created) << message.toStdString();
}
