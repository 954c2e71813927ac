#pragma once

// The templates that ship with the stand-in server: the charts of synthetic
// accounts from which a year is generated without a source year, and the
// standard journals and document types of a new company.

#include <QString>

#include <vector>

namespace server::Internal {

struct KontoWzorca {
    QString numer;
    QString nazwa;
};

/** Whether a template code ("-1".."-6", "-10", "-11") is known. */
bool znanyWzorzec(const QString &code);
/** The synthetic accounts of a template, groups 0 to 9 in number order. */
std::vector<KontoWzorca> planKontWzorca(const QString &code);
/** The cost-accounting variant (company option 110) a template stands for. */
QString wariantWzorca(const QString &code);

/** Journals (code, description) of a year generated from a template. */
std::vector<KontoWzorca> dziennikiWzorca();
/** Document types (symbol, name) of a company whose template company has none. */
std::vector<KontoWzorca> typyDokumentowWzorca();

} // namespace server::Internal
