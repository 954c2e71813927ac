#include "support/embedded.h"

#include <db/connection.h>
#include <db/embedded.h>
#include <db/statement.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QSet>

namespace {

class KatalogiTest : public testsupport::EmbeddedTest {};

} // namespace

// A database of the version before the catalogues: no print catalogue, an
// empty list of global rights and resource keys of 20 characters.
TEST_F(KatalogiTest, AnUpgradedDatabaseGetsThePrintsAndTheGlobalRights)
{
    one(QStringLiteral("select 1"));   // the file exists, with all of it in the file itself
    const QString path = home.filePath(QStringLiteral("wersja3.db"));
    ASSERT_EQ(testsupport::olderFile(home.dbPath(), path,
                                     {"drop table WYDRUKI",
                                      "delete from GLO_UPRAWNIENIA",
                                      "drop table GRUPA_ZASOBY",
                                      "create table GRUPA_ZASOBY (id_firmy integer not null, id_grupy integer not null, typ varchar(1) not null, "
                                      "id_typu_funkcji varchar(20) not null, id_lata_obrot integer not null default 0)",
                                      "insert into GRUPA_ZASOBY values (1, 1, 'K', '201', 7)"},
                                     3),
              QString());
    QString message;
    ASSERT_EQ(testsupport::openUpgraded(path, &message), db::OpenStatus::Upgraded) << message.toStdString();

    EXPECT_EQ(one(QStringLiteral("select count(*) from GLO_UPRAWNIENIA")).toInt(), 3);
    EXPECT_EQ(one(QStringLiteral("select id_typu_funkcji from GRUPA_ZASOBY")).toString(), "201");
    sql(QStringLiteral("insert into GRUPA_ZASOBY values (1, 1, 'K', ?, 7)"), {QString(40, QLatin1Char('9'))});
    // the catalogue of prints, grouped by print group, one print under two groups
    EXECVAX(QStringLiteral("CALL pr_fk_PobierzListeWydrukow(?)"), {1});
    QStringList kody;
    QStringList ksiegaGlowna;
    while (NEXT(VAX_FK)) {
        if (kody.isEmpty() || kody.last() != VAX_FK.col(3))
            kody << VAX_FK.col(3);
        if (VAX_FK.col(1) == QLatin1String("201"))
            ksiegaGlowna << VAX_FK.col(3);
    }
    EXPECT_EQ(kody.size(), QSet<QString>(kody.begin(), kody.end()).size()) << "each group comes once";
    EXPECT_TRUE(kody.contains("DEKLARACJE"));
    EXPECT_EQ(ksiegaGlowna, (QStringList{"KSIEGA_K_1", "ZBIOR"}));
}
