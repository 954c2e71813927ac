#pragma once

#include <QString>

#include <functional>

namespace rt {

/** Opens a URL (a mailto: address) with the desktop's program for it. The
 *  program's main installs the desktop's opener; without one the request
 *  goes to the call log, so that tests see what would have been opened. */
void openUrl(const QString &url);
void setUrlOpener(std::function<bool(const QString &url)> opener);

} // namespace rt
