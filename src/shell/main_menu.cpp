#include "main.h"

#include "command_table.h"

#include "runtime/toolkit.h"

#include <QSet>

namespace shell {

rt::WindowDecl mainFrameDecl()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("KV-Zordi dla Windows"), 528, 234);
    d.icon = QStringLiteral("zordi.ico");
    d.frame = true;
    d.resizable = true;
    // some hundreds of controls
    d.controls.reserve(commandTable().size() + 3);
    auto add = [&](const QString &id, rt::Ctl type, const QString &text, const QString &parent = {}) -> rt::ControlDecl & {
        return d.controls.emplace_back(rt::control(id, type, text, parent));
    };
    add(QStringLiteral("?MENUBAR"), rt::Ctl::MenuBar, {});
    // shown in classic mode once the user's settings are known
    add(kToolbarId, rt::Ctl::Toolbar, {}).hidden = true;

    const QStringList budgetList = budgetItems();
    const QSet<QString> budget(budgetList.begin(), budgetList.end());
    for (const CommandRow &r : commandTable()) {
        rt::ControlDecl &c = add(r.id, r.type, r.caption, r.parent);
        c.key = r.key;
        c.tip = r.tip;
        c.icon = r.icon;
        if (r.type == rt::Ctl::Button)
            c.rect = QRect(r.x, 1, 24, 22);
        // feature items stay out of sight until the working context asks for them
        if (budget.contains(r.id)) {
            c.hidden = true;
            c.disabled = true;
        }
        if (r.id == QLatin1String("?6_15_1"))
            c.hidden = true;
    }

    add(QStringLiteral("?PANEL1"), rt::Ctl::Panel, {}).rect = QRect(0, 0, 2000, 1);
    return d;
}

} // namespace shell
