// The activity-log report: the rows the browse lists under its filter, by the
// moment of the operation, landscape, with the company, fiscal year, user,
// module and kind of each row spelled out. Query-driven: the count first,
// then every row in the first tick of the frame.

#include "admin.h"
#include <libs/printlib1/prn_raport_logu.h>
#include "uzytkownik_fk_log.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <QHash>

#include <algorithm>
#include <charconv>

namespace admin {
namespace {

const std::vector<Prn_Raport_Logu::Kolumna> kKolumny = {
    {0, 313, "Lp", nullptr},           {302, 1200, "Firma", nullptr},        {1490, 700, "Rok", "obrotowy"},
    {2177, 1500, "Użytkownik", nullptr}, {3667, 1500, "Data i czas", "operacji"}, {5156, 1458, "Rodzaj operacji", nullptr},
    {6604, 1458, "Moduł operacji", nullptr}, {8052, 2780, "Szczegóły operacji", nullptr},
};

class ThisReport : public Prn_Raport_Logu {
public:
    ThisReport(filtr::Filter filter, bool rosnaco)
        : Prn_Raport_Logu(QStringLiteral("Prn_log"), kKolumny, {151, 73, 229}), m_filter(std::move(filter)), m_rosnaco(rosnaco)
    {
    }

protected:
    long countRows() override
    {
        QString error;
        const long n = log::policz(m_filter, error);
        return n < 0 ? 0 : n;
    }

    QString runRows(const RowPrinter &print) override
    {
        QString error;
        log::czytajWszystkie(m_filter, m_rosnaco, [&](const log::Wiersz &w) { print(POZYCJE(w)); }, error);
        return error;
    }

private:
    // one band for every row, made once: each row gives it its texts
    const rt::Band &POZYCJE(const log::Wiersz &w)
    {
        // a row without a company has neither a company nor a year, whatever its year id
        const QStringView firma = w.idFirmy == 0 ? QStringView() : QStringView(w.nazwaFirmy).left(50);
        const QStringView rok = w.idFirmy == 0 ? QStringView() : QStringView(w.rokObrotowy).left(50);
        char16_t lp[24];
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, LP()).ptr;
        const qsizetype n = std::min<qsizetype>(5, end - digits);
        std::copy(digits, digits + n, lp);
        w.dataIGodzina(m_data);
        rt::Band &b = m_pozycje;
        if (b.items.empty()) {
            b.number(10, 0, 281, {}, rt::Align::Center);
            b.text(333, 0, 1150, {});
            b.text(1510, 0, 650, {});
            b.text(2208, 0, 1450, {});
            b.text(3698, 0, 1406, {}, rt::Align::Right);
            b.text(5198, 0, 1400, {});
            b.text(6646, 0, 1400, {});
            b.text(8104, 0, 2650, {});
            b.rule(0, 0, 10815);
            for (int x : {0, 302, 1490, 2177, 3667, 5156, 6604, 8052, 10815})
                b.verticalRule(x, 0, 156);
        }
        b.setTexts({QStringView(lp, n), firma, rok, uzytkownik(w), m_data, wyswietl(m_rodzaje, QStringLiteral("R"), w.rodzaj),
                    wyswietl(m_moduly, QStringLiteral("M"), w.modul), QStringView(w.szczegoly).left(150)});
        return b;
    }

    /** A log has few users and many rows: each user's text is made once. */
    const QString &uzytkownik(const log::Wiersz &w)
    {
        auto found = m_uzytkownicy.find(w.idUzytkownika);
        if (found == m_uzytkownicy.end() || !same(found->identyfikator, w.identyfikator) || !same(found->nazwisko, w.nazwisko))
            found = m_uzytkownicy.insert(w.idUzytkownika, {w.identyfikator, w.nazwisko,
                                                           (w.identyfikator + QLatin1Char(' ') + w.nazwisko).trimmed().left(50)});
        return found->tekst;
    }

    /** The rows' texts share those the reader looked up once: most are the same string, not only equal. */
    static bool same(const QString &a, const QString &b) { return a.isSharedWith(b) || a == b; }

    /** The texts of the codes, each looked up once. */
    struct Wyswietlane {
        QHash<QString, QString> znane;
        std::vector<std::pair<QString, QString>> ostatnie;   // the codes the rows share with the reader
    };

    static const QString &wyswietl(Wyswietlane &kody, const QString &typ, const QString &kod)
    {
        for (const auto &[k, tekst] : kody.ostatnie)
            if (k.isSharedWith(kod))
                return tekst;
        auto found = kody.znane.find(kod);
        if (found == kody.znane.end())
            found = kody.znane.insert(kod, LOG_DISPLAY(typ, kod).left(50));
        if (kody.ostatnie.size() < 32)
            kody.ostatnie.emplace_back(kod, *found);
        return *found;
    }

    struct Uzytkownik {
        QString identyfikator, nazwisko, tekst;
    };
    const filtr::Filter m_filter;
    const bool m_rosnaco;
    rt::Band m_pozycje{156, kOffset};
    QString m_data;
    QHash<long, Uzytkownik> m_uzytkownicy;
    Wyswietlane m_rodzaje, m_moduly;
};

} // namespace

void Prn_log(const QString &title, const filtr::Filter &filter, std::uint8_t, std::uint8_t sortChoice, std::uint8_t ascending)
{
    // by the moment: descending only for "Data" with the descending direction
    const bool rosnaco = !(sortChoice == 1 && ascending != 1);
    ThisReport report(filter, rosnaco);
    report.Run(title);
}

} // namespace admin
