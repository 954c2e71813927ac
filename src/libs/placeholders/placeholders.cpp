/*
 * Stands in for procedures that belong to other programs of the package: each opens a small window
 * with the function's title and a notice. A fixed table is turned once into entries, and
 * registerPlaceholderProcedures registers every distinct procedure name from it. A call by name
 * reaches run, which lets find choose the entry that suits the parameters, logs the call and keeps
 * the window open until the user closes it. Entries are handed around as pointers into the one
 * static list, which is not changed after it is built.
 */
#include "placeholders.h"

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

#include <QSet>

namespace placeholders {
namespace {

std::vector<Entry> build()
{
    // forArgs is the parameter text that selects this title, with several parameters joined by
    // "|"; empty means the title is not tied to parameters. caller is the 1-based position of the
    // parameter naming who waits for the window to close, and 0 means nobody does.
    struct Raw { const char *library, *procedure, *title, *forArgs; int caller; };
    // A procedure may have several rows, one for each set of parameters, and their order matters:
    // the first is used when no forArgs fits. NUMERACJA_DEFINICJA called with "X" therefore gets
    // the "K" title, "Numeracja dokumentów kasowych".
    static const Raw raw[] = {
        {"VouchersLib", "DOKUMENTY_PRZEG", "Dokumenty księgowe", "", 0},
        {"VouchersLib", "UP_DOKUMENTY", "Dokument księgowy", "", 0},
        {"VouchersLib", "KSIEGOWANIE_DOKUMENTOW", "Automatyczne dekretowanie", "", 0},
        {"VouchersLib", "DOK_SZYBKI_FILTR", "Zestawienia dokumentów", "", 0},
        {"VouchersLib", "KSIEGOWANIAAUTOMATYCZNE_BRW", "Księgowania automatyczne", "", 0},
        {"VouchersLib", "PRZESZACOWANIE_WALUT", "Wycena aktywów i pasywów", "", 0},
        {"VouchersLib", "PACZKI", "Dzienniki", "", 0},
        {"VouchersLib", "TYP_DOK", "Typy dokumentów", "", 0},
        {"VouchersLib", "AUTOMATY_ALL", "Automaty księgujące", "", 0},
        {"VouchersLib", "TAB_KURS_WAL", "Tabele kursów walut", "", 0},
        {"VouchersLib", "CECHY_DOKUMENTOW", "Cechy dokumentów", "", 0},
        {"VouchersLib", "OPISY_DOKUMENTOW", "Opisy dokumentów", "", 0},
        {"LedgerLib", "BO", "Bilans otwarcia", "", 0},
        {"LedgerLib", "BO_IMPORT_ROZRACHUNKOW", "Import BO z KV-Kesa", "", 0},
        {"LedgerLib", "BT_SZYBKI_FILTR", "Eksport do pliku (budżet)", "", 0},
        {"LedgerLib", "KSIEGA_WG_KONT", "Przeglądanie księgi głównej wg kont", "", 0},
        {"LedgerLib", "KSIEGA_WG_OKRESOW", "Przeglądanie księgi głównej wg okresów", "", 0},
        {"LedgerLib", "RAPORT_DLA_KONTA", "Raport z konta", "", 0},
        {"LedgerLib", "MPK_VIEW", "MPK", "", 0},
        {"LedgerLib", "BT_VIEW_W", "Wydatki (budżet)", "", 0},
        {"LedgerLib", "BT_VIEW_D", "Dochody (budżet)", "", 0},
        {"LedgerLib", "ZAMKNIECIE_ROKU", "BO w następnym roku", "", 0},
        {"ExchangeLib", "IMPORT_DOK", "Import dokumentów", "", 0},
        {"ExchangeLib", "EXPORT_SLOWNIKOW", "Import definicji", "import", 0},
        {"ExchangeLib", "EXPORT_SLOWNIKOW", "Eksport definicji", "export", 0},
        {"ExchangeLib", "EXPIMP_TXT", "Importy tekstowe", "import", 0},
        {"ExchangeLib", "EXPIMP_TXT", "Eksporty tekstowe", "export", 0},
        {"ExchangeLib", "EXPORT_DOKUMENTOW", "Eksport dokumentów do KV-Kesa", "", 0},
        {"ExchangeLib", "BRW_SCHEMATYKSIEGOWANIA", "Schematy księgowania", "", 0},
        {"ExchangeLib", "DEFINICJE_KSIEG_PALLO", "Import z KV-PALLO", "", 0},
        {"ExchangeLib", "ZRODLADANYCH_BRW", "Źródła danych", "", 0},
        {"ExchangeLib", "PARAMGLOFIRMY", "Konfiguracja firmy", "", 0},
        {"CashLib", "DOKUMENTY_FINANSOWE", "Dokumenty kasowe", "", 0},
        {"CashLib", "RAPORT_KASOWY", "Raporty kasowe", "", 0},
        {"CashLib", "KASA", "Kasy", "", 0},
        {"CashLib", "RODZAJ_OPERACJI", "Rodzaje operacji", "", 0},
        {"CashLib", "NUMERACJA_DEFINICJA", "Numeracja dokumentów kasowych", "K", 0},
        {"CashLib", "NUMERACJA_DEFINICJA", "Numeracja faktur", "F", 0},
        {"CashLib", "NUMERACJA_DEFINICJA", "Numeracja not korygujących", "N", 0},
        {"CashLib", "DOKUMENTY_HANDLOWE", "Dokumenty handlowe", "", 0},
        {"CashLib", "ARTYKUL", "Artykuły", "", 0},
        {"CashLib", "NOTY_KORYGUJACE", "Noty korygujące", "", 0},
        {"EFilingLib", "EDOKVIEW", "e-Dokumenty", "", 0},
        {"EFilingLib", "SERWERPOCZTOWYRUN", "e-Poczta", "", 0},
        {"EFilingLib", "EDEKLARACJEPLIK", "e-Deklaracje", "", 0},
        {"PartnersLib", "BT_KLASYFIKACJA", "Klasyfikacja tradycyjna", "", 0},
        {"PartnersLib", "PRACOWNICY", "Pracownicy", "", 0},
        {"PartnersLib", "BANKI", "Banki", "", 0},
        {"PartnersLib", "RACHUNKI_BANKOWE", "Rachunki bankowe", "", 0},
        {"PartnersLib", "PANSTWA", "Państwa", "", 0},
        {"PartnersLib", "SRODKI_TRWALE_NEW", "Środki trwałe", "", 0},
        {"PartnersLib", "KONTRAH_POMOC", "Kontrahenci pomocniczy", "", 0},
        {"PartnersLib", "KARTOT_UZYT", "Słowniki użytkownika", "", 0},
        {"PartnersLib", "TABELA_ODSETEK", "Tabele odsetek", "", 0},
        {"PartnersLib", "SMS_SZABLON_BRW", "Sablony sms", "", 0},
        {"PartnersLib", "RACHUNKI_WIRTUALNE", "Rachunki wirtualne", "", 0},
        {"PartnersLib", "FIRMA_ODDZIAL", "Oddziały firmy", "", 0},
        {"AccountsLib", "BUDZET_PLAN", "Plan finansowy - wydatki", "W", 0},
        {"AccountsLib", "BUDZET_PLAN", "Plan finansowy - dochody", "D", 0},
        {"AccountsLib", "BUDZET_PLAN_VIEW", "Przeglądanie planu - wydatki", "W", 0},
        {"AccountsLib", "BUDZET_PLAN_VIEW", "Przeglądanie planu - dochody", "D", 0},
        {"AccountsLib", "GRUPY_KONT", "Grupy kont", "", 0},
        {"AccountsLib", "MPK_DRZEWO", "Drzewo wskaźników - definicja", "", 0},
        {"AccountsLib", "SLOWNIK_DRZEWO", "Drzewo wskaźników - wskaźniki", "", 0},
        {"AccountsLib", "SLOWNIK_WSKAZNIK", "Pozostałe wskaźniki", "", 0},
        {"AccountsLib", "MPK_SCHEMAT_NAG", "Automaty MPK", "", 0},
        {"AccountsLib", "ZAMIANA_KONTA", "Zamiana konta", "", 0},
        {"SettlementsLib", "ROZRACHUNEK", "Rozrachunki", "", 0},
        {"SettlementsLib", "PRZELEW", "Przelewy", "", 0},
        {"SettlementsLib", "ROZRACH_SZYBKI_FILTR", "Zestawienia operacyjne", "0|0", 0},
        {"SettlementsLib", "ROZRACH_SZYBKI_FILTR", "Zestawienia księgowe", "0|1", 0},
        {"SettlementsLib", "KUP_VIEW", "Nierozliczone KUP wg art.15b ust. o pdop", "", 0},
        {"SettlementsLib", "MW_MAGAZYNWALUT_VIEW", "Magazyn walut", "", 0},
        {"SettlementsLib", "VZD_VIEW", "Korekta VAT (art. 89a i 89b ust. o VAT)", "", 0},
        {"SettlementsLib", "KORESPONDENCJA", "Korespondencja", "", 0},
        {"SettlementsLib", "MULTICASH", "Definicja pliku importu/eksportu", "", 0},
        {"SettlementsLib", "MC_IMPORT_DEFINICJE", "Schemat importu wyciągów bankowych", "", 0},
        {"ReportDesignLib", "ZESTAWIENIA_CRS", "Księgi rachunkowe", "ZBIOR", 0},
        {"ReportDesignLib", "ZESTAWIENIA_CRS", "Wydruki bilansowe i kontrolne", "WBIK", 0},
        {"ReportDesignLib", "ZESTAWIENIA_CRS", "Zestawienia VAT", "VAT_W", 0},
        {"ReportDesignLib", "RAPORT_BRW", "Raporty Crystal Reports", "", 0},
        {"PrintLib4", "DEKLARACJE_BROWSER", "Deklaracje podatku dochodowego", "CIT", 0},
        {"PrintLib4", "DEKLARACJE_BROWSER", "Deklaracje VAT", "VAT", 0},
        {"PrintLib4", "PROGI_PODATKOWE", "Progi podatkowe", "", 0},
        {"TaxRegLib", "REJESTR_ALL", "Rejestry VAT", "", 0},
        {"TaxRegLib", "STAWKI_VAT", "Stawki VAT", "", 1},
        {"TaxRegLib", "GRUPY_VAT", "Grupy VAT", "", 0},
        {"TaxRegLib", "CECHY", "Wyróżniki dekretacji VAT", "", 0},
        {"StatementsLib", "ZESTAWIENIA", "Raporty użytkownika", "", 0},
        {"StatementsLib", "ZESTAWIENIA_BUDZET", "Budżetowanie", "", 0},
        {"StatementsLib", "ZESTAWIENIA_WSK", "Analiza wskaźnikowa", "", 0},
        {"StatementsLib", "ZESTAWIENIA_BI", "Raporty KV-Orbeno", "", 0},
        {"StatementsLib", "ZESTAWIENIA_BA", "Raporty Velmo online", "", 0},
        {"OptionsLib", "KONTROLAINAPRAWADANYCH", "Kontrola i naprawa danych", "", 0},
        {"CutoffLib", "ODCINACZ", "Odcinanie lat obrotowych", "", 0},
        {"TaxFormsLib", "UDZIALOWCY", "Udziałowcy", "", 0},
    };
    std::vector<Entry> out;
    // The titles hold Polish letters, so the strings are decoded as UTF-8; reading them as Latin-1
    // would garble them.
    for (const Raw &r : raw)
        out.push_back({QString::fromUtf8(r.library), QString::fromUtf8(r.procedure), QString::fromUtf8(r.title),
                       QString::fromUtf8(r.forArgs), r.caller});
    return out;
}

const QString kInnyProgram = QStringLiteral("Ta funkcja należy do innego programu pakietu.");

/** The parameters as they were given: trailing empty ones dropped. */
QStringList given(QStringList args)
{
    // Only the end is trimmed, so positions are kept: "0", "1", "" becomes "0", "1", while "",
    // "1", "" keeps its empty first parameter. If all are empty, the list comes back empty.
    while (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

// The user sees what he chose and why it does not open here; the entry and
// its parameters are the call log's.
rt::WindowDecl declaration(const Entry &e)
{
    rt::WindowDecl d = rt::windowDecl(e.title, 260, 90);
    d.resizable = true;
    d.controls.push_back(rt::control(QStringLiteral("?FUNKCJA"), rt::Ctl::String, e.title));
    d.controls.push_back(rt::control(QStringLiteral("?OPIS"), rt::Ctl::String, kInnyProgram));
    d.controls.push_back(rt::control(QStringLiteral("?ZAMKNIJ"), rt::Ctl::Button, QStringLiteral("&Zamknij")));
    return d;
}

rt::FrameOptions frameOptionsOf(const Entry &e)
{
    // The frame gets the procedure's name, while the window's caption is the entry's title;
    // "?ZAMKNIJ" has to match the button in declaration.
    return rt::frameOptions(e.procedure, QStringLiteral("?ZAMKNIJ"), rt::Frame::Resizable);
}

class Placeholder : public rt::StandardWindow {
public:
    // The request is made during construction, before Run, so it is in place before the window can
    // close. callerParam counts from 1, hence the minus one: STAWKI_VAT has 1 and uses args[0].
    // The bounds test skips entries with 0 and lists that are too short.
    Placeholder(const Entry &e, const QStringList &args)
        : rt::StandardWindow(frameOptionsOf(e), declaration(e))
    {
        // whoever waits for this window hears of every way it closes
        if (e.callerParam > 0 && e.callerParam <= args.size())
            notifyOnClose(args[e.callerParam - 1]);
    }

    rt::Level Setup() override
    {
        window->setFontStyle(ctl(QStringLiteral("?FUNKCJA")), 700);
        return rt::Level::Benign;
    }
};

} // namespace

const std::vector<Entry> &entries()
{
    // Built on the first call; C++ lets one thread initialise a local static while others wait, so
    // windows starting on several threads share one list. The pointers find returns stay valid
    // because nothing adds to it later.
    static const std::vector<Entry> all = build();
    return all;
}

// Returns the entry whose forArgs fits the parameters, else the procedure's first entry, else null
// when the name is not in the table. The name is compared without regard to case, the parameters
// exactly.
const Entry *find(const QString &procedure, const QStringList &args)
{
    // Parameters "0", "1", "" join to "0|1" and pick "Zestawienia księgowe"; "0" alone equals
    // neither "0|0" nor "0|1", so the first row, "Zestawienia operacyjne", is used.
    const QString joined = given(args).join(QLatin1Char('|'));
    const Entry *first = nullptr;
    for (const Entry &e : entries()) {
        if (e.procedure.compare(procedure, Qt::CaseInsensitive) != 0)
            continue;
        // Remembered as the fallback while the search goes on, since a later row may fit the
        // parameters exactly.
        if (!first)
            first = &e;
        // a title for one set of parameters: all of them, or the first alone
        if (!e.forArgs.isEmpty() && (e.forArgs == joined || e.forArgs == args.value(0)))
            return &e;
    }
    return first;
}

void run(const QString &procedure, const QString &p1, const QString &p2, const QString &p3)
{
    const QStringList args{p1, p2, p3};
    const Entry *e = find(procedure, args);
    // An unknown name ends here, with no window and no log entry.
    if (!e)
        return;
    // The log shows the table's spelling of the name and the trimmed parameters, for example
    // "CashLib NUMERACJA_DEFINICJA(K)". It is written before the window opens, so the call is on
    // record while the window is still up.
    rt::calllog::record(e->library + QLatin1Char(' ') + e->procedure + QLatin1Char('(') +
                        given(args).join(QStringLiteral(", ")) + QLatin1Char(')'));
    Placeholder w(*e, args);
    // Holds the calling thread until the window closes; the window lives on this stack frame.
    w.Run();
}

void registerPlaceholderProcedures()
{
    QSet<QString> done;
    for (const Entry &e : entries()) {
        // A procedure with several titles is registered once: the title is chosen at each call,
        // when run has the parameters.
        if (done.contains(e.procedure))
            continue;
        done.insert(e.procedure);
        const QString name = e.procedure;
        // The name is captured by value because the registered function outlives this loop.
        rt::procedures::add(name, [name](const QString &p1, const QString &p2, const QString &p3) { run(name, p1, p2, p3); });
    }
    // Has no row in the table, so it is registered on its own with a function that takes no
    // parameters; going through run would find no entry and do nothing.
    rt::procedures::add(QStringLiteral("UP_RACHUNKI_BANK_FIRMY"), [](const QString &, const QString &, const QString &) { UP_RACHUNKI_BANK_FIRMY(); });
}

} // namespace placeholders
