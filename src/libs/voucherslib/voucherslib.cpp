#include "voucherslib.h"

#include "runtime/calllog.h"

namespace voucherslib {

long DOKUMENTY_RK_DEL(const QString &mode, long n)
{
    rt::calllog::record(QStringLiteral("VouchersLib DOKUMENTY_RK_DEL(%1%2)")
                            .arg(mode, n ? QStringLiteral(", %1").arg(n) : QString()));
    return 0;
}

} // namespace voucherslib
