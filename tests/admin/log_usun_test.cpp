/*
 * Follows a purge of the log from the browse's hidden button through the purge window and its
 * question to the server procedure TG_DEL_LOG. The fixture puts a wrapper around that procedure,
 * which records the arguments of each call and can be told to fail. The tests then compare three
 * things: the recorded calls, the rows left in the table and the list the browse shows.
 * Ctrl+Shift+S has to come before the button or Del, since the purge stays hidden until then.
 */
#include "log_fixture.h"
#include <runtime/toolkit.h>
#include <libs/coredata/coredata.h>

#include <server/procedures.h>

#include <QMutex>

namespace {

class LogUsunTest : public LogTest {
protected:
    // The three rows lie before, exactly at and after 2 March 2026 10:00:00, the moment used by
    // the purge test, so a wrong comparison at the boundary shows at once.
    void SetUp() override
    {
        LogTest::SetUp();
        wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("stary"), "2026-03-01 08:00:00");
        wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("na granicy"), "2026-03-02 10:00:00");
        wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("nowy"), "2026-03-03 08:00:00");
        server::registerProcedure(QStringLiteral("TG_DEL_LOG"), [this](const db::Params &args) {
            {
                // The lock covers the recording alone and is released before the real purge runs,
                // so a slow purge does not hold up wywolania.
                QMutexLocker l(&m_mutex);
                calls.push_back(args);
            }
            return failWith.isEmpty() ? server::Internal::TG_DEL_LOG(args) : db::Result::failure(failWith);
        });
    }
    void TearDown() override
    {
        LogTest::TearDown();
        // The wrapper keeps a pointer to this fixture, so the plain procedure has to be registered
        // again before the fixture is destroyed.
        server::registerProcedure(QStringLiteral("TG_DEL_LOG"), server::Internal::TG_DEL_LOG);
    }
    /** The browse with its hidden purge shown, and the purge window opened. */
    rt::WindowPtr usuwanie(const rt::WindowPtr &w)
    {
        d.key(w, rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift));
        EXPECT_FALSE(d.hidden(w, "?BUTTON8"));
        EXPECT_FALSE(d.hidden(w, "?HINT_BUTTON8"));
        d.press(w, "?BUTTON8");
        return d.waitWindow("Log_usun");
    }
    std::vector<db::Params> wywolania()
    {
        QMutexLocker l(&m_mutex);
        return calls;
    }

    QMutex m_mutex;
    std::vector<db::Params> calls;
    // Empty lets the call through to the real procedure; any text makes it fail with that text and
    // removes nothing. It is read without the lock, so set it before a purge can start.
    QString failWith;
};

} // namespace

TEST_F(LogUsunTest, DelOpensNothingUntilCtrlShiftS)
{
    auto w = otworz();
    EXPECT_TRUE(d.hidden(w, "?BUTTON8"));
    d.focus(w, "?LIST1");
    d.key(w, rt::Key::Delete);
    EXPECT_FALSE(d.findWindow("Log_usun"));
    d.key(w, rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift));
    // The same key that did nothing above now opens the window, which ties the earlier silence to
    // the hidden button.
    d.key(w, rt::Key::Delete);
    auto u = d.waitWindow("Log_usun");
    d.press(u, "?CLOSE");
    d.waitClosed(u);
}

TEST_F(LogUsunTest, NieChangesNothing)
{
    auto w = otworz();
    auto u = usuwanie(w);
    EXPECT_EQ(u->title(), "KV-Zordi: Pytanie");
    EXPECT_EQ(d.value(u, "?DATA_DEL"), coredata::dayText(coredata::today()));
    EXPECT_EQ(d.value(u, "?CZAS_DEL").size(), 8);
    d.press(u, "?B_WYBIERZ");
    const auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Czy potwierdzasz usunięcie logu?");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    EXPECT_EQ(box.request.defaultButton, 2);
    d.answer(box, "&Nie");
    d.waitClosed(u);
    d.settle(w);
    EXPECT_TRUE(wywolania().empty());
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG"), 3);
    EXPECT_EQ(szczegoly(w).size(), 3);
}

TEST_F(LogUsunTest, TakPurgesOlderRowsOnceWithTheChosenMomentAndTheListIsReadAgain)
{
    auto w = otworz();
    auto u = usuwanie(w);
    d.type(u, "?DATA_DEL", "15-01-2026");
    d.type(u, "?CZAS_DEL", "10:00:00");
    setKalendarzHook([](int, int, long) { return coredata::toDayNumber(QDate(2026, 3, 2)); });
    d.press(u, "?B_DATA_DEL");
    setKalendarzHook({});
    EXPECT_EQ(d.value(u, "?DATA_DEL"), "02-03-2026") << "the picker's date replaces the typed one";
    EXPECT_EQ(d.value(u, "?CZAS_DEL"), "10:00:00") << "the time stays";
    d.press(u, "?B_WYBIERZ");
    d.expectMessage("Czy potwierdzasz usunięcie logu?", 1);
    d.waitClosed(u);
    d.settle(w);

    const auto calls = wywolania();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value(0).toLongLong(), adam);
    // The date comes from the picker and the time from the field, joined as text. "stary" is older
    // and goes, "na granicy" equals the moment and stays, and the purge adds an entry of its own:
    // three rows again.
    EXPECT_EQ(calls[0].value(1).toString(), "02-03-2026 10:00:00");
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = 'stary'"), 0);
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = 'na granicy'"), 1) << "the moment itself is not older";
    const auto rows = d.rows(w, "?LIST1");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells.value(5), "Usunięcie logu");
    EXPECT_EQ(rows[0].cells.value(7), "Usunięcie logu: użytkownik ADAM usunął zapisy starsze od 02-03-2026 10:00:00");
    EXPECT_EQ(szczegoly(w).mid(1), (QStringList{"nowy", "na granicy"}));
}

TEST_F(LogUsunTest, AFailedPurgeIsShownAndTheListIsReadAllTheSame)
{
    failWith = QStringLiteral("Brak uprawnień do usuwania logu.");
    auto w = otworz();
    auto u = usuwanie(w);
    // Written after the browse has read its list, so finding "po" on top at the end proves a new
    // reading even though the purge failed.
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("po"), "2026-03-04 08:00:00");
    d.press(u, "?B_WYBIERZ");
    d.expectMessage("Czy potwierdzasz usunięcie logu?", 1);
    const auto box = d.expectMessage("Brak uprawnień do usuwania logu.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    d.waitClosed(u);
    d.settle(w);
    EXPECT_EQ(wywolania().size(), 1u);
    EXPECT_EQ(szczegoly(w).value(0), "po");
}

TEST_F(LogUsunTest, TheServerRefusesAMomentThatIsNoDateAndRemovesNothing)
{
    const db::Result r = db::execute(QStringLiteral("CALL TG_DEL_LOG(?, ?)"), {qlonglong(adam), QStringLiteral("31-02-2026 10:00:00")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG"), 3);
}

TEST_F(LogUsunTest, AMomentWithoutARealDateIsRefusedBeforeTheQuestion)
{
    auto w = otworz();
    auto u = usuwanie(w);
    // An impossible date is refused twice, once when typed and again by the button, and the first
    // message must be answered before the button is pressed. An empty date passes the typing and
    // is refused by the button alone.
    struct Case { const char *typed, *message; bool refusedAsTyped; } cases[] = {
        {"31-02-2024", "\"31-02-2024\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.", true},
        {"", "Podaj datę, do której log ma zostać usunięty.", false},
    };
    for (const Case &c : cases) {
        d.type(u, "?DATA_DEL", QString::fromUtf8(c.typed));
        if (c.refusedAsTyped)
            d.expectMessage(QString::fromUtf8(c.message));
        d.press(u, "?B_WYBIERZ");
        d.expectMessage(QString::fromUtf8(c.message));
        d.settle(u);
        EXPECT_TRUE(u->isOpen()) << c.typed;
        EXPECT_EQ(u->focus(), u->ctl("?DATA_DEL")) << c.typed;
        EXPECT_EQ(d.value(u, "?DATA_DEL"), QString::fromUtf8(c.typed)) << "the text stays to be mended";
    }
    EXPECT_TRUE(wywolania().empty());
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG"), 3);
    d.press(u, "?CLOSE");
    d.waitClosed(u);
}
