#include "utility.h"

#include "runtime/calllog.h"

#include <mutex>

namespace {
std::mutex g_mutex;
QString g_ticket;
} // namespace

QString QRZ_LoadLogo(int which)
{
    return which == 1 ? QStringLiteral("~zordi_logo.png") : QString();
}

void NuveloInit(quint64, long, long, const QString &ticket, long)
{
    {
        std::lock_guard l(g_mutex);
        g_ticket = ticket;
    }
    // the ticket itself is a credential of the news service: never recorded
    rt::calllog::record(QStringLiteral("NuveloInit"));
}

QString nuveloTicket()
{
    std::lock_guard l(g_mutex);
    return g_ticket;
}

void LADUJOPERACJEDODATKOWE()
{
    rt::calllog::record(QStringLiteral("LADUJOPERACJEDODATKOWE"));
}
