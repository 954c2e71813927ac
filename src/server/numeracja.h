#pragma once

#include <QString>

// How a company numbers its documents in a fiscal year (the record number
// nr_ewid_dok of NAG_DOK), by its parameters: within a journal (option 105
// "dziennika") or within a document type, and anew in every period (option
// 230 "okresu") or on through the year.

namespace server::Internal {

struct Numeracja {
    /** The column of NAG_DOK that groups the numbering: id_paczka or id_typ_dok. */
    QString grupa;
    bool wOkresie = false;
};

/** The company's rule for the year; values compared exactly as stored. */
Numeracja numeracja(long company, long year);

/** The user's number for an identifier; 0 when there is none. */
long numerUzytkownika(const QString &identifier);

} // namespace server::Internal
