#include "runtime/ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

// A settings file removed while the writer is putting it on the disk (a
// layout reset as a window's place is written): the removal waits for that
// write and deletes what it wrote, so the old lines do not come back.
TEST(IniRemoval, WaitsForAWriteOfTheFileUnderWay)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uklad.ini"));
    std::promise<void> writing, decided, release;
    std::shared_future<void> released = release.get_future().share();
    std::once_flag writingOnce, decidedOnce;
    // the test goes on once the removal waits, or has ended without waiting
    auto decide = [&] { std::call_once(decidedOnce, [&] { decided.set_value(); }); };
    rt::ini::Internal::setWriterHook([&, released](rt::ini::Internal::WriterStep step, const QString &f) {
        if (f != file)
            return;
        if (step == rt::ini::Internal::WriterStep::RemovalWaits) {
            decide();
        } else {
            bool first = false;
            std::call_once(writingOnce, [&] { first = true; });
            if (first) {
                writing.set_value();
                released.wait();   // the write stays under way until the test lets it go
            }
        }
    });
    ASSERT_TRUE(rt::ini::putBehind(file, QStringLiteral("Up_Firma"), QStringLiteral("XPos"), QStringLiteral("10")));
    writing.get_future().wait();
    rt::ini::Removal removal = rt::ini::Removal::Failed;
    std::thread reset([&] {
        removal = rt::ini::removeFile(file);
        decide();
    });
    decided.get_future().wait();
    release.set_value();
    reset.join();
    // the one writer writes in turn: once another file is on the disk, the
    // write that was held is done
    EXPECT_TRUE(rt::ini::put(dir.filePath(QStringLiteral("inny.ini")), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_TRUE(rt::ini::flush());
    rt::ini::Internal::setWriterHook({});
    EXPECT_EQ(removal, rt::ini::Removal::Removed);
    EXPECT_FALSE(QFile::exists(file)) << "the write under way brought the file back";
    EXPECT_EQ(rt::ini::get(file, QStringLiteral("Up_Firma"), QStringLiteral("XPos"), QStringLiteral("brak")), QStringLiteral("brak"));
}
