#pragma once

// The program's own pictures. The windows, menus, ribbon and toolbar name
// their pictures by file ("~zaznacz.ico", "Funkcje_naprawcze.jpg"); no such
// file ships, so every name the program uses stands in a catalogue of signs
// this program draws itself: small icons (ticks, markers, tree and toolbar
// signs) and the larger panels, banners and backgrounds of some windows.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ui {

/** The catalogue's key of a picture name: no "~", no extension, lower case. */
QString pictureKey(const QString &name);

/** Whether the program has a picture for the name (a file that exists counts). */
bool hasPicture(const QString &name);

/** The picture as an icon at the sizes lists, buttons and toolbars ask for;
 *  a null icon for a name the catalogue does not know. */
QIcon pictureIcon(const QString &name);

/** The picture at a size: icons drawn at it, panels, banners and backgrounds
 *  filled to it. Null for a name the catalogue does not know. */
QPixmap picturePixmap(const QString &name, QSize size);

/** Every name the catalogue knows (its keys). */
QStringList pictureKeys();

/** The side in pixels a picture is drawn at where its window gives it no
 *  place of its own; 0 for the icons' usual size. */
int pictureSide(const QString &name);

/** How a picture takes the place a window gives it. */
enum class PictureShape {
    Icon,     // a sign or a file: its own proportions, centred in its place
    Band,     // the ground of a header row ("toolbar1.bmp", "toolbar2.bmp"): drawn behind
              // the row's controls, as wide as the row
    Banner,   // a band of its own across the window's top, as wide as the window
    Panel,    // a side panel or a background: fills its place, its sign in proportion
};
PictureShape pictureShape(const QString &name);

/** The pictures that make a header's bar. In a tool window the bar is its
 *  header's band, which the header text draws, not a picture box of its own. */
bool isBarPicture(const QString &name);

} // namespace ui
