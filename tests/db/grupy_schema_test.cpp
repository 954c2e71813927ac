/*
 * Builds a version 3 file with clashing group names, upgrades it through upgradedOlder, then
 * queries the upgraded file to see how names are told apart and kept unique.
 */
#include "dbtest.h"

#include <db/embedded.h>


namespace {

class GrupySchema : public DbTest {};

} // namespace

// A file of the last version: groups of one company whose names differ only
// in case, and a table that version did not have yet.
TEST_F(GrupySchema, AnOlderFileKeepsEveryGroupAndRefusesANameTwiceAfterTheUpgrade)
{
    sql(QStringLiteral("select 1"));
    const QString path = home.filePath(QStringLiteral("wersja3.db"));
    // The old index compares case, so it accepts all three spellings in company 1; the last also
    // ends in a blank.
    ASSERT_EQ(upgradedOlder(path, {"drop table GRUPA",
                                   "create table GRUPA (id_firmy integer not null, id_grupy integer not null, nazwa_grupy varchar(30) not null, "
                                   "czy_aktywna integer not null default 1, primary key (id_firmy, id_grupy))",
                                   "create unique index KEY_WG_NAZWA_GRUPY on GRUPA(id_firmy, nazwa_grupy)",
                                   "insert into GRUPA values (0, 0, 'Administratorzy', 1), (1, 1, 'Biuro', 1), (1, 2, 'BIURO', 0), "
                                   "(1, 3, 'biuro ', 1), (2, 1, 'Biuro', 1)",
                                   "drop table GLO_UPRAWNIENIA_UZYTKOWNIK"}, 3), QString());
    // The first group keeps its name; the others get a number, here equal to their id_grupy, and
    // 'biuro ' loses its trailing blank before it.
    EXPECT_EQ(one(QStringLiteral("select group_concat(nazwa_grupy, '|') from (select nazwa_grupy from GRUPA "
                                 "where id_firmy = 1 order by id_grupy)")).toString(),
              QStringLiteral("Biuro|BIURO (2)|biuro (3)"));
    EXPECT_EQ(one(QStringLiteral("select nazwa_grupy from GRUPA where id_firmy = 2")).toString(), QStringLiteral("Biuro"));
    // Key (2, 5) is free, so only the name can be refused: it differs from company 2's 'Biuro' in
    // case alone.
    EXPECT_FALSE(db::execute(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy) values (2, 5, 'BIURO')")).ok);
    EXPECT_TRUE(db::execute(QStringLiteral("insert into GLO_UPRAWNIENIA_UZYTKOWNIK (id_glo_uprawnienia, id_uzytkownika) values (1, 1)")).ok)
        << "a table the older file lacked is made";
}
