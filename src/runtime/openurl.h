#pragma once

#include <QString>

#include <functional>

namespace rt {

/** Opens a URL (a mailto: address, a page) with the desktop's program for
 *  it and says whether the desktop took it. The program's main installs the
 *  desktop's opener; without one the request goes to the call log, so that
 *  tests see what would have been opened, and counts as taken. */
bool openUrl(const QString &url);
/** The desktop's opener; a test gives one that fails to see what the user is told. */
void setUrlOpener(std::function<bool(const QString &url)> opener);

/** The page that stands for a help file and a window's topic: the topic's
 *  page beside the help file when it is there; else the help file itself,
 *  and a compiled help file (".chm"), which no desktop here opens, stands
 *  for the contents page of its name beside it. The contents and every
 *  window's F1 find their page through here. */
QString helpPage(const QString &file, const QString &topic);

/** Opens a page of the program (a help page, a function's description) with
 *  the desktop's program for it, or tells the user that it could not be
 *  opened and where the page lies, so that it can be read otherwise. Every
 *  page the program opens goes through here. Returns whether it opened. */
bool openPage(const QString &path);

} // namespace rt
