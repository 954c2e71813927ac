#include "procedures.h"
#include "obroty.h"
#include "server.h"

#include <db/transaction.h>

#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

// FK_OBROTY_I_SALDA(company, year, period code (0 = the whole year), include
// registered documents (0/1), include approved documents (0/1)): compares the
// turnovers kept in OBROTY_KONT with the sums of the documents' postings, by
// account, period, kind of document and side, exactly, and writes one
// KOMUNIKAT row per disagreement under the context "FK_OBROTY" and user 0:
// tekst1 the account, tekst2 the period code, tekst3 the amount by the
// documents, tekst4 the amount by the turnovers (both as "1234.50"), tekst5
// the side ("WN" or "MA"), tekst6 the kind of documents ("Zaksięgowane" or
// "Zatwierdzone"). A turnover row that no document backs and a posting that
// no turnover holds are disagreements with the other amount 0.
//
// The procedure is given no user, so its rows stand under user 0 for
// everyone; tekst7 carries "company!year", and a run replaces only the rows
// of its own company and year, so that checks of different companies never
// take each other's findings. Answers code 0.

namespace server::Internal {
namespace {

const QString kObroty = QStringLiteral(
    "select data_okresu, status, nr_konta, obroty_wn, obroty_ma from OBROTY_KONT where id_firmy = ?1 and id_lata_obrot = ?2");
const QString kObrotyOkresu = QStringLiteral(
    "select data_okresu, status, nr_konta, obroty_wn, obroty_ma from OBROTY_KONT "
    "where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu = ?3");

const QString kZapisz = QStringLiteral(
    "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7) "
    "values (0, 'FK_OBROTY', ?, cast(? as text), printf('%.2f', ?), printf('%.2f', ?), ?, ?, ?)");

/** One account of one period and kind: by the documents and by the turnovers. */
struct Porownanie {
    qint64 okres = 0;
    int status = 1;
    QByteArray konto;
    kwoty::Sum dokWn, dokMa, obrWn, obrMa;
};

bool wKolejnosci(const Porownanie *a, const Porownanie *b)
{
    if (a->okres != b->okres)
        return a->okres < b->okres;
    const int c = QByteArrayView(a->konto).compare(QByteArrayView(b->konto));
    return c != 0 ? c < 0 : a->status < b->status;
}

class Porownania {
public:
    Porownanie &at(qint64 okres, int status, QByteArrayView konto)
    {
        m_key.assign(reinterpret_cast<const char *>(&okres), sizeof okres);
        m_key.push_back(char(status));
        m_key.append(konto.data(), size_t(konto.size()));
        const auto it = m_index.find(m_key);
        if (it != m_index.end())
            return *it->second;
        m_rows.push_back({okres, status, konto.toByteArray(), {}, {}, {}, {}});
        m_index.emplace(m_key, &m_rows.back());
        return m_rows.back();
    }
    /** Period by period, account then kind. */
    std::vector<const Porownanie *> sorted() const
    {
        std::vector<const Porownanie *> out;
        out.reserve(m_rows.size());
        for (const Porownanie &p : m_rows)
            out.push_back(&p);
        std::sort(out.begin(), out.end(), wKolejnosci);
        return out;
    }

private:
    std::deque<Porownanie> m_rows;   // stays in place as it grows
    std::unordered_map<std::string, Porownanie *> m_index;
    std::string m_key;
};

} // namespace

db::Result FK_OBROTY_I_SALDA(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), period = longArg(args, 2);
    const bool zaksiegowane = longArg(args, 3) == 1, zatwierdzone = longArg(args, 4) == 1;
    auto wybrany = [&](qint64 status) { return (status == 1 && zaksiegowane) || (status == 2 && zatwierdzone); };
    const QString key = QStringLiteral("%1!%2").arg(company).arg(year);
    return wTransakcji([&]() -> db::Result {
        db::Result r = db::executeNative(
            QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = 0 and kontekst = 'FK_OBROTY' and tekst7 = ?"), {key});
        if (!r.ok)
            return r;

        // Both sides of every line and every turnover row are read once and
        // added up exactly; only the disagreements go back to the database.
        Porownania p;
        r = sumujDokumenty(long(company), long(year), long(period), [&](qint64 okres, std::vector<ObrotDokumentow> &sumy) {
            for (ObrotDokumentow &s : sumy) {
                if (!wybrany(s.status))
                    continue;
                Porownanie &c = p.at(okres, s.status, s.konto);
                c.dokWn = s.wn;
                c.dokMa = s.ma;
            }
            return true;
        });
        if (!r.ok)
            return r;
        const db::Params zakres = period != 0 ? db::Params{company, year, period} : db::Params{company, year};
        r = db::streamNative(period != 0 ? kObrotyOkresu : kObroty, zakres, [&](const db::Row &row) {
            const qint64 status = row.toInt(1);
            if (row.type(1) != db::Row::Integer || !wybrany(status))
                return true;
            Porownanie &c = p.at(row.toInt(0), int(status), row.utf8(2));
            c.obrWn.add(row, 3);
            c.obrMa.add(row, 4);
            return true;
        });
        if (!r.ok)
            return r;

        const std::vector<const Porownanie *> wszystkie = p.sorted();
        std::vector<db::Params> rozbieznosci;
        auto strona = [&](const Porownanie &c, const kwoty::Sum &d, const kwoty::Sum &o, const QString &nazwa) {
            if (d.value == o.value)
                return;
            rozbieznosci.push_back({QString::fromUtf8(c.konto), c.okres, kwoty::total(d), kwoty::total(o), nazwa,
                                    c.status == 2 ? QStringLiteral("Zatwierdzone") : QStringLiteral("Zaksięgowane"), key});
        };
        for (const Porownanie *c : wszystkie)
            if (c->dokWn.overflow || c->dokMa.overflow || c->obrWn.overflow || c->obrMa.overflow)
                return db::Result::failure(QString::fromLatin1(kwoty::kOverflow));
        // each period its debit findings, then its credit findings
        for (size_t i = 0; i < wszystkie.size();) {
            size_t end = i;
            while (end < wszystkie.size() && wszystkie[end]->okres == wszystkie[i]->okres)
                ++end;
            for (size_t j = i; j < end; ++j)
                strona(*wszystkie[j], wszystkie[j]->dokWn, wszystkie[j]->obrWn, QStringLiteral("WN"));
            for (size_t j = i; j < end; ++j)
                strona(*wszystkie[j], wszystkie[j]->dokMa, wszystkie[j]->obrMa, QStringLiteral("MA"));
            i = end;
        }
        if (!rozbieznosci.empty())
            r = db::executeMany(kZapisz, rozbieznosci);
        return r;
    });
}

} // namespace server::Internal
