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
    // one band for every row: its items move onto the page, its room stays for the next row
    rt::Band &&POZYCJE(const log::Wiersz &w)
    {
        // a row without a company has neither a company nor a year, whatever its year id
        const QString firma = w.idFirmy == 0 ? QString() : w.nazwaFirmy.left(50);
        const QString rok = w.idFirmy == 0 ? QString() : w.rokObrotowy.left(50);
        rt::Band &b = m_pozycje;
        b.items.clear();
        b.reserve(18);
        b.text(10, 0, 281, QString::number(LP()).left(5), rt::Align::Center);
        b.text(333, 0, 1150, firma);
        b.text(1510, 0, 650, rok);
        b.text(2208, 0, 1450, uzytkownik(w));
        b.text(3698, 0, 1406, w.dataIGodzina(), rt::Align::Right);
        b.text(5198, 0, 1400, wyswietl(m_rodzaje, QStringLiteral("R"), w.rodzaj));
        b.text(6646, 0, 1400, wyswietl(m_moduly, QStringLiteral("M"), w.modul));
        b.text(8104, 0, 2650, w.szczegoly.left(150));
        b.rule(0, 0, 10815);
        for (int x : {0, 302, 1490, 2177, 3667, 5156, 6604, 8052, 10815})
            b.verticalRule(x, 0, 156);
        return std::move(b);
    }

    /** A log has few users and many rows: each user's text is made once. */
    const QString &uzytkownik(const log::Wiersz &w)
    {
        auto found = m_uzytkownicy.find(w.idUzytkownika);
        if (found == m_uzytkownicy.end() || found->identyfikator != w.identyfikator || found->nazwisko != w.nazwisko)
            found = m_uzytkownicy.insert(w.idUzytkownika, {w.identyfikator, w.nazwisko,
                                                           (w.identyfikator + QLatin1Char(' ') + w.nazwisko).trimmed().left(50)});
        return found->tekst;
    }

    /** The text of a code, looked up once for each code of the log. */
    static const QString &wyswietl(QHash<QString, QString> &znane, const QString &typ, const QString &kod)
    {
        auto found = znane.find(kod);
        if (found == znane.end())
            found = znane.insert(kod, LOG_DISPLAY(typ, kod).left(50));
        return *found;
    }

    struct Uzytkownik {
        QString identyfikator, nazwisko, tekst;
    };
    const filtr::Filter m_filter;
    const bool m_rosnaco;
    rt::Band m_pozycje{156, kOffset};
    QHash<long, Uzytkownik> m_uzytkownicy;
    QHash<QString, QString> m_rodzaje, m_moduly;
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
