#include "command_table.h"

#include <libs/coredata/coredata.h>

#include "runtime/events.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace shell {
namespace {

using rt::Ctl;

class Builder {
public:
    std::vector<CommandRow> rows;

    void menu(const char *id, const char *caption, const char *parent = "?MENUBAR")
    {
        add(id, Ctl::Menu, caption, parent);
    }
    void item(const char *id, const char *caption, const char *parent, int key = 0)
    {
        add(id, Ctl::Item, caption, parent).key = key;
    }
    void sep(const char *id, const char *parent) { add(id, Ctl::Separator, "", parent); }

    /** An item that starts one window. */
    CommandRow &starts(const char *id, const char *caption, const char *parent, const char *library,
                       const char *procedure, QStringList args = {}, int stack = 25000)
    {
        CommandRow &r = add(id, Ctl::Item, caption, parent);
        r.library = shared(library);
        r.procedure = text(procedure);
        r.args = std::move(args);
        r.stack = stack;
        return r;
    }
    /** A toolbar button; with a twin it runs that item's command. */
    CommandRow &button(const char *id, const char *tip, const char *icon, int x, const char *twin = "")
    {
        CommandRow &r = add(id, Ctl::Button, "", nullptr);
        r.parent = kToolbarId;
        r.tip = QString::fromUtf8(tip);
        r.icon = QString::fromUtf8(icon);
        r.x = x;
        r.twin = text(twin);
        return r;
    }

private:
    // The menus and libraries many rows name: each text is made
    // once and the rows share it.
    std::unordered_map<std::string_view, QString> m_texts;

    static QString text(const char *t)
    {
        const std::string_view v(t);
        const bool plain = std::all_of(v.begin(), v.end(), [](char c) { return uchar(c) < 0x80; });
        return plain ? QString::fromLatin1(v.data(), qsizetype(v.size())) : QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    const QString &shared(const char *t)
    {
        auto it = m_texts.find(t);
        if (it == m_texts.end())
            it = m_texts.emplace(t, text(t)).first;
        return it->second;
    }

    CommandRow &add(const char *id, Ctl type, const char *caption, const char *parent)
    {
        CommandRow r;
        r.id = text(id);
        r.type = type;
        r.caption = *caption ? QString::fromUtf8(caption) : QString();
        if (parent)
            r.parent = shared(parent);
        rows.push_back(std::move(r));
        return rows.back();
    }
};

const char *const kProgram = "";
const QString F = kArgFirma;

std::vector<CommandRow> build()
{
    Builder b;
    b.rows.reserve(256);

    b.menu("?1", "&System");
    b.item("?1_0", "Pulpit informacyjny", "?1");
    b.item("?1_LIKE_7_1", "&Wybór firmy", "?1");
    b.starts("?1_1", "&Zmiana hasła", "?1", kProgram, "Haslo");
    b.item("?1_2", "W&ejdź jako", "?1");
    b.sep("?1_2_S", "?1");
    b.item("?1_3", "&Koniec pracy z programem", "?1");

    b.menu("?2", "&Dokumenty");
    b.starts("?2_2", "&Dokumenty księgowe", "?2", "VouchersLib", "DOKUMENTY_PRZEG", {"0"});
    b.starts("?2_3", "&Automatyczne dekretowanie", "?2", "VouchersLib", "KSIEGOWANIE_DOKUMENTOW");
    b.sep("?2_3_S", "?2");
    b.starts("?2_4", "&Bilans otwarcia", "?2", "LedgerLib", "BO");
    b.sep("?2_4_S", "?2");
    b.starts("?2_5", "&Zestawienia", "?2", "VouchersLib", "DOK_SZYBKI_FILTR", {"0"});
    b.sep("?2_5_S", "?2");
    b.menu("?2_6_A", "&Importy", "?2");
    b.starts("?2_6_A_1", "&Import dokumentów", "?2_6_A", "ExchangeLib", "IMPORT_DOK", {""});
    b.starts("?2_6_A_2", "Import &definicji", "?2_6_A", "ExchangeLib", "EXPORT_SLOWNIKOW", {"import"});
    b.starts("?2_6_A_3", "Import &BO z KV-Kesa", "?2_6_A", "LedgerLib", "BO_IMPORT_ROZRACHUNKOW");
    b.starts("?2_6_A_4", "Importy &tekstowe", "?2_6_A", "ExchangeLib", "EXPIMP_TXT", {"import"});
    b.menu("?2_6_B", "&Eksporty", "?2");
    b.starts("?2_6_B_1", "&Eksport dokumentów do KV-Kesa", "?2_6_B", "ExchangeLib", "EXPORT_DOKUMENTOW");
    b.starts("?2_6_B_2", "Eksport &definicji", "?2_6_B", "ExchangeLib", "EXPORT_SLOWNIKOW", {"export"});
    b.starts("?2_6_B_3", "Eksporty &tekstowe", "?2_6_B", "ExchangeLib", "EXPIMP_TXT", {"export"});
    b.starts("?2_6_B_4", "Eksport do &pliku (budżet)", "?2_6_B", "LedgerLib", "BT_SZYBKI_FILTR", {"1", "", ""}).budget = true;
    b.sep("?2_6_S", "?2");
    b.menu("?2_7", "&Kasa", "?2");
    b.starts("?2_7_1", "&Dokumenty kasowe", "?2_7", "CashLib", "DOKUMENTY_FINANSOWE", {"0", "0"});
    b.starts("?2_7_2", "&Raporty kasowe", "?2_7", "CashLib", "RAPORT_KASOWY", {"0", "0"});
    b.starts("?2_7_3", "&Kasy", "?2_7", "CashLib", "KASA", {"0", "0"});
    b.starts("?2_7_4", "R&odzaje operacji", "?2_7", "CashLib", "RODZAJ_OPERACJI", {"0", "0", "0"});
    b.starts("?2_7_5", "&Numeracja dokumentów", "?2_7", "CashLib", "NUMERACJA_DEFINICJA", {"K"});
    b.menu("?2_8", "&Faktury", "?2");
    b.starts("?2_8_1", "&Dokumenty handlowe", "?2_8", "CashLib", "DOKUMENTY_HANDLOWE", {"0", "0"});
    b.starts("?2_8_2", "&Artykuły", "?2_8", "CashLib", "ARTYKUL", {"0", ""});
    b.starts("?2_8_3", "&Numeracja dokumentów", "?2_8", "CashLib", "NUMERACJA_DEFINICJA", {"F"});
    b.sep("?2_8_S", "?2");
    b.menu("?2_9", "&Noty korygujące", "?2");
    b.starts("?2_9_1", "&Dokumenty", "?2_9", "CashLib", "NOTY_KORYGUJACE", {"0", "0"});
    b.starts("?2_9_2", "&Numeracja dokumentów", "?2_9", "CashLib", "NUMERACJA_DEFINICJA", {"N"});
    b.sep("?2_01_S", "?2");
    // the list of electronic documents holds the frame until it closes
    b.starts("?2_01", "e-&Dokumenty", "?2", "EFilingLib", "EDOKVIEW", {"0", "0"}).frameThread = true;

    b.menu("?2A", "&Plan finansowy");
    b.rows.back().budget = true;
    b.starts("?2A_1", "&Klasyfikacja tradycyjna", "?2A", "PartnersLib", "BT_KLASYFIKACJA", {"0", "", ""});
    b.menu("?2A_2", "&Wprowadzanie", "?2A");
    b.starts("?2A_2_1", "&Wydatki", "?2A_2", "AccountsLib", "BUDZET_PLAN", {"W"});
    b.starts("?2A_2_2", "&Dochody", "?2A_2", "AccountsLib", "BUDZET_PLAN", {"D"});
    b.menu("?2A_3", "&Przeglądanie", "?2A");
    b.starts("?2A_3_1", "&Wydatki", "?2A_3", "AccountsLib", "BUDZET_PLAN_VIEW", {"W"});
    b.starts("?2A_3_2", "&Dochody", "?2A_3", "AccountsLib", "BUDZET_PLAN_VIEW", {"D"});

    b.menu("?3", "&Rozrachunki");
    b.starts("?3_1", "&Przeglądanie", "?3", "SettlementsLib", "ROZRACHUNEK", {"", F}, 35000);
    b.starts("?3_3", "P&rzelewy", "?3", "SettlementsLib", "PRZELEW", {"0", "0"});
    b.sep("?3_3_S", "?3");
    b.menu("?3_4", "&Zestawienia", "?3");
    b.starts("?3_4_1", "&Operacyjne", "?3_4", "SettlementsLib", "ROZRACH_SZYBKI_FILTR", {"0", "0"});
    b.starts("?3_4_2", "&Księgowe", "?3_4", "SettlementsLib", "ROZRACH_SZYBKI_FILTR", {"0", "1"});

    b.menu("?4", "&Księga główna");
    b.menu("?4_1", "Prz&eglądanie", "?4");
    b.starts("?4_1_1", "Wg &kont", "?4_1", "LedgerLib", "KSIEGA_WG_KONT");
    b.starts("?4_1_2", "Wg &okresów", "?4_1", "LedgerLib", "KSIEGA_WG_OKRESOW", {"0"});
    b.starts("?4_1_3", "&Raport z konta", "?4_1", "LedgerLib", "RAPORT_DLA_KONTA");
    b.starts("?4_1_4", "&MPK", "?4_1", "LedgerLib", "MPK_VIEW");
    b.starts("?4_1_5", "&Wydatki (budżet)", "?4_1", "LedgerLib", "BT_VIEW_W", {"W"}).budget = true;
    b.starts("?4_1_6", "&Dochody (budżet)", "?4_1", "LedgerLib", "BT_VIEW_D", {"D"}).budget = true;
    b.sep("?4_2_S", "?4");
    b.starts("?4_2", "Księ&gowania automatyczne", "?4", "VouchersLib", "KSIEGOWANIAAUTOMATYCZNE_BRW");
    b.starts("?4_3", "&Wycena aktywów i pasywów", "?4", "VouchersLib", "PRZESZACOWANIE_WALUT", {}, 30000);
    b.sep("?4_3_S", "?4");
    b.starts("?4_4", "Zatwierdzenie &BO", "?4", kProgram, "Zatwierdzenie_BO");
    b.starts("?4_5", "Zamknięcie &okresu", "?4", kProgram, "Zamykanie_okresu");
    b.menu("?4_6", "Zamknięcie &roku", "?4");
    b.starts("?4_6_1", "&BO w następnym roku", "?4_6", "LedgerLib", "ZAMKNIECIE_ROKU");
    b.starts("?4_6_2", "&Zatwierdzenie roku", "?4_6", kProgram, "Zatwierdzanie_roku");
    b.starts("?4_60", "Nierozliczone KUP wg art.15b ust. o pdop", "?4", "SettlementsLib", "KUP_VIEW", {"", F});
    b.starts("?4_62", "Magazyn walut", "?4", "SettlementsLib", "MW_MAGAZYNWALUT_VIEW", {"", "", ""});
    b.sep("?4_6_S", "?4");
    b.menu("?4_7", "&Zestawienia", "?4");
    b.starts("?4_7_1", "&Księgi rachunkowe", "?4_7", "ReportDesignLib", "ZESTAWIENIA_CRS", {"ZBIOR"});
    b.starts("?4_7_3", "&Wydruki bilansowe i kontrolne", "?4_7", "ReportDesignLib", "ZESTAWIENIA_CRS", {"WBIK"});
    b.sep("?4_7_S", "?4");
    b.starts("?4_9", "&Deklaracje podatku dochodowego", "?4", "PrintLib4", "DEKLARACJE_BROWSER", {"CIT", "", ""});
    b.item("?5_5_DUBLET", "&e-Deklaracje", "?4");

    b.menu("?5", "Ewidencja &VAT");
    b.starts("?5_1", "&Rejestry VAT", "?5", "TaxRegLib", "REJESTR_ALL");
    b.starts("?5_2", "Deklaracje &VAT", "?5", "PrintLib4", "DEKLARACJE_BROWSER", {"VAT", "", ""});
    b.sep("?5_3_S", "?5");
    b.starts("?5_7", "Korekta VAT (art. 89a i 89b ust. o VAT)", "?5", "SettlementsLib", "VZD_VIEW", {"", "", ""});
    b.sep("?5_7_S", "?5");
    b.starts("?5_4", "Zamknięcie rejestrów", "?5", kProgram, "Zamykanie_okresu_VAT");
    b.sep("?5_4_S", "?5");
    b.item("?5_5", "&e-Deklaracje", "?5");
    b.sep("?5_5_S", "?5");
    b.starts("?5_6", "&Zestawienia", "?5", "ReportDesignLib", "ZESTAWIENIA_CRS", {"VAT_W"});

    b.menu("?5A", "Kor&espondencja");
    b.starts("?5A_1", "Przeglądanie", "?5A", "SettlementsLib", "KORESPONDENCJA", {"0", "0"});
    b.starts("?5A_2", "e-Poczta", "?5A", "EFilingLib", "SERWERPOCZTOWYRUN");
    b.item("?5A_3", "Szablony e-mail", "?5A");
    b.starts("?5A_4", "Sablony sms", "?5A", "PartnersLib", "SMS_SZABLON_BRW", {"ROZRACH_BRW", "1"});

    b.menu("?6", "De&finicje");
    b.item("?6_01", "&Dane firmy", "?6");
    b.sep("?6_01_S", "?6");
    b.starts("?6_02", "&Lata obrotowe", "?6", kProgram, "Lata_Obrotowe", {"0", "0"});
    b.sep("?6_02_S", "?6");
    b.menu("?6_03", "&Kartoteki", "?6");
    b.starts("?6_03_1", "&Kontrahenci", "?6_03", "PartnersLib", "KONTRAH", {"", "0", "0"});
    b.starts("?6_03_2", "&Pracownicy", "?6_03", "PartnersLib", "PRACOWNICY", {"", "0", "0"});
    b.starts("?6_03_3", "&Banki", "?6_03", "PartnersLib", "BANKI", {"0", "0"});
    b.starts("?6_03_4", "&Rachunki bankowe", "?6_03", "PartnersLib", "RACHUNKI_BANKOWE", {"", "0", "0"});
    b.starts("?6_03_5", "&Urzędy", "?6_03", "PartnersLib", "URZEDY", {"", "0", "0"});
    b.starts("?6_03_6", "&Waluty", "?6_03", "PartnersLib", "WALUTY");
    b.starts("?6_03_7", "P&aństwa", "?6_03", "PartnersLib", "PANSTWA");
    b.starts("?6_03_8", "Środki &trwałe", "?6_03", "PartnersLib", "SRODKI_TRWALE_NEW", {"", "0", "0"}, 30000);
    b.starts("?6_03_9", "K&ontrahenci pomocniczy", "?6_03", "PartnersLib", "KONTRAH_POMOC", {"0", "0", ""});
    b.starts("?6_04", "&Słowniki użytkownika", "?6", "PartnersLib", "KARTOT_UZYT");
    b.sep("?6_04_S", "?6");
    b.starts("?6_05", "&Plan kont", "?6", "AccountsLib", "PLANKONT");
    b.sep("?6_16_S", "?6");
    b.starts("?6_16", "&Grupy kont", "?6", "AccountsLib", "GRUPY_KONT", {"0", ""});
    b.sep("?6_05_S", "?6");
    b.menu("?6_06", "Słow&niki predefiniowane", "?6");
    b.starts("?6_06_1", "&Dzienniki", "?6_06", "VouchersLib", "PACZKI");
    b.starts("?6_06_2", "&Typy dokumentów", "?6_06", "VouchersLib", "TYP_DOK");
    b.item("?6_06_3", "&Stawki VAT", "?6_06");
    b.starts("?6_06_4", "&Grupy VAT", "?6_06", "TaxRegLib", "GRUPY_VAT");
    b.sep("?6_06_S", "?6");
    b.starts("?6_07", "&Automaty księgujące", "?6", "VouchersLib", "AUTOMATY_ALL", {"", "0", "0"});
    b.starts("?6_07_3", "&Wyróżniki dekretacji VAT", "?6", "TaxRegLib", "CECHY");
    b.sep("?6_07_S", "?6");
    b.menu("?6_08", "&Raporty", "?6");
    b.starts("?6_08_1", "&Raporty użytkownika", "?6_08", "StatementsLib", "ZESTAWIENIA");
    b.starts("?6_08_2", "Raporty &Crystal Reports", "?6_08", "ReportDesignLib", "RAPORT_BRW");
    b.starts("?6_08_3", "&Budżetowanie", "?6_08", "StatementsLib", "ZESTAWIENIA_BUDZET");
    b.starts("?6_08_4", "&Analiza wskaźnikowa", "?6_08", "StatementsLib", "ZESTAWIENIA_WSK");
    b.starts("?6_08_5", "Raporty KV-Orbeno", "?6_08", "StatementsLib", "ZESTAWIENIA_BI");
    b.starts("?6_08_6", "Raporty Velmo online", "?6_08", "StatementsLib", "ZESTAWIENIA_BA");
    b.sep("?6_08_S", "?6");
    b.item("?6_09", "&Ustawienia własne użytkownika", "?6");
    b.sep("?6_09_S", "?6");
    b.starts("?6_10", "Tabele kursów &walut", "?6", "VouchersLib", "TAB_KURS_WAL", {"", "", ""});
    b.starts("?6_11", "Tabele &odsetek", "?6", "PartnersLib", "TABELA_ODSETEK");
    b.sep("?6_11_S", "?6");
    b.menu("?6_12", "&MPK", "?6");
    b.menu("?6_12_1", "Drzewo wskaźników", "?6_12");
    b.starts("?6_12_1_1", "Definicja", "?6_12_1", "AccountsLib", "MPK_DRZEWO", {"0", ""});
    b.starts("?6_12_1_2", "Wskaźniki", "?6_12_1", "AccountsLib", "SLOWNIK_DRZEWO", {"0"});
    b.starts("?6_12_2", "Pozostałe wskaźniki", "?6_12", "AccountsLib", "SLOWNIK_WSKAZNIK", {"0"});
    b.starts("?6_12_3", "Automaty MPK", "?6_12", "AccountsLib", "MPK_SCHEMAT_NAG", {"0", "0"});
    b.sep("?6_12_S", "?6");
    b.menu("?6_13", "&e-Bank", "?6");
    b.starts("?6_13_1", "&Definicja pliku importu/eksportu", "?6_13", "SettlementsLib", "MULTICASH", {"0"});
    b.starts("?6_13_2", "&Schemat importu wyciągów bankowych", "?6_13", "SettlementsLib", "MC_IMPORT_DEFINICJE", {"0"});
    b.sep("?6_13_S", "?6");
    b.menu("?6_14", "Import&y", "?6");
    b.starts("?6_14_1", "Schematy księgowania", "?6_14", "ExchangeLib", "BRW_SCHEMATYKSIEGOWANIA");
    b.starts("?6_14_2", "&Import z KV-&PALLO", "?6_14", "ExchangeLib", "DEFINICJE_KSIEG_PALLO");
    b.starts("?6_14_3", "Źródła &danych", "?6_14", "ExchangeLib", "ZRODLADANYCH_BRW", {"0"});
    b.sep("?6_14_S", "?6");
    b.menu("?6_15", "&Inne", "?6");
    b.starts("?6_15_1", "&Cechy dokumentów", "?6_15", "VouchersLib", "CECHY_DOKUMENTOW");
    b.starts("?6_15_2", "&Opisy dokumentów", "?6_15", "VouchersLib", "OPISY_DOKUMENTOW", {"", ""});

    b.menu("?7", "&Administracja");
    b.item("?7_1", "&Firmy", "?7");
    b.sep("?7_1_S", "?7");
    b.starts("?7_2", "&Grupy i użytkownicy", "?7", kProgram, "Grupy");
    b.starts("?7_3", "&Uprawnienia", "?7", kProgram, "Uprawnienia");
    b.starts("?7_4", "Aktywność użytkowników", "?7", kProgram, "Uzytkownik_log");
    b.sep("?7_4_S", "?7");
    b.starts("?7_5", "&Parametry pracy firmy", "?7", kProgram, "ParamSys", {"1", ""});
    b.starts("?7_5A", "Konfiguracja firmy", "?7", "ExchangeLib", "PARAMGLOFIRMY").budget = true;
    b.sep("?7_5_S", "?7");
    b.item("?7_6", "&Kojarzenie zapisów", "?7");
    b.sep("?7_6_S", "?7");
    b.menu("?7_7", "Fu&nkcje kontrolne", "?7");
    b.starts("?7_7_1", "&Obroty i salda", "?7_7", kProgram, "FK_Obroty_i_Salda");
    b.starts("?7_7_2", "&Rozrachunki", "?7_7", kProgram, "FK_Rozrachunki");
    b.starts("?7_7_3", "&Dokumenty", "?7_7", kProgram, "FK_Dokumenty");
    b.starts("?7_7_4", "&MPK", "?7_7", kProgram, "FK_MPK");
    b.starts("?7_7_5", "&Klasyfikacja budżetowa", "?7_7", kProgram, "FK_BT");

    // tile, cascade and arrange are the view's own actions on the frame's area
    b.menu("?OKNO", "&Okno");
    b.item("?OKNOPOZIOMO", "&Wszystkie widoczne", "?OKNO");
    b.item("?OKNOKASKADA", "&Kaskada", "?OKNO");
    b.item("?OKNOPIONOWO", "W&yrównanie", "?OKNO");
    b.starts("?OKN1", "Marginesy dla okien zmaksymalizowanych", "?OKNO", kProgram, "Maksymalizacja_marginesy");
    b.starts("?OKN2", "Przywróć ustawienia domyślne okien", "?OKNO", kProgram, "UsunIniOkienWindow").frameThread = true;

    b.menu("?8", "&Pomoc");
    b.item("?8_1", "&Zawartość", "?8", rt::Key::F1);
    b.item("?8_2", "&Szukaj", "?8");
    b.sep("?8_2_S", "?8");
    b.starts("?8_3", "&O programie...", "?8", kProgram, "InfoWersja", {"0", "0"});
    b.sep("?8_3_S", "?8");
    b.item("?8_4", "Strona &producenta", "?8");
    b.item("?8_5", "Znajdź &biuro rachunkowe", "?8");

    b.button("?2_2_B", "Przeglądanie dokumentów", "dokumenty_ksiegowe_zordi.ico", 1, "?2_2");
    b.button("?3_1_B", "Rozrachunki", "rozrachunki copy.ico", 31);
    {
        // the toolbar's settlements start on the smaller stack
        CommandRow &r = b.rows.back();
        r.library = QStringLiteral("SettlementsLib");
        r.procedure = QStringLiteral("ROZRACHUNEK");
        r.args = {QString(), F};
    }
    b.button("?4_1_1_B", "Przeglądanie księgi głównej wg kont", "ksiegiwgkont.ico", 61, "?4_1_1");
    b.button("?4_1_2_B", "Przeglądanie księgi głównej wg okresów", "ksiegiwgkresow.ico", 86, "?4_1_2");
    b.button("?4_6_B", "Zestawienia z księgi głównej", "zestawieniaksiegi.ico", 111, "?4_7_1");
    b.button("?5_1_B", "Rejestr VAT", "przegladanie rej sprzedaz copy.ico", 141, "?5_1");
    b.button("?6_03_1_B", "Kontrahenci", "kontrahenci.ico", 171, "?6_03_1");
    b.button("?6_03_2_B", "Pracownicy", "pracownicy.ico", 196, "?6_03_2");
    b.button("?6_05_B", "Plan kont", "planykont.ico", 226, "?6_05");
    b.button("?6_10_B", "Kursy walut", "kurswalut.ico", 256, "?6_10");
    b.button("?6_09_B", "Parametry pracy użytkownika", "konfiguracjauzytkow.ico", 286);
    b.button("?7_5_B", "Parametry pracy firmy", "konfprogramu.ico", 311, "?7_5");
    b.button("?8_2_B", "Pomoc", "pomoc.ico", 341);
    b.button("?B_DLABIUR", "Znajdź biuro rachunkowe w swoim regionie", "prgdlabiur.ico", 366);
    b.button("?NUVELOB", "", "mail2.ico", 391);
    return std::move(b.rows);
}

} // namespace

// The tables are never destroyed: a window thread still running while the
// process ends (a halt, the end of main) may look a command up.
const std::vector<CommandRow> &commandTable()
{
    static const std::vector<CommandRow> &rows = *new std::vector<CommandRow>(build());
    return rows;
}

const CommandRow *commandRow(const QString &id)
{
    static const auto &index = *[] {
        auto *m = new std::unordered_map<QString, std::size_t>;
        const auto &rows = commandTable();
        for (std::size_t i = 0; i < rows.size(); ++i)
            m->emplace(rows[i].id.toUpper(), i);
        return m;
    }();
    const auto it = index.find(id.toUpper());
    return it == index.end() ? nullptr : &commandTable()[it->second];
}

QStringList budgetItems()
{
    static const QStringList &ids = *[] {
        auto *out = new QStringList;
        QStringList budgetMenus;
        for (const CommandRow &r : commandTable()) {
            if (r.budget || budgetMenus.contains(r.parent)) {
                *out << r.id;
                if (r.type == Ctl::Menu)
                    budgetMenus << r.id;
            }
        }
        return out;
    }();
    return ids;
}

QStringList commandArgs(const CommandRow &row)
{
    QStringList args = row.args;
    for (QString &a : args)
        if (a == kArgFirma)
            a = QString::number(DANE_ID_FIRMY.get());
    return args;
}

} // namespace shell
