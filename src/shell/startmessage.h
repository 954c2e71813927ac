#pragma once

#include "runtime/stdwindow.h"

namespace shell {

/** The empty hidden window of the start messages: 56 x 15, no title, no controls. */
rt::WindowDecl startMessageDecl();
rt::FrameOptions startMessageOptions(const QString &procedure);

/** The frame of both start-message windows: hidden, no Alt, and the caller
 *  told on every way the window closes. */
class StartMessageWindow : public rt::StandardWindow {
public:
    StartMessageWindow(const QString &procedure, const QString &callerThread);
};

/** (caller thread, text): shows the text and tells the caller when it is gone. */
void StartMessage(const QString &callerThread, const QString &text);
/** (caller thread, text not used): asks the no-fiscal-year question; the
 *  answer is left in `Odpowiedz_rok_obrotowy`. */
void StartMessageQ(const QString &callerThread, const QString &text);

} // namespace shell
