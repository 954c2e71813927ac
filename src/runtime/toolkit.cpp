/*
 * Fills in plain declaration structs from a few arguments and returns them by value, touching no
 * shared state, so fields not set here keep the defaults of their types.
 */
#include "toolkit.h"

namespace rt {

ControlDecl control(const QString &id, Ctl type, const QString &text, const QString &parent, const QString &picture)
{
    ControlDecl c;
    c.id = id;
    c.type = type;
    c.text = text;
    c.parent = parent;
    c.picture = picture;
    return c;
}

ControlDecl control(const QString &id, Ctl type, const QString &text, const QRect &rect)
{
    // Parent and picture stay empty on this path; a control that needs them gets them set on the
    // result.
    ControlDecl c = control(id, type, text);
    c.rect = rect;
    return c;
}

WindowDecl windowDecl(const QString &title, int width, int height)
{
    WindowDecl d;
    d.title = title;
    d.width = width;
    d.height = height;
    return d;
}

WindowDecl dialogDecl(const QString &title, int width, int height)
{
    // Built on the plain window, so a change there reaches dialogs too.
    WindowDecl d = windowDecl(title, width, height);
    d.modal = true;
    return d;
}

Row row(QStringList cells)
{
    Row r;
    r.cells = std::move(cells);
    return r;
}

FrameOptions frameOptions(const QString &procedure, const QString &closeButton, int flags)
{
    FrameOptions o;
    o.procedure = procedure;
    o.closeButton = closeButton;
    o.guarded = flags & Frame::Guarded;
    o.registered = flags & Frame::Registered;
    o.resizable = flags & Frame::Resizable;
    o.opensFiles = flags & Frame::OpensFiles;
    // The one inverted bit: flags of 0 leave it on, while 17 (Guarded | NoAltAlert) turns it off
    // and sets guarded.
    o.alertAlt = !(flags & Frame::NoAltAlert);
    return o;
}

} // namespace rt
