#include "dbtest.h"

#include <db/connection.h>
#include <db/embedded.h>
#include <db/transaction.h>

#include <QDir>

#include <sqlite3.h>

namespace {

/** How many rows of FIRMA bear the name, read by a plain connection of the
 *  file's own: what the file holds, whatever the program's connections do. */
int rowsInFile(const QString &path, const char *name)
{
    sqlite3 *h = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, "select count(*) from FIRMA where nazwa = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW)
                count = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return count;
}

} // namespace

// A save whose statements ran before the look through the pages found a
// damage is not committed after the user was told that nothing more is
// written: it is rolled back, and says why in the damage's words.
TEST_F(DbTest, ASaveEndingAfterADamageWasFoundIsRolledBack)
{
    const db::Result r = db::inTransaction([&]() -> db::Result {
        const db::Result written = sql(QStringLiteral("insert into FIRMA (nazwa, zordi) values ('Po uszkodzeniu', 1)"));
        if (!written.ok)
            return written;
        // as the look behind the start does when it finds a damage
        db::damagedFound(dbPath());
        db::retireConnections();
        return {};
    });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.|").arg(QDir::toNativeSeparators(dbPath()))))
        << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QString::fromUtf8("Program nie zapisze w nim żadnych zmian"))) << r.error.toStdString();
    db::Connection::closeThreadConnection();
    EXPECT_EQ(rowsInFile(dbPath(), "Po uszkodzeniu"), 0);
}
