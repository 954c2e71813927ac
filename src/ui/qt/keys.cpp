/*
 * Translates Qt key presses into the runtime's key codes, and those codes into captions for
 * buttons. A press goes through a table from Qt keys to a low byte, then gains a bit for each
 * modifier held; a key the table lacks is looked up by the character it typed. Captions are made
 * from the code alone, with no Qt event, and cover fewer keys than the table does.
 */
#include "keys.h"

#include "runtime/events.h"
#include "runtime/input.h"

#include <QKeyEvent>

namespace ui {
namespace {

// Letters, digits and function keys are contiguous in both numberings, so an offset converts them:
// Qt::Key_C is 2 past Key_A and gives 'A' + 2 = 'C'. A result of 0 means no entry, which the
// caller takes as its cue to try the typed character.
int virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return rt::Key::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return rt::Key::Tab;
    case Qt::Key_Return: case Qt::Key_Enter: return rt::Key::Enter;
    case Qt::Key_Shift: return rt::Key::ShiftKey;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Escape: return rt::Key::Esc;
    case Qt::Key_Space: return rt::Key::Space;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return rt::Key::Left;
    case Qt::Key_Up: return rt::Key::Up;
    case Qt::Key_Right: return rt::Key::Right;
    case Qt::Key_Down: return rt::Key::Down;
    case Qt::Key_Insert: return rt::Key::Insert;
    case Qt::Key_Delete: return rt::Key::Delete;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Slash: return 0x6F;
    default: return 0;
    }
}

} // namespace

int runtimeKey(const QKeyEvent *event)
{
    const int vk = virtualKey(event->key());
    // Alt has no entry in the table, so this must come before the zero test, or a bare Alt would
    // be looked up as a character.
    if (event->key() == Qt::Key_Alt)
        return rt::Key::Alt;
    if (!vk) {
        // a Polish letter comes as its character; the program knows it by its AltGr key
        const QString text = event->text();
        // The looked-up code is returned as it is: the modifiers held are not added to it. Empty
        // or longer text gives 0.
        return text.size() == 1 ? rt::input::keyOfCharacter(text.at(0)) : 0;
    }
    int code = vk;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Backtab already is the shifted Tab; Qt may or may not report Shift with it
    if (mods & Qt::ShiftModifier || event->key() == Qt::Key_Backtab)
        code |= rt::Key::Shift;
    if (mods & Qt::ControlModifier)
        code |= rt::Key::Ctrl;
    if (mods & Qt::AltModifier)
        code |= rt::Key::Alt;
    return code;
}

QString keyName(int code)
{
    // The low byte picks the name and the higher bits only add prefixes: 253h splits into 53h,
    // 'S', and 200h, Ctrl.
    const int vk = code & 0xFF;
    QString base;
    if (vk >= rt::Key::F1 && vk <= rt::Key::F1 + 23)
        base = QStringLiteral("F%1").arg(vk - rt::Key::F1 + 1);
    else if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        base = QChar(vk);
    else {
        switch (vk) {
        case rt::Key::Enter: base = QStringLiteral("Enter"); break;
        case rt::Key::Esc: base = QStringLiteral("Esc"); break;
        case rt::Key::Tab: base = QStringLiteral("Tab"); break;
        case rt::Key::Space: base = QStringLiteral("Spacja"); break;
        case rt::Key::Insert: base = QStringLiteral("Ins"); break;
        case rt::Key::Delete: base = QStringLiteral("Del"); break;
        case 0x21: base = QStringLiteral("PgUp"); break;
        case 0x22: base = QStringLiteral("PgDn"); break;
        case 0x23: base = QStringLiteral("End"); break;
        case 0x24: base = QStringLiteral("Home"); break;
        case 0x6B: base = QStringLiteral("+"); break;
        case 0x6D: base = QStringLiteral("-"); break;
        // A key without a name, such as an arrow or Backspace, gives an empty string even with
        // modifiers, never a lone "Ctrl+".
        default: return QString();
        }
    }
    QString out;
    if (code & rt::Key::Ctrl)
        out += QStringLiteral("Ctrl+");
    if (code & rt::Key::Alt)
        out += QStringLiteral("Alt+");
    if (code & rt::Key::Shift)
        out += QStringLiteral("Shift+");
    return out + base;
}

} // namespace ui
