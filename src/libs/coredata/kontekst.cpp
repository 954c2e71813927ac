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

namespace {

// Several windows write the working context into the status bar; whichever
// wrote last, a label reads one way: followed by one blank, then its value.
QString jednaPostac(const QString &text)
{
    static const char *const etykiety[] = {"Użytkownik:", "Firma:", "Rok obrotowy:", "Okres obrotowy:", "Data księgowania:", "BD:"};
    for (const char *e : etykiety) {
        const QString etykieta = QString::fromUtf8(e);
        if (text.startsWith(etykieta))
            return etykieta + QLatin1Char(' ') + text.mid(etykieta.size()).trimmed();
    }
    return text;
}

} // namespace

void FrameRef::setStatus(int zone, const QString &tekst)
{
    if (zone < 0 || zone >= int(m_zones.size()))
        return;
    const QString text = jednaPostac(tekst);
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
