/*
 * Edits one company's record in a tabbed dialog: a working copy is shown and read back through one
 * table that ties controls to record members, and goes to the database when ?OK is accepted.
 * Up_Firma builds the window and runs it; Init settles the request, the lock and the claim on the
 * company, Setup fills the controls, TakeAccepted routes fields and buttons, and Kill gives the
 * lock and the claim back. The address, account and office lists are edited by separate row forms
 * and read again afterwards, while the chosen defaults wait in the record for the save. Data
 * passes to and from other forms through shared variables such as rt::GlobalRequest,
 * rt::GlobalResponse, FIRMA and ID_NOWEJ_FIRMY, so these are set just before a call and read just
 * after it.
 */
#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>
#include <years/years.h>

#include <db/transaction.h>

#include "runtime/calllog.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <variant>

// The company form: one company's names, tax data, ownership form with the
// tax settings that follow from it, registration, activity, the contractor
// number pool and the print data. Opened by the frame for the working
// company (locked while open), by the company list, and by the new-company
// wizard (without a lock, only the company's own data).

namespace admin {
namespace {

using coredata::FirmaRecord;

constexpr int kWidok = 0;   // the request of a form opened only to look

// The record holds these texts themselves and the rules compare them for equality, so a changed
// spelling would no longer match companies already saved.
const QString kOsobaFizyczna = QStringLiteral("Osoba fizyczna");
const QString kNieOsobaFizyczna = QStringLiteral("Płatnik nie będący osobą fizyczną");
const QString kJednostkaBudzetowa = QStringLiteral("Jednostka budżetowa");
const QString kJednostkaSamorzadu = QStringLiteral("Jednostka samorządu teryt.");

// The position matters: pokaz selects row indexOf + 1, so the empty first entry is row 1 and
// stands for "not chosen", which Zapisz refuses. The two named units must be defined above this
// list, because objects at this level are initialized from top to bottom.
const QStringList kFormyWlasnosci = {
    QString(), QStringLiteral("Działalność gospodarcza"), QStringLiteral("Spółka cywilna"), QStringLiteral("Spółka jawna"),
    QStringLiteral("Spółka partnerska"), QStringLiteral("Spółka komandytowa"), QStringLiteral("Spółka komandytowo-akcyjna"),
    QStringLiteral("Spółka z o.o."), QStringLiteral("Spółka akcyjna"), QStringLiteral("Przedsiębiorstwo państwowe"),
    QStringLiteral("Spółdzielnia"), QStringLiteral("Fundacja"), kJednostkaBudzetowa, kJednostkaSamorzadu,
    QStringLiteral("Stowarzyszenie")};

// The windows the form's buttons start, each under its procedure name: the
// sibling libraries' windows and the small-taxpayer history. A button whose
// window the program does not have is disabled and its tip says so.
const QString kHistoriaMP = QStringLiteral("Historia_MP");
const QString kUdzialowcy = QStringLiteral("UDZIALOWCY");
const QString kRachunkiWirtualne = QStringLiteral("RACHUNKI_WIRTUALNE");
const QString kOddzialy = QStringLiteral("FIRMA_ODDZIAL");

// The registry is asked while the declaration is being built, which happens in the window's
// constructor, so a procedure must be registered before the form is created to have its button
// enabled.
void uruchamia(rt::ControlDecl &button, const QString &procedure)
{
    if (rt::procedures::has(procedure))
        return;
    button.disabled = true;
    const QString why = QStringLiteral("niedostępna w tej wersji programu");
    // The button's own tip has to be set before this call, since the note is appended to it. A
    // button without a tip gets a whole sentence instead: "Funkcja niedostępna w tej wersji
    // programu".
    button.tip = button.tip.isEmpty() ? QStringLiteral("Funkcja ") + why : button.tip + QStringLiteral(" – ") + why;
}

// The pages whose lists are the company's addresses, accounts and offices.
const char *const kStronyList[] = {"?TAB_SIEDZIBA", "?TAB_KORESPONDENCJA", "?TAB_DZIALALNOSC", "?TAB_RACHUNKI", "?TAB_URZEDY"};

// The suffix keeps the ids of the five pages apart. It must agree with the page's entry in kListy,
// because Wczytaj_listy and TakeAccepted put the same ids together again from the name and the
// suffix.
void listaZPrzyciskami(std::vector<rt::ControlDecl> &k, const char *tab, const char *list, const char *suffix,
                       const QStringList &columns)
{
    k.push_back(rt::control(list, rt::Ctl::List, {}, tab));
    k.back().columns = columns;
    k.back().look.lineHeight = 12;
    const QString s = QString::fromLatin1(suffix);
    struct Przycisk { const char *id, *text, *hint; int key; };
    const Przycisk buttons[] = {{"?INSERT", "Dodaj", "Ins", rt::Key::Insert},
                                {"?CHANGE", "Popraw", "F2", rt::Key::F2},
                                {"?DELETE", "Usuń", "Del", rt::Key::Delete}};
    // the same keys on every page: the runtime gives a key to the page in front
    for (const Przycisk &p : buttons) {
        // With the suffix ":2" the first button becomes "?INSERT:2" and its key label
        // "?HINT_INSERT:2"; mid(1) drops the question mark before the new prefix goes on.
        const QString id = QString::fromLatin1(p.id) + s;
        k.push_back(rt::control(QStringLiteral("?HINT_") + id.mid(1), rt::Ctl::String, QString::fromLatin1(p.hint),
                                QString::fromLatin1(tab)));
        rt::ControlDecl b = rt::control("", rt::Ctl::Button, QString::fromUtf8(p.text), tab);
        b.id = id;
        b.key = p.key;
        k.push_back(b);
    }
}

// Below an address list: the selected row's phones, faxes and e-mail, and
// the mail button.
void szczegolyAdresu(std::vector<rt::ControlDecl> &k, const char *tab, const char *suffix, const char *mail)
{
    // The same suffix as the list's buttons: with ":3" the phones go to "?TELEFON:3" under the
    // label "?PROMPT_TELEFON:3", and pokazAdres fills them by that name.
    const QString s = QString::fromLatin1(suffix);
    const std::pair<const char *, const char *> pola[] = {{"?TELEFON", "Telefony"}, {"?FAKS", "Faksy"}, {"?E_MAIL", "E-mail"}};
    for (const auto &[id, prompt] : pola) {
        k.push_back(rt::control(QStringLiteral("?PROMPT_") + QString::fromLatin1(id).mid(1) + s, rt::Ctl::Prompt,
                                QString::fromUtf8(prompt), QString::fromLatin1(tab)));
        k.push_back(rt::control(QString::fromLatin1(id) + s, rt::Ctl::String, {}, QString::fromLatin1(tab)));
    }
    k.push_back(rt::control(mail, rt::Ctl::Button, {}, tab));
    k.back().tip = QStringLiteral("Wyślij wiadomość e-mail");
}

// Builds the controls in order, with the parent's id as the fourth argument. The rest of the form
// finds controls by these texts, so an id changed here must change in kPola, kListy and
// TakeAccepted too. Settings made through k.back() belong to the control pushed last and must
// follow it directly.
rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Firma/Popraw"), 400, 260);
    auto &k = d.controls;
    k.push_back(rt::control("?NAGLOWEK", rt::Ctl::String));
    k.push_back(rt::control("?PROMPT_WZORZEC", rt::Ctl::Prompt, QStringLiteral("Wzorzec")));
    k.push_back(rt::control("?KL:NAZWA", rt::Ctl::DropList));
    k.push_back(rt::control("?SHEET1", rt::Ctl::Sheet));

    k.push_back(rt::control("?TAB_PODSTAWOWE", rt::Ctl::Tab, QStringLiteral("&Podstawowe"), "?SHEET1"));
    const char *p = "?TAB_PODSTAWOWE";
    k.push_back(rt::control("?PROMPT_NAZWA", rt::Ctl::Prompt, QStringLiteral("Nazwa"), p));
    k.push_back(rt::control("?FIR:NAZWA", rt::Ctl::Entry, {}, p, "@s50"));
    k.push_back(rt::control("?PROMPT_NAZWA_PELNA", rt::Ctl::Prompt, QStringLiteral("Nazwa pełna"), p));
    k.push_back(rt::control("?FIR:NAZWA_PELNA", rt::Ctl::Entry, {}, p, "@s100"));
    k.push_back(rt::control("?PROMPT_NIP", rt::Ctl::Prompt, QStringLiteral("NIP"), p));
    k.push_back(rt::control("?FIR:NIP", rt::Ctl::Entry, {}, p, "@s13"));
    k.push_back(rt::control("?PROMPT_REGON", rt::Ctl::Prompt, QStringLiteral("Regon"), p));
    k.push_back(rt::control("?FIR:REGON", rt::Ctl::Entry, {}, p, "@s14"));
    k.push_back(rt::control("?PROMPT_SW", rt::Ctl::Prompt, QStringLiteral("Struktura własności"), p));
    k.push_back(rt::control("?SW:NAZWA", rt::Ctl::DropList, {}, p));
    k.push_back(rt::control("?FIR:METODA_KASOWA", rt::Ctl::Check, QStringLiteral("Metoda kasowa"), p));
    k.push_back(rt::control("?PROMPT_FK_ID_JB", rt::Ctl::Prompt, QStringLiteral("Identyfikator"), p));
    k.push_back(rt::control("?FIR:FK_ID_JB", rt::Ctl::Entry, {}, p, "@n05"));
    k.push_back(rt::control("?GR_BUDZET_HIDE", rt::Ctl::Group, {}, p));
    // regulaWlasnosci hides this one group for budget units and local government units; the fields
    // that are to go with it name it as their parent.
    const char *g = "?GR_BUDZET_HIDE";
    k.push_back(rt::control("?FIR:MP", rt::Ctl::Check, QStringLiteral("Mały podatnik"), g));
    k.push_back(rt::control("?B_HISTORIAMP", rt::Ctl::Button, {}, g));
    k.back().tip = QStringLiteral("Historia statusu małego podatnika firmy");
    uruchamia(k.back(), kHistoriaMP);
    k.push_back(rt::control("?FIR:KWARTALNY_VAT", rt::Ctl::Check, QStringLiteral("VAT kwartalny"), g));
    k.push_back(rt::control("?PROMPT_ORGAN_ZAL", rt::Ctl::Prompt, QStringLiteral("Organ rejestrowy"), g));
    k.push_back(rt::control("?FIR:ORGAN_ZAL", rt::Ctl::Entry, {}, g, "@s100"));
    k.push_back(rt::control("?PROMPT_NAZWA_REJ", rt::Ctl::Prompt, QStringLiteral("Nazwa rejestru"), g));
    k.push_back(rt::control("?FIR:NAZWA_REJ", rt::Ctl::Entry, {}, g, "@s100"));
    k.push_back(rt::control("?PROMPT_NR_W_REJ", rt::Ctl::Prompt, QStringLiteral("Nr w rejestrze"), g));
    k.push_back(rt::control("?FIR:NR_W_REJ", rt::Ctl::Entry, {}, g, "@s25"));
    k.push_back(rt::control("?PROMPT_DATA_REJ", rt::Ctl::Prompt, QStringLiteral("Data rejestracji:"), g));
    k.push_back(rt::control("?FIR:DATA_REJ", rt::Ctl::Entry, {}, g, "@d6-"));
    k.push_back(rt::control("?B_FIR:DATA_REJ", rt::Ctl::Button, QStringLiteral("..."), g));
    k.push_back(rt::control("?PROMPT_DATA_ROZP", rt::Ctl::Prompt, QStringLiteral("Data rozp. działaln."), g));
    k.push_back(rt::control("?FIR:DATA_ROZP_DZIAL", rt::Ctl::Entry, {}, g, "@d6-"));
    k.push_back(rt::control("?B_FIR:DATA_ROZP_DZIAL", rt::Ctl::Button, QStringLiteral("..."), g));
    k.push_back(rt::control("?PROMPT_RODZAJ_PLATNIKA", rt::Ctl::Prompt, QStringLiteral("Rodzaj platnika"), g));
    k.push_back(rt::control("?FIR:RODZAJ_PLATNIKA", rt::Ctl::Option, {}, g));
    // The values stand in the order of the two radio buttons below. The record gets this text and
    // not the label: the first button reads "Podatnik niebędący osobą fizyczną", the value is
    // "Płatnik nie będący osobą fizyczną".
    k.back().from = QStringList{kNieOsobaFizyczna, kOsobaFizyczna};
    k.push_back(rt::control("?RADIO_NIE_OSOBA", rt::Ctl::Radio, QStringLiteral("Podatnik niebędący osobą fizyczną"), "?FIR:RODZAJ_PLATNIKA"));
    k.push_back(rt::control("?RADIO_OSOBA", rt::Ctl::Radio, QStringLiteral("Osoba fizyczna"), "?FIR:RODZAJ_PLATNIKA"));
    k.push_back(rt::control("?PROMPT_DZIALALNOSC", rt::Ctl::Prompt, QStringLiteral("Działalność"), g));
    k.push_back(rt::control("?FIR:RODZAJ_DZIAL_P", rt::Ctl::Check, QStringLiteral("Produkcyjna"), g));
    k.push_back(rt::control("?FIR:RODZAJ_DZIAL_U", rt::Ctl::Check, QStringLiteral("Usługowa"), g));
    k.push_back(rt::control("?FIR:RODZAJ_DZIAL_H", rt::Ctl::Check, QStringLiteral("Handlowa"), g));
    // Hidden from the user, yet bound in kPola: pokaz puts the flag into the control and pobierz
    // reads it back, so it makes the round trip with the other fields.
    k.push_back(rt::control("?FIR:AKTYWNA", rt::Ctl::Check, {}, p));
    k.back().hidden = true;

    const QStringList adresy = {QStringLiteral("Data"), QStringLiteral("Ulica"), QStringLiteral("Nr domu"),
                                QStringLiteral("Kod"), QStringLiteral("Poczta"), QStringLiteral("Miejscowość")};
    k.push_back(rt::control("?TAB_SIEDZIBA", rt::Ctl::Tab, QStringLiteral("Adresy &siedziby"), "?SHEET1"));
    listaZPrzyciskami(k, "?TAB_SIEDZIBA", "?LIST:2", "", adresy);
    szczegolyAdresu(k, "?TAB_SIEDZIBA", "", "?B_MAIL_1");
    k.push_back(rt::control("?TAB_KORESPONDENCJA", rt::Ctl::Tab, QStringLiteral("Adresy do korespondencji"), "?SHEET1"));
    listaZPrzyciskami(k, "?TAB_KORESPONDENCJA", "?LIST:3", ":2", adresy);
    szczegolyAdresu(k, "?TAB_KORESPONDENCJA", ":2", "?B_MAIL_2");
    k.push_back(rt::control("?TAB_DZIALALNOSC", rt::Ctl::Tab, QStringLiteral("Adresy &działalności"), "?SHEET1"));
    listaZPrzyciskami(k, "?TAB_DZIALALNOSC", "?LIST:4", ":3", adresy);
    szczegolyAdresu(k, "?TAB_DZIALALNOSC", ":3", "?B_MAIL_3");
    k.push_back(rt::control("?TAB_RACHUNKI", rt::Ctl::Tab, QStringLiteral("Rachunki &bankowe"), "?SHEET1"));
    // The headings follow the order of the cells that Wczytaj_listy puts into a row; the first
    // cell, without a heading, also carries the mark of the default account.
    listaZPrzyciskami(k, "?TAB_RACHUNKI", "?LIST:5", ":4",
                      {QString(), QStringLiteral("Nr rachunku"), QStringLiteral("Waluta"), QStringLiteral("Nawa banku")});
    k.push_back(rt::control("?B_DOMYSLNY", rt::Ctl::Button, QStringLiteral("Ustaw jako domyślny"), "?TAB_RACHUNKI"));
    k.back().key = rt::Key::F4;
    k.push_back(rt::control("?TAB_URZEDY", rt::Ctl::Tab, QStringLiteral("&Urzędy Skarbowe"), "?SHEET1"));
    listaZPrzyciskami(k, "?TAB_URZEDY", "?LIST:6", ":5",
                      {QStringLiteral("Data"), QStringLiteral("Nazwa"), QStringLiteral("Kod pocztowy"), QStringLiteral("Miejscowość")});
    k.push_back(rt::control("?B_DOMYSLNY_2", rt::Ctl::Button, QStringLiteral("Ustaw jako domyślny"), "?TAB_URZEDY"));
    k.back().key = rt::Key::F4;

    const char *pula = "?TAB_PULA";
    k.push_back(rt::control(pula, rt::Ctl::Tab, QStringLiteral("Pula numerów kont księgowych kontrahentów"), "?SHEET1"));
    k.push_back(rt::control("?OPIS_PULI1", rt::Ctl::String,
                  QStringLiteral("Określenie puli numerów spowoduje domyślne nadawanie wartości identyfikatora kontrahenta (analityka kontrahenta)"), pula));
    k.push_back(rt::control("?OPIS_PULI2", rt::Ctl::String, QStringLiteral("w danym zakresie."), pula));
    k.push_back(rt::control("?OPIS_PULI3", rt::Ctl::String,
                  QStringLiteral("W celu wypełnienia luk w numeracji należy odpowiednio ustawić wartość pola: \"Numer ostatnio nadany\"."), pula));
    k.push_back(rt::control("?PROMPT_PULA_OD", rt::Ctl::Prompt, QStringLiteral("Numer początku puli"), pula));
    k.push_back(rt::control("?FIR:NR_FK_PULA_OD", rt::Ctl::Spin, {}, pula, "@n10"));
    k.push_back(rt::control("?PROMPT_PULA_DO", rt::Ctl::Prompt, QStringLiteral("Numer końca puli"), pula));
    k.push_back(rt::control("?FIR:NR_FK_PULA_DO", rt::Ctl::Spin, {}, pula, "@n10"));
    k.push_back(rt::control("?PROMPT_PULA_AKT", rt::Ctl::Prompt, QStringLiteral("Numer ostatnio nadany"), pula));
    k.push_back(rt::control("?FIR:NR_FK_PULA_AKTUALNY", rt::Ctl::Spin, {}, pula, "@n10"));

    const char *wyd = "?TAB_WYDRUKI";
    k.push_back(rt::control(wyd, rt::Ctl::Tab, QStringLiteral("Dane do wydruków"), "?SHEET1"));
    k.push_back(rt::control("?GR_KRS", rt::Ctl::Group, QStringLiteral("Informacje o KRS i kapitale zakładowym (dotyczy spółek prawa handlowego)"), wyd));
    k.push_back(rt::control("?FIR:NAGLOWEK2", rt::Ctl::Text, {}, "?GR_KRS", "@s500"));
    k.push_back(rt::control("?GR_LOGO", rt::Ctl::Group, QStringLiteral("Plik graficzny z nagłówkiem firmy (wydruk faktury)"), wyd));
    k.push_back(rt::control("?FIR:LOGO_FIRMY", rt::Ctl::Entry, {}, "?GR_LOGO", "@s255"));
    k.push_back(rt::control("?B_LOGO", rt::Ctl::Button, QStringLiteral("..."), "?GR_LOGO"));

    // each button with its key in grey above it
    auto przycisk = [&k](const char *hint, const char *id, const QString &text, int key) {
        // The label goes in first so that k.back() is the button once the lambda returns. The
        // uruchamia calls below rely on this; the other way round they would disable the label.
        k.push_back(rt::control(QStringLiteral("?HINT_") + QString::fromLatin1(id).mid(1), rt::Ctl::String, QString::fromLatin1(hint)));
        k.push_back(rt::control(id, rt::Ctl::Button, text));
        k.back().key = key;
    };
    przycisk("F10", "?OK", QStringLiteral("Zapisz"), rt::Key::F10);
    przycisk("Esc", "?CANCEL", QStringLiteral("Anuluj"), rt::Key::Esc);
    przycisk("Ctrl+U", "?B_UDZIALOWCY", QStringLiteral("Udziałowcy"), rt::Key::letter('U', rt::Key::Ctrl));
    uruchamia(k.back(), kUdzialowcy);
    przycisk("Ctrl+R", "?B_RACHUNKI", QStringLiteral("Rachunki wirtualne"), rt::Key::letter('R', rt::Key::Ctrl));
    uruchamia(k.back(), kRachunkiWirtualne);
    przycisk("Ctrl+O", "?BUTTON29", QStringLiteral("Oddziały"), rt::Key::letter('O', rt::Key::Ctrl));
    uruchamia(k.back(), kOddzialy);
    rt::focusBarsOnLists(d);
    return d;
}

// The form's fields and the record's members they show.
enum class Rodzaj { Tekst, Znacznik, Data, Liczba };
using Pole = std::variant<QString FirmaRecord::*, long FirmaRecord::*, std::uint8_t FirmaRecord::*>;
// Ties a control to a record member. The variant gives the member's C++ type, but a long may be a
// day number or a plain number, so rodzaj tells the two apart.
struct Wiazanie {
    const char *id;
    Pole pole;
    Rodzaj rodzaj;
};
// Showing, reading back, date checking and accepting all walk this table. A new field therefore
// needs its control in declaration and a row here; without the row, its value would never reach
// the record.
const Wiazanie kPola[] = {
    {"?FIR:NAZWA", &FirmaRecord::NAZWA, Rodzaj::Tekst},
    {"?FIR:NAZWA_PELNA", &FirmaRecord::NAZWA_PELNA, Rodzaj::Tekst},
    {"?FIR:NIP", &FirmaRecord::NIP, Rodzaj::Tekst},
    {"?FIR:REGON", &FirmaRecord::REGON, Rodzaj::Tekst},
    {"?SW:NAZWA", &FirmaRecord::STRUKT_WL_FIRMY, Rodzaj::Tekst},
    {"?FIR:METODA_KASOWA", &FirmaRecord::METODA_KASOWA, Rodzaj::Znacznik},
    {"?FIR:FK_ID_JB", &FirmaRecord::FK_ID_JB, Rodzaj::Tekst},
    {"?FIR:MP", &FirmaRecord::MP, Rodzaj::Znacznik},
    {"?FIR:KWARTALNY_VAT", &FirmaRecord::KWARTALNY_VAT, Rodzaj::Znacznik},
    {"?FIR:ORGAN_ZAL", &FirmaRecord::ORGAN_ZAL, Rodzaj::Tekst},
    {"?FIR:NAZWA_REJ", &FirmaRecord::NAZWA_REJ, Rodzaj::Tekst},
    {"?FIR:NR_W_REJ", &FirmaRecord::NR_W_REJ, Rodzaj::Tekst},
    {"?FIR:DATA_REJ", &FirmaRecord::DATA_REJ, Rodzaj::Data},
    {"?FIR:DATA_ROZP_DZIAL", &FirmaRecord::DATA_ROZP_DZIAL, Rodzaj::Data},
    {"?FIR:RODZAJ_PLATNIKA", &FirmaRecord::RODZAJ_PLATNIKA, Rodzaj::Tekst},
    {"?FIR:RODZAJ_DZIAL_P", &FirmaRecord::RODZAJ_DZIAL_P, Rodzaj::Znacznik},
    {"?FIR:RODZAJ_DZIAL_U", &FirmaRecord::RODZAJ_DZIAL_U, Rodzaj::Znacznik},
    {"?FIR:RODZAJ_DZIAL_H", &FirmaRecord::RODZAJ_DZIAL_H, Rodzaj::Znacznik},
    {"?FIR:AKTYWNA", &FirmaRecord::AKTYWNA, Rodzaj::Znacznik},
    {"?FIR:NR_FK_PULA_OD", &FirmaRecord::NR_FK_PULA_OD, Rodzaj::Liczba},
    {"?FIR:NR_FK_PULA_DO", &FirmaRecord::NR_FK_PULA_DO, Rodzaj::Liczba},
    {"?FIR:NR_FK_PULA_AKTUALNY", &FirmaRecord::NR_FK_PULA_AKTUALNY, Rodzaj::Liczba},
    {"?FIR:NAGLOWEK2", &FirmaRecord::NAGLOWEK2, Rodzaj::Tekst},
    {"?FIR:LOGO_FIRMY", &FirmaRecord::LOGO_FIRMY, Rodzaj::Tekst},
};

// Texts go out as they are, day numbers as written dates, and flags and numbers alike as
// qlonglong, the type zEkranu asks for on the way back.
QVariant naEkran(const FirmaRecord &r, const Wiazanie &w)
{
    // The return type is spelled out because the date and number branches of one instantiation
    // give different types, which a deduced return type would not accept.
    return std::visit([&](auto member) -> QVariant {
        using T = std::decay_t<decltype(r.*member)>;
        if constexpr (std::is_same_v<T, QString>)
            return r.*member;
        else if (w.rodzaj == Rodzaj::Data)
            return coredata::dayText(long(r.*member));
        else
            return qlonglong(r.*member);
    }, w.pole);
}

// A value that cannot be what the field holds (a date that is no date, a
// number that is no number) leaves the record as it was.
void zEkranu(FirmaRecord &r, const Wiazanie &w, const QVariant &v)
{
    // The mirror of naEkran, with the same split by type, so a change to one conversion usually
    // needs its counterpart in the other.
    std::visit([&](auto member) {
        using T = std::decay_t<decltype(r.*member)>;
        if constexpr (std::is_same_v<T, QString>) {
            r.*member = v.toString();
        } else if (w.rodzaj == Rodzaj::Data) {
            const QString text = v.toString().trimmed();
            const long day = coredata::dayFromText(text);
            // Day 0 means both "no date" and "not readable", so the text decides: an empty field
            // stores 0, while "abc" also gives 0 but is not empty and leaves the old day in place.
            if (day || text.isEmpty())
                r.*member = T(day);
        } else {
            // Text such as "" or "12a" does not convert, ok stays false, and the member keeps its
            // last number instead of dropping to 0.
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            if (ok)
                r.*member = T(n);
        }
    }, w.pole);
}

// A company whose set-up a new company may be based on. The id -1 stands for "no template",
// because 0 can be the id of a real row here.
struct Wzorzec {
    QString nazwa;
    long id;
};

// One open form. It edits its own copy of the record, so cancelling needs no undo of the company's
// fields: FIRMA is set from the copy after a successful write.
class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(std::uint8_t tryb)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Up_Firma"), QStringLiteral("?CANCEL")), declaration()),
          m_trybWywolania(tryb)
    {
    }

    rt::Level Init() override;
    rt::Level Setup() override;
    rt::Level Kill() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeWindowEvent() override;
    rt::Level TakeSelected() override;

    // The working copy. An ID_FIRMY of 0 in an insert means that the company has no row yet;
    // wlasnyId and zapisz depend on that.
    FirmaRecord rekord;

private:
    void Wczytaj_formy_wlasnosci();
    void Wczytaj_wzorce();
    void Wczytaj_listy();
    void pokazAdres(int lista);
    void ustawDomyslny(int lista);
    // Here and in the sibling methods, lista is an index from 0 to 4 into kListy and m_listy, not
    // a control number.
    void wierszListy(int lista, int request);
    rt::Level TakeNewSelection() override;
    void regulaWlasnosci();
    void pokaz();
    void pokaz(const char *id);
    // Reads the whole screen into the record. Call it before changing the record outside
    // TakeAccepted or before a full pokaz, or text still being typed would be overwritten by older
    // values.
    void pobierz();
    void Zapisz();
    bool datyPoprawne();
    // Differs from Zapisz by case alone: Zapisz does the checks, updates the shared data and
    // closes, while this one does the database transaction and reports its failure.
    bool zapisz(bool nowa);
    void kalendarz(const QString &button);
    void uruchom(const QString &procedure, const QString &p1, const QString &p2 = {});
    void wybierzLogo();

    // a company not yet written has no id: no other row is the same record
    long wlasnyId() const { return rekord.ID_FIRMY == 0 && m_request == rt::Request::Insert ? -1 : rekord.ID_FIRMY; }

    // The form's own copy of the request. rt::GlobalRequest is rewritten for row forms, so after
    // Init the code asks this member.
    int m_request = 0;
    std::uint8_t m_trybWywolania = 0;   // the caller's mode given to this form alone; 0 = the program-wide one
    // Set by mode 2. Setup then closes the pages with lists and the shareholders' button.
    bool m_kreator = false;
    bool m_blokada = false;          // this form is one of the holders of the company's lock
    QString m_miejsce;               // this form's claim on its company within the program
    bool m_sprawdzony = false;       // "Zapisz" passed its checks
    long m_zastany = 0;              // a new company's row the caller primed; 0 = none
    // Filled for an insert alone, in the same order as the rows of ?KL:NAZWA.
    std::vector<Wzorzec> m_wzorce;
    // the rows of the five lists: the row's id, and the office (list 5) or
    // the address's e-mail, phones and faxes
    struct WierszListy {
        // The value 0 marks the empty entry used when nothing is selected; code that needs a real
        // row tests this id.
        long id = 0;
        // The office itself, as opposed to id, which is the row linking it to the company. The
        // default office is compared with this one.
        long urzad = 0;
        QString mail, telefon, faks;
    };
    // Indexed like kListy. Row n on the screen is element n - 1 here, so the two must be filled
    // together, as Wczytaj_listy does.
    std::vector<WierszListy> m_listy[5];
    // A row number counted from 1 in m_wzorce; 0 until Wczytaj_wzorce has run, which zapisz treats
    // as no template.
    int m_wzorzec = 0;
};

// One editing form per company in this program: a second one would save
// over the first one's changes. The form claims its company's place under
// this name; a second request finds the holder and brings it forward.
QString miejsceFirmy(long id) { return QStringLiteral("Up_Firma:%1").arg(id); }

// Decides what the form works on before any window exists. Fatal stops the opening; the flags for
// the lock and the claim are set only once they are held, so Kill gives back no more than this
// form took.
rt::Level ThisWindow::Init()
{
    m_request = rt::GlobalRequest;
    // Taken and cleared in one step, even if the mode given to the constructor wins, so a leftover
    // value cannot steer the next form that opens.
    const std::uint8_t wspolny = Edycja_biezacej_firmy.exchange(0);
    // The constructor's mode goes first: 2 with a shared 1 gives 2, 0 with a shared 1 gives 1, and
    // two zeros leave the request as the caller set it.
    const std::uint8_t tryb = m_trybWywolania ? m_trybWywolania : wspolny;
    // Without a mode the caller must have put the company into FIRMA beforehand, since nothing is
    // read from the database in that case.
    rekord = FIRMA;
    // Remembered now because a failed save has to put this id back; a value other than 0 makes
    // zapisz write into that row instead of inserting.
    if (m_request == rt::Request::Insert)
        m_zastany = rekord.ID_FIRMY;
    // Both modes edit the working company whatever was requested, and read it afresh, so the copy
    // taken from FIRMA is replaced.
    if (tryb == 1 || tryb == 2) {
        m_request = rt::Request::Change;
        m_kreator = tryb == 2;
        if (QString blad; !czytajFirme(DANE_ID_FIRMY, rekord, &blad)) {
            MSG_OST(blad);
            return rt::Level::Fatal;
        }
    }
    // another user's lock is told first; the share of a lock this form took
    // goes with it in Kill when the company's form is already open here
    if (tryb == 1) {
        // Ustawiona means that this form must release its share in Kill. Zastana lets the form
        // open but leaves m_blokada false, so Kill releases nothing.
        switch (Zablokuj_firme(rekord.ID_FIRMY, PytaOBlokade::Formularz)) {
        case Blokada::Odmowa:
            return rt::Level::Fatal;
        case Blokada::Ustawiona:
            m_blokada = true;
            break;
        case Blokada::Zastana:
            break;
        }
    }
    // Claimed for changes alone: a new company may have no id to claim yet, and a form opened to
    // look writes nothing.
    if (m_request == rt::Request::Change) {
        const QString miejsce = miejsceFirmy(rekord.ID_FIRMY);
        // A non-zero result is the thread of the form that already holds the company. It gets the
        // focus event, which its TakeWindowEvent answers by coming forward, and this form ends.
        if (const int holder = rt::instance::claim(miejsce, rt::thread())) {
            rt::post(rt::Event::GainFocus, holder);
            return rt::Level::Fatal;
        }
        // Noted only after the claim succeeded. Set earlier, it would make the Kill of the refused
        // form release the place of the one still open.
        m_miejsce = miejsce;
    }
    // Modes 1 and 2 may have changed the request, so the shared value is brought into line before
    // the base class starts.
    rt::GlobalRequest = m_request;
    return rt::StandardWindow::Init();
}

// The order counts: defaults first, then the ownership rules that depend on them, then the lists,
// and the full pokaz near the end, because the steps before it still change the record.
rt::Level ThisWindow::Setup()
{
    AddItem(ctl(QStringLiteral("?CANCEL")), rt::Response::Cancelled);
    window->setTitle(m_request == rt::Request::Insert   ? QStringLiteral("Firma/Dodaj")
                     : m_request == rt::Request::Change ? QStringLiteral("Firma/Popraw")
                                                        : QStringLiteral("View Record"));
    if (m_kreator) {
        for (const char *tab : kStronyList)
            window->setDisabled(ctl(QString::fromLatin1(tab)), true);
        window->setDisabled(ctl(QStringLiteral("?B_UDZIALOWCY")), true);
    }
    Wczytaj_formy_wlasnosci();
    // A new company starts from what the caller left in FIRMA. The name is emptied and four
    // defaults are set; other members keep the values they came with.
    if (m_request == rt::Request::Insert) {
        rekord.NAZWA.clear();
        rekord.NR_FK_PULA_DO = 99999999;
        rekord.RODZAJ_PLATNIKA = kNieOsobaFizyczna;
        rekord.AKTYWNA = 1;
        Wczytaj_wzorce();
    } else {
        window->setHidden(ctl(QStringLiteral("?KL:NAZWA")), true);
        window->setHidden(ctl(QStringLiteral("?PROMPT_WZORZEC")), true);
    }
    // An unset date is offered as today in any request. It lives in the working copy and reaches
    // the database only if the form is saved.
    if (rekord.DATA_REJ == 0)
        rekord.DATA_REJ = coredata::today();
    if (rekord.DATA_ROZP_DZIAL == 0)
        rekord.DATA_ROZP_DZIAL = coredata::today();
    regulaWlasnosci();
    // The cash method can be chosen only by a small taxpayer; TakeAccepted repeats this rule when
    // MP changes.
    window->setDisabled(ctl(QStringLiteral("?FIR:METODA_KASOWA")), rekord.MP != 1);
    // Must come before Wczytaj_listy, which sets it again through pokazAdres. The address lists
    // load in order, so the last one with a row wins: rows 5 and 9 in the first two and an empty
    // third leave 9.
    Wyswietlony_adres = 0;
    Wczytaj_listy();
    pokaz();
    Help.SetTopic(QStringLiteral("05_03_dane_podstawowe_firmy.htm"));
    // The account branch of wierszListy takes the company's id from here, so it must be set before
    // the user can reach the lists.
    ID_NOWEJ_FIRMY = rekord.ID_FIRMY;
    FIRSTFIELD = ctl(QStringLiteral("?FIR:NAZWA"));
    return rt::Level::Benign;
}

// The base class closes first, then the lock and the claim go. Both marks are cleared after use,
// so a second call releases nothing twice.
rt::Level ThisWindow::Kill()
{
    const rt::Level level = rt::StandardWindow::Kill();
    if (m_blokada) {
        Odblokuj_firme(rekord.ID_FIRMY);
        m_blokada = false;
    }
    if (!m_miejsce.isEmpty()) {
        rt::instance::release(m_miejsce, rt::thread());
        m_miejsce.clear();
    }
    return level;
}

// A focus event also forgets the address shown last, so a new address copies nothing until a list
// has shown a row again. The window is touched only once it is open, and is restored from an icon
// before it is activated.
rt::Level ThisWindow::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    // asked for again while open: the form comes forward
    if (event() == rt::Event::GainFocus)
        Wyswietlony_adres = 0;
    if (event() == rt::Event::GainFocus && OPENED && window) {
        if (window->isIconized())
            window->setIconized(false);
        window->setActive(true);
    }
    return level;
}

void ThisWindow::Wczytaj_formy_wlasnosci()
{
    std::vector<rt::Row> rows;
    for (const QString &f : kFormyWlasnosci)
        rows.push_back(rt::row({f}));
    window->setRows(ctl(QStringLiteral("?SW:NAZWA")), rows);
    // Sets the record and not the control, so it has to run before regulaWlasnosci and pokaz,
    // which take the form of ownership from the record.
    if (m_request == rt::Request::Insert && !DANE_CZY_WERSJA_BUDZET.get())
        rekord.STRUKT_WL_FIRMY = QStringLiteral("Spółka z o.o.");
}

void ThisWindow::Wczytaj_wzorce()
{
    m_wzorce = {{QStringLiteral("<Bez wzorca>"), -1}};
    // The company's own row is left out. For a primed row 17 the condition is id_firmy <> 17; with
    // no row yet wlasnyId gives -1, which equals no real id, so nothing is left out by mistake.
    EXECVAX(QStringLiteral("select id_firmy, nazwa from FIRMA where zordi = 1 and id_firmy <> ? order by nazwa collate PL"),
            {qlonglong(wlasnyId())});
    while (NEXT(VAX_FK))
        m_wzorce.push_back({VAX_FK.col(2).trimmed().left(49), long(VAX_FK.num(1).toLongLong())});
    std::vector<rt::Row> rows;
    // Row 1, "no template", unless a company with id 0 is found: with the ids -1, 4, 0 the match
    // is at i = 2 and row 3 is selected.
    m_wzorzec = 1;
    for (size_t i = 0; i < m_wzorce.size(); ++i) {
        rows.push_back(rt::row({m_wzorce[i].nazwa}));
        if (m_wzorce[i].id == 0)
            m_wzorzec = int(i) + 1;
    }
    const int lista = ctl(QStringLiteral("?KL:NAZWA"));
    window->setRows(lista, rows);
    window->setSelected(lista, m_wzorzec);
    window->setValue(lista, m_wzorce[m_wzorzec - 1].nazwa);
}

// The five lists of the company's rows: the list's control, the suffix of
// its buttons, and for the addresses their kind and mail button.
struct Lista {
    // For the two lists that are not addresses, typ and mail are null, so code must test the index
    // or the pointer before using them.
    const char *list, *suffix, *typ, *mail;
};
// The three address lists have to stay in front: "l < kRachunki" is the test for an address
// throughout.
const Lista kListy[] = {{"?LIST:2", "", "S", "?B_MAIL_1"},
                        {"?LIST:3", ":2", "K", "?B_MAIL_2"},
                        {"?LIST:4", ":3", "D", "?B_MAIL_3"},
                        {"?LIST:5", ":4", nullptr, nullptr},
                        {"?LIST:6", ":5", nullptr, nullptr}};
constexpr int kRachunki = 3, kUrzedy = 4;
const QString kZnakDomyslny = QStringLiteral("~boxon_red.ico");

// The lists from the database; a row that was selected stays selected.
void ThisWindow::Wczytaj_listy()
{
    const qlonglong id = rekord.ID_FIRMY;
    for (int l = 0; l < 5; ++l) {
        const int lista = ctl(QString::fromLatin1(kListy[l].list));
        const int byl = window->selected(lista);
        // The id is taken from the old rows before they are cleared. A position would not do,
        // because the lists are sorted by date or account code and a new row can push the others
        // down.
        const long bylId = byl >= 1 && byl <= int(m_listy[l].size()) ? m_listy[l][size_t(byl - 1)].id : 0;
        // The cells below are read by column number, so a column added in the middle shifts them.
        // The left joins with ifnull keep an account or office whose bank or office entry is
        // absent, with empty cells in its place.
        if (l < kRachunki)
            EXECVAX(QStringLiteral("select ID_ADRESY_FIRMY, DATA_OD, ULICA, NR_DOMU, KOD_POCZTOWY, POCZTA, MIEJSCOWOSC, TELEFON, FAKS, "
                                   "E_MAIL from ADRESY_FIRMY where ID_FIRMY = ? and TYP_ADRESU = ? order by DATA_OD"),
                    {id, QString::fromLatin1(kListy[l].typ)});
        else if (l == kRachunki)
            EXECVAX(QStringLiteral("select r.ID_RACHUNKU, r.LK, r.NUMER_RACHUNKU, r.SYM_WALUTY, ifnull(b.NAZWA, '') from RACHUNEK_FIRMY r "
                                   "left join BANKI b on b.ID_BANKU = r.ID_BANKU where r.ID_FIRMY = ? order by r.KOD_RACHUNKU"),
                    {id});
        else
            EXECVAX(QStringLiteral("select f.ID_URZEDY_FIRMY, f.DATA_OD, ifnull(u.NAZWA, ''), ifnull(u.KOD_POCZTOWY, ''), "
                                   "ifnull(u.MIEJSCOWOSC, ''), f.ID_URZEDU from URZEDY_FIRMY f left join URZEDY u on u.ID_URZEDU = f.ID_URZEDU "
                                   "where f.ID_FIRMY = ? and f.TYP_URZEDU = 'US' order by f.DATA_OD"),
                    {id});
        m_listy[l].clear();
        std::vector<rt::Row> rows;
        int wybrany = 0;
        while (NEXT(VAX_FK)) {
            WierszListy w;
            w.id = long(VAX_FK.num(1).toLongLong());
            rt::Row r;
            if (l < kRachunki) {
                r = rt::row({coredata::dayText(long(VAX_FK.num(2).toLongLong())), VAX_FK.col(3), VAX_FK.col(4), VAX_FK.col(5),
                             VAX_FK.col(6), VAX_FK.col(7)});
                w.telefon = VAX_FK.col(8);
                w.faks = VAX_FK.col(9);
                w.mail = VAX_FK.col(10);
            } else if (l == kRachunki) {
                r = rt::row({VAX_FK.col(2), VAX_FK.col(3), VAX_FK.col(4), VAX_FK.col(5)});
                // Compared with the working record, not with the database, so a default chosen but
                // not yet saved is marked at once.
                if (w.id == rekord.ID_RACHUNKU_DOMYSLNEGO)
                    r.icon = kZnakDomyslny;
            } else {
                w.urzad = long(VAX_FK.num(6).toLongLong());
                r = rt::row({coredata::dayText(long(VAX_FK.num(2).toLongLong())), VAX_FK.col(3), VAX_FK.col(4), VAX_FK.col(5)});
                // two dated rows of the default office are both marked
                if (w.urzad == rekord.ID_URZEDU_DOMYSLNEGO)
                    r.icon = kZnakDomyslny;
            }
            m_listy[l].push_back(w);
            rows.push_back(std::move(r));
            // The row is already in, so the size is its number counted from 1. If the row with id
            // 31 was second and an earlier date was added, it is found again as the third and
            // stays selected.
            if (w.id == bylId)
                wybrany = int(rows.size());
        }
        // Asked before the rows are moved into the window; afterwards the vector's content could
        // no longer be relied on.
        const bool puste = rows.empty();
        window->setRows(lista, std::move(rows));
        window->setSelected(lista, wybrany ? wybrany : (puste ? 0 : 1));
        const QString s = QString::fromLatin1(kListy[l].suffix);
        // Without rows there is nothing to change or delete, so these buttons and their key labels
        // go grey; "Dodaj" stays open.
        for (const char *id : {"?CHANGE", "?DELETE", "?HINT_CHANGE", "?HINT_DELETE"})
            window->setDisabled(ctl(QString::fromLatin1(id) + s), puste);
        if (l < kRachunki)
            pokazAdres(l);
    }
    window->setDisabled(ctl(QStringLiteral("?B_DOMYSLNY")), m_listy[kRachunki].empty());
    window->setDisabled(ctl(QStringLiteral("?B_DOMYSLNY_2")), m_listy[kUrzedy].empty());
}

// The selected address's details below its list; the address shown last is
// the one a new address copies after a change of tab.
void ThisWindow::pokazAdres(int l)
{
    const int s = window->selected(ctl(QString::fromLatin1(kListy[l].list)));
    // With no row selected an empty entry is used, which blanks the three fields instead of
    // leaving the details of a row that is gone.
    const WierszListy w = s >= 1 && s <= int(m_listy[l].size()) ? m_listy[l][size_t(s - 1)] : WierszListy{};
    const QString suffix = QString::fromLatin1(kListy[l].suffix);
    window->setValue(ctl(QStringLiteral("?TELEFON") + suffix), w.telefon);
    window->setValue(ctl(QStringLiteral("?FAKS") + suffix), w.faks);
    window->setValue(ctl(QStringLiteral("?E_MAIL") + suffix), w.mail);
    // An empty list leaves the remembered address alone. That is what lets "Dodaj" on an empty
    // page start from the address seen on the page before.
    if (w.id)
        Wyswietlony_adres = w.id;
}

rt::Level ThisWindow::TakeNewSelection()
{
    // A change of page allows the copying: wierszListy fills a new address from the one shown last
    // only while this is 1.
    if (field() == ctl(QStringLiteral("?SHEET1")))
        Kopiuj_adres = 1;
    for (int l = 0; l < kRachunki; ++l)
        if (field() == ctl(QString::fromLatin1(kListy[l].list)))
            pokazAdres(l);
    return rt::StandardWindow::TakeNewSelection();
}

// "Ustaw jako domyślny": the selected account or office becomes the
// company's default, written with the company.
void ThisWindow::ustawDomyslny(int l)
{
    pobierz();
    const int lista = ctl(QString::fromLatin1(kListy[l].list));
    const int s = window->selected(lista);
    if (s < 1 || s > int(m_listy[l].size()))
        return;
    const WierszListy &w = m_listy[l][size_t(s - 1)];
    // An account is the default by the id of its own row, an office by the id of the office, so
    // the default office stays the same across its dated rows.
    if (l == kRachunki)
        rekord.ID_RACHUNKU_DOMYSLNEGO = w.id;
    else
        rekord.ID_URZEDU_DOMYSLNEGO = w.urzad;
    // Loaded again to move the red mark to the new default; the selection is kept by id.
    Wczytaj_listy();
    window->setFocus(lista);
}

// A row form of one of the lists, for an insert, a change or a delete.
void ThisWindow::wierszListy(int l, int request)
{
    if (m_request == kWidok)
        return;   // looking only: no row form opens
    const int lista = ctl(QString::fromLatin1(kListy[l].list));
    const int s = window->selected(lista);
    const WierszListy wybrany = s >= 1 && s <= int(m_listy[l].size()) ? m_listy[l][size_t(s - 1)] : WierszListy{};
    // Change and delete need a real row. From here on a non-zero id also proves that s is a valid
    // row number, which the reading of the office's date below relies on.
    if (request != rt::Request::Insert && !wybrany.id)
        return;
    if (request == rt::Request::Delete) {
        // Only answer 1, "Tak", goes on; any other result leaves the row and the defaults
        // untouched.
        if (rt::Message(QStringLiteral("Potwierdzasz usunięcie wybranej pozycji?"), QStringLiteral("KV-Zordi: Pytanie"),
                        rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2) != 1)
            return;
        pobierz();
        // a default that no longer exists is no default
        if (l == kUrzedy && wybrany.urzad == rekord.ID_URZEDU_DOMYSLNEGO)
            rekord.ID_URZEDU_DOMYSLNEGO = 0;
        if (l == kRachunki && wybrany.id == rekord.ID_RACHUNKU_DOMYSLNEGO)
            rekord.ID_RACHUNKU_DOMYSLNEGO = 0;
    }
    if (l < kRachunki) {
        // Each kind of address has a shared buffer of its own, and Up_Adresy gets the matching
        // number 1, 2 or 3. The buffer is emptied first so that nothing of an earlier row is left
        // in it.
        coredata::AdresyFirmyRecord &bufor = l == 0 ? ADRESY_FIRMY : l == 1 ? ADRESY_FIRMY_ALIAS_1 : ADRESY_FIRMY_ALIAS_2;
        bufor = coredata::AdresyFirmyRecord{};
        // A change or delete loads the chosen row. An insert copies the address shown last if a
        // page change allowed it and the row can be read; otherwise the buffer is emptied again,
        // because a failed read may have touched it.
        if (request != rt::Request::Insert)
            czytajAdres(wybrany.id, bufor);
        else if (Wyswietlony_adres.get() && Kopiuj_adres.get() == 1 && czytajAdres(Wyswietlony_adres.get(), bufor))
            bufor.ID_ADRESY_FIRMY = 0;   // a new row with the shown address's values
        else
            bufor = coredata::AdresyFirmyRecord{};
        // Set directly before the call, since the row form takes its request from this shared
        // value.
        rt::GlobalRequest = request;
        Up_Adresy(l + 1);
    } else if (l == kRachunki) {
        RACHUNEK_FIRMY = coredata::RachunekFirmyRecord{};
        RACHUNEK_FIRMY.ID_FIRMY = ID_NOWEJ_FIRMY.get();
        RACHUNEK_FIRMY.ID_RACHUNKU = wybrany.id;
        rt::GlobalRequest = request;
        // Preset so that a Completed left behind by an earlier form cannot be mistaken for the
        // answer of this one.
        rt::GlobalResponse = rt::Response::Cancelled;
        rt::procedures::call(QStringLiteral("UP_RACHUNKI_BANK_FIRMY"));
        // The first saved account becomes the default only if there is none yet. Its id is read
        // from the shared record after the call, so nothing may overwrite RACHUNEK_FIRMY in
        // between.
        if (request == rt::Request::Insert && rt::GlobalResponse == rt::Response::Completed && !rekord.ID_RACHUNKU_DOMYSLNEGO)
            rekord.ID_RACHUNKU_DOMYSLNEGO = RACHUNEK_FIRMY.ID_RACHUNKU;
    } else {
        URZEDY_FIRMY = coredata::UrzedyFirmyRecord{};
        // An insert hands over an empty record; the other requests describe the selected row from
        // what the list already knows, without reading it again.
        if (request != rt::Request::Insert) {
            URZEDY_FIRMY.ID_URZEDY_FIRMY = wybrany.id;
            URZEDY_FIRMY.ID_URZEDU = wybrany.urzad;
            URZEDY_FIRMY.ID_FIRMY = rekord.ID_FIRMY;
            URZEDY_FIRMY.TYP_URZEDU = QStringLiteral("US");
            // The date is not kept in WierszListy, so it is turned back from the text of the first
            // cell. This ties the line to the date staying in the first column.
            URZEDY_FIRMY.DATA_OD = coredata::dayFromText(window->rows(lista)[size_t(s - 1)].cells.value(0));
        }
        rt::GlobalRequest = request;
        Up_Urzedy_Firmy();
        // only an office that was saved becomes the first default
        if (request == rt::Request::Insert && rt::GlobalResponse == rt::Response::Completed && !rekord.ID_URZEDU_DOMYSLNEGO)
            rekord.ID_URZEDU_DOMYSLNEGO = URZEDY_FIRMY.ID_URZEDU;
    }
    // Runs whatever the row form answered, so the lists show what the database now holds.
    Wczytaj_listy();
}

// Applies the form of ownership to the fields. "Jednostka budżetowa" hides the tax and
// registration group and shows the identifier, "Jednostka samorządu teryt." hides both, and
// "Fundacja" shows the group and hides the identifier.
void ThisWindow::regulaWlasnosci()
{
    const QString forma = rekord.STRUKT_WL_FIRMY;
    const bool budzetowa = forma == kJednostkaBudzetowa || forma == kJednostkaSamorzadu;
    window->setHidden(ctl(QStringLiteral("?GR_BUDZET_HIDE")), budzetowa);
    // The user can't reach the quarterly VAT box while its group is hidden, so a tick from an
    // earlier choice is taken out here.
    if (budzetowa) {
        rekord.BUDZET_BEZ_VAT = 0;
        rekord.KWARTALNY_VAT = 0;
    }
    const bool identyfikator = forma == kJednostkaBudzetowa;
    // An identifier belongs to a budget unit alone; choosing another form empties it, and
    // returning to the budget unit does not bring the old one back.
    if (!identyfikator)
        rekord.FK_ID_JB.clear();
    window->setHidden(ctl(QStringLiteral("?FIR:FK_ID_JB")), !identyfikator);
    window->setHidden(ctl(QStringLiteral("?PROMPT_FK_ID_JB")), !identyfikator);
    // The two controls must follow the record at once. Otherwise the next pobierz would read the
    // old tick and identifier from the screen and undo the changes made above.
    pokaz("?FIR:KWARTALNY_VAT");
    pokaz("?FIR:FK_ID_JB");
}

// Writes the whole record to the screen and replaces what is there, so anything typed must already
// have been taken by pobierz.
void ThisWindow::pokaz()
{
    for (const auto &w : kPola)
        window->setValue(ctl(QString::fromLatin1(w.id)), naEkran(rekord, w));
    const int sw = ctl(QStringLiteral("?SW:NAZWA"));
    // The drop list needs its row as well as its text: "Spółka cywilna" has index 2 and becomes
    // row 3. A text that is not in the list gives -1 + 1 = 0, so no row is selected.
    window->setSelected(sw, int(kFormyWlasnosci.indexOf(rekord.STRUKT_WL_FIRMY)) + 1);
    window->setValue(ctl(QStringLiteral("?NAGLOWEK")), rekord.NAZWA);
}

// Refreshes one control and leaves unsaved typing in the others alone. An id that is not in kPola
// does nothing.
void ThisWindow::pokaz(const char *id)
{
    for (const auto &w : kPola)
        if (qstrcmp(w.id, id) == 0)
            window->setValue(ctl(QString::fromLatin1(id)), naEkran(rekord, w));
}

void ThisWindow::pobierz()
{
    for (const auto &w : kPola)
        zEkranu(rekord, w, window->value(ctl(QString::fromLatin1(w.id))));
}

// Entering an empty full name fills it with the short one, taken from the control and not the
// record, so a name not yet accepted is used too. A full name that has text is never replaced.
rt::Level ThisWindow::TakeSelected()
{
    if (window->idOf(field()) == QLatin1String("?FIR:NAZWA_PELNA") &&
        window->valueText(field()).trimmed().isEmpty()) {
        rekord.NAZWA_PELNA = window->valueText(ctl(QStringLiteral("?FIR:NAZWA")));
        pokaz("?FIR:NAZWA_PELNA");
    }
    return rt::StandardWindow::TakeSelected();
}

// Zapisz needs this before pobierz: zEkranu silently keeps the old day when a date can't be read,
// so the save would otherwise go through with a date other than the one on the screen.
bool ThisWindow::datyPoprawne()
{
    for (const auto &w : kPola)
        if (w.rodzaj == Rodzaj::Data && !dataWPolu(*this, ctl(QString::fromLatin1(w.id))))
            return false;
    return true;
}

// First stores the field's own value, then applies what follows from it, and leaves the rest to
// the base class. It also runs for the fields again while the form completes, so the side effects
// must not undo the user's later choices.
rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    for (const auto &w : kPola)
        if (id == QLatin1String(w.id)) {
            // a date that is no date stays for the user to mend; the
            // record keeps its date
            if (w.rodzaj == Rodzaj::Data && !dataWPolu(*this, field()))
                return rt::Level::Benign;
            zEkranu(rekord, w, window->value(field()));
            pokaz(w.id);   // a date typed otherwise shows as the form writes it
        }

    if (id == QLatin1String("?FIR:NAZWA")) {
        window->setValue(ctl(QStringLiteral("?NAGLOWEK")), rekord.NAZWA);
    } else if (id == QLatin1String("?SW:NAZWA")) {
        // the save's second pass over the fields takes the form as it is: the
        // payer kind the user chose afterwards stays
        if (!completing()) {
            // A sole trader is a natural person and any other form is not: "Działalność
            // gospodarcza" gives "Osoba fizyczna", "Spółka cywilna" the other kind. Case is
            // ignored in the comparison.
            rekord.RODZAJ_PLATNIKA = rekord.STRUKT_WL_FIRMY.toLower() == QStringLiteral("działalność gospodarcza")
                                         ? kOsobaFizyczna
                                         : kNieOsobaFizyczna;
            pokaz("?FIR:RODZAJ_PLATNIKA");
            Zmiana_formy_wlasnosci = 1;
        }
        // Outside the condition on purpose: the rules only bring the fields into line with the
        // form of ownership, so repeating them during completion changes nothing that already
        // agrees.
        regulaWlasnosci();
    } else if (id == QLatin1String("?FIR:MP")) {
        // Becoming a small taxpayer switches the cash method on as a suggestion. Once the checks
        // of Zapisz have passed the suggestion is skipped, or the save's own pass over the fields
        // would tick a box the user had cleared. Losing the status always switches it off.
        if (rekord.MP == 1) {
            if (!m_sprawdzony)
                rekord.METODA_KASOWA = 1;
        } else {
            rekord.METODA_KASOWA = 0;
        }
        pokaz("?FIR:METODA_KASOWA");
        window->setDisabled(ctl(QStringLiteral("?FIR:METODA_KASOWA")), rekord.MP != 1);
    } else if (id == QLatin1String("?KL:NAZWA")) {
        // Kept as a row number, which zapisz turns into a company id; a selection outside the list
        // leaves the last valid choice.
        const int sel = window->selected(field());
        if (sel >= 1 && sel <= int(m_wzorce.size()))
            m_wzorzec = sel;
    } else if (id == QLatin1String("?B_FIR:DATA_REJ") || id == QLatin1String("?B_FIR:DATA_ROZP_DZIAL")) {
        kalendarz(id);
    } else if (id == QLatin1String("?B_LOGO")) {
        wybierzLogo();
    } else if (id == QLatin1String("?B_HISTORIAMP")) {
        uruchom(kHistoriaMP, QString::number(rekord.MP));
    } else if (id == QLatin1String("?B_UDZIALOWCY")) {
        uruchom(kUdzialowcy, QString::number(rekord.ID_FIRMY), QString());
    } else if (id == QLatin1String("?B_RACHUNKI")) {
        uruchom(kRachunkiWirtualne, QStringLiteral("0"), QStringLiteral("0"));
    } else if (id == QLatin1String("?BUTTON29")) {
        uruchom(kOddzialy, QStringLiteral("0"), QString::number(rekord.ID_FIRMY));
    } else if (id == QLatin1String("?OK")) {
        // Zapisz runs the completion and closes the window itself, so the base class is not asked
        // to handle this button.
        Zapisz();
        return rt::Level::Benign;
    } else if (id == QLatin1String("?B_DOMYSLNY")) {
        ustawDomyslny(kRachunki);
    } else if (id == QLatin1String("?B_DOMYSLNY_2")) {
        ustawDomyslny(kUrzedy);
    } else {
        // The ids are compared whole, so the empty suffix of the first list matches "?INSERT" and
        // not "?INSERT:2".
        for (int l = 0; l < 5; ++l) {
            const QString suffix = QString::fromLatin1(kListy[l].suffix);
            if (id == QStringLiteral("?INSERT") + suffix)
                wierszListy(l, rt::Request::Insert);
            else if (id == QStringLiteral("?CHANGE") + suffix)
                wierszListy(l, rt::Request::Change);
            else if (id == QStringLiteral("?DELETE") + suffix)
                wierszListy(l, rt::Request::Delete);
            else if (kListy[l].mail && id == QLatin1String(kListy[l].mail)) {
                // Without a selected row an empty address is passed on, and the bounds test keeps
                // the index inside the vector.
                const int s = window->selected(ctl(QString::fromLatin1(kListy[l].list)));
                wyslijPoczte(s >= 1 && s <= int(m_listy[l].size()) ? m_listy[l][size_t(s - 1)].mail : QString());
            }
        }
    }
    return rt::StandardWindow::TakeAccepted();
}

// The window behind a button runs on the form's thread, over the record as
// the screen shows it; the form shows the record again when it closes.
void ThisWindow::uruchom(const QString &procedure, const QString &p1, const QString &p2)
{
    pobierz();
    rt::procedures::call(procedure, p1, p2);
    pokaz();
}

// Opens the calendar for either date. The screen is read first, so a date just typed is the one
// the calendar starts from.
void ThisWindow::kalendarz(const QString &button)
{
    pobierz();
    const QString pole = QStringLiteral("?") + button.mid(3);   // "?B_FIR:DATA_REJ" -> "?FIR:DATA_REJ"
    const bool rej = pole == QLatin1String("?FIR:DATA_REJ");
    // A reference, so that the calendar's result lands directly in the member the button belongs
    // to.
    long &data = rej ? rekord.DATA_REJ : rekord.DATA_ROZP_DZIAL;
    const QRect win = window->geometry();
    const QRect b = window->state(field()).rect;
    // The button's place is relative to the window and the calendar goes directly below it: a
    // window at (100, 50) and a button at (200, 80) with height 14 give (300, 144).
    data = KALENDARZ(win.x() + b.x(), win.y() + b.y() + b.height(), data);
    pokaz(rej ? "?FIR:DATA_REJ" : "?FIR:DATA_ROZP_DZIAL");
    // The field is selected before Tab is sent, so the key leaves the date field and not the
    // button that was pressed.
    select(ctl(pole));
    pressKey(rt::Key::Tab);
}

void ThisWindow::wybierzLogo()
{
    pobierz();
    rt::View *v = rt::view();
    if (!v)
        return;
    rt::FileDialogRequest r;
    r.title = QStringLiteral("Wybierz plik graficzny");
    r.filter = QStringLiteral("bmp|*.bmp|jpg|*.jpg|Wszystkie pliki|*.*");
    r.file = rekord.LOGO_FIRMY;
    r.thread = rt::thread();
    const QString chosen = v->fileDialog(r);
    // An empty answer means that no file was chosen; the path in the record stays.
    if (chosen.isEmpty())
        return;
    // the column takes 255 characters: a longer path is refused, never cut
    // into the path of another file
    if (chosen.size() > 255) {
        MSG_INF(QStringLiteral("Ścieżka wybranego pliku jest za długa (najwyżej 255 znaków). Proszę przenieść plik do folderu o krótszej ścieżce."));
        return;
    }
    rekord.LOGO_FIRMY = chosen;
    pokaz("?FIR:LOGO_FIRMY");
}

// Checks, completes, writes and only then publishes. A return before the final Close leaves the
// form open with the user's entries, except for the closing of a form opened to look.
void ThisWindow::Zapisz()
{
    if (!datyPoprawne())
        return;
    pobierz();
    if (rekord.STRUKT_WL_FIRMY.trimmed().isEmpty()) {
        MSG_INF(QStringLiteral("Proszę określić strukturę własności firmy."));
        return;
    }
    // The company's own id goes along so that its own row does not count as a duplicate; -1 is
    // sent for a company without a row.
    EXECSQL(QStringLiteral("CALL SPR_UNIKALNOSC(?, ?, ?, ?, ?)"),
            {qlonglong(DANE_ID_FIRMY.get()), QStringLiteral("F"), qlonglong(wlasnyId()), 0, coredata::sqlText(rekord.NAZWA.trimmed())});
    if (ERRORCODE()) {
        MSG_OST(FILEERROR());
        return;
    }
    // A failed call was dealt with above, so here a second column of "1" means that the name is
    // taken, and the user is put back on it.
    if (NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL2.trimmed() == QLatin1String("1")) {
        MSG_INF(QStringLiteral("Firma o podanej nazwie już istnieje w systemie."));
        select(ctl(QStringLiteral("?FIR:NAZWA")));
        return;
    }
    // Has to be set before TakeCompleted, whose pass over the fields goes through TakeAccepted and
    // reads this flag in the branch for MP.
    m_sprawdzony = true;
    // A form opened to look closes here as cancelled, before anything is written.
    if (m_request == kWidok) {
        Response = rt::Response::Cancelled;
        Close();
        return;
    }
    if (TakeCompleted() != rt::Level::Benign)
        return;
    // Read again because accepting the fields a second time may have changed controls since the
    // first reading.
    pobierz();

    const bool nowa = m_request == rt::Request::Insert;
    if (!zapisz(nowa))
        return;
    // Callers see the new values only from this point; a failed write leaves FIRMA as it was.
    FIRMA = rekord;
    ID_NOWEJ_FIRMY = rekord.ID_FIRMY;

    // the working context follows only a company that was written
    if (rekord.ID_FIRMY == DANE_ID_FIRMY.get()) {
        GGG::PRN_NAGLOWEK_2 = rekord.NAGLOWEK2;
        // The flag follows the text: a heading of nothing but spaces gives 0, any other text gives
        // 1.
        GGG::PRN_KRS = rekord.NAGLOWEK2.trimmed().isEmpty() ? 0 : 1;
        GGG::LOGO_FIRMY = rekord.LOGO_FIRMY;
        QString name = rekord.NAZWA;
        const QString pelna = FUNCVAY(
            QStringLiteral("select nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_opcje = 69 and id_uzyt = ?"),
            {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get()});
        // The user's setting picks the name to show: "Tak" or " tak " asks for the full one, and
        // any other value, or an empty full name, keeps the short one.
        if (pelna.trimmed().toLower() == QStringLiteral("tak") && !rekord.NAZWA_PELNA.trimmed().isEmpty())
            name = rekord.NAZWA_PELNA;
        DANE_NAZWA_FIRMY = name;
    }
    Response = rt::Response::Completed;
    Close();
}

// The record, and for a new company the server's preparation of its data
// and its log entry: all of it or none. A company whose preparation failed would be listed
// and opened without the data every function expects of it.
bool ThisWindow::zapisz(bool nowa)
{
    // the company list primes a new company's row before the form opens:
    // the form writes into that row
    const bool primed = nowa && m_zastany != 0;
    QString error;
    // Returning false from the lambda gives up the whole transaction, and the reason put into why
    // is the text that reaches error.
    const bool zapisano = db::inTransaction(error, [&](QString &why) {
        // The flag asks for an insert: true for a new company without a row, false for a new
        // company primed as row 17 and for a change, where the existing row is written.
        if (!zapiszFirme(rekord, nowa && !primed, why))
            return false;
        if (!nowa)
            return true;
        // Row 1 is the "no template" entry, so it gives -1, as does a list that was never filled.
        const long wzorzec = m_wzorzec >= 1 ? m_wzorce[m_wzorzec - 1].id : -1;
        EXECSQL(QStringLiteral("CALL NOWA_FIRMA(?, ?, ?)"), {qlonglong(rekord.ID_FIRMY), qlonglong(wzorzec), 1});
        // Skipped when the first call failed, so its error is still there for the single test
        // below, which covers both calls.
        if (!ERRORCODE() && wzorzec != -1)
            EXECSQL(QStringLiteral("CALL KOPIUJ_TYPY_DOKUMENTOW(?, ?)"), {qlonglong(rekord.ID_FIRMY), qlonglong(wzorzec)});
        if (ERRORCODE()) {
            why = FILEERROR();
            return false;
        }
        // a company no one can trace is not made: its log entry goes with it
        if (!LOG_ADD(rekord.ID_FIRMY, kLogInformacja, kLogSystem,
                     LogDetails(QStringLiteral("Założenie nowej firmy (z programu), id: %1, nazwa: %2")
                         .arg(rekord.ID_FIRMY)
                         .arg(rekord.NAZWA.trimmed())))) {
            why = kBladDziennika;
            return false;
        }
        return true;
    });
    if (zapisano)
        return true;
    // After a failure the record may carry the id of a row that was taken back. Leaving it would
    // make wlasnyId exclude the wrong company from the name check.
    if (nowa)
        rekord.ID_FIRMY = m_zastany;   // the next "Zapisz" inserts again, or writes the primed row
    MSG_OST(bladZapisu(error));
    return false;
}

} // namespace

// Mode 0 means that the caller gives none, so Init falls back on the shared Edycja_biezacej_firmy.
void Up_Firma()
{
    Up_Firma(0);
}

void Up_Firma(std::uint8_t tryb)
{
    // The window lives for the length of this call. Its outcome is left in rt::GlobalResponse,
    // which the caller should read before it starts another form.
    ThisWindow w(tryb);
    rt::GlobalResponse = w.Run();
}

} // namespace admin
