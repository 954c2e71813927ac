/*
 * Answers each document call with 0 after leaving a trace: two go to the call log, the document
 * form goes to a placeholder.
 */
#include "voucherslib.h"

#include <libs/placeholders/placeholders.h>

#include "runtime/calllog.h"

namespace voucherslib {

long UPRAWNIENIA_POPRAW_DOKUMENT(long mode, long document, long year)
{
    rt::calllog::record(QStringLiteral("VouchersLib UPRAWNIENIA_POPRAW_DOKUMENT(%1, %2, %3)").arg(mode).arg(document).arg(year));
    return 0;
}

long UP_DOKUMENTY(long document, long mode, long p3, long p4)
{
    placeholders::run(QStringLiteral("UP_DOKUMENTY"), QString::number(document), QString::number(mode),
                      QStringLiteral("%1, %2").arg(p3).arg(p4));
    return 0;
}

long DOKUMENTY_RK_DEL(const QString &mode, long n)
{
    // Zero counts as no number: "U" with 0 logs "(U)", with 7 "(U, 7)".
    rt::calllog::record(QStringLiteral("VouchersLib DOKUMENTY_RK_DEL(%1%2)")
                            .arg(mode, n ? QStringLiteral(", %1").arg(n) : QString()));
    return 0;
}

} // namespace voucherslib
