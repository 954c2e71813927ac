/*
 * Puts a version 5 table of fiscal years through the upgrade, then adds, deletes and adds a year
 * to see which ids the upgraded table gives.
 */
#include "dbtest.h"

#include <db/embedded.h>

namespace {

class LataSchema : public DbTest {
protected:
    // Adds a year to company 3 without an id and returns the one the database chose. The id is
    // looked up by name, so the name must not be in use in that company.
    qlonglong nowyRok(const QString &name)
    {
        EXPECT_TRUE(db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy) values (3, ?)"), {name}).ok);
        return one(QStringLiteral("select id_lata_obrot from LATA_OBROTOWE where id_firmy = 3 and rok_obrotowy = ?"), {name}).toLongLong();
    }
};

} // namespace

// A file of the last version, whose fiscal-year ids were given as the largest
// plus one: after the upgrade its years are whole, and the id of a year
// deleted after it is never given again.
TEST_F(LataSchema, AnOlderFileKeepsItsYearsAndNeverGivesADeletedYearsIdAgain)
{
    sql(QStringLiteral("select 1"));
    const QString path = home.filePath(QStringLiteral("wersja5.db"));
    // A plain integer primary key takes the largest id present plus one, so a deleted last id
    // would come back. The ids 2 to 5 are left out on purpose.
    ASSERT_EQ(upgradedOlder(path, {"drop table LATA_OBROTOWE",
                                   "create table LATA_OBROTOWE (id_lata_obrot integer primary key, id_firmy integer not null, "
                                   "rok_obrotowy varchar(50) not null default '', poczatek_roku integer not null default 0, "
                                   "koniec_roku integer not null default 0, data_zamkniecia integer not null default 0, "
                                   "status varchar(1) not null default '0', zamkniety_okres integer not null default 0, "
                                   "zamkniete_bo integer not null default 0, odciety integer not null default 0)",
                                   "insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy) values (1, 0, 'Wzorzec'), "
                                   "(6, 3, '2015'), (7, 3, '2016')"}, 5), QString());
    // The gap between 1 and 6 must survive: years are not renumbered.
    EXPECT_EQ(one(QStringLiteral("select group_concat(id_lata_obrot || ':' || rok_obrotowy, '|') from "
                                 "(select * from LATA_OBROTOWE order by id_lata_obrot)")).toString(),
              QStringLiteral("1:Wzorzec|6:2015|7:2016"));
    const qlonglong latest = nowyRok(QStringLiteral("2017"));
    // Numbering goes on from the largest id carried over, 7.
    EXPECT_EQ(latest, 8);
    ASSERT_TRUE(db::execute(QStringLiteral("delete from LATA_OBROTOWE where id_lata_obrot = ?"), {latest}).ok);
    // With 8 deleted the largest id present is 7 again, and largest plus one would give 8; 9 shows
    // that the highest id ever given is remembered.
    EXPECT_EQ(nowyRok(QStringLiteral("2017 N")), 9) << "the deleted latest year's id stays unused";
}
