#pragma once

// The mouse pointer over the program while a thread does long work.

namespace rt {

enum class Cursor { Arrow, Wait };

/** The pointer the calling thread asks for; the view shows the wait pointer
 *  while any thread asks for it. Asking twice for the same is one request. */
void setCursor(Cursor cursor);
/** What the calling thread asks for now. */
Cursor cursor();

/** The wait pointer for a scope: shown when made, restored when gone (or at
 *  `restore()`, whichever comes first). */
class WaitCursor {
public:
    WaitCursor() { setCursor(Cursor::Wait); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    void restore()
    {
        if (m_on)
            setCursor(Cursor::Arrow);
        m_on = false;
    }

private:
    bool m_on = true;
};

} // namespace rt
