#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

// The frame's information messages: in classic mode a plain box on the
// caller's thread; in ribbon mode a hidden window on a thread of its own
// shows it while the caller waits, so that the ribbon keeps painting.

namespace shell {

void ShowStartMessage(const QString &text, int kind)
{
    if (GLO::RIBBONOFF.get() == 1) {
        MSG_INF(text);
        return;
    }
    if (kind == 0)
        startAndWait(QStringLiteral("StartMessage"), callerThreadText(), text);
    else if (kind == 1)
        startAndWait(QStringLiteral("StartMessageQ"), callerThreadText(), text);
}

} // namespace shell
