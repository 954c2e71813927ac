/*
 * Edits, adds and deletes one company address, and reads or writes its row in ADRESY_FIRMY.
 * Up_Adresy takes a kind from 1 to 3, which selects both a row of kRodzaje and a global record
 * buffer; the buffer has to hold the address before the call. The window moves data between buffer
 * and controls with pokaz and pobierz, and Zapisz passes the buffer to zapiszAdres. The table
 * kPola drives the controls, both transfers and the SQL, so a text column is added or changed
 * there.
 */
#include "admin.h"
#include "formularz.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>

#include "runtime/message.h"
#include "runtime/openurl.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <QUrl>

// One dated address of the company open in the company form: its seat, its
// correspondence address or the address of its business activity. One form
// for the three kinds; each kind works on a record buffer of its own, as the
// company form shows the three lists at once. The whole row is written,
// columns this form does not show (the budget units' codes) as the row
// brought them.

namespace admin {
namespace {

using coredata::AdresyFirmyRecord;

struct Rodzaj {
    const char *procedure;
    const char *prefix;       // of the control ids
    const char *typ;          // TYP_ADRESU
    const char *tytul;
    int width, height;
    bool budzet;              // the hidden budget-unit group
};
// Indexed by kind minus 1, and the order has to agree with bufor: kind 2 takes the second row,
// with AF1 and K, and works on ADRESY_FIRMY_ALIAS_1.
const Rodzaj kRodzaje[] = {
    {"Up_Adresy", "ADF", "S", "Adresy siedziby", 275, 281, true},
    {"Up_Adresy_Alias1", "AF1", "K", "Adresy do korespondencji", 275, 250, false},
    {"Up_Adresy_Alias2", "AF2", "D", "Adresy działalności", 275, 250, false},
};

// The kind has to be 1, 2 or 3. A reference is returned, so whatever the form changes is changed
// in the global buffer itself.
AdresyFirmyRecord &bufor(int rodzaj)
{
    return rodzaj == 1 ? ADRESY_FIRMY : rodzaj == 2 ? ADRESY_FIRMY_ALIAS_1 : ADRESY_FIRMY_ALIAS_2;
}

struct Pole {
    const char *kolumna;
    const char *prompt;       // null: no control of its own
    QString AdresyFirmyRecord::*member;
    int dlugosc;
};
// One row for each text column. The order sets the order of the entries on the form and of the
// columns in the SQL, and czytajAdres finds its values by position in it. dlugosc limits both the
// entry and the text that is stored. A null prompt keeps the column out of the visible entries,
// yet it is still read and written.
const Pole kPola[] = {
    {"ULICA", "Ulica", &AdresyFirmyRecord::ULICA, 40},
    {"NR_DOMU", "Nr domu", &AdresyFirmyRecord::NR_DOMU, 10},
    {"NR_LOKALU", "Nr lokalu", &AdresyFirmyRecord::NR_LOKALU, 10},
    {"KOD_POCZTOWY", "Kod", &AdresyFirmyRecord::KOD_POCZTOWY, 10},
    {"POCZTA", "Poczta", &AdresyFirmyRecord::POCZTA, 40},
    {"MIEJSCOWOSC", "Miejscowość", &AdresyFirmyRecord::MIEJSCOWOSC, 40},
    {"POWIAT", "Powiat", &AdresyFirmyRecord::POWIAT, 40},
    {"GMINA", "Gmina/dzielnica", &AdresyFirmyRecord::GMINA, 40},
    {"WOJEWODZTWO", "Województwo", &AdresyFirmyRecord::WOJEWODZTWO, 30},
    {"SKRYTKA", "Skrytka", &AdresyFirmyRecord::SKRYTKA, 10},
    {"E_MAIL", "E-mail", &AdresyFirmyRecord::E_MAIL, 50},
    {"TELEFON", "Telefony", &AdresyFirmyRecord::TELEFON, 50},
    {"FAKS", "Faksy", &AdresyFirmyRecord::FAKS, 50},
    {"FK_KOD_GUS_1", nullptr, &AdresyFirmyRecord::FK_KOD_GUS_1, 2},
    {"FK_KOD_GUS_2", nullptr, &AdresyFirmyRecord::FK_KOD_GUS_2, 2},
    {"FK_KOD_GUS_3", nullptr, &AdresyFirmyRecord::FK_KOD_GUS_3, 2},
    {"FK_KOD_GUS_4", nullptr, &AdresyFirmyRecord::FK_KOD_GUS_4, 1},
    {"FK_KOD_GUS_5", nullptr, &AdresyFirmyRecord::FK_KOD_GUS_5, 1},
    {"FK_RIO", nullptr, &AdresyFirmyRecord::FK_RIO, 50},
};

/** The type-ahead dictionary of a column; null for a column without one. */
const char *slownik(const char *kolumna)
{
    if (qstrcmp(kolumna, "KOD_POCZTOWY") == 0)
        return "KODPOCZT";
    if (qstrcmp(kolumna, "WOJEWODZTWO") == 0)
        return "WOJEWODZTWO";
    return nullptr;
}

// Kind 2 and ULICA give "?AF1:ULICA". Prompts and buttons carry no prefix, so only the entries
// differ in name between the kinds.
QString id(const Rodzaj &r, const char *kolumna) { return QStringLiteral("?%1:%2").arg(QLatin1String(r.prefix), QLatin1String(kolumna)); }

rt::WindowDecl declaration(const Rodzaj &r)
{
    rt::WindowDecl d = rt::dialogDecl(QString::fromUtf8(r.tytul), r.width, r.height);
    auto &k = d.controls;
    k.push_back(rt::control("?PROMPT_DATA_OD", rt::Ctl::Prompt, QStringLiteral("Data")));
    k.push_back(rt::control(id(r, "DATA_OD"), rt::Ctl::Spin, {}, {}, QStringLiteral("@d6-")));
    k.push_back(rt::control("?B_DATA_OD", rt::Ctl::Button, QStringLiteral("...")));
    for (const Pole &p : kPola) {
        if (!p.prompt)
            continue;
        k.push_back(rt::control(QStringLiteral("?PROMPT_") + QLatin1String(p.kolumna), rt::Ctl::Prompt, QString::fromUtf8(p.prompt)));
        k.push_back(rt::control(id(r, p.kolumna), rt::Ctl::Entry, {}, {}, QStringLiteral("@s%1").arg(p.dlugosc)));
        // the two entries completed from their dictionaries as the user types
        k.back().immediate = slownik(p.kolumna) != nullptr;
        // The mail button is added only after immediate has been set, since k.back() must still be
        // the entry at that point.
        if (qstrcmp(p.kolumna, "E_MAIL") == 0) {
            k.push_back(rt::control("?B_MAIL", rt::Ctl::Button));
            k.back().tip = QStringLiteral("Wyślij wiadomość e-mail");
        }
    }
    // Only the first kind gets controls for the columns without a prompt, and they sit in a hidden
    // group. For the other kinds c() finds no control for them, and the transfers pass them over.
    if (r.budzet) {
        k.push_back(rt::control("?GR_BUDZET", rt::Ctl::Group));
        k.back().hidden = true;
        for (const Pole &p : kPola)
            if (!p.prompt)
                k.push_back(rt::control(id(r, p.kolumna), rt::Ctl::Entry, {}, QStringLiteral("?GR_BUDZET"),
                                        QStringLiteral("@s%1").arg(p.dlugosc)));
    }
    dodajPrzyciskiFormularza(k, QStringLiteral("Zapisz"), QStringLiteral("Anuluj"));
    return d;
}

class ThisWindow : public Formularz {
public:
    // Both references outlive the window: one points into the constant table, the other at a
    // global buffer. Edits therefore reach the shared record as soon as pobierz runs, before
    // anything is saved.
    explicit ThisWindow(int rodzaj)
        : Formularz(QString::fromLatin1(kRodzaje[rodzaj - 1].procedure), declaration(kRodzaje[rodzaj - 1])),
          m_r(kRodzaje[rodzaj - 1]), m_rekord(bufor(rodzaj))
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeSelected() override;
    rt::Level TakeNewSelection() override;

private:
    int c(const char *kolumna) const { return ctl(id(m_r, kolumna)); }
    void pokaz();
    void pobierz();
    void Zapisz() override;

    const Rodzaj &m_r;
    AdresyFirmyRecord &m_rekord;
    std::uint8_t m_uzupelnianie = 0;   // the type-ahead's completion flag
};

rt::Level ThisWindow::Setup()
{
    window->setTitle(QString::fromUtf8(m_r.tytul) + (m_request == rt::Request::Insert ? QStringLiteral(" /Dodaj") : QStringLiteral(" /Popraw")));
    pokaz();
    FIRSTFIELD = c("DATA_OD");
    return rt::Level::Benign;
}

// A column whose control number is 0 has no control on this form and is skipped, so its value
// simply stays in the record.
void ThisWindow::pokaz()
{
    window->setValue(c("DATA_OD"), coredata::dayText(m_rekord.DATA_OD));
    for (const Pole &p : kPola)
        if (const int n = c(p.kolumna))
            window->setValue(n, m_rekord.*p.member);
}

void ThisWindow::pobierz()
{
    const QString data = window->valueText(c("DATA_OD")).trimmed();
    const long dzien = coredata::dayFromText(data);
    // A day of 0 is stored only when the field is blank. Text that cannot be read as a date also
    // gives 0, and then the record keeps its earlier date.
    if (dzien || data.isEmpty())
        m_rekord.DATA_OD = dzien;
    for (const Pole &p : kPola)
        if (const int n = c(p.kolumna))
            m_rekord.*p.member = window->valueText(n).left(p.dlugosc);
}

rt::Level ThisWindow::TakeSelected()
{
    // Set on entering either dictionary field and handed to AUTOUZUPELNIANIE at each new selection
    // there.
    if (field() == c("KOD_POCZTOWY") || field() == c("WOJEWODZTWO"))
        m_uzupelnianie = 1;
    // the town of a new address is, more often than not, its post office
    if (field() == c("MIEJSCOWOSC") && window->valueText(field()).trimmed().isEmpty()) {
        // The post office is read from the screen, not from the record, because it may have been
        // typed since the last pobierz.
        m_rekord.MIEJSCOWOSC = window->valueText(c("POCZTA")).left(40);
        window->setValue(field(), m_rekord.MIEJSCOWOSC);
    }
    return rt::StandardWindow::TakeSelected();
}

rt::Level ThisWindow::TakeNewSelection()
{
    // These have to be columns for which slownik returns a name, as its result is turned into a
    // string without a null check.
    for (const char *kolumna : {"KOD_POCZTOWY", "WOJEWODZTWO"})
        if (field() == c(kolumna))
            AUTOUZUPELNIANIE(QString::fromLatin1(slownik(kolumna)), field(), m_uzupelnianie, QString());
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeAccepted()
{
    const int f = field();
    if (f == c("DATA_OD") && !dataWPolu(*this, f))
        return rt::Level::Benign;
    if (f == c("KOD_POCZTOWY")) {
        // Everything typed so far goes into the record first; the pokaz below rewrites every entry
        // and would otherwise bring back old values.
        pobierz();
        // The lookup runs only for a filled postcode with the town still blank. A town already
        // entered is kept, together with its post office and province; a failed query or an
        // unknown code changes nothing either.
        if (!m_rekord.KOD_POCZTOWY.trimmed().isEmpty() && m_rekord.MIEJSCOWOSC.trimmed().isEmpty()) {
            EXECVAX(QStringLiteral("select miasto, wojewodztwo from KOD_POCZTOWY where kod = ?"), {m_rekord.KOD_POCZTOWY.trimmed()});
            if (!ERRORCODE() && NEXT(VAX_FK)) {
                m_rekord.MIEJSCOWOSC = VAX_FK.col(1).trimmed().left(40);
                // The one town found serves as the post office too, replacing what was typed
                // there.
                m_rekord.POCZTA = m_rekord.MIEJSCOWOSC;
                m_rekord.WOJEWODZTWO = VAX_FK.col(2).trimmed().left(30);
                pokaz();
            }
        }
    } else if (f == ctl(QStringLiteral("?B_DATA_OD"))) {
        // The calendar starts from the date now in the field, and the other entries survive the
        // pokaz that follows.
        pobierz();
        const QRect win = window->geometry();
        const QRect b = window->state(f).rect;
        m_rekord.DATA_OD = KALENDARZ(win.x() + b.x(), win.y() + b.y() + b.height(), m_rekord.DATA_OD);
        pokaz();
        pressKey(rt::Key::Tab);
    } else if (f == ctl(QStringLiteral("?B_MAIL"))) {
        pobierz();
        wyslijPoczte(m_rekord.E_MAIL);
    } else {
        // The form's own buttons are left to Formularz. The branches above end in the standard
        // window's handling instead and so pass Formularz by.
        return Formularz::TakeAccepted();
    }
    return rt::StandardWindow::TakeAccepted();
}

// Nothing is written while the date is refused. When the write fails the message is shown and the
// window stays open with the entries intact; Response becomes Completed only after the row is
// stored.
void ThisWindow::Zapisz()
{
    if (!dataWPolu(*this, c("DATA_OD")))
        return;
    pobierz();
    m_rekord.ID_FIRMY = ID_NOWEJ_FIRMY.get();
    m_rekord.TYP_ADRESU = QString::fromLatin1(m_r.typ);
    Kopiuj_adres = 0;
    QString error;
    if (!zapiszAdres(m_rekord, m_request == rt::Request::Insert, error)) {
        MSG_OST(bladZapisu(error));
        return;
    }
    Response = rt::Response::Completed;
    Close();
}

} // namespace

// Columns and parameters are built in step, as the marks are matched by position: 3 fixed columns
// and the 19 of kPola make 22 marks for an insert. Texts are cut to their column length again
// here, so records that did not come through the form fit as well.
bool zapiszAdres(AdresyFirmyRecord &r, bool insert, QString &error)
{
    QStringList columns{QStringLiteral("ID_FIRMY"), QStringLiteral("TYP_ADRESU"), QStringLiteral("DATA_OD")};
    db::Params params{qlonglong(r.ID_FIRMY), r.TYP_ADRESU, qlonglong(r.DATA_OD)};
    for (const Pole &p : kPola) {
        columns << QString::fromLatin1(p.kolumna);
        const QString v = (r.*p.member).left(p.dlugosc);
        params << (v.isNull() ? QStringLiteral("") : v);   // the columns take no nulls
    }
    db::Result result;
    if (insert) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        result = db::execute(QStringLiteral("insert into ADRESY_FIRMY (") + columns.join(QStringLiteral(", ")) +
                                 QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                             params);
        // The new row's number is asked for only after a successful insert, so a failed one leaves
        // the record's number as it was.
        if (result.ok)
            r.ID_ADRESY_FIRMY = nowyIdentyfikator();
    } else {
        for (auto &col : columns)
            col += QStringLiteral(" = ?");
        // The row's number goes last, as its mark stands in the where clause after the 22
        // assignments; an update therefore has 23 parameters.
        params << qlonglong(r.ID_ADRESY_FIRMY);
        result = db::execute(QStringLiteral("update ADRESY_FIRMY set ") + columns.join(QStringLiteral(", ")) +
                                 QStringLiteral(" where ID_ADRESY_FIRMY = ?"),
                             params);
        // For an update, wierszZmieniony decides the result and gets the text for a row that
        // another user has deleted.
        return wierszZmieniony(result, QStringLiteral("Adresu nie ma już w bazie danych (mógł go usunąć inny użytkownik)."), error);
    }
    if (!result.ok)
        error = result.error;
    return result.ok;
}

// Returns false and leaves r untouched when the query fails or finds no row.
bool czytajAdres(long id, AdresyFirmyRecord &r)
{
    QStringList columns{QStringLiteral("ID_ADRESY_FIRMY"), QStringLiteral("ID_FIRMY"), QStringLiteral("TYP_ADRESU"), QStringLiteral("DATA_OD")};
    for (const Pole &p : kPola)
        columns << QString::fromLatin1(p.kolumna);
    const db::Result res = db::execute(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                           QStringLiteral(" from ADRESY_FIRMY where ID_ADRESY_FIRMY = ?"),
                                       {qlonglong(id)});
    if (!res.ok || res.rows.empty())
        return false;
    const auto &row = res.rows.front();
    // Cleared first, so members the query does not fill keep nothing of the address held before.
    r = AdresyFirmyRecord{};
    r.ID_ADRESY_FIRMY = long(row.value(0).toLongLong());
    r.ID_FIRMY = long(row.value(1).toLongLong());
    r.TYP_ADRESU = row.value(2).toString();
    r.DATA_OD = long(row.value(3).toLongLong());
    // Four fixed columns come first in the select, so kPola[0], ULICA, is value 4 and kPola[18],
    // FK_RIO, is value 22.
    for (size_t i = 0; i < std::size(kPola); ++i)
        r.*kPola[i].member = row.value(int(i) + 4).toString();
    return true;
}

void wyslijPoczte(const QString &adres)
{
    const QString a = adres.trimmed();
    if (a.isEmpty()) {
        rt::Message(QStringLiteral("Proszę wpisać adres e-mail."), QStringLiteral("KV-Zordi: Informacja"), rt::Icon::Information,
                    QStringLiteral("&OK"));
        return;
    }
    // the mail program gets "mailto: " and the address as typed, every sign
    // of it but "@" encoded: whatever the field holds ("?", ",", ";",
    // blanks) stays part of one recipient and never becomes a header field,
    // a second recipient or an option of the program
    const QString url = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral(" ") + a, "@"));
    // The link begins with "mailto:%20", and a "?" in the field arrives as %3F.
    rt::openUrl(url);
}

void Up_Adresy(int rodzaj)
{
    // The row to delete is the one whose number is in the kind's buffer. On failure the database's
    // message goes back through error, and the result is false.
    auto usun = [rodzaj](QString &error) {
        EXECSQL(QStringLiteral("delete from ADRESY_FIRMY where ID_ADRESY_FIRMY = ?"), {qlonglong(bufor(rodzaj).ID_ADRESY_FIRMY)});
        if (ERRORCODE())
            error = FILEERROR();
        return !ERRORCODE();
    };
    // obsluzZadanie receives both the deletion and the form, so the window is built only if the
    // second function is called.
    obsluzZadanie(usun, [rodzaj] {
        ThisWindow w(rodzaj);
        return w.Run();
    });
}

} // namespace admin
