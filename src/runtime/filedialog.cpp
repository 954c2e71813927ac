#include "filedialog.h"

#include "threads.h"

#include <memory>
#include <mutex>

namespace rt {
namespace {
std::mutex g_mutex;
// a copy is taken under the lock, so a dialog in progress never loses its hook
std::shared_ptr<const FileDialogHook> g_hook;
} // namespace

void setFileDialogHook(FileDialogHook hook)
{
    std::lock_guard lock(g_mutex);
    g_hook = hook ? std::make_shared<const FileDialogHook>(std::move(hook)) : nullptr;
}

bool hasFileDialogHook()
{
    std::lock_guard lock(g_mutex);
    return bool(g_hook);
}

QString ViewFileDialog(const FileDialogRequest &request)
{
    FileDialogRequest r = request;
    if (!r.thread)
        r.thread = thread();
    View *v = view();
    return v ? v->fileDialog(r) : QString();
}

QString FileDialog(const FileDialogRequest &request)
{
    std::shared_ptr<const FileDialogHook> hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_hook;
    }
    return hook ? (*hook)(request) : ViewFileDialog(request);
}

} // namespace rt
