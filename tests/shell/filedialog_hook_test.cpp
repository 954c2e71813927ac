/*
 * Checks how the installed hook changes a file dialog's request and what it remembers afterwards.
 * The fixture makes three folders, names one as the documents folder and empties
 * GGG::LASTUSERPATH. A test may script the view's answer, then calls rt::FileDialog and compares
 * the request that reached the view with the folder stored in the global. The remembered path is
 * shared by the threads that open dialogs, so the order of the calls within a test matters.
 */
#include "ribbon_fixture.h"

#include "runtime/filedialog.h"

#include <thread>

namespace {

class FileDialogHookTest : public FrameWindowsTest {
protected:
    void SetUp() override
    {
        FrameWindowsTest::SetUp();
        for (const char *f : {"dokumenty", "faktury", "inne"})
            QDir().mkpath(home.filePath(f));
        GGG::CUDOCUMENTS = QDir::toNativeSeparators(home.filePath("dokumenty"));
        GGG::LASTUSERPATH = QString();
        shell::installFileDialogHook();
    }
    void TearDown() override
    {
        // The hook outlives the fixture unless it is replaced, and an empty one leaves the view's
        // dialog to answer alone.
        rt::setFileDialogHook({});
        FrameWindowsTest::TearDown();
    }
    // canonicalPath gives an empty string for a folder that does not exist, so SetUp has to create
    // the folders first. The closing separator is part of the expected value.
    static QString folder(const QString &path) { return QDir::toNativeSeparators(QDir(path).canonicalPath()) + QDir::separator(); }
    rt::FileDialogRequest lastShown() const { return view.fileDialogs().back(); }
};

} // namespace

TEST_F(FileDialogHookTest, OpensInTheDocumentsFolderThenWhereTheLastFileWasChosen)
{
    const QString before = QDir::currentPath();
    view.scriptFileDialog(home.filePath("faktury/fv_01.xml"));
    rt::FileDialogRequest r;
    r.title = "Wybierz plik";
    r.filter = "Pliki XML|*.xml";
    r.flags = 4;
    EXPECT_EQ(rt::FileDialog(r), home.filePath("faktury/fv_01.xml"));
    EXPECT_EQ(lastShown().file, GGG::CUDOCUMENTS.get());
    EXPECT_EQ(lastShown().title, "Wybierz plik");
    EXPECT_EQ(lastShown().filter, "Pliki XML|*.xml");
    EXPECT_EQ(lastShown().flags, 4);
    EXPECT_EQ(GGG::LASTUSERPATH.get(), folder(home.filePath("faktury")));
    EXPECT_EQ(QDir::currentPath(), before);

    // another window on another thread, saving under a name of its own
    std::thread other([&] {
        // The scripted answer was used up by the first dialog, so this one ends as cancelled. Its
        // bare name is still joined to the folder remembered on the other thread.
        rt::adoptCurrentThread();
        rt::FileDialogRequest s;
        s.file = "raport.pdf";
        s.save = true;
        rt::FileDialog(s);
        rt::releaseCurrentThread();
    });
    other.join();
    EXPECT_EQ(lastShown().file, QDir::toNativeSeparators(QDir(home.filePath("faktury")).canonicalPath() + "/raport.pdf"));
    EXPECT_TRUE(lastShown().save);
    EXPECT_EQ(GGG::LASTUSERPATH.get(), folder(home.filePath("faktury"))) << "a cancelled dialog changes nothing";
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(FileDialogHookTest, ACallersFullPathIsKept)
{
    // The blanks around the answer must not reach the remembered folder.
    view.scriptFileDialog("  " + home.filePath("inne/a.txt") + "  ");
    rt::FileDialogRequest r;
    r.file = home.filePath("inne/a.txt");
    rt::FileDialog(r);
    EXPECT_EQ(lastShown().file, home.filePath("inne/a.txt"));
    EXPECT_EQ(GGG::LASTUSERPATH.get(), folder(home.filePath("inne")));
}

TEST_F(FileDialogHookTest, WithoutTheHookTheViewsDialogAnswersAlone)
{
    rt::setFileDialogHook({});
    rt::FileDialogRequest r;
    r.file = "x.txt";
    rt::FileDialog(r);
    EXPECT_EQ(lastShown().file, "x.txt");
    EXPECT_EQ(GGG::LASTUSERPATH.get(), "");
}
