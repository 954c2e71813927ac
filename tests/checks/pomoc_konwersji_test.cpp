/*
 * Drives the conversion window through the headless driver, once with a URL opener that succeeds
 * and once with one that refuses. The fixture aims the program path at the folder that should hold
 * the page, and the stub opener records each address it is asked for. Both rounds therefore check
 * the same request and differ only in the warning that follows.
 */
#include "rozrachunki_fixture.h"

#include "ui/headless/driver.h"

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/openurl.h"
#include "runtime/register.h"
#include "runtime/threads.h"

#include <QDir>
#include <QUrl>

// The conversion of the settlements asks to read its description first: its
// "Pomoc" (Ctrl+P) opens the page beside the program, and when the desktop
// has no program to open it the user is told so, with the page's place.

namespace {

class PomocKonwersji : public SettlementWindowTest {
protected:
    void SetUp() override
    {
        SettlementWindowTest::SetUp();
        m_folder = GGG::PROGRAMPATH.get();
        GGG::PROGRAMPATH = QStringLiteral(ZORDI_PROGRAM_DIR);
    }
    void TearDown() override
    {
        // The opener captures locals of the test body by reference, and those are gone by now, so
        // it is removed before the base class closes any remaining windows.
        rt::setUrlOpener({});
        GGG::PROGRAMPATH = m_folder;
        SettlementWindowTest::TearDown();
    }

private:
    QString m_folder;
};

} // namespace

TEST_F(PomocKonwersji, PomocOpensTheDescriptionOrSaysInPolishWhereItLies)
{
    const QString page = QDir(QStringLiteral(ZORDI_PROGRAM_DIR)).filePath(QStringLiteral("Konw_rozrachunki.htm"));
    struct Case {
        bool opens;
    } cases[] = {{true}, {false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opens ? "the desktop opens it" : "no program opens it");
        QStringList asked;
        rt::setUrlOpener([&asked, &c](const QString &url) {
            asked << QUrl(url).toLocalFile();
            return c.opens;
        });
        thread = rt::start([](const QString &, const QString &, const QString &) {
            rt::procedures::call(QStringLiteral("Update_Rozrachunki"));
        }, 25000);
        auto w = d.waitWindow(QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0"));
        d.key(w, rt::Key::letter('P', rt::Key::Ctrl));
        if (!c.opens) {
            const auto box = d.expectMessage(QStringLiteral("Nie można otworzyć strony"));
            EXPECT_TRUE(box.request.text.contains(QDir::toNativeSeparators(page))) << box.request.text.toStdString();
            EXPECT_EQ(box.request.caption, QStringLiteral("KV-Zordi: Ostrzeżenie"));
        }
        d.settle(w);
        // Comparing whole lists also checks the number of requests: a second attempt after the
        // refusal would fail here.
        EXPECT_EQ(asked, QStringList{page});
        EXPECT_TRUE(d.noMessagePending());
        d.key(w, rt::Key::Esc);
        // The next round waits for a window with the same title, so this one's thread must have
        // ended first.
        ASSERT_TRUE(d.waitThreadEnded(thread));
    }
}
