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

// A flush while the writer is putting the same lines on the disk (a window
// closed just before): it waits for that write and hands over nothing more,
// so no late second write of the old lines covers what is put in the file
// once the flush has returned (another copy of the program, or the user).
TEST(IniFlush, DuringAWriteOfTheSameLinesWritesThemOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uklad.ini"));
    std::promise<void> writing, release;
    std::shared_future<void> released = release.get_future().share();
    std::once_flag writingOnce;
    std::atomic<int> writes{0};
    rt::ini::Internal::setWriterHook([&, released](rt::ini::Internal::WriterStep step, const QString &f) {
        if (f != file || step != rt::ini::Internal::WriterStep::Writing)
            return;
        ++writes;
        bool first = false;
        std::call_once(writingOnce, [&] { first = true; });
        if (first) {
            writing.set_value();
            released.wait();
        }
    });
    ASSERT_TRUE(rt::ini::putBehind(file, QStringLiteral("Ramka"), QStringLiteral("Maximize"), QStringLiteral("1")));
    writing.get_future().wait();
    std::atomic<bool> flushed{false};
    std::thread flusher([&] {
        EXPECT_TRUE(rt::ini::flush());
        flushed = true;
    });
    // the flush reaches its wait while the write is held; were it a moment
    // late, the test would only pass without showing anything
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(flushed) << "the flush did not wait for the write under way";
    release.set_value();
    flusher.join();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Ramka]\r\nMaximize=0\r\n");
    }
    // the one writer writes in turn: once another file is on the disk, a
    // second write of the first one would be done too
    EXPECT_TRUE(rt::ini::put(dir.filePath(QStringLiteral("inny.ini")), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1")));
    rt::ini::Internal::setWriterHook({});
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(rt::ini::get(file, QStringLiteral("Ramka"), QStringLiteral("Maximize"), QStringLiteral("brak")), QStringLiteral("0"));
}
