/*
 * Zeroes one 4096-byte page near the end of a copied database and follows the damage to the
 * message the user sees. The copy must still open as Ready; the damage comes out only once the
 * file checks have been waited for, and the box must then name the file and appear a single time.
 */
#include "road_fixture.h"

#include "shell/program.h"

#include <db/embedded.h>

#include <QFile>

// A page damaged deep inside the file is found by the look through every
// page behind the start; the program tells the user once, in its own box,
// while it goes on.
TEST_F(ShellTest, ADamageFoundBehindTheStartIsToldOnce)
{
    testsupport::fillActivityLog();
    const QString folder = home.filePath(QStringLiteral("uszkodzona"));
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("zordi.db"));
    ASSERT_TRUE(QFile::copy(home.dbPath(), file));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // More than 300 pages puts the zeroed page, the 40th from the end, beyond the first 260,
        // so it lies well away from the start.
        ASSERT_GT(f.size(), 300 * 4096);
        f.seek(f.size() - 40 * 4096);
        f.write(QByteArray(4096, '\0'));
    }
    const QString text = QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.|"
                                        "Program nie zapisze w nim żadnych zmian. Odtwórz bazę danych z kopii zapasowej "
                                        "(na przykład wykonanej przy zamykaniu programu) w miejsce tego pliku i uruchom program ponownie.")
                             .arg(QDir::toNativeSeparators(file));
    shell::runProgram({QStringLiteral("zodivar")}, [&] {
        QString message;
        ASSERT_EQ(db::prepareEmbedded(file, &message), db::OpenStatus::Ready) << message.toStdString();
        db::waitForFileChecks();
        const auto box = d.expectMessage(QStringLiteral("jest uszkodzony"));
        EXPECT_EQ(box.request.text, text);
        EXPECT_EQ(box.request.caption, QStringLiteral("KV-Zordi: Ostrzeżenie"));
    });
    // Threads are joined before the count, so that a box shown late by one of them is counted too.
    ASSERT_TRUE(rt::joinAll(5000));
    int told = 0;
    for (const auto &m : d.messages())
        told += m.request.text.contains(QStringLiteral("jest uszkodzony")) ? 1 : 0;
    EXPECT_EQ(told, 1);
}
