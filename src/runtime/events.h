#pragma once

// Event numbers and key codes keep the values of the application runtime the
// program was written for, so that handlers read as they always have.
namespace rt {

namespace Event {
enum : int {
    None = 0,
    Accepted = 0x01,
    NewSelection = 0x02,
    MouseIn = 0x0C,
    MouseOut = 0x0D,
    AlertKey = 0x0F,
    Drop = 0x13,
    TabChanging = 0x15,
    DroppingDown = 0x1B,
    // Our own: a row of a list in marking mode was marked or unmarked (the
    // row is the list's selection).
    Marked = 0x1F0,
    Selected = 0x101,
    CloseWindow = 0x201,
    CloseDown = 0x202,
    OpenWindow = 0x203,
    GainFocus = 0x206,
    Resume = 0x209,
    Sized = 0x231,
    Iconized = 0x232,
    Maximized = 0x233,
    Restored = 0x234,
    Redraw = 0x3FF,
    User = 0x400,          // user events 1024 and up
    Timer = 0x20F,
    // Our own: a key typed into a window; the window routes it (alerts,
    // bound buttons, focus moves) on its own thread.
    Key = 0x7F01,
};
/** Field events concern one control; the rest concern the window. */
inline bool isFieldEvent(int e) { return e > 0 && e < 0x200; }
} // namespace Event

namespace Key {
enum : int {
    Shift = 0x100,
    Ctrl = 0x200,
    Alt = 0x400,           // 400h alone: Alt pressed and released alone
    MouseRight = 0x02,     // the right mouse button, alerted as a key
    Backspace = 0x08,
    Tab = 0x09,
    Enter = 0x0D,
    ShiftKey = 0x10,
    Esc = 0x1B,
    Space = 0x20,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Insert = 0x2D,
    Delete = 0x2E,
    F1 = 0x70,
    F2 = 0x71,
    F3 = 0x72,
    F4 = 0x73,
    F5 = 0x74,
    F10 = 0x79,
    ShiftTab = 0x109,
    ShiftEnter = 0x10D,
    ShiftShift = 0x110,
};
/** Key code of a letter or digit with modifiers, e.g. ctrlShift('O'). */
inline constexpr int letter(char c, int mods = 0) { return (c >= 'a' && c <= 'z' ? c - 32 : c) | mods; }
} // namespace Key

/** Levels returned by Init, Kill and the event operations. */
enum Level : int { Benign = 0, Fatal = 3, Notify = 5 };

/** Requests of the form protocol and its responses. */
namespace Request { enum : int { None = 0, Insert = 1, Change = 2, Delete = 3, Select = 4 }; }
namespace Response { enum : int { None = 0, Completed = 1, Cancelled = 2 }; }

} // namespace rt
