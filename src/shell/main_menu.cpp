#include "main.h"

namespace shell {

rt::WindowDecl mainFrameDecl()
{
    rt::WindowDecl d;
    d.title = QStringLiteral("KV-Zordi dla Windows");
    d.icon = QStringLiteral("zordi.ico");
    d.width = 528;
    d.height = 234;
    d.frame = true;
    d.resizable = true;
    auto add = [&](const QString &id, rt::Ctl type, const QString &text, const QString &parent = {}) {
        rt::ControlDecl c;
        c.id = id;
        c.type = type;
        c.text = text;
        c.parent = parent;
        d.controls.push_back(c);
    };
    add(QStringLiteral("?MENUBAR"), rt::Ctl::MenuBar, {});
    add(QStringLiteral("?1"), rt::Ctl::Menu, QStringLiteral("&System"), QStringLiteral("?MENUBAR"));
    add(QStringLiteral("?1_K"), rt::Ctl::Item, QStringLiteral("&Koniec"), QStringLiteral("?1"));
    add(QStringLiteral("?TOOLBAR_IKONY"), rt::Ctl::Toolbar, {});
    add(QStringLiteral("?PANEL1"), rt::Ctl::Panel, {});
    return d;
}

} // namespace shell
