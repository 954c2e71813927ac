#pragma once

// The look the frame's small tool windows share: a header with its pictures
// and a bold title, and at the bottom the action button on F10 and "Anuluj"
// on Esc, each with its key hint in grey.

#include "runtime/events.h"
#include "runtime/toolkit.h"

namespace shell::toolwindow {

using rt::control;

/** A resizable window with the icon of the tool windows and its header. */
inline rt::WindowDecl begin(const QString &title, int width, int height, const char *headerId, const QString &header)
{
    rt::WindowDecl d = rt::windowDecl(title, width, height);
    d.icon = QStringLiteral("Butterf3.ico");
    d.resizable = true;
    auto &c = d.controls;
    c.push_back(control("?GR_LEWY_GORA", rt::Ctl::Group));
    c.push_back(control("?IMAGE1", rt::Ctl::Image, {}, "?GR_LEWY_GORA"));
    c.back().icon = QStringLiteral("toolbar1.bmp");
    c.push_back(control(headerId, rt::Ctl::String, header, "?GR_LEWY_GORA"));
    c.push_back(control("?IMAGE2", rt::Ctl::Image));
    c.back().icon = QStringLiteral("toolbar2.bmp");
    return d;
}

/** Their frame: one instance at a time, resizable, closed by "Anuluj". */
inline rt::FrameOptions options(const QString &procedure)
{
    return rt::frameOptions(procedure, QStringLiteral("?CLOSE"), rt::Frame::Guarded | rt::Frame::Resizable);
}

/** The buttons: `?B_WYBIERZ` with the action's caption, `?CLOSE` "Anuluj". */
inline void end(rt::WindowDecl &d, const QString &action)
{
    auto &c = d.controls;
    c.push_back(control("?G_WYBIERZ", rt::Ctl::Group));
    c.push_back(control("?STR_F10", rt::Ctl::String, QStringLiteral("F10"), "?G_WYBIERZ"));
    c.back().look.font.color = rt::kGreyText;
    c.push_back(control("?B_WYBIERZ", rt::Ctl::Button, action, "?G_WYBIERZ"));
    c.back().key = rt::Key::F10;
    c.push_back(control("?GR_PRAWA_GORA", rt::Ctl::Group));
    c.push_back(control("?STR_ESC", rt::Ctl::String, QStringLiteral("Esc"), "?GR_PRAWA_GORA"));
    c.back().look.font.color = rt::kGreyText;
    c.push_back(control("?CLOSE", rt::Ctl::Button, QStringLiteral("Anuluj"), "?GR_PRAWA_GORA"));
    c.back().key = rt::Key::Esc;
}

} // namespace shell::toolwindow
