#pragma once

// VouchersLib: the entries of the document library that the checks call
// without opening a window.

#include <QString>

namespace voucherslib {

/** Tidies the document library's RK records after the server rebuilt
 *  settlement items ("U"); the optional number is left out by the callers
 *  that do not name a document. The result is not read by them. The call
 *  goes to the call log: "VouchersLib DOKUMENTY_RK_DEL(U)" or with ", n". */
long DOKUMENTY_RK_DEL(const QString &mode, long n = 0);

} // namespace voucherslib

using voucherslib::DOKUMENTY_RK_DEL;
