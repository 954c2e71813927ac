#include "main.h"

#include "runtime/events.h"

namespace shell {

rt::Level TakeCommand(MainFrame &frame)
{
    if (frame.window && frame.field() == frame.ctl(QStringLiteral("?1_K")))
        frame.Post(rt::Event::CloseWindow);
    return rt::Level::Benign;
}

} // namespace shell
