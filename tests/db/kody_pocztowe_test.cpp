#include "dbtest.h"

#include <db/embedded.h>


// The postal-code dictionary of the address forms reaches a database that an
// older version wrote, once and without touching what the user keeps there.

namespace {

class KodyPocztowe : public DbTest {
protected:
    /** A copy of a new database as the older version left it. */
    QString starsza(const QString &name, const QStringList &steps)
    {
        sql(QStringLiteral("select 1"));
        const QString path = home.filePath(name);
        EXPECT_EQ(testsupport::olderFile(dbPath(), path, steps, 3), QString());
        return path;
    }
    void otworz(const QString &path)
    {
        QString message;
        ASSERT_EQ(testsupport::openUpgraded(path, &message), db::OpenStatus::Upgraded) << message.toStdString();
    }
};

TEST_F(KodyPocztowe, AnOlderDatabaseGetsTheMissingCodesOnce)
{
    struct Przypadek {
        const char *name;
        QStringList steps;
    };
    const Przypadek przypadki[] = {
        {"bez_tabeli.db", {QStringLiteral("drop table KOD_POCZTOWY")}},
        {"pusta.db", {QStringLiteral("delete from KOD_POCZTOWY")}},
        // the user's own rows, one of them under a code the dictionary ships
        {"wlasne.db",
         {QStringLiteral("delete from KOD_POCZTOWY"),
          QStringLiteral("insert into KOD_POCZTOWY (kod, miasto, wojewodztwo) values ('00-001', 'Warszawa-Centrum', 'mazowieckie'), "
                         "('34-500', 'Zakopane', 'małopolskie')")}},
    };
    for (const Przypadek &p : przypadki) {
        otworz(starsza(QString::fromLatin1(p.name), p.steps));
        EXPECT_EQ(one(QStringLiteral("PRAGMA user_version")).toInt(), server::schemaVersion()) << p.name;
        EXPECT_EQ(one(QStringLiteral("select count(*) from KOD_POCZTOWY where kod = '30-001' and miasto = 'Kraków' "
                                     "and wojewodztwo = 'małopolskie'")).toInt(), 1) << p.name;
        EXPECT_EQ(one(QStringLiteral("select count(*) from (select kod from KOD_POCZTOWY group by kod having count(*) > 1)")).toInt(), 0)
            << p.name;
        EXPECT_EQ(one(QStringLiteral("select count(*) from KOD_POCZTOWY where kod in ('00-001', '65-001', '66-400')")).toInt(), 3)
            << p.name;
    }
    EXPECT_EQ(one(QStringLiteral("select miasto from KOD_POCZTOWY where kod = '00-001'")).toString(), "Warszawa-Centrum");
    EXPECT_EQ(one(QStringLiteral("select miasto from KOD_POCZTOWY where kod = '34-500'")).toString(), "Zakopane");
}

TEST_F(KodyPocztowe, ANewDatabaseShipsEveryVoivodeshipCapital)
{
    EXPECT_EQ(one(QStringLiteral("select count(distinct wojewodztwo) from KOD_POCZTOWY")).toInt(), 16);
    EXPECT_EQ(one(QStringLiteral("select count(*) from KOD_POCZTOWY")).toInt(),
              one(QStringLiteral("select count(distinct kod) from KOD_POCZTOWY")).toInt());
}

} // namespace
