/*
 * Builds the starting data of a company from a template code: accounts, cost variant, journals and
 * document types. The code is first turned into a set of feature bits; the chart then keeps the
 * rows of one shared table whose own bits fit that set, and the variant is read from the same
 * bits. Journals and document types take no code and are alike for all templates. An unknown code
 * gives an empty chart but still a variant text, so only znanyWzorzec tells it apart there.
 */
#include "plan_kont_wzorzec.h"

// The charts are small Polish charts of synthetic accounts, groups 0 to 9.
// Companies: production (templates -1..-3) keep products in group 6 and sell
// them in 70x; trade (-4..-6) keep goods in 330 and sell them in 73x; costs
// by kind (group 4) and by function (group 5) as the variant chooses:
// "tylko zespół 4" -1/-4, "tylko zespół 5" -2/-5, both -3/-6. Budget units
// (-10) and local-government units (-11, with the budget's own accounts) keep
// the budget units' chart.

namespace server::Internal {
namespace {

// The same bits describe a template and the templates a row is for, so the two can be compared
// with &. Template -3 is 1 + 4 + 8 = 13, and -11 is 16 + 32 = 48. Wszystkie leaves out Samorzad,
// yet -11 gets those rows through its Budzet bit.
enum : unsigned {
    Produkcja = 1u << 0,      // -1, -2, -3
    Handel = 1u << 1,         // -4, -5, -6
    Zespol4 = 1u << 2,        // variants with group 4
    Zespol5 = 1u << 3,        // variants with group 5
    Budzet = 1u << 4,         // -10, -11
    Samorzad = 1u << 5,       // -11 only
    Firma = Produkcja | Handel,
    Wszystkie = Firma | Budzet,
};

// A number may stand in two rows, as 130, 221 and 800 do, once for companies and once for budget
// units. No template carries both kinds, so each chart gets the number once; new rows must keep to
// that.
struct Pozycja {
    const char *numer;
    const char *nazwa;
    unsigned dla;
};

// An entry with a group bit applies only when the template has that group.
constexpr Pozycja kPlan[] = {
    {"010", "Środki trwałe", Firma},
    {"011", "Środki trwałe", Budzet},
    {"013", "Pozostałe środki trwałe", Budzet},
    {"020", "Wartości niematerialne i prawne", Wszystkie},
    {"030", "Długoterminowe aktywa finansowe", Wszystkie},
    {"070", "Umorzenie środków trwałych oraz wartości niematerialnych i prawnych", Firma},
    {"071", "Umorzenie środków trwałych oraz wartości niematerialnych i prawnych", Budzet},
    {"072", "Umorzenie pozostałych środków trwałych", Budzet},
    {"080", "Środki trwałe w budowie", Wszystkie},
    {"100", "Kasa", Firma},
    {"101", "Kasa", Budzet},
    {"130", "Rachunek bankowy", Firma},
    {"130", "Rachunek bieżący jednostki", Budzet},
    {"133", "Rachunek budżetu", Samorzad},
    {"135", "Rachunek środków funduszy specjalnego przeznaczenia", Budzet},
    {"139", "Inne rachunki bankowe", Wszystkie},
    {"140", "Krótkoterminowe aktywa finansowe", Wszystkie},
    {"145", "Środki pieniężne w drodze", Firma},
    {"141", "Środki pieniężne w drodze", Budzet},
    {"200", "Rozrachunki z odbiorcami", Firma},
    {"201", "Rozrachunki z odbiorcami i dostawcami", Budzet},
    {"202", "Rozrachunki z dostawcami", Firma},
    {"220", "Rozrachunki publicznoprawne", Firma},
    {"221", "Rozrachunki z tytułu podatku VAT", Firma},
    {"221", "Należności z tytułu dochodów budżetowych", Budzet},
    {"222", "Rozliczenie dochodów budżetowych", Budzet},
    {"223", "Rozliczenie wydatków budżetowych", Budzet},
    {"225", "Rozrachunki z budżetami", Budzet},
    {"229", "Pozostałe rozrachunki publicznoprawne", Budzet},
    {"230", "Rozrachunki z tytułu wynagrodzeń", Firma},
    {"231", "Rozrachunki z tytułu wynagrodzeń", Budzet},
    {"234", "Pozostałe rozrachunki z pracownikami", Wszystkie},
    {"240", "Pozostałe rozrachunki", Wszystkie},
    {"290", "Odpisy aktualizujące należności", Wszystkie},
    {"300", "Rozliczenie zakupu", Firma},
    {"310", "Materiały", Wszystkie},
    {"330", "Towary", Handel},
    {"340", "Odchylenia od cen ewidencyjnych", Firma},
    {"400", "Amortyzacja", Zespol4 | Budzet},
    {"401", "Zużycie materiałów i energii", Zespol4 | Budzet},
    {"402", "Usługi obce", Zespol4 | Budzet},
    {"403", "Podatki i opłaty", Zespol4 | Budzet},
    {"404", "Wynagrodzenia", Zespol4 | Budzet},
    {"405", "Ubezpieczenia społeczne i inne świadczenia", Zespol4 | Budzet},
    {"409", "Pozostałe koszty rodzajowe", Zespol4 | Budzet},
    {"490", "Rozliczenie kosztów", Zespol4},
    {"500", "Koszty działalności podstawowej", Zespol5},
    {"520", "Koszty wydziałowe", Zespol5},
    {"530", "Koszty działalności pomocniczej", Zespol5},
    {"550", "Koszty zarządu", Zespol5},
    {"580", "Rozliczenie kosztów działalności", Zespol5},
    {"600", "Produkty gotowe", Produkcja},
    {"620", "Odchylenia od cen ewidencyjnych produktów", Produkcja},
    {"640", "Rozliczenia międzyokresowe kosztów", Firma},
    {"700", "Sprzedaż produktów", Produkcja},
    {"701", "Koszt sprzedanych produktów", Produkcja},
    {"720", "Przychody z tytułu dochodów budżetowych", Budzet},
    {"730", "Sprzedaż towarów", Handel},
    {"731", "Wartość sprzedanych towarów w cenach zakupu", Handel},
    {"750", "Przychody finansowe", Wszystkie},
    {"751", "Koszty finansowe", Wszystkie},
    {"760", "Pozostałe przychody operacyjne", Wszystkie},
    {"761", "Pozostałe koszty operacyjne", Wszystkie},
    {"800", "Kapitał podstawowy", Firma},
    {"800", "Fundusz jednostki", Budzet},
    {"810", "Dotacje budżetowe i środki z budżetu na inwestycje", Budzet},
    {"820", "Rozliczenie wyniku finansowego", Firma},
    {"840", "Rezerwy i rozliczenia międzyokresowe przychodów", Wszystkie},
    {"860", "Wynik finansowy", Wszystkie},
    {"870", "Podatek dochodowy", Firma},
    {"900", "Konta pozabilansowe", Firma},
    {"901", "Dochody budżetu", Samorzad},
    {"902", "Wydatki budżetu", Samorzad},
    {"960", "Skumulowane wyniki budżetu", Samorzad},
    {"980", "Plan finansowy wydatków budżetowych", Budzet},
    {"998", "Zaangażowanie wydatków budżetowych roku bieżącego", Budzet},
};

// The comparison is exact, so "1", "-01" or "-7" give 0. Each known code yields at least one bit,
// which is why 0 can stand for unknown.
unsigned cechy(const QString &code)
{
    if (code == QLatin1String("-1")) return Produkcja | Zespol4;
    if (code == QLatin1String("-2")) return Produkcja | Zespol5;
    if (code == QLatin1String("-3")) return Produkcja | Zespol4 | Zespol5;
    if (code == QLatin1String("-4")) return Handel | Zespol4;
    if (code == QLatin1String("-5")) return Handel | Zespol5;
    if (code == QLatin1String("-6")) return Handel | Zespol4 | Zespol5;
    if (code == QLatin1String("-10")) return Budzet;
    if (code == QLatin1String("-11")) return Budzet | Samorzad;
    return 0;
}

// A row fits by its kind bits or, for companies only, by its cost group. Row 400 (Zespol4 |
// Budzet) fits -10 by kind and -1 by group, but not -2, which has group 5 alone; row 490 (Zespol4)
// fits -1 but not -10.
bool pasuje(unsigned dla, unsigned wzorzec)
{
    const unsigned rodzaj = dla & (Firma | Budzet | Samorzad);
    const unsigned zespoly = dla & (Zespol4 | Zespol5);
    // A kind match decides without looking at the cost groups, so a row that depends on a group
    // must carry no company bit: Firma | Zespol4 would enter chart -2 as well. A row marked Budzet
    // | Samorzad would meet -10 in Budzet and still be turned down.
    if (rodzaj & wzorzec)
        return !(rodzaj & Samorzad) || (wzorzec & Samorzad);
    // entries of one cost group only: companies whose variant has that group
    return zespoly && (wzorzec & Firma) && (zespoly & wzorzec);
}

} // namespace

bool znanyWzorzec(const QString &code) { return cechy(code) != 0; }

std::vector<KontoWzorca> planKontWzorca(const QString &code)
{
    std::vector<KontoWzorca> out;
    const unsigned w = cechy(code);
    // Rows come out in table order, unsorted, so a new row belongs at its place by number. 145 may
    // precede 141 because no chart holds both.
    for (const auto &p : kPlan)
        if (w && pasuje(p.dla, w))
            out.push_back({QString::fromUtf8(p.numer), QString::fromUtf8(p.nazwa)});
    return out;
}

// The three texts must stay letter for letter the values of option 110 in option_seed.h, or the
// result no longer names one of them.
QString wariantWzorca(const QString &code)
{
    const unsigned w = cechy(code);
    if ((w & Zespol4) && !(w & Zespol5))
        return QStringLiteral("tylko zespół 4");
    if ((w & Zespol5) && !(w & Zespol4))
        return QStringLiteral("tylko zespół 5");
    // Reached with both group bits, as for -3 and -6, and also with neither, as for -10, -11 and
    // unknown codes. It is the first value of option 110, hence its default.
    return QStringLiteral("zespół 4 i 5");
}

// KontoWzorca serves here as a plain pair of code and description, not as an account.
std::vector<KontoWzorca> dziennikiWzorca()
{
    return {{QStringLiteral("BO"), QStringLiteral("Bilans otwarcia")},
            {QStringLiteral("KS"), QStringLiteral("Dziennik ogólny")},
            {QStringLiteral("RK"), QStringLiteral("Raporty kasowe")},
            {QStringLiteral("WB"), QStringLiteral("Wyciągi bankowe")},
            {QStringLiteral("VS"), QStringLiteral("Sprzedaż")},
            {QStringLiteral("VZ"), QStringLiteral("Zakupy")}};
}

// BO, RK and WB are journal codes too, so a code alone does not say which of the two lists it
// comes from.
std::vector<KontoWzorca> typyDokumentowWzorca()
{
    return {{QStringLiteral("BO"), QStringLiteral("Bilans otwarcia")},
            {QStringLiteral("PK"), QStringLiteral("Polecenie księgowania")},
            {QStringLiteral("RK"), QStringLiteral("Raport kasowy")},
            {QStringLiteral("WB"), QStringLiteral("Wyciąg bankowy")},
            {QStringLiteral("FS"), QStringLiteral("Faktura sprzedaży")},
            {QStringLiteral("FZ"), QStringLiteral("Faktura zakupu")},
            {QStringLiteral("KP"), QStringLiteral("Kompensata")},
            {QStringLiteral("NO"), QStringLiteral("Nota odsetkowa")}};
}

} // namespace server::Internal
