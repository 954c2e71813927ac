// Every file dialog of the process opens in the folder where the user last
// chose a file (the documents folder the first time). The start folder is
// handed to the dialog rather than set as the process's current folder, so
// relative paths keep their meaning and dialogs on several threads cannot
// disturb one another.

#include "main.h"

#include <libs/coredata/coredata.h>

#include "runtime/filedialog.h"

#include <QDir>
#include <QFileInfo>

namespace shell {
namespace {

QString startFolder()
{
    const QString last = GGG::LASTUSERPATH.get();
    return last.trimmed().isEmpty() ? GGG::CUDOCUMENTS.get().trimmed() : last.trimmed();
}

/** The folder of a chosen file in its long form, ending in a separator. */
QString folderOf(const QString &chosen)
{
    const QFileInfo info(QDir::fromNativeSeparators(chosen.trimmed()));
    QString folder = info.absolutePath();
    const QFileInfo dir(folder);
    if (dir.exists())
        folder = dir.canonicalFilePath();
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString FileDialogHook(const rt::FileDialogRequest &request)
{
    rt::FileDialogRequest r = request;
    const QString folder = startFolder();
    // a caller's own full path is left as it is; a bare name opens in the folder
    if (!folder.isEmpty() && (r.file.isEmpty() || QFileInfo(QDir::fromNativeSeparators(r.file)).isRelative()))
        r.file = QDir::toNativeSeparators(r.file.isEmpty() ? QDir::fromNativeSeparators(folder)
                                                           : QDir(QDir::fromNativeSeparators(folder)).filePath(QDir::fromNativeSeparators(r.file)));
    const QString chosen = rt::ViewFileDialog(r);
    if (!chosen.isEmpty())
        GGG::LASTUSERPATH = folderOf(chosen);
    return chosen;
}

} // namespace

void installFileDialogHook()
{
    rt::setFileDialogHook(FileDialogHook);
}

} // namespace shell
