#include "kontekst.h"

namespace coredata {

void FrameRef::set(rt::WindowPtr frame)
{
    std::lock_guard lock(m_mutex);
    m_frame = std::move(frame);
}

rt::WindowPtr FrameRef::window() const
{
    std::lock_guard lock(m_mutex);
    return m_frame;
}

void FrameRef::setStatus(int zone, const QString &text)
{
    if (zone < 0 || zone >= int(m_zones.size()))
        return;
    rt::WindowPtr frame;
    {
        std::lock_guard lock(m_mutex);
        m_zones[zone] = text;
        frame = m_frame;
    }
    if (frame)
        frame->setStatusText(zone, text);
}

QString FrameRef::status(int zone) const
{
    if (zone < 0 || zone >= int(m_zones.size()))
        return {};
    std::lock_guard lock(m_mutex);
    return m_zones[zone];
}

} // namespace coredata
