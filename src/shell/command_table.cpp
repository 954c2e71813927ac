/*
 * Builds the frame's commands once as a vector of rows, first the menus with their items and then
 * the toolbar, and answers questions about them. build() fills a Builder from top to bottom, and
 * commandTable() keeps the result for the life of the process. commandRow() finds a row through an
 * index of upper-cased ids, budgetItems() gathers the ids under the budget flag, and commandArgs()
 * puts the current company into a row's arguments when its window is about to start. Pointers and
 * positions into the table are handed out and kept, so rows must not be added, moved or removed
 * once it is built.
 */
#include "command_table.h"

#include <libs/coredata/coredata.h>

#include "runtime/events.h"

#include <algorithm>
#include <unordered_map>

namespace shell {
namespace {

using rt::Ctl;
using namespace Qt::StringLiterals;

// The table's texts are literals the strings point into: a row is made
// without converting or copying any of its texts.
class Builder {
public:
    // Public because build() reserves room in it, reaches back to the last row to set flags, and
    // finally moves it out. References returned by the methods below point into this vector, so
    // use them before the next row is added.
    std::vector<CommandRow> rows;

    // Without a parent the menu goes to the top level. Nothing is returned, so a flag for a menu
    // has to be set through rows.back() before another row follows.
    void menu(const QString &id, const QString &caption, const QString &parent = u"?MENUBAR"_s)
    {
        add(id, Ctl::Menu, caption, parent);
    }
    // The row names no procedure, so what it does depends on a handler registered under the same
    // id in dispatch.cpp. A new item of this kind needs its entry there as well.
    void item(const QString &id, const QString &caption, const QString &parent, int key = 0)
    {
        add(id, Ctl::Item, caption, parent).key = key;
    }
    /** An item that carries one of the runtime's standard window actions. */
    void standard(const QString &id, const QString &caption, const QString &parent, int action)
    {
        // A value from 2 to 4 settles the command: runCommand() tries the standard action before
        // it looks at handlers or procedures.
        add(id, Ctl::Item, caption, parent).stdAction = action;
    }
    // Separators need ids of their own too, because they enter the same index as the commands and
    // a repeated id would leave the later row unreachable by lookup.
    void sep(const QString &id, const QString &parent) { add(id, Ctl::Separator, QString(), parent); }

    /** An item that starts one window. */
    CommandRow &starts(const QString &id, const QString &caption, const QString &parent, const QString &library,
                       const QString &procedure, QStringList args = {}, int stack = 25000)
    {
        // The reference goes back to the caller so that build() can append .budget = true or
        // .frameThread = true to the same statement.
        CommandRow &r = add(id, Ctl::Item, caption, parent);
        r.library = library;
        r.procedure = procedure;
        // The list is taken by value and moved in. Keep it to three texts: startRow() passes on
        // the first three and a fourth would never reach the window.
        r.args = std::move(args);
        r.stack = stack;
        return r;
    }
    /** A toolbar button; with a twin it runs that item's command. */
    CommandRow &button(const QString &id, const QString &tip, const QString &icon, int x, const QString &twin = u""_s)
    {
        // The toolbar id as parent is what dispatch.cpp tests to tell a button from a menu item,
        // and that decides whether the command runs before or after the base class has taken the
        // event.
        CommandRow &r = add(id, Ctl::Button, QString(), kToolbarId);
        r.tip = tip;
        r.icon = icon;
        r.x = x;
        // The twin is kept as an id and resolved when the button is pressed, so it may name any
        // row of the finished table. Its library, procedure, arguments and stack then apply, not
        // those of the button.
        r.twin = twin;
        return r;
    }

private:
    // Every kind of row is made here, so the shared fields are filled in one place and the callers
    // set just what differs. The returned reference lasts until the vector next reallocates.
    CommandRow &add(const QString &id, Ctl type, const QString &caption, const QString &parent)
    {
        CommandRow &r = rows.emplace_back();
        r.id = id;
        r.type = type;
        // an empty caption is none (separators, buttons)
        if (!caption.isEmpty())
            r.caption = caption;
        // The parent is stored as plain text and not checked against the rows. It must match the
        // menu's id exactly, since budgetItems() compares the two with case.
        r.parent = parent;
        return r;
    }
};

const QString kProgram = u""_s;
// Rows carry the marker and not a number because the table is built once while the company can
// change during the session. commandArgs() swaps it at each start. This and kProgram are
// namespace-level objects, so the table must not be asked for before this file's statics are
// initialised.
const QString F = kArgFirma;

// The order of the calls is the order of the table. A menu must be added before anything that
// names it as parent, because budgetItems() finds nested entries in a single forward pass.
std::vector<CommandRow> build()
{
    Builder b;
    // The rows below number fewer than 256, so the vector does not reallocate while it is filled.
    // Going past that number still works and costs one move of the rows.
    b.rows.reserve(256);

    b.menu(u"?1"_s, u"&System"_s);
    b.item(u"?1_0"_s, u"Pulpit informacyjny"_s, u"?1"_s);
    // Its handler posts the event of ?7_1 instead of changing the company itself, so the command
    // then depends on whether ?7_1 is enabled and shown.
    b.item(u"?1_LIKE_7_1"_s, u"&Wybór firmy"_s, u"?1"_s);
    b.starts(u"?1_1"_s, u"&Zmiana hasła"_s, u"?1"_s, kProgram, u"Haslo"_s);
    // The handler refuses to log in anew while windows are open, then repeats the login and
    // reloads company, period, rights and options.
    b.item(u"?1_2"_s, u"W&ejdź jako"_s, u"?1"_s);
    b.sep(u"?1_2_S"_s, u"?1"_s);
    b.item(u"?1_3"_s, u"&Koniec pracy z programem"_s, u"?1"_s);

    b.menu(u"?2"_s, u"&Dokumenty"_s);
    b.starts(u"?2_2"_s, u"&Dokumenty księgowe"_s, u"?2"_s, u"VouchersLib"_s, u"DOKUMENTY_PRZEG"_s, {u"0"_s});
    b.starts(u"?2_3"_s, u"&Automatyczne dekretowanie"_s, u"?2"_s, u"VouchersLib"_s, u"KSIEGOWANIE_DOKUMENTOW"_s);
    b.sep(u"?2_3_S"_s, u"?2"_s);
    b.starts(u"?2_4"_s, u"&Bilans otwarcia"_s, u"?2"_s, u"LedgerLib"_s, u"BO"_s);
    b.sep(u"?2_4_S"_s, u"?2"_s);
    b.starts(u"?2_5"_s, u"&Zestawienia"_s, u"?2"_s, u"VouchersLib"_s, u"DOK_SZYBKI_FILTR"_s, {u"0"_s});
    b.sep(u"?2_5_S"_s, u"?2"_s);
    b.menu(u"?2_6_A"_s, u"&Importy"_s, u"?2"_s);
    b.starts(u"?2_6_A_1"_s, u"&Import dokumentów"_s, u"?2_6_A"_s, u"ExchangeLib"_s, u"IMPORT_DOK"_s, {u""_s});
    // One procedure serves both directions: the text "import" here and "export" in ?2_6_B_2 tell
    // it which. EXPIMP_TXT is shared in the same way by ?2_6_A_4 and ?2_6_B_3.
    b.starts(u"?2_6_A_2"_s, u"Import &definicji"_s, u"?2_6_A"_s, u"ExchangeLib"_s, u"EXPORT_SLOWNIKOW"_s, {u"import"_s});
    b.starts(u"?2_6_A_3"_s, u"Import &BO z KV-Kesa"_s, u"?2_6_A"_s, u"LedgerLib"_s, u"BO_IMPORT_ROZRACHUNKOW"_s);
    b.starts(u"?2_6_A_4"_s, u"Importy &tekstowe"_s, u"?2_6_A"_s, u"ExchangeLib"_s, u"EXPIMP_TXT"_s, {u"import"_s});
    b.menu(u"?2_6_B"_s, u"&Eksporty"_s, u"?2"_s);
    b.starts(u"?2_6_B_1"_s, u"&Eksport dokumentów do KV-Kesa"_s, u"?2_6_B"_s, u"ExchangeLib"_s, u"EXPORT_DOKUMENTOW"_s);
    b.starts(u"?2_6_B_2"_s, u"Eksport &definicji"_s, u"?2_6_B"_s, u"ExchangeLib"_s, u"EXPORT_SLOWNIKOW"_s, {u"export"_s});
    b.starts(u"?2_6_B_3"_s, u"Eksporty &tekstowe"_s, u"?2_6_B"_s, u"ExchangeLib"_s, u"EXPIMP_TXT"_s, {u"export"_s});
    // The flag sits on this one item. Its menu ?2_6_B is not flagged, so the other exports stay
    // out of budgetItems().
    b.starts(u"?2_6_B_4"_s, u"Eksport do &pliku (budżet)"_s, u"?2_6_B"_s, u"LedgerLib"_s, u"BT_SZYBKI_FILTR"_s, {u"1"_s, u""_s, u""_s}).budget = true;
    b.sep(u"?2_6_S"_s, u"?2"_s);
    b.menu(u"?2_7"_s, u"&Kasa"_s, u"?2"_s);
    b.starts(u"?2_7_1"_s, u"&Dokumenty kasowe"_s, u"?2_7"_s, u"CashLib"_s, u"DOKUMENTY_FINANSOWE"_s, {u"0"_s, u"0"_s});
    b.starts(u"?2_7_2"_s, u"&Raporty kasowe"_s, u"?2_7"_s, u"CashLib"_s, u"RAPORT_KASOWY"_s, {u"0"_s, u"0"_s});
    b.starts(u"?2_7_3"_s, u"&Kasy"_s, u"?2_7"_s, u"CashLib"_s, u"KASA"_s, {u"0"_s, u"0"_s});
    b.starts(u"?2_7_4"_s, u"R&odzaje operacji"_s, u"?2_7"_s, u"CashLib"_s, u"RODZAJ_OPERACJI"_s, {u"0"_s, u"0"_s, u"0"_s});
    // The numbering window is reached from three menus and told apart by its argument: K here, F
    // under ?2_8 and N under ?2_9.
    b.starts(u"?2_7_5"_s, u"&Numeracja dokumentów"_s, u"?2_7"_s, u"CashLib"_s, u"NUMERACJA_DEFINICJA"_s, {u"K"_s});
    b.menu(u"?2_8"_s, u"&Faktury"_s, u"?2"_s);
    b.starts(u"?2_8_1"_s, u"&Dokumenty handlowe"_s, u"?2_8"_s, u"CashLib"_s, u"DOKUMENTY_HANDLOWE"_s, {u"0"_s, u"0"_s});
    b.starts(u"?2_8_2"_s, u"&Artykuły"_s, u"?2_8"_s, u"CashLib"_s, u"ARTYKUL"_s, {u"0"_s, u""_s});
    b.starts(u"?2_8_3"_s, u"&Numeracja dokumentów"_s, u"?2_8"_s, u"CashLib"_s, u"NUMERACJA_DEFINICJA"_s, {u"F"_s});
    b.sep(u"?2_8_S"_s, u"?2"_s);
    b.menu(u"?2_9"_s, u"&Noty korygujące"_s, u"?2"_s);
    b.starts(u"?2_9_1"_s, u"&Dokumenty"_s, u"?2_9"_s, u"CashLib"_s, u"NOTY_KORYGUJACE"_s, {u"0"_s, u"0"_s});
    b.starts(u"?2_9_2"_s, u"&Numeracja dokumentów"_s, u"?2_9"_s, u"CashLib"_s, u"NUMERACJA_DEFINICJA"_s, {u"N"_s});
    b.sep(u"?2_01_S"_s, u"?2"_s);
    // the list of electronic documents holds the frame until it closes
    b.starts(u"?2_01"_s, u"e-&Dokumenty"_s, u"?2"_s, u"EFilingLib"_s, u"EDOKVIEW"_s, {u"0"_s, u"0"_s}).frameThread = true;

    b.menu(u"?2A"_s, u"&Plan finansowy"_s);
    // Marks the menu added on the line before, so no row may be inserted between the two.
    // Everything below ?2A follows without flags of its own: ?2A_2 is taken in through its parent
    // ?2A, and ?2A_2_1 through ?2A_2.
    b.rows.back().budget = true;
    b.starts(u"?2A_1"_s, u"&Klasyfikacja tradycyjna"_s, u"?2A"_s, u"PartnersLib"_s, u"BT_KLASYFIKACJA"_s, {u"0"_s, u""_s, u""_s});
    b.menu(u"?2A_2"_s, u"&Wprowadzanie"_s, u"?2A"_s);
    // The letter selects the side of the plan, W for the expenditure item and D for the income
    // item. The viewing entries under ?2A_3 use the same pair.
    b.starts(u"?2A_2_1"_s, u"&Wydatki"_s, u"?2A_2"_s, u"AccountsLib"_s, u"BUDZET_PLAN"_s, {u"W"_s});
    b.starts(u"?2A_2_2"_s, u"&Dochody"_s, u"?2A_2"_s, u"AccountsLib"_s, u"BUDZET_PLAN"_s, {u"D"_s});
    b.menu(u"?2A_3"_s, u"&Przeglądanie"_s, u"?2A"_s);
    b.starts(u"?2A_3_1"_s, u"&Wydatki"_s, u"?2A_3"_s, u"AccountsLib"_s, u"BUDZET_PLAN_VIEW"_s, {u"W"_s});
    b.starts(u"?2A_3_2"_s, u"&Dochody"_s, u"?2A_3"_s, u"AccountsLib"_s, u"BUDZET_PLAN_VIEW"_s, {u"D"_s});

    b.menu(u"?3"_s, u"&Rozrachunki"_s);
    // Starts on 35000, the largest stack in the table, where the default is 25000. The second
    // argument becomes the number of the company current at the start.
    b.starts(u"?3_1"_s, u"&Przeglądanie"_s, u"?3"_s, u"SettlementsLib"_s, u"ROZRACHUNEK"_s, {u""_s, F}, 35000);
    b.starts(u"?3_3"_s, u"P&rzelewy"_s, u"?3"_s, u"SettlementsLib"_s, u"PRZELEW"_s, {u"0"_s, u"0"_s});
    b.sep(u"?3_3_S"_s, u"?3"_s);
    b.menu(u"?3_4"_s, u"&Zestawienia"_s, u"?3"_s);
    // This item and the next start the same window and differ in the second argument alone, 0 here
    // and 1 there.
    b.starts(u"?3_4_1"_s, u"&Operacyjne"_s, u"?3_4"_s, u"SettlementsLib"_s, u"ROZRACH_SZYBKI_FILTR"_s, {u"0"_s, u"0"_s});
    b.starts(u"?3_4_2"_s, u"&Księgowe"_s, u"?3_4"_s, u"SettlementsLib"_s, u"ROZRACH_SZYBKI_FILTR"_s, {u"0"_s, u"1"_s});

    b.menu(u"?4"_s, u"&Księga główna"_s);
    b.menu(u"?4_1"_s, u"Prz&eglądanie"_s, u"?4"_s);
    b.starts(u"?4_1_1"_s, u"Wg &kont"_s, u"?4_1"_s, u"LedgerLib"_s, u"KSIEGA_WG_KONT"_s);
    b.starts(u"?4_1_2"_s, u"Wg &okresów"_s, u"?4_1"_s, u"LedgerLib"_s, u"KSIEGA_WG_OKRESOW"_s, {u"0"_s});
    b.starts(u"?4_1_3"_s, u"&Raport z konta"_s, u"?4_1"_s, u"LedgerLib"_s, u"RAPORT_DLA_KONTA"_s);
    b.starts(u"?4_1_4"_s, u"&MPK"_s, u"?4_1"_s, u"LedgerLib"_s, u"MPK_VIEW"_s);
    // Flagged one by one, as is ?4_1_6, because the menu ?4_1 also holds items that are not tied
    // to budget accounting.
    b.starts(u"?4_1_5"_s, u"&Wydatki (budżet)"_s, u"?4_1"_s, u"LedgerLib"_s, u"BT_VIEW_W"_s, {u"W"_s}).budget = true;
    b.starts(u"?4_1_6"_s, u"&Dochody (budżet)"_s, u"?4_1"_s, u"LedgerLib"_s, u"BT_VIEW_D"_s, {u"D"_s}).budget = true;
    b.sep(u"?4_2_S"_s, u"?4"_s);
    b.starts(u"?4_2"_s, u"Księ&gowania automatyczne"_s, u"?4"_s, u"VouchersLib"_s, u"KSIEGOWANIAAUTOMATYCZNE_BRW"_s);
    b.starts(u"?4_3"_s, u"&Wycena aktywów i pasywów"_s, u"?4"_s, u"VouchersLib"_s, u"PRZESZACOWANIE_WALUT"_s, {}, 30000);
    b.sep(u"?4_3_S"_s, u"?4"_s);
    b.starts(u"?4_4"_s, u"Zatwierdzenie &BO"_s, u"?4"_s, kProgram, u"Zatwierdzenie_BO"_s);
    b.starts(u"?4_5"_s, u"Zamknięcie &okresu"_s, u"?4"_s, kProgram, u"Zamykanie_okresu"_s);
    b.menu(u"?4_6"_s, u"Zamknięcie &roku"_s, u"?4"_s);
    b.starts(u"?4_6_1"_s, u"&BO w następnym roku"_s, u"?4_6"_s, u"LedgerLib"_s, u"ZAMKNIECIE_ROKU"_s);
    b.starts(u"?4_6_2"_s, u"&Zatwierdzenie roku"_s, u"?4_6"_s, kProgram, u"Zatwierdzanie_roku"_s);
    b.starts(u"?4_60"_s, u"Nierozliczone KUP wg art.15b ust. o pdop"_s, u"?4"_s, u"SettlementsLib"_s, u"KUP_VIEW"_s, {u""_s, F});
    b.starts(u"?4_62"_s, u"Magazyn walut"_s, u"?4"_s, u"SettlementsLib"_s, u"MW_MAGAZYNWALUT_VIEW"_s, {u""_s, u""_s, u""_s});
    b.sep(u"?4_6_S"_s, u"?4"_s);
    b.menu(u"?4_7"_s, u"&Zestawienia"_s, u"?4"_s);
    // The first argument chooses the set of reports: ZBIOR here, WBIK in ?4_7_3 and VAT_W in ?5_6
    // all go to the same procedure.
    b.starts(u"?4_7_1"_s, u"&Księgi rachunkowe"_s, u"?4_7"_s, u"ReportDesignLib"_s, u"ZESTAWIENIA_CRS"_s, {u"ZBIOR"_s});
    b.starts(u"?4_7_3"_s, u"&Wydruki bilansowe i kontrolne"_s, u"?4_7"_s, u"ReportDesignLib"_s, u"ZESTAWIENIA_CRS"_s, {u"WBIK"_s});
    b.sep(u"?4_7_S"_s, u"?4"_s);
    // The declarations browser is shared with ?5_2, which passes VAT where this row passes CIT.
    b.starts(u"?4_9"_s, u"&Deklaracje podatku dochodowego"_s, u"?4"_s, u"PrintLib4"_s, u"DEKLARACJE_BROWSER"_s, {u"CIT"_s, u""_s, u""_s});
    // A second place in the menus for ?5_5. The handler posts that item's event, so the question
    // and the choice of route live in one function.
    b.item(u"?5_5_DUBLET"_s, u"&e-Deklaracje"_s, u"?4"_s);

    b.menu(u"?5"_s, u"Ewidencja &VAT"_s);
    b.starts(u"?5_1"_s, u"&Rejestry VAT"_s, u"?5"_s, u"TaxRegLib"_s, u"REJESTR_ALL"_s);
    b.starts(u"?5_2"_s, u"Deklaracje &VAT"_s, u"?5"_s, u"PrintLib4"_s, u"DEKLARACJE_BROWSER"_s, {u"VAT"_s, u""_s, u""_s});
    b.sep(u"?5_3_S"_s, u"?5"_s);
    b.starts(u"?5_7"_s, u"Korekta VAT (art. 89a i 89b ust. o VAT)"_s, u"?5"_s, u"SettlementsLib"_s, u"VZD_VIEW"_s, {u""_s, u""_s, u""_s});
    b.sep(u"?5_7_S"_s, u"?5"_s);
    b.starts(u"?5_4"_s, u"Zamknięcie rejestrów"_s, u"?5"_s, kProgram, u"Zamykanie_okresu_VAT"_s);
    b.sep(u"?5_4_S"_s, u"?5"_s);
    b.item(u"?5_5"_s, u"&e-Deklaracje"_s, u"?5"_s);
    b.sep(u"?5_5_S"_s, u"?5"_s);
    b.starts(u"?5_6"_s, u"&Zestawienia"_s, u"?5"_s, u"ReportDesignLib"_s, u"ZESTAWIENIA_CRS"_s, {u"VAT_W"_s});

    b.menu(u"?5A"_s, u"Kor&espondencja"_s);
    b.starts(u"?5A_1"_s, u"Przeglądanie"_s, u"?5A"_s, u"SettlementsLib"_s, u"KORESPONDENCJA"_s, {u"0"_s, u"0"_s});
    b.starts(u"?5A_2"_s, u"e-Poczta"_s, u"?5A"_s, u"EFilingLib"_s, u"SERWERPOCZTOWYRUN"_s);
    b.item(u"?5A_3"_s, u"Szablony e-mail"_s, u"?5A"_s);
    b.starts(u"?5A_4"_s, u"Sablony sms"_s, u"?5A"_s, u"PartnersLib"_s, u"SMS_SZABLON_BRW"_s, {u"ROZRACH_BRW"_s, u"1"_s});

    b.menu(u"?6"_s, u"De&finicje"_s);
    b.item(u"?6_01"_s, u"&Dane firmy"_s, u"?6"_s);
    b.sep(u"?6_01_S"_s, u"?6"_s);
    b.starts(u"?6_02"_s, u"&Lata obrotowe"_s, u"?6"_s, kProgram, u"Lata_Obrotowe"_s, {u"0"_s, u"0"_s});
    b.sep(u"?6_02_S"_s, u"?6"_s);
    b.menu(u"?6_03"_s, u"&Kartoteki"_s, u"?6"_s);
    b.starts(u"?6_03_1"_s, u"&Kontrahenci"_s, u"?6_03"_s, u"PartnersLib"_s, u"KONTRAH"_s, {u""_s, u"0"_s, u"0"_s});
    b.starts(u"?6_03_2"_s, u"&Pracownicy"_s, u"?6_03"_s, u"PartnersLib"_s, u"PRACOWNICY"_s, {u""_s, u"0"_s, u"0"_s});
    b.starts(u"?6_03_3"_s, u"&Banki"_s, u"?6_03"_s, u"PartnersLib"_s, u"BANKI"_s, {u"0"_s, u"0"_s});
    b.starts(u"?6_03_4"_s, u"&Rachunki bankowe"_s, u"?6_03"_s, u"PartnersLib"_s, u"RACHUNKI_BANKOWE"_s, {u""_s, u"0"_s, u"0"_s});
    b.starts(u"?6_03_5"_s, u"&Urzędy"_s, u"?6_03"_s, u"PartnersLib"_s, u"URZEDY"_s, {u""_s, u"0"_s, u"0"_s});
    b.starts(u"?6_03_6"_s, u"&Waluty"_s, u"?6_03"_s, u"PartnersLib"_s, u"WALUTY"_s);
    b.starts(u"?6_03_7"_s, u"P&aństwa"_s, u"?6_03"_s, u"PartnersLib"_s, u"PANSTWA"_s);
    b.starts(u"?6_03_8"_s, u"Środki &trwałe"_s, u"?6_03"_s, u"PartnersLib"_s, u"SRODKI_TRWALE_NEW"_s, {u""_s, u"0"_s, u"0"_s}, 30000);
    b.starts(u"?6_03_9"_s, u"K&ontrahenci pomocniczy"_s, u"?6_03"_s, u"PartnersLib"_s, u"KONTRAH_POMOC"_s, {u"0"_s, u"0"_s, u""_s});
    b.starts(u"?6_04"_s, u"&Słowniki użytkownika"_s, u"?6"_s, u"PartnersLib"_s, u"KARTOT_UZYT"_s);
    b.sep(u"?6_04_S"_s, u"?6"_s);
    b.starts(u"?6_05"_s, u"&Plan kont"_s, u"?6"_s, u"AccountsLib"_s, u"PLANKONT"_s);
    // Ids do not tell the position: ?6_16 and its separator stand between ?6_05 and ?6_05_S. Place
    // a new row by where it should appear, not by its number.
    b.sep(u"?6_16_S"_s, u"?6"_s);
    b.starts(u"?6_16"_s, u"&Grupy kont"_s, u"?6"_s, u"AccountsLib"_s, u"GRUPY_KONT"_s, {u"0"_s, u""_s});
    b.sep(u"?6_05_S"_s, u"?6"_s);
    b.menu(u"?6_06"_s, u"Słow&niki predefiniowane"_s, u"?6"_s);
    b.starts(u"?6_06_1"_s, u"&Dzienniki"_s, u"?6_06"_s, u"VouchersLib"_s, u"PACZKI"_s);
    b.starts(u"?6_06_2"_s, u"&Typy dokumentów"_s, u"?6_06"_s, u"VouchersLib"_s, u"TYP_DOK"_s);
    // Has a handler instead of a procedure because the frame must wait for the window to close and
    // then reload the VAT rates it holds.
    b.item(u"?6_06_3"_s, u"&Stawki VAT"_s, u"?6_06"_s);
    b.starts(u"?6_06_4"_s, u"&Grupy VAT"_s, u"?6_06"_s, u"TaxRegLib"_s, u"GRUPY_VAT"_s);
    b.sep(u"?6_06_S"_s, u"?6"_s);
    b.starts(u"?6_07"_s, u"&Automaty księgujące"_s, u"?6"_s, u"VouchersLib"_s, u"AUTOMATY_ALL"_s, {u""_s, u"0"_s, u"0"_s});
    b.starts(u"?6_07_3"_s, u"&Wyróżniki dekretacji VAT"_s, u"?6"_s, u"TaxRegLib"_s, u"CECHY"_s);
    b.sep(u"?6_07_S"_s, u"?6"_s);
    b.menu(u"?6_08"_s, u"&Raporty"_s, u"?6"_s);
    b.starts(u"?6_08_1"_s, u"&Raporty użytkownika"_s, u"?6_08"_s, u"StatementsLib"_s, u"ZESTAWIENIA"_s);
    b.starts(u"?6_08_2"_s, u"Raporty &Crystal Reports"_s, u"?6_08"_s, u"ReportDesignLib"_s, u"RAPORT_BRW"_s);
    b.starts(u"?6_08_3"_s, u"&Budżetowanie"_s, u"?6_08"_s, u"StatementsLib"_s, u"ZESTAWIENIA_BUDZET"_s);
    b.starts(u"?6_08_4"_s, u"&Analiza wskaźnikowa"_s, u"?6_08"_s, u"StatementsLib"_s, u"ZESTAWIENIA_WSK"_s);
    b.starts(u"?6_08_5"_s, u"Raporty KV-Orbeno"_s, u"?6_08"_s, u"StatementsLib"_s, u"ZESTAWIENIA_BI"_s);
    b.starts(u"?6_08_6"_s, u"Raporty Velmo online"_s, u"?6_08"_s, u"StatementsLib"_s, u"ZESTAWIENIA_BA"_s);
    b.sep(u"?6_08_S"_s, u"?6"_s);
    // The handler waits for the settings window and then rereads options, periods and toolbar,
    // which a plain start would not do.
    b.item(u"?6_09"_s, u"&Ustawienia własne użytkownika"_s, u"?6"_s);
    b.sep(u"?6_09_S"_s, u"?6"_s);
    b.starts(u"?6_10"_s, u"Tabele kursów &walut"_s, u"?6"_s, u"VouchersLib"_s, u"TAB_KURS_WAL"_s, {u""_s, u""_s, u""_s});
    b.starts(u"?6_11"_s, u"Tabele &odsetek"_s, u"?6"_s, u"PartnersLib"_s, u"TABELA_ODSETEK"_s);
    b.sep(u"?6_11_S"_s, u"?6"_s);
    b.menu(u"?6_12"_s, u"&MPK"_s, u"?6"_s);
    // A menu inside a menu inside a menu. An entry such as ?6_12_1_1 is usable only while ?6_12_1,
    // ?6_12 and ?6 are all enabled and shown.
    b.menu(u"?6_12_1"_s, u"Drzewo wskaźników"_s, u"?6_12"_s);
    b.starts(u"?6_12_1_1"_s, u"Definicja"_s, u"?6_12_1"_s, u"AccountsLib"_s, u"MPK_DRZEWO"_s, {u"0"_s, u""_s});
    b.starts(u"?6_12_1_2"_s, u"Wskaźniki"_s, u"?6_12_1"_s, u"AccountsLib"_s, u"SLOWNIK_DRZEWO"_s, {u"0"_s});
    b.starts(u"?6_12_2"_s, u"Pozostałe wskaźniki"_s, u"?6_12"_s, u"AccountsLib"_s, u"SLOWNIK_WSKAZNIK"_s, {u"0"_s});
    b.starts(u"?6_12_3"_s, u"Automaty MPK"_s, u"?6_12"_s, u"AccountsLib"_s, u"MPK_SCHEMAT_NAG"_s, {u"0"_s, u"0"_s});
    b.sep(u"?6_12_S"_s, u"?6"_s);
    b.menu(u"?6_13"_s, u"&e-Bank"_s, u"?6"_s);
    b.starts(u"?6_13_1"_s, u"&Definicja pliku importu/eksportu"_s, u"?6_13"_s, u"SettlementsLib"_s, u"MULTICASH"_s, {u"0"_s});
    b.starts(u"?6_13_2"_s, u"&Schemat importu wyciągów bankowych"_s, u"?6_13"_s, u"SettlementsLib"_s, u"MC_IMPORT_DEFINICJE"_s, {u"0"_s});
    b.sep(u"?6_13_S"_s, u"?6"_s);
    b.menu(u"?6_14"_s, u"Import&y"_s, u"?6"_s);
    b.starts(u"?6_14_1"_s, u"Schematy księgowania"_s, u"?6_14"_s, u"ExchangeLib"_s, u"BRW_SCHEMATYKSIEGOWANIA"_s);
    b.starts(u"?6_14_2"_s, u"&Import z KV-&PALLO"_s, u"?6_14"_s, u"ExchangeLib"_s, u"DEFINICJE_KSIEG_PALLO"_s);
    b.starts(u"?6_14_3"_s, u"Źródła &danych"_s, u"?6_14"_s, u"ExchangeLib"_s, u"ZRODLADANYCH_BRW"_s, {u"0"_s});
    b.sep(u"?6_14_S"_s, u"?6"_s);
    b.menu(u"?6_15"_s, u"&Inne"_s, u"?6"_s);
    b.starts(u"?6_15_1"_s, u"&Cechy dokumentów"_s, u"?6_15"_s, u"VouchersLib"_s, u"CECHY_DOKUMENTOW"_s);
    b.starts(u"?6_15_2"_s, u"&Opisy dokumentów"_s, u"?6_15"_s, u"VouchersLib"_s, u"OPISY_DOKUMENTOW"_s, {u""_s, u""_s});

    b.menu(u"?7"_s, u"&Administracja"_s);
    // The one place that really changes the company; ?1_LIKE_7_1 is forwarded here. Renaming this
    // id means changing the handler map and that forwarding too.
    b.item(u"?7_1"_s, u"&Firmy"_s, u"?7"_s);
    b.sep(u"?7_1_S"_s, u"?7"_s);
    b.starts(u"?7_2"_s, u"&Grupy i użytkownicy"_s, u"?7"_s, kProgram, u"Grupy"_s);
    b.starts(u"?7_3"_s, u"&Uprawnienia"_s, u"?7"_s, kProgram, u"Uprawnienia"_s);
    b.starts(u"?7_4"_s, u"Aktywność użytkowników"_s, u"?7"_s, kProgram, u"Uzytkownik_log"_s);
    b.sep(u"?7_4_S"_s, u"?7"_s);
    b.starts(u"?7_5"_s, u"&Parametry pracy firmy"_s, u"?7"_s, kProgram, u"ParamSys"_s, {u"1"_s, u""_s});
    b.starts(u"?7_5A"_s, u"Konfiguracja firmy"_s, u"?7"_s, u"ExchangeLib"_s, u"PARAMGLOFIRMY"_s).budget = true;
    b.sep(u"?7_5_S"_s, u"?7"_s);
    // Runs a separate program, not a window, and the handler needs a chosen company before it does
    // so.
    b.item(u"?7_6"_s, u"&Kojarzenie zapisów"_s, u"?7"_s);
    b.sep(u"?7_6_S"_s, u"?7"_s);
    b.menu(u"?7_7"_s, u"Fu&nkcje kontrolne"_s, u"?7"_s);
    b.starts(u"?7_7_1"_s, u"&Obroty i salda"_s, u"?7_7"_s, kProgram, u"FK_Obroty_i_Salda"_s);
    b.starts(u"?7_7_2"_s, u"&Rozrachunki"_s, u"?7_7"_s, kProgram, u"FK_Rozrachunki"_s);
    b.starts(u"?7_7_3"_s, u"&Dokumenty"_s, u"?7_7"_s, kProgram, u"FK_Dokumenty"_s);
    b.starts(u"?7_7_4"_s, u"&MPK"_s, u"?7_7"_s, kProgram, u"FK_MPK"_s);
    b.starts(u"?7_7_5"_s, u"&Klasyfikacja budżetowa"_s, u"?7_7"_s, kProgram, u"FK_BT"_s);

    // tile, cascade and arrange are the runtime's standard actions on the frame's windows
    b.menu(u"?OKNO"_s, u"&Okno"_s);
    b.standard(u"?OKNOPOZIOMO"_s, u"&Wszystkie widoczne"_s, u"?OKNO"_s, 2);
    b.standard(u"?OKNOKASKADA"_s, u"&Kaskada"_s, u"?OKNO"_s, 3);
    b.standard(u"?OKNOPIONOWO"_s, u"W&yrównanie"_s, u"?OKNO"_s, 4);
    b.starts(u"?OKN1"_s, u"Marginesy dla okien zmaksymalizowanych"_s, u"?OKNO"_s, kProgram, u"Maksymalizacja_marginesy"_s);
    // Called on the frame's own thread, so the frame is held until the procedure returns.
    b.starts(u"?OKN2"_s, u"Przywróć ustawienia domyślne okien"_s, u"?OKNO"_s, kProgram, u"UsunIniOkienWindow"_s).frameThread = true;

    b.menu(u"?8"_s, u"&Pomoc"_s);
    // The one row that passes a key; the others keep 0.
    b.item(u"?8_1"_s, u"&Zawartość"_s, u"?8"_s, rt::Key::F1);
    b.item(u"?8_2"_s, u"&Szukaj"_s, u"?8"_s);
    b.sep(u"?8_2_S"_s, u"?8"_s);
    b.starts(u"?8_3"_s, u"&O programie..."_s, u"?8"_s, kProgram, u"InfoWersja"_s, {u"0"_s, u"0"_s});
    b.sep(u"?8_3_S"_s, u"?8"_s);
    b.item(u"?8_4"_s, u"Strona &producenta"_s, u"?8"_s);
    b.item(u"?8_5"_s, u"Znajdź &biuro rachunkowe"_s, u"?8"_s);

    // The left edges rise by 25 units to a close neighbour and by 30 where a wider gap is left, as
    // in 61, 86, 111 and then 141. A button put in between shifts the ones after it.
    b.button(u"?2_2_B"_s, u"Przeglądanie dokumentów"_s, u"dokumenty_ksiegowe_zordi.ico"_s, 1, u"?2_2"_s);
    // Given no twin on purpose: with ?3_1 as twin it would start on that row's 35000. The block
    // below names the window directly, and the stack keeps the 25000 that CommandRow starts with.
    b.button(u"?3_1_B"_s, u"Rozrachunki"_s, u"rozrachunki copy.ico"_s, 31);
    {
        // the toolbar's settlements start on the smaller stack
        CommandRow &r = b.rows.back();
        // These fields are set through the last row, so the block has to stay directly behind its
        // button.
        r.library = u"SettlementsLib"_s;
        r.procedure = u"ROZRACHUNEK"_s;
        r.args = {QString(), F};
    }
    b.button(u"?4_1_1_B"_s, u"Przeglądanie księgi głównej wg kont"_s, u"ksiegiwgkont.ico"_s, 61, u"?4_1_1"_s);
    b.button(u"?4_1_2_B"_s, u"Przeglądanie księgi głównej wg okresów"_s, u"ksiegiwgkresow.ico"_s, 86, u"?4_1_2"_s);
    // The id resembles ?4_6, but the twin decides what starts, and that is the ledger reports item
    // ?4_7_1.
    b.button(u"?4_6_B"_s, u"Zestawienia z księgi głównej"_s, u"zestawieniaksiegi.ico"_s, 111, u"?4_7_1"_s);
    b.button(u"?5_1_B"_s, u"Rejestr VAT"_s, u"przegladanie rej sprzedaz copy.ico"_s, 141, u"?5_1"_s);
    b.button(u"?6_03_1_B"_s, u"Kontrahenci"_s, u"kontrahenci.ico"_s, 171, u"?6_03_1"_s);
    b.button(u"?6_03_2_B"_s, u"Pracownicy"_s, u"pracownicy.ico"_s, 196, u"?6_03_2"_s);
    b.button(u"?6_05_B"_s, u"Plan kont"_s, u"planykont.ico"_s, 226, u"?6_05"_s);
    b.button(u"?6_10_B"_s, u"Kursy walut"_s, u"kurswalut.ico"_s, 256, u"?6_10"_s);
    // Without a twin because it is not a shortcut for ?6_09: its own handler opens the quick
    // change of parameters instead of the full settings window.
    b.button(u"?6_09_B"_s, u"Parametry pracy użytkownika"_s, u"konfiguracjauzytkow.ico"_s, 286);
    // dispatch.cpp knows this id by name and starts its window before the base class takes the
    // event, unlike the other buttons. A renamed id would lose that order.
    b.button(u"?7_5_B"_s, u"Parametry pracy firmy"_s, u"konfprogramu.ico"_s, 311, u"?7_5"_s);
    b.button(u"?8_2_B"_s, u"Pomoc"_s, u"pomoc.ico"_s, 341);
    // The handler posts the event of ?8_5, so button and menu item share one panel.
    b.button(u"?B_DLABIUR"_s, u"Znajdź biuro rachunkowe w swoim regionie"_s, u"prgdlabiur.ico"_s, 366);
    b.button(u"?NUVELOB"_s, u""_s, u"mail2.ico"_s, 391);
    // The vector is a member of a local object, so the language would copy it on a plain return.
    // The move hands over the rows without copying them.
    return std::move(b.rows);
}

} // namespace

// The tables are never destroyed: a window thread still running while the
// process ends (a halt, the end of main) may look a command up.
const std::vector<CommandRow> &commandTable()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait until build() is done. Afterwards the table is read without a lock, which holds
    // as long as nobody writes to it.
    static const std::vector<CommandRow> &rows = *new std::vector<CommandRow>(build());
    return rows;
}

// Ids are compared without regard to case: "?7_5a" is looked up as "?7_5A" and finds that row. The
// pointer refers into the permanent table, so callers may keep it and must not free it.
const CommandRow *commandRow(const QString &id)
{
    // The lambda is called on the spot and runs on the first lookup, which also builds the table
    // if nothing has asked for it yet.
    static const auto &index = *[] {
        auto *m = new std::unordered_map<QString, std::size_t>;
        const auto &rows = commandTable();
        // Stores positions under upper-cased ids. emplace() leaves an existing key alone, so with
        // a repeated id the first row would win.
        for (std::size_t i = 0; i < rows.size(); ++i)
            m->emplace(rows[i].id.toUpper(), i);
        return m;
    }();
    const auto it = index.find(id.toUpper());
    return it == index.end() ? nullptr : &commandTable()[it->second];
}

// An id gets in by its own flag or by its parent. ?2A is flagged, so it is listed and remembered
// as a menu; ?2A_2 follows by parent and is remembered too; ?2A_2_1 follows from ?2A_2. ?2_6_B_4
// enters by its own flag alone.
QStringList budgetItems()
{
    static const QStringList &ids = *[] {
        auto *out = new QStringList;
        QStringList budgetMenus;
        for (const CommandRow &r : commandTable()) {
            if (r.budget || budgetMenus.contains(r.parent)) {
                *out << r.id;
                // Menus alone are remembered, since nothing else can be the parent of a later row.
                // This also covers menus that came in through their own parent, which carries the
                // rule down to any depth.
                if (r.type == Ctl::Menu)
                    budgetMenus << r.id;
            }
        }
        return out;
    }();
    // Returned by value, but Qt shares the data until someone changes the copy, so calling this
    // repeatedly is cheap and the kept list stays as it was.
    return ids;
}

// Reads the company number at the moment of the call. With company 7, the texts "0" and "%FIRMA%"
// come back as "0" and "7". An argument is replaced only when it equals the marker as a whole.
QStringList commandArgs(const CommandRow &row)
{
    // Works on a copy so that the table's row keeps its marker. Replacing it in place would tie
    // all later starts to the first company.
    QStringList args = row.args;
    for (QString &a : args)
        if (a == kArgFirma)
            a = QString::number(DANE_ID_FIRMY.get());
    return args;
}

} // namespace shell
