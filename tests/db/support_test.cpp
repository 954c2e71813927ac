#include "support/embedded.h"

#include <libs/coredata/coredata.h>

#include "runtime/threads.h"

#include <gtest/gtest-spi.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<bool> g_unwound{false};

} // namespace

// A halt deep in the program, on any thread, fails the running test and ends
// only what halted: the test process goes on and reports.
TEST(TestSupport, AHaltInsideATestFailsItAndTheProcessGoesOn)
{
    testsupport::EmbeddedHome home;
    g_unwound = false;
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::thread t([] {
                try {
                    rt::halt(0);
                } catch (const rt::Halted &) {
                    g_unwound = true;
                }
            });
            t.join();
        },
        "the program halted (status 0)");
    EXPECT_TRUE(g_unwound);
}

// Each home starts from the working context a new program has.
TEST(TestSupport, EveryHomeStartsFromAFreshWorkingContext)
{
    {
        testsupport::EmbeddedHome first;
        DANE_ID_FIRMY = 7;
        DANE_SYMBOL_WALUTY = QStringLiteral("EUR");
        DANE_OPIS_PRN = QStringList{QStringLiteral("opis")};
        server::registerProcedure(QStringLiteral("NOWA_FIRMA"), [](const db::Params &) { return server::code(99); });
        testsupport::sql(QStringLiteral("insert into FIRMA (nazwa) values ('Alfa')"));
    }
    testsupport::EmbeddedHome second;
    EXPECT_EQ(DANE_ID_FIRMY.get(), 0);
    EXPECT_EQ(DANE_SYMBOL_WALUTY.get(), QStringLiteral("PLN"));
    EXPECT_TRUE(DANE_OPIS_PRN.isEmpty());
    EXPECT_EQ(testsupport::one(QStringLiteral("select count(*) from FIRMA where nazwa = 'Alfa'")).toInt(), 0);
    const db::Result own = db::execute(QStringLiteral("CALL NOWA_FIRMA(?, ?, ?)"), {123456, 0, 0});
    EXPECT_TRUE(own.rows.empty() || own.rows.front().value(0).toInt() != 99) << "the server's own procedure again";
}
