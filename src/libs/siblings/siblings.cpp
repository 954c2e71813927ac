/*
 * Holds the fixed library order and notes each start and shutdown in the call log, which is all
 * that INIT and KILL do here.
 */
#include "siblings.h"

#include "runtime/calllog.h"

namespace siblings {

const QStringList &initOrder()
{
    // Built at the first call and kept until exit, so callers may hold the returned reference.
    static const QStringList order = {
        QStringLiteral("AccountsLib"), QStringLiteral("TaxRegLib"), QStringLiteral("StatementsLib"),
        QStringLiteral("VouchersLib"), QStringLiteral("PrintLib1"), QStringLiteral("LedgerLib"),
        QStringLiteral("CommonFuncs"), QStringLiteral("PrintLib3"), QStringLiteral("PrintLib4"),
        QStringLiteral("CoreData"), QStringLiteral("PartnersLib"), QStringLiteral("TaxFormsLib"),
        QStringLiteral("ExchangeLib"), QStringLiteral("ReportDesignLib"), QStringLiteral("SettlementsLib"),
        QStringLiteral("CutoffLib"), QStringLiteral("CashLib"), QStringLiteral("EFilingLib"),
        QStringLiteral("OptionsLib"), QStringLiteral("ExtrasLib"),
    };
    return order;
}

void INIT(const QString &library, rt::ErrorClass &, rt::INIClass &)
{
    // The name is joined without a separator, CashLib giving "CashLibINIT", and is not checked
    // against initOrder().
    rt::calllog::record(library + QStringLiteral("INIT"));
}

void KILL(const QString &library)
{
    rt::calllog::record(library + QStringLiteral("KILL"));
}

} // namespace siblings
