#pragma once

#include "runtime/events.h"
#include "runtime/threads.h"
#include "runtime/window.h"

/** A press of the window's Cancel, queued on its thread while it waits for
 *  an answer, so that it is there when the step begins. */
inline void przerwijKrok(const rt::WindowPtr &w)
{
    rt::EventMsg m;
    m.event = rt::Event::Accepted;
    m.control = w->ctl("?B_PRZERWIJ");
    m.window = w->serial();
    rt::post(std::move(m), w->thread());
}
