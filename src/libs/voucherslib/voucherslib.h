#pragma once

// VouchersLib: the documents library's entries the data checks call to open
// a document found by a check for correction.

#include <QString>

namespace voucherslib {

/** Whether the user may correct the document: 0 yes. The rights to
 *  documents are the library's own; this stand-in grants them. */
long UPRAWNIENIA_POPRAW_DOKUMENT(long mode, long document, long year);
/** The document form (mode 2 correction, 4 view), on the caller's thread
 *  until it closes; its answer, 1 when the document was saved. The form is
 *  the library's: a placeholder window here, which answers 0. */
long UP_DOKUMENTY(long document, long mode, long p3, long p4);
/** The library's clean-up after a corrected document. */
void DOKUMENTY_RK_DEL(const QString &kind);

} // namespace voucherslib
