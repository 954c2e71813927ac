#pragma once

// The words a window procedure declares its window in: its controls, the
// window itself, the rows of its lists and the options of its frame. Every
// procedure writes its declaration with these, so that a default changes in
// one place.

#include "stdwindow.h"
#include "window.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace rt {

/** One control of a declaration; the rest of its fields keep their defaults. */
ControlDecl control(const QString &id, Ctl type, const QString &text = {}, const QString &parent = {},
                    const QString &picture = {});
/** One control at a place of its own, in window units. */
ControlDecl control(const QString &id, Ctl type, const QString &text, const QRect &rect);

/** A window's declaration before its controls: a child of the frame. */
WindowDecl windowDecl(const QString &title, int width, int height);
/** The same for a dialog over its caller. */
WindowDecl dialogDecl(const QString &title, int width, int height);

/** A list row of its column texts. */
Row row(QStringList cells);

/** What a procedure's frame adds to the standard one, combined with `|`. */
struct Frame {
    enum : int {
        Guarded = 1,        // one instance; a second request brings it forward
        Registered = 2,     // enters the open-window register
        Resizable = 4,
        OpensFiles = 8,
        NoAltAlert = 16,    // windows whose Alt is not the frame's menu key
    };
};

/** The frame's options of a window procedure: its name (for the settings file
 *  and the error manager), its cancel or close button and what it adds. */
FrameOptions frameOptions(const QString &procedure, const QString &closeButton = {}, int flags = 0);

} // namespace rt
