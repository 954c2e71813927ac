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
 *  `restore()`, whichever comes first). Restored is what the thread had
 *  before: a step inside a longer one leaves the longer one's wait on. */
class WaitCursor {
public:
    WaitCursor() : m_before(cursor()) { setCursor(Cursor::Wait); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
    void restore()
    {
        if (m_on)
            setCursor(m_before);
        m_on = false;
    }

private:
    Cursor m_before;
    bool m_on = true;
};

} // namespace rt
