/*
 * Passes URLs to the installed opener and works out which file a help page is read from.
 * openPage() turns a path into a file URL for openUrl() and shows a message box when that returns
 * false. The opener is one for the whole process, guarded by a mutex.
 */
#include "openurl.h"

#include "calllog.h"
#include "message.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <mutex>

namespace rt {
namespace {
std::mutex g_mutex;
std::function<bool(const QString &)> g_opener;
} // namespace

bool openUrl(const QString &url)
{
    std::function<bool(const QString &)> opener;
    {
        std::lock_guard lock(g_mutex);
        // Copied so that the opener runs after the lock is released and may itself call
        // setUrlOpener().
        opener = g_opener;
    }
    calllog::record(QStringLiteral("openUrl ") + url);
    return !opener || opener(url);
}

void setUrlOpener(std::function<bool(const QString &)> opener)
{
    std::lock_guard lock(g_mutex);
    g_opener = std::move(opener);
}

QString helpPage(const QString &file, const QString &topic)
{
    const QFileInfo info(file);
    if (!topic.isEmpty() && QFileInfo::exists(info.dir().filePath(topic)))
        return info.dir().filePath(topic);
    // A missing "help/kv.chm" gives "help/kv.htm"; whether that page exists isn't checked here.
    if (!QFileInfo::exists(file) && info.suffix().compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0)
        return info.dir().filePath(info.completeBaseName() + QStringLiteral(".htm"));
    return file;
}

bool openPage(const QString &path)
{
    if (openUrl(QUrl::fromLocalFile(path).toString()))
        return true;
    Message(QStringLiteral("Nie można otworzyć strony: nie udało się uruchomić przeglądarki stron internetowych.|"
                           "Stronę można otworzyć samodzielnie z pliku:|")
                + QDir::toNativeSeparators(path),
            QStringLiteral("KV-Zordi: Ostrzeżenie"), Icon::Exclamation, Buttons::Ok);
    return false;
}

} // namespace rt
