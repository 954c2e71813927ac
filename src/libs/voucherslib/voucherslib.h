#pragma once

// VouchersLib: the entries of the document library that the checks call,
// without a window or to open a document a check found for correction.

#include <QString>

namespace voucherslib {

/** Whether the user may correct the document: 0 yes. The rights to
 *  documents are the library's own; this stand-in grants them. */
long UPRAWNIENIA_POPRAW_DOKUMENT(long mode, long document, long year);
/** The document form (mode 2 correction, 4 view), on the caller's thread
 *  until it closes; its answer, 1 when the document was saved. The form is
 *  the library's: a placeholder window here, which answers 0. */
long UP_DOKUMENTY(long document, long mode, long p3, long p4);
/** Tidies the document library's RK records after the server rebuilt
 *  settlement items ("U"); the optional number is left out by the callers
 *  that do not name a document. The result is not read by them. The call
 *  goes to the call log: "VouchersLib DOKUMENTY_RK_DEL(U)" or with ", n". */
long DOKUMENTY_RK_DEL(const QString &mode, long n = 0);

} // namespace voucherslib

using voucherslib::DOKUMENTY_RK_DEL;
