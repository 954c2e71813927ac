#include "fixture.h"

#include "runtime/cursor.h"

// The wait pointer of a step inside a longer one: the longer one's wait stays
// on until it ends, and each way out gives back what was there before.
TEST_F(RuntimeTest, AWaitInsideAWaitLeavesTheOuterOneOn)
{
    const size_t mark = d.cursorMark();
    {
        rt::WaitCursor outer;
        {
            rt::WaitCursor inner;
            EXPECT_EQ(rt::cursor(), rt::Cursor::Wait);
        }
        EXPECT_EQ(rt::cursor(), rt::Cursor::Wait) << "the longer step still works";
        {
            rt::WaitCursor told;
            told.restore();
            EXPECT_EQ(rt::cursor(), rt::Cursor::Wait) << "restored early, to the longer step's wait";
        }
    }
    EXPECT_EQ(rt::cursor(), rt::Cursor::Arrow);
    EXPECT_EQ(d.cursors(rt::thread(), mark), (std::vector<rt::Cursor>{rt::Cursor::Wait, rt::Cursor::Arrow}))
        << "one wait for the view, one arrow";
    // a step that throws gives the arrow back on its way out too
    try {
        rt::WaitCursor wait;
        throw std::runtime_error("statement failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(rt::cursor(), rt::Cursor::Arrow);
}
