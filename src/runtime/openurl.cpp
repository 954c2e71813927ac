#include "openurl.h"

#include "calllog.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace rt {
namespace {
std::mutex g_mutex;
std::function<bool(const QString &)> g_opener;
} // namespace

void openUrl(const QString &url)
{
    std::function<bool(const QString &)> opener;
    {
        std::lock_guard lock(g_mutex);
        opener = g_opener;
    }
    calllog::record(QStringLiteral("openUrl ") + url);
    if (opener)
        opener(url);   // a mail program that does not start is not reported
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
    if (!QFileInfo::exists(file) && info.suffix().compare(QLatin1String("chm"), Qt::CaseInsensitive) == 0)
        return info.dir().filePath(info.completeBaseName() + QStringLiteral(".htm"));
    return file;
}

} // namespace rt
