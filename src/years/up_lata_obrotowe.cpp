/*
 * Adds, changes or deletes one fiscal year of a company, taking the request and the record from
 * globals and answering in GlobalResponse. For a new year the window also chooses a source company
 * and year and what to copy from them; changing the source resets the copy flags, and the flags
 * then constrain each other. Saving validates first and then runs the row, the generated data and
 * the log entry as one transaction, so a failure keeps none of them. Deletion uses the same kind
 * of transaction without opening a window. The end of the code registers the module's procedures
 * under the names by which they are called.
 */
#include "years.h"
#include "login_sms.h"

#include <libs/commonfuncs/blad_zapisu.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <libs/printlib1/printlib1.h>

#include <db/transaction.h>

#include <functional>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

// One fiscal year: a new one with its proposals and the source of its data,
// or the name and the dates an existing one may still change.

namespace years {
namespace {

const QString kVesrik = QStringLiteral("Schematy importu dokumentów (vesrik v.2)");
const QString kVesrikPrzyklad = QStringLiteral("Przykładowy schemat importu dokumentów");

// The copy flags in the order the generation passes them after the parameters.
const char *const kFlagi[] = {"?CZY_PLAN_KONT", "?CZY_KARTOTEKI", "?CZY_KONTA_KARTOTEKOWE", "?CZY_AUTOMATY_VAT",
                              "?CZY_CECHY", "?CZY_DZIENNIKI", "?CZY_SZABLONY", "?CZY_RAPORTY",
                              "?CZY_TYLKO_PREDEF", "?CZY_SCHEMATY_VESRIKA"};

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Lata obrotowe"), 418, 239);
    auto add = [&](const char *id, rt::Ctl type, const QString &text = {}, const char *parent = "") -> rt::ControlDecl & {
        d.controls.push_back(rt::control(id, type, text, QString::fromLatin1(parent)));
        return d.controls.back();
    };
    add("?ACTIONMESSAGE", rt::Ctl::String);
    add("?PROMPT_NAZWA", rt::Ctl::Prompt, QStringLiteral("Nazwa"));
    add("?LAT:ROK_OBROTOWY", rt::Ctl::Entry).picture = QStringLiteral("@s50");
    add("?PROMPT_POCZATEK", rt::Ctl::Prompt, QStringLiteral("Początek roku"));
    add("?LAT:POCZATEK_ROKU", rt::Ctl::Spin).picture = QStringLiteral("@d6-");
    add("?PROMPT_KONIEC", rt::Ctl::Prompt, QStringLiteral("Koniec roku"));
    add("?LAT:KONIEC_ROKU", rt::Ctl::Spin).picture = QStringLiteral("@d6-");
    add("?GR_PLAN", rt::Ctl::Group, QStringLiteral("Źródło"));
    add("?PROMPT_FIRMA", rt::Ctl::Prompt, QStringLiteral("Firma"), "?GR_PLAN");
    add("?F_NAZWA", rt::Ctl::DropList, {}, "?GR_PLAN");
    add("?PROMPT_ROK", rt::Ctl::Prompt, QStringLiteral("Rok obrotowy"), "?GR_PLAN");
    add("?L_NAZWA", rt::Ctl::DropList, {}, "?GR_PLAN");
    add("?GR_RACHUNEK", rt::Ctl::Group, QStringLiteral("Rachunek kosztów"), "?GR_PLAN");
    add("?RACHUNEK_KOSZTOW", rt::Ctl::DropList, {}, "?GR_RACHUNEK").from = QStringList{kTylkoZespol4, kTylkoZespol5, kZespol4i5};
    add("?PROMPT_OPCJE", rt::Ctl::Prompt, QStringLiteral("Ustaw parametry pracy firmy wg ..."), "?GR_PLAN");
    // The two values belong to the radios below in order: "0" takes the working parameters from
    // the source, "1" takes the defaults. Generuj_rok passes the value on as a number.
    add("?GENERUJ_OPCJE_SYS", rt::Ctl::Option, {}, "?GR_PLAN").from = QStringList{QStringLiteral("0"), QStringLiteral("1")};
    add("?OPCJE_ZRODLA", rt::Ctl::Radio, QStringLiteral("źródła"), "?GENERUJ_OPCJE_SYS");
    add("?OPCJE_DOMYSLNE", rt::Ctl::Radio, QStringLiteral("domyślnych"), "?GENERUJ_OPCJE_SYS");
    add("?GR_KOPIUJ", rt::Ctl::Group, QStringLiteral("Kopiuj ze źródła"), "?GR_PLAN");
    add("?CZY_PLAN_KONT", rt::Ctl::Check, QStringLiteral("Plan kont"), "?GR_KOPIUJ");
    add("?CZY_KARTOTEKI", rt::Ctl::Check, QStringLiteral("Słowniki użytkownika"), "?GR_KOPIUJ");
    add("?CZY_KONTA_KARTOTEKOWE", rt::Ctl::Check, QStringLiteral("Konta kartotekowe"), "?GR_KOPIUJ");
    add("?CZY_AUTOMATY_VAT", rt::Ctl::Check, QStringLiteral("Automaty VAT"), "?GR_KOPIUJ");
    add("?CZY_CECHY", rt::Ctl::Check, QStringLiteral("Wyróżniki"), "?GR_KOPIUJ");
    add("?CZY_DZIENNIKI", rt::Ctl::Check, QStringLiteral("Dzienniki"), "?GR_KOPIUJ");
    add("?CZY_SZABLONY", rt::Ctl::Check, QStringLiteral("Szablony, Przeksięgowania, Automaty księgujące"), "?GR_KOPIUJ");
    // Hidden, yet it still carries a value: choosing a source sets it, and zapisz reads it to
    // decide on the warning about report references.
    add("?CZY_RAPORTY", rt::Ctl::Check, QStringLiteral("Definicje raportów"), "?GR_KOPIUJ").hidden = true;
    add("?CZY_TYLKO_PREDEF", rt::Ctl::Check, QStringLiteral("Tylko predefiniowane"), "?GR_KOPIUJ").hidden = true;
    add("?CZY_SCHEMATY_VESRIKA", rt::Ctl::Check, kVesrik, "?GR_KOPIUJ");
    add("?HINT_OK", rt::Ctl::String, QStringLiteral("F10"));
    add("?OK", rt::Ctl::Button, QStringLiteral("Zapisz")).key = rt::Key::F10;
    add("?HINT_CANCEL", rt::Ctl::String, QStringLiteral("Esc"));
    add("?CANCEL", rt::Ctl::Button, QStringLiteral("Anuluj")).key = rt::Key::Esc;
    return d;
}

// A list entry for a source company or a source year. Id 0 is an ordinary value here and marks the
// template, both as a company and as its only year.
struct Zrodlo {
    QString nazwa;
    long id = 0;
};

/** The steps of one change in one transaction: false with the reason when a
 *  step or the commit failed, and then nothing of them stays. */
bool jakoJedenKrok(QString &reason, const std::function<bool(QString &)> &steps)
{
    return db::inTransaction(reason, steps);
}

/** The activity-log entry of an added or deleted year, in the step of the change. */
bool zapiszWHistorii(const coredata::LataObrotoweRecord &year, const QString &what, QString &reason)
{
    // A failed log entry fails the whole step: the caller returns false from the transaction, and
    // the added or deleted year is rolled back with it.
    if (LOG_ADD(year.ID_LATA_OBROT, kLogInformacja, kLogSystem,
                LogDetails(QStringLiteral("%1, id: %2, nazwa: %3")
                               .arg(what)
                               .arg(year.ID_LATA_OBROT)
                               .arg(rt::withoutTrailingBlanks(year.ROK_OBROTOWY)))))
        return true;
    reason = QStringLiteral("Nie można zapisać wpisu w historii operacji.");
    return false;
}

// A blank reason leaves the text as it is, so no empty cause is announced.
QString zPrzyczyna(const QString &text, const QString &reason)
{
    return reason.trimmed().isEmpty() ? text : text + QStringLiteral("|Przyczyna: ") + reason.trimmed();
}

class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(int request)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Up_Lata_Obrotowe"), QStringLiteral("?CANCEL")), declaration()),
          m_request(request)
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeWindowEvent() override;

    bool zapisano() const { return m_zapisano; }

private:
    void otworzDoDodania();
    void otworzDoPoprawy();
    void Wczytaj_firmy_zrodlowe();
    void Wczytaj_lata_zrodlowe();
    void Ustaw_rachunek_kosztow();
    bool Generuj_rok(QString &error);
    /** False when the user cancels the example schemes over a KV-Kesa data source. */
    bool kesaMozeNadpisac();
    void ostrzezOdwolaniachRaportow();
    void zapisz();
    /** A last day before the bound of the documents is refused (the message
     *  shown, the entry selected); true for any other. */
    bool koniecWGranicy(long koniec);
    /** The row and, for a new year, its data and its log entry, as one step. */
    bool zapiszRok(QString &error);
    bool zapiszWiersz(QString &error);
    void reakcja(const QString &flag);

    int flaga(const char *id) const { return window->value(ctl(QString::fromLatin1(id))).toInt(); }
    void ustaw(const char *id, int value) { window->setValue(ctl(QString::fromLatin1(id)), value); }
    void zablokuj(const char *id, bool on) { window->setDisabled(ctl(QString::fromLatin1(id)), on); }
    // Many flags are set and locked together, because a locked flag still counts: Generuj_rok
    // reads the value of each one, whether the user could change it or not.
    void ustawIZablokuj(const char *id, int value, bool locked)
    {
        ustaw(id, value);
        zablokuj(id, locked);
    }
    long data(const char *id) const { return coredata::dayFromText(window->valueText(ctl(QString::fromLatin1(id)))); }
    bool zrodloBiezace() const { return m_firmaZrodlowa == DANE_ID_FIRMY.get(); }

    // Insert or Change. The code below treats anything other than Insert as a change, and
    // deletions are dealt with before a window is created.
    int m_request;
    // The window's own copy of the record. The global LATA_OBROTOWE is not written until
    // zapiszWiersz has stored the row.
    coredata::LataObrotoweRecord m_rok;
    std::vector<Zrodlo> m_firmy;
    std::vector<Zrodlo> m_lata;
    // Company to copy from; 0 is the template company. The value only means something once
    // Wczytaj_firmy_zrodlowe has run.
    long m_firmaZrodlowa = 0;
    // Year to copy from. 0 stands for the template, and then Generuj_rok looks for a template code
    // instead of passing a year id.
    long m_rokZrodlowy = 0;
    // Set while a save is running, so that TakeAccepted does not react to sources and flags at
    // that time.
    bool m_blokadaZapisu = false;
    bool m_zapisano = false;
    // Stays 0 when there is no bound, including for a new year, and koniecWGranicy then lets any
    // last day pass.
    long m_dolnaGranicaKonca = 0;   // the last day of the latest period with documents
};

// Prepares the window for adding or changing. The entries are filled after the branch, because for
// a new year otworzDoDodania first replaces the name and dates in m_rok with the proposals.
rt::Level ThisWindow::Setup()
{
    m_rok = LATA_OBROTOWE;
    const QString caption = m_request == rt::Request::Insert ? QStringLiteral("Rok obrotowy / Dodaj")
                                                             : QStringLiteral("Rok obrotowy / Popraw");
    window->setTitle(caption);
    window->setText(ctl(QStringLiteral("?ACTIONMESSAGE")), caption);
    if (m_request == rt::Request::Insert)
        otworzDoDodania();
    else
        otworzDoPoprawy();
    window->setValue(ctl(QStringLiteral("?LAT:ROK_OBROTOWY")), m_rok.ROK_OBROTOWY);
    window->setValue(ctl(QStringLiteral("?LAT:POCZATEK_ROKU")), coredata::dayText(m_rok.POCZATEK_ROKU));
    window->setValue(ctl(QStringLiteral("?LAT:KONIEC_ROKU")), coredata::dayText(m_rok.KONIEC_ROKU));
    FIRSTFIELD = ctl(QStringLiteral("?LAT:ROK_OBROTOWY"));
    window->setFocus(FIRSTFIELD);
    // the help's own topic while it starts; the window's page once it is open
    Help.SetTopic(QStringLiteral("UpKontrahent"));
    return rt::Level::Benign;
}

// The base class handles the event first and its level is returned unchanged. The topic is set
// again on each gain of focus, not only on opening.
rt::Level ThisWindow::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    if (event() == rt::Event::OpenWindow || event() == rt::Event::GainFocus)
        Help.SetTopic(QStringLiteral("05_07a_definiowanie_roku_obrotowego.htm"));
    return level;
}

// Sets neutral values, takes the proposed name and dates and then loads the sources. The order
// matters: the companies come before the years, because the year list belongs to m_firmaZrodlowa,
// and both come after the zeroing loop, because they tick the flags that suit the source.
void ThisWindow::otworzDoDodania()
{
    window->setValue(ctl(QStringLiteral("?RACHUNEK_KOSZTOW")), kZespol4i5);
    window->setValue(ctl(QStringLiteral("?GENERUJ_OPCJE_SYS")), QStringLiteral("0"));
    for (const char *f : kFlagi)
        ustaw(f, 0);
    const PropozycjaRoku p = propozycjaNowegoRoku(m_rok.ID_FIRMY);
    m_rok.ROK_OBROTOWY = p.nazwa;
    m_rok.POCZATEK_ROKU = p.poczatek;
    m_rok.KONIEC_ROKU = p.koniec;
    // A fixed start is locked as well as limited, so the user can change only the name and the
    // last day.
    window->setDisabled(ctl(QStringLiteral("?LAT:POCZATEK_ROKU")), p.poczatekStaly);
    // a year that follows another starts no earlier than the day after it
    if (p.poczatekStaly)
        window->setRange(ctl(QStringLiteral("?LAT:POCZATEK_ROKU")), qlonglong(p.poczatek), QVariant());
    Wczytaj_firmy_zrodlowe();
    Wczytaj_lata_zrodlowe();
}

// Starts with the dates and the source group locked and unlocks step by step, returning at the
// first condition that fails. The last day opens for the latest year. The first day opens only if,
// in addition, the year has neither documents nor settlements and is the company's only one.
void ThisWindow::otworzDoPoprawy()
{
    window->setDisabled(ctl(QStringLiteral("?LAT:POCZATEK_ROKU")), true);
    window->setDisabled(ctl(QStringLiteral("?LAT:KONIEC_ROKU")), true);
    window->setDisabled(ctl(QStringLiteral("?GR_PLAN")), true);
    window->setValue(ctl(QStringLiteral("?F_NAZWA")), QString());
    window->setValue(ctl(QStringLiteral("?L_NAZWA")), QString());
    // only the latest year may move its last day (an unreadable answer keeps it locked)
    if (maPozniejszyRok(m_rok))
        return;
    window->setDisabled(ctl(QStringLiteral("?LAT:KONIEC_ROKU")), false);
    const qlonglong company = m_rok.ID_FIRMY, year = m_rok.ID_LATA_OBROT;
    // isnull turns a year without documents into 0, and text that is not a number also converts to
    // 0. Both mean that no bound is set.
    const long latestPeriod =
        FUNCVAY(QStringLiteral("select isnull(max(data_okresu), 0) from NAG_DOK where id_firmy = ? and id_lata_obrot = ?"), {company, year})
            .trimmed()
            .toLong();
    // The bound is the end of the month the period belongs to, not the period's own date, so the
    // year cannot end in the middle of a month that has documents.
    m_dolnaGranicaKonca = latestPeriod > 0 ? koniecMiesiacaOkresu(latestPeriod) : 0;
    if (m_dolnaGranicaKonca > 0)
        window->setRange(ctl(QStringLiteral("?LAT:KONIEC_ROKU")), qlonglong(m_dolnaGranicaKonca), QVariant());
    // Rows with czy_rk 10 are left out here and counted separately below as settlements; either
    // kind keeps the first day locked.
    const bool documents = FUNCVAY(QStringLiteral("select count(*) from NAG_DOK where id_firmy = ? and id_lata_obrot = ? "
                                                  "and czy_rk is not null and czy_rk <> 10"),
                                   {company, year})
                               .toLongLong() > 0;
    if (documents)
        return;
    // With a second year in the company the first day stays locked, even if this year is empty.
    const bool onlyYear = FUNCVAY(QStringLiteral("select count(*) from LATA_OBROTOWE where id_firmy = ?"), {company}).toLongLong() == 1;
    if (!onlyYear)
        return;
    const bool settlements = FUNCVAY(QStringLiteral("select count(*) from NAG_DOK where id_firmy = ? and id_lata_obrot = ? "
                                                    "and czy_rk = 10"),
                                     {company, year})
                                 .toLongLong() > 0;
    if (!settlements)
        window->setDisabled(ctl(QStringLiteral("?LAT:POCZATEK_ROKU")), false);
}

// Fills the company list and chooses the source to start with. The subquery keeps one row per
// company, the year with the smallest id, so a company with five years appears once. That same row
// must have a start date, or the company is left out.
void ThisWindow::Wczytaj_firmy_zrodlowe()
{
    m_firmy.clear();
    // each company by its first year row in id order
    EXECVAX(QStringLiteral("select l.id_firmy, f.nazwa from LATA_OBROTOWE l join FIRMA f on f.id_firmy = l.id_firmy "
                           "where f.zordi = 1 and l.poczatek_roku <> 0 and l.id_lata_obrot = "
                           "(select min(x.id_lata_obrot) from LATA_OBROTOWE x where x.id_firmy = l.id_firmy) "
                           "order by l.id_firmy"));
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
    std::vector<rt::Row> rows;
    int chosen = 0;
    while (NEXT(VAX_FK)) {
        Zrodlo z{rt::withoutTrailingBlanks(VAX_FK.col(2)).left(30), long(VAX_FK.num(1).toLongLong())};
        rows.push_back(rt::row({z.nazwa}));
        m_firmy.push_back(z);
        // Positions are one-based, so the size just after the push is the position of this
        // company; chosen stays 0 if the working company is not in the list.
        if (z.id == DANE_ID_FIRMY.get())
            chosen = int(m_firmy.size());
    }
    window->setText(ctl(QStringLiteral("?CZY_SCHEMATY_VESRIKA")), kVesrik);
    ustaw("?CZY_PLAN_KONT", 1);
    const int list = ctl(QStringLiteral("?F_NAZWA"));
    window->setRows(list, std::move(rows));
    // Set before the early return, so an empty list leaves the working company as the source.
    m_firmaZrodlowa = DANE_ID_FIRMY.get();
    if (m_firmy.empty())
        return;
    if (!chosen)
        chosen = 1;
    // Falls back to the first row, which is the lowest company id because of the ordering.
    m_firmaZrodlowa = m_firmy[size_t(chosen - 1)].id;
    window->setSelected(list, chosen);
    window->setValue(list, m_firmy[size_t(chosen - 1)].nazwa);
}

// Resets the copy flags for the chosen source and loads its years. There are three cases: the
// working company, the template (company 0), and another company. Ticks the user made for the
// previous source are overwritten, except for the chart of accounts, which is not touched here.
void ThisWindow::Wczytaj_lata_zrodlowe()
{
    // The label goes back to the ordinary text first, because only the template branch below may
    // replace it.
    window->setText(ctl(QStringLiteral("?CZY_SCHEMATY_VESRIKA")), kVesrik);
    const bool current = zrodloBiezace();
    // The working company is tested first, so a working company with id 0 would count as current
    // and not as the template.
    const bool templ = !current && m_firmaZrodlowa == 0;
    if (current) {
        ustawIZablokuj("?CZY_KARTOTEKI", 0, true);
        ustaw("?CZY_KONTA_KARTOTEKOWE", 1);
        ustaw("?CZY_AUTOMATY_VAT", 1);
        // Ticked and locked because the VAT automats are ticked too; reakcja produces the same
        // pair when the user ticks them.
        ustawIZablokuj("?CZY_CECHY", 1, true);
        ustaw("?CZY_DZIENNIKI", 1);
        ustaw("?CZY_SZABLONY", 1);
        ustawIZablokuj("?CZY_RAPORTY", 0, true);
        ustawIZablokuj("?CZY_TYLKO_PREDEF", 0, true);
        ustawIZablokuj("?CZY_SCHEMATY_VESRIKA", 1, false);
    } else if (templ) {
        ustawIZablokuj("?CZY_KARTOTEKI", 1, false);
        ustaw("?CZY_KONTA_KARTOTEKOWE", 1);
        ustaw("?CZY_AUTOMATY_VAT", 1);
        ustawIZablokuj("?CZY_CECHY", 1, true);
        ustaw("?CZY_DZIENNIKI", 1);
        ustaw("?CZY_SZABLONY", 1);
        ustawIZablokuj("?CZY_RAPORTY", 1, false);
        ustawIZablokuj("?CZY_TYLKO_PREDEF", 0, false);
        // The template offers only example schemes, and only when this setting is 1; otherwise the
        // flag is cleared and locked.
        if (GGG::ISKVKESA_FIRMA.get() == 1) {
            ustawIZablokuj("?CZY_SCHEMATY_VESRIKA", 1, false);
            window->setText(ctl(QStringLiteral("?CZY_SCHEMATY_VESRIKA")), kVesrikPrzyklad);
        } else {
            ustawIZablokuj("?CZY_SCHEMATY_VESRIKA", 0, true);
        }
    } else {
        // From another company nothing in this group is ticked in advance, so the user has to
        // choose each item. The import schemes cannot be taken from there at all.
        ustawIZablokuj("?CZY_KARTOTEKI", 0, false);
        ustaw("?CZY_KONTA_KARTOTEKOWE", 0);
        ustaw("?CZY_AUTOMATY_VAT", 0);
        ustawIZablokuj("?CZY_CECHY", 0, false);
        ustaw("?CZY_DZIENNIKI", 0);
        ustaw("?CZY_SZABLONY", 0);
        ustawIZablokuj("?CZY_RAPORTY", 0, false);
        ustaw("?CZY_TYLKO_PREDEF", 0);
        ustawIZablokuj("?CZY_SCHEMATY_VESRIKA", 0, true);
    }

    m_lata.clear();
    std::vector<rt::Row> rows;
    if (templ) {
        // The template has no year rows, so one entry with id 0 stands in. It makes m_rokZrodlowy
        // 0, which leaves the cost variant open and selects the template path in Generuj_rok.
        m_lata.push_back({QStringLiteral("Wzorzec"), 0});
    } else {
        EXECVAX(QStringLiteral("select id_lata_obrot, rok_obrotowy from LATA_OBROTOWE where id_firmy = ? order by id_lata_obrot"),
                {qlonglong(m_firmaZrodlowa)});
        if (ERRORCODE() != 0)
            MSG_OST(FILEERROR());
        while (NEXT(VAX_FK)) {
            const QString name = rt::withoutTrailingBlanks(VAX_FK.col(2)).left(50);
            // Years with a blank name are skipped. The list rows are built from m_lata afterwards,
            // so the positions in both still agree.
            if (!name.trimmed().isEmpty())
                m_lata.push_back({name, long(VAX_FK.num(1).toLongLong())});
        }
    }
    for (const Zrodlo &z : m_lata)
        rows.push_back(rt::row({z.nazwa}));
    const int list = ctl(QStringLiteral("?L_NAZWA"));
    window->setRows(list, std::move(rows));
    if (m_lata.empty())
        return;
    // The last entry has the highest id because of the ordering. The year must be set before
    // Ustaw_rachunek_kosztow, which queries the option of exactly this year.
    m_rokZrodlowy = m_lata.back().id;
    Ustaw_rachunek_kosztow();
    window->setSelected(list, int(m_lata.size()));
    window->setValue(list, m_lata.back().nazwa);
}

// A real source year dictates the cost variant, so its value is shown and the list is locked. The
// template dictates none, so the list is opened and keeps its current value.
void ThisWindow::Ustaw_rachunek_kosztow()
{
    const int variant = ctl(QStringLiteral("?RACHUNEK_KOSZTOW"));
    if (m_rokZrodlowy == 0) {
        window->setDisabled(variant, false);
        return;
    }
    // The outer select has no table, so it gives a row even when the year has no such option;
    // isnull then supplies kZespol4i5.
    EXECSQL(QStringLiteral("select 1, isnull((select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and "
                           "id_lata_obrot = ? and id_opcje = ?), ?)"),
            {qlonglong(m_firmaZrodlowa), qlonglong(m_rokZrodlowy), qlonglong(kOpcjaRachunekKosztow), kZespol4i5});
    if (ERRORCODE() == 0 && NEXT(ZAPYTANIESQL))
        window->setValue(variant, ZAPYTANIESQL.KOL2.trimmed());
    window->setDisabled(variant, true);
}

// What ticking or unticking a copy flag implies for the others.
void ThisWindow::reakcja(const QString &flag)
{
    const bool current = zrodloBiezace();
    if (flag == QLatin1String("?CZY_PLAN_KONT")) {
        const int option = ctl(QStringLiteral("?GENERUJ_OPCJE_SYS"));
        const char *const dependent[] = {"?CZY_AUTOMATY_VAT", "?CZY_SZABLONY", "?CZY_RAPORTY", "?CZY_TYLKO_PREDEF"};
        // The items below build on the chart of accounts. Without it the default parameters are
        // forced, and the dependent flags are cleared as well as locked, because locked flags are
        // still passed to the generation.
        if (flaga("?CZY_PLAN_KONT") == 0) {
            window->setValue(option, QStringLiteral("1"));
            window->setDisabled(option, true);
            for (const char *f : dependent)
                ustawIZablokuj(f, 0, true);
            ustawIZablokuj("?CZY_KONTA_KARTOTEKOWE", 0, true);
            // Cleared for every source but locked only for the working company; for another source
            // the user may tick it again.
            ustawIZablokuj("?CZY_CECHY", 0, current);
        } else {
            window->setDisabled(option, false);
            // Only the locks are lifted. The ticks lost when the chart was unticked do not come
            // back and must be set again.
            for (const char *f : dependent)
                zablokuj(f, false);
            // For the working company CZY_KARTOTEKI is locked, so its branch cannot release
            // CZY_KONTA_KARTOTEKOWE and this is where it happens. For other sources that flag
            // follows the dictionaries.
            zablokuj(current ? "?CZY_KONTA_KARTOTEKOWE" : "?CZY_CECHY", false);
        }
    } else if (flag == QLatin1String("?CZY_KARTOTEKI")) {
        // From another source the dictionary accounts make no sense without the dictionaries, so
        // they are cleared and locked. Otherwise they are open exactly when the chart of accounts
        // is ticked.
        if (flaga("?CZY_KARTOTEKI") == 0 && !current)
            ustawIZablokuj("?CZY_KONTA_KARTOTEKOWE", 0, true);
        else
            zablokuj("?CZY_KONTA_KARTOTEKOWE", flaga("?CZY_PLAN_KONT") == 0);
    } else if (flag == QLatin1String("?CZY_AUTOMATY_VAT")) {
        // Ticking the VAT automats forces CZY_CECHY on. Unticking them clears it for the working
        // company, where it stays locked, but only unlocks it for another source and leaves its
        // tick.
        if (flaga("?CZY_AUTOMATY_VAT") == 1)
            ustawIZablokuj("?CZY_CECHY", 1, true);
        else if (current)
            ustawIZablokuj("?CZY_CECHY", 0, true);
        else
            zablokuj("?CZY_CECHY", false);
    } else if (flag == QLatin1String("?CZY_RAPORTY")) {
        zablokuj("?CZY_TYLKO_PREDEF", flaga("?CZY_RAPORTY") == 0);
    }
}

// Handles the save button by itself and returns without the base class, since zapisz decides
// whether to close. For other controls the date checks come first and may end the handling; the
// reactions follow, and the base class is called last.
rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?OK")) {
        zapisz();
        return rt::Level::Benign;
    }
    // a text that is no date is refused where it is typed, in words, as at "Zapisz"
    const bool dzien = id == QLatin1String("?LAT:POCZATEK_ROKU") || id == QLatin1String("?LAT:KONIEC_ROKU");
    if (dzien && !dataWPolu(*this, field()))
        return rt::Level::Benign;
    // the last day is refused below its bound where it is typed, as at "Zapisz"
    if (id == QLatin1String("?LAT:KONIEC_ROKU") && !koniecWGranicy(data("?LAT:KONIEC_ROKU")))
        return rt::Level::Benign;
    if (!m_blokadaZapisu) {
        // The bounds checks below matter because the selection is used as an index after
        // subtracting 1, and 0 would lead before the start of the vector.
        const int sel = window->selected(field());
        if (id == QLatin1String("?F_NAZWA") && sel >= 1 && sel <= int(m_firmy.size())) {
            m_firmaZrodlowa = m_firmy[size_t(sel - 1)].id;
            Wczytaj_lata_zrodlowe();
        } else if (id == QLatin1String("?L_NAZWA") && sel >= 1 && sel <= int(m_lata.size())) {
            m_rokZrodlowy = m_lata[size_t(sel - 1)].id;
            Ustaw_rachunek_kosztow();
        } else if (id.startsWith(QLatin1String("?CZY_"))) {
            // Every flag with this prefix is passed on; those that reakcja has no branch for
            // change nothing else.
            reakcja(id);
        }
    }
    return rt::StandardWindow::TakeAccepted();
}

bool ThisWindow::koniecWGranicy(long koniec)
{
    const int lastDay = ctl(QStringLiteral("?LAT:KONIEC_ROKU"));
    // With a bound of 31 March, 30 March is refused, while 31 March and later days pass. A locked
    // entry passes because the user could not correct it, and a missing date passes because the
    // range check in zapisz reports it.
    if (m_request == rt::Request::Insert || window->disabled(lastDay) || m_dolnaGranicaKonca <= 0 || koniec <= 0
        || koniec >= m_dolnaGranicaKonca)
        return true;
    MSG_INF(QStringLiteral("Koniec roku nie może być wcześniejszy niż %1: w roku są dokumenty z okresu, który kończy się tego dnia.")
                .arg(coredata::dayText(m_dolnaGranicaKonca)));
    select(lastDay);
    return false;
}

// Reads the entries, runs the checks, saves and closes. Each refusal returns with the window still
// open. The checks that only need the entries come before the questions and warnings, so the user
// is not asked about a year that cannot be saved.
void ThisWindow::zapisz()
{
    m_rok.ROK_OBROTOWY = rt::withoutTrailingBlanks(window->valueText(ctl(QStringLiteral("?LAT:ROK_OBROTOWY")))).left(50);
    m_rok.POCZATEK_ROKU = data("?LAT:POCZATEK_ROKU");
    m_rok.KONIEC_ROKU = data("?LAT:KONIEC_ROKU");

    // The name is refused when the second column says "1". Uniqueness matters beyond the display:
    // zapiszWiersz finds the id of a new year by company and name.
    EXECSQL(QStringLiteral("CALL SPR_UNIKALNOSC(?, ?, ?, ?, ?)"),
            {qlonglong(DANE_ID_FIRMY.get()), QStringLiteral("L"), qlonglong(m_rok.ID_LATA_OBROT), 0, m_rok.ROK_OBROTOWY});
    if (ERRORCODE() == 0 && NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL2.trimmed() == QLatin1String("1")) {
        MSG_INF(QStringLiteral("Rok obrotowy o podanej nazwie już istnieje w bieżącej firmie."));
        select(ctl(QStringLiteral("?LAT:ROK_OBROTOWY")));
        return;
    }
    // a date that does not exist is told as such, not as a wrong range
    for (const char *id : {"?LAT:POCZATEK_ROKU", "?LAT:KONIEC_ROKU"})
        if (const int pole = ctl(QString::fromLatin1(id)); !window->disabled(pole) && !dataWPolu(*this, pole))
            return;
    if (!zakresRokuPoprawny(m_rok.POCZATEK_ROKU, m_rok.KONIEC_ROKU)) {
        MSG_INF(QStringLiteral("Błędnie podany zakres dat początku i końca roku."));
        // back to the date to correct: a missing start, else the end
        const int start = ctl(QStringLiteral("?LAT:POCZATEK_ROKU")), end = ctl(QStringLiteral("?LAT:KONIEC_ROKU"));
        // Never sends the user to a locked entry while the other one is open. A missing start that
        // can be edited is selected; if the start is present and the end lies before it, the end
        // is; with the end locked, it is the start.
        select((m_rok.POCZATEK_ROKU <= 0 && !window->disabled(start)) || window->disabled(end) ? start : end);
        return;
    }
    const bool insert = m_request == rt::Request::Insert;
    if (!koniecWGranicy(m_rok.KONIEC_ROKU))
        return;
    // Asked only for the example schemes, which come from the template company. Cancelling stops
    // the save before anything is written.
    if (insert && flaga("?CZY_SCHEMATY_VESRIKA") == 1 && m_firmaZrodlowa == 0 && !kesaMozeNadpisac())
        return;
    if (insert && flaga("?CZY_RAPORTY") == 1)
        ostrzezOdwolaniachRaportow();
    // For information only; the save goes on afterwards.
    if (insert && flaga("?CZY_SCHEMATY_VESRIKA") == 1 && m_firmaZrodlowa != 0)
        MSG_INF(QStringLiteral("W celu prawidłowego działania importu dokumentów (vesrik v.2) w nowym roku obrotowym należy "
                               "wygenerować procedurę dekretującą w oknie schematów dekretacji."));
    // Checks the dates of single documents, while koniecWGranicy looks at their periods. It is
    // needed only when the last day could have been changed, so a locked entry skips it.
    if (!insert && !window->disabled(ctl(QStringLiteral("?LAT:KONIEC_ROKU")))) {
        const Params params{qlonglong(m_rok.ID_FIRMY), qlonglong(m_rok.KONIEC_ROKU)};
        // an answer that cannot be read refuses the change rather than risk orphaned documents
        auto beyondIn = [&params](const QString &table) {
            EXECSQL(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where id_firmy = ? and data_biezaca > ?"), params);
            return ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL) || ZAPYTANIESQL.KOL1.toLongLong() > 0;
        };
        // The second table is queried only if the first has no later document. The comparison is
        // strict, so a document dated on the last day itself is within the year.
        const bool beyond = beyondIn(QStringLiteral("NAG_DOK")) || beyondIn(QStringLiteral("DUP_NAG_DOK"));
        if (beyond) {
            MSG_INF(QStringLiteral("Daty istniejących dokumentów wykraczają poza podany zakres."));
            select(ctl(QStringLiteral("?LAT:KONIEC_ROKU")));
            return;
        }
    }
    // what the flag is worth is read before the generation clears its neighbours
    const int vesrik = ctl(QStringLiteral("?CZY_SCHEMATY_VESRIKA"));
    const bool przykladoweSchematy = insert && flaga("?CZY_SCHEMATY_VESRIKA") == 1 && !window->hidden(vesrik) &&
                                     !window->disabled(vesrik) && m_firmaZrodlowa == 0;
    // Stays set after a successful save because the window closes; only the failure branch below
    // clears it.
    m_blokadaZapisu = true;
    QString error;
    if (!zapiszRok(error)) {
        // nothing was kept: the user may change the source and try again
        m_blokadaZapisu = false;
        MSG_OST(error);
        return;
    }
    // Shown only after the transaction has succeeded, so the message never refers to schemes that
    // were rolled back.
    if (przykladoweSchematy)
        printlib1::KOMUNIKAT(QStringLiteral("QK_ZAKL_ZRD"));
    // Up_Lata_Obrotowe reads this after Run and turns it into the global response.
    m_zapisano = true;
    Response = rt::Response::Completed;
    Close();
}

// Runs the steps in the order in which they depend on each other: the row gives the id, the
// generation fills the year with that id, and the log entry records it. The && chain stops at the
// first failure and its reason becomes part of the message. A change of an existing year stores
// only the row.
bool ThisWindow::zapiszRok(QString &error)
{
    const bool insert = m_request == rt::Request::Insert;
    const coredata::LataObrotoweRecord before = m_rok;
    rt::WaitCursor wait;
    QString reason;
    const bool ok = jakoJedenKrok(reason, [&](QString &why) {
        return zapiszWiersz(why) &&
               (!insert || (Generuj_rok(why) &&
                            zapiszWHistorii(m_rok, QStringLiteral("Założenie nowego roku obrotowego (z programu)"), why)));
    });
    if (ok)
        return true;
    // A rollback removes the inserted row but not the id already put in memory. Both records go
    // back to the id from before the attempt, so a second try does not carry the id of a row that
    // no longer exists.
    m_rok.ID_LATA_OBROT = before.ID_LATA_OBROT;
    LATA_OBROTOWE = before;
    error = zPrzyczyna(
        (insert ? QStringLiteral("Nie udało się założyć roku obrotowego %1. Nic nie zostało zapisane.")
                : QStringLiteral("Nie udało się zapisać zmian roku obrotowego %1. Nic nie zostało zapisane."))
            .arg(rt::withoutTrailingBlanks(m_rok.ROK_OBROTOWY)),
        reason);
    return false;
}

// Inserts or updates the row and publishes the record in LATA_OBROTOWE. It must run inside the
// transaction of zapiszRok, which also resets the global when a later step fails.
bool ThisWindow::zapiszWiersz(QString &error)
{
    if (m_request == rt::Request::Insert) {
        // the database gives the id (never one of a deleted year); the
        // generation needs it, so it is read back by the year's unique name
        EXECSQL(QStringLiteral("insert into LATA_OBROTOWE (rok_obrotowy, id_firmy, poczatek_roku, koniec_roku, "
                               "data_zamkniecia, status, zamkniety_okres, zamkniete_bo) values (?, ?, ?, ?, 0, '', 0, 0)"),
                {m_rok.ROK_OBROTOWY, qlonglong(m_rok.ID_FIRMY), qlonglong(m_rok.POCZATEK_ROKU), qlonglong(m_rok.KONIEC_ROKU)});
        if (ERRORCODE() != 0) {
            error = FILEERROR();
            return false;
        }
        const long id = FUNCVAY(QStringLiteral("select id_lata_obrot from LATA_OBROTOWE where id_firmy = ? and rok_obrotowy = ?"),
                                {qlonglong(m_rok.ID_FIRMY), m_rok.ROK_OBROTOWY})
                            .trimmed()
                            .toLong();
        // Text that is not a number converts to 0, so a missing or unreadable id ends here. Going
        // on would generate data for a year that cannot be identified.
        if (id <= 0) {
            error = QStringLiteral("Nie można odczytać identyfikatora nowego roku obrotowego.");
            return false;
        }
        m_rok.ID_LATA_OBROT = id;
    } else {
        // An update that finds no row is not a database error, so the result is handed to
        // wierszZmieniony, with the message for a year that has disappeared in the meantime.
        const db::Result r = db::execute(
            QStringLiteral("update LATA_OBROTOWE set rok_obrotowy = ?, poczatek_roku = ?, koniec_roku = ? where id_lata_obrot = ?"),
            {m_rok.ROK_OBROTOWY, qlonglong(m_rok.POCZATEK_ROKU), qlonglong(m_rok.KONIEC_ROKU), qlonglong(m_rok.ID_LATA_OBROT)});
        if (!wierszZmieniony(r, QStringLiteral("Roku obrotowego nie ma już w bazie danych (mógł go usunąć inny użytkownik)."),
                             error))
            return false;
    }
    LATA_OBROTOWE = m_rok;
    return true;
}

// Asks the database whether a data source would be overwritten and, if so, asks the user. A failed
// query is shown but does not block the save; no row or a 0 means that there is nothing to ask.
bool ThisWindow::kesaMozeNadpisac()
{
    rt::WaitCursor wait;
    EXECSQL(QStringLiteral("CALL QK_SPR_ZRD_START(?)"), {qlonglong(DANE_ID_FIRMY.get())});
    // The normal cursor returns before a message may wait for the user.
    wait.restore();
    if (ERRORCODE() != 0) {
        MSG_OST(FILEERROR());
        return true;
    }
    if (!NEXT(ZAPYTANIESQL) || ZAPYTANIESQL.KOL1.toLongLong() != 0)
        return true;
    const int answer = rt::Message(QStringLiteral("Znaleziono źródło danych dla programu KV-Kesa na wspólnej bazie. Założenie "
                                                  "przykładowych schematów księgowania spowoduje nadpisanie informacji dla tego źródła."),
                                   QStringLiteral("KV-Zordi: Ostrzeżenie"), rt::Icon::Exclamation,
                                   QStringLiteral("&Kontynuuj|&Anuluj"), 2);
    // Only the first button continues. Any other answer counts as cancelling and selects the flag
    // that caused the question.
    if (answer == 1)
        return true;
    select(ctl(QStringLiteral("?CZY_SCHEMATY_VESRIKA")));
    return false;
}

// Warns when reports in the source year refer to other reports. It never stops the save, and a
// failed query is shown and otherwise ignored.
void ThisWindow::ostrzezOdwolaniachRaportow()
{
    QString sql = QStringLiteral("select 1 from ZESTAW_SKLADOWE a join ZESTAW_POZ b on b.id_zestaw_poz = a.id_zestaw_poz "
                                 "join ZESTAW_NAG c on c.id_zestaw_nag = b.id_zestaw_nag "
                                 "where c.id_lata_obrot = ? and a.czy_wartosc = 2");
    // When only predefined reports are copied, those of type 'UZ' are left out of the search, so
    // they cannot trigger the warning.
    if (flaga("?CZY_TYLKO_PREDEF") == 1)
        sql += QStringLiteral(" and c.typ <> 'UZ'");
    EXECVAX(sql, {qlonglong(m_rokZrodlowy)});
    if (ERRORCODE() != 0) {
        MSG_OST(FILEERROR());
        return;
    }
    if (NEXT(VAX_FK) && VAX_FK.num(1).toLongLong() == 1)
        MSG_OST(QStringLiteral("W źródłowym roku obrotowym istnieją raporty, które w swojej definicji zawierają odwołania do innych "
                               "raportów. Przekopiowane raporty zachowają definicje i będą odwoływać się do raportów z wybranego "
                               "roku obrotowego i wybranej firmy. W celu otrzymania aktualnych wartości należy poprawić definicję "
                               "nowych raportów."));
}

// Fills the new year by calling NOWY_ROK and then stores the chosen cost variant. It needs the id
// that zapiszWiersz put into m_rok, and it reads the choices straight from the controls.
bool ThisWindow::Generuj_rok(QString &error)
{
    // Must come before the loop that collects the flags, so NOWY_ROK gets 0 for the reports
    // whatever the control held.
    ustaw("?CZY_RAPORTY", 0);
    const QString variant = window->valueText(ctl(QStringLiteral("?RACHUNEK_KOSZTOW")));
    const long company = DANE_ID_FIRMY.get();
    // Holds either a year id as a number or a template code as text. If neither is found it stays
    // invalid, the procedure is not called and only the cost variant is updated.
    QVariant source;
    if (m_rokZrodlowy != 0) {
        source = qlonglong(m_rokZrodlowy);
    } else {
        EXECVAX(QStringLiteral("select rodzaj_dzial_p, strukt_wl_firmy from FIRMA where id_firmy = ?"), {qlonglong(company)});
        if (NEXT(VAX_FK)) {
            // The template depends on the company's own kind and structure, on the budget setting
            // and on the cost variant. An empty code means that no template fits.
            const Wzorzec w = wzorzecPlanuKont(DANE_CZY_WERSJA_BUDZET.get(), VAX_FK.col(2), long(VAX_FK.num(1).toLongLong()), variant);
            if (!w.kod.isEmpty())
                source = w.kod;
        }
    }
    if (source.isValid()) {
        // Five parameters and the ten flags make fifteen values for the fifteen placeholders. They
        // are matched by position, so a new flag needs a change in kFlagi, in the call and in the
        // procedure together.
        Params args{qlonglong(company), qlonglong(m_firmaZrodlowa), qlonglong(m_rok.ID_LATA_OBROT), source,
                    window->valueText(ctl(QStringLiteral("?GENERUJ_OPCJE_SYS"))).toInt()};
        for (const char *f : kFlagi)
            args.push_back(flaga(f));
        EXECSQL(QStringLiteral("CALL NOWY_ROK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), args);
        if (ERRORCODE() != 0) {
            error = QStringLiteral("Nie można przygotować danych roku (planu kont, parametrów, dzienników). ") + FILEERROR();
            return false;
        }
    }
    // Comes after NOWY_ROK because an update changes only rows that exist. With a template source
    // this stores the variant the user chose over the one that was generated.
    EXECSQL(QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
            {variant, qlonglong(company), qlonglong(m_rok.ID_LATA_OBROT), qlonglong(kOpcjaRachunekKosztow)});
    if (ERRORCODE() != 0) {
        error = QStringLiteral("Nie można zapisać rachunku kosztów roku. ") + FILEERROR();
        return false;
    }
    return true;
}

/** The year with all its data and the log entry of its deletion, as one step;
 *  a failure is told and leaves the year whole. */
bool usunRok(const coredata::LataObrotoweRecord &year)
{
    rt::WaitCursor wait;
    QString reason;
    const bool ok = jakoJedenKrok(reason, [&](QString &why) {
        // The log entry below follows in the same transaction, so a year is not deleted without a
        // trace. Its text comes from the record in memory, which is still complete after the row
        // is gone.
        EXECSQL(QStringLiteral("CALL USUN_ROK(?, ?)"), {qlonglong(year.ID_FIRMY), qlonglong(year.ID_LATA_OBROT)});
        if (ERRORCODE() != 0) {
            why = FILEERROR();
            return false;
        }
        return zapiszWHistorii(year, QStringLiteral("Usunięcie roku obrotowego (z programu)"), why);
    });
    if (ok)
        return true;
    // The wait cursor would otherwise still show while the message waits for an answer.
    wait.restore();
    MSG_OST(zPrzyczyna(QStringLiteral("Nie udało się usunąć roku obrotowego %1. Rok i jego dane pozostały bez zmian.")
                           .arg(rt::withoutTrailingBlanks(year.ROK_OBROTOWY)),
                       reason));
    return false;
}

} // namespace

// Entry point for the year list. It takes GlobalRequest and LATA_OBROTOWE as input and sets
// GlobalResponse on every path; a request that is not Insert, Change or Delete is answered as
// cancelled.
void Up_Lata_Obrotowe()
{
    const int request = rt::GlobalRequest;
    if (request == rt::Request::Delete) {
        // the list asked twice already: no window, no further question
        rt::GlobalResponse = usunRok(LATA_OBROTOWE) ? rt::Response::Completed : rt::Response::Cancelled;
        return;
    }
    if (request != rt::Request::Insert && request != rt::Request::Change) {
        rt::GlobalResponse = rt::Response::Cancelled;
        return;
    }
    // The result is carried out of the block so that the window is destroyed before GlobalResponse
    // is set. What the caller reads is then this procedure's answer and not one left by the
    // window.
    bool saved = false;
    {
        ThisWindow w(request);
        w.Run();
        saved = w.zapisano();
    }
    rt::GlobalResponse = saved ? rt::Response::Completed : rt::Response::Cancelled;
}

// Makes the procedures callable by name with three texts. Each lambda picks the arguments its
// procedure needs and drops the rest. Their order differs: Lata_Obrotowe gets the caller first and
// the mode second, ParamNoSys the other way round.
void registerYearsProcedures()
{
    rt::procedures::add(QStringLiteral("Lata_Obrotowe"), [](const QString &caller, const QString &mode, const QString &) {
        Lata_Obrotowe(caller, mode);
    });
    rt::procedures::add(QStringLiteral("Odtwierdzanie"),
                        [](const QString &mode, const QString &, const QString &) { Odtwierdzanie(mode); });
    rt::procedures::add(QStringLiteral("Zmiana_naglowka_wydruku"),
                        [](const QString &, const QString &, const QString &) { Zmiana_naglowka_wydruku(); });
    registerParametryFirmy();
    rt::procedures::add(QStringLiteral("ParamNoSys"), [](const QString &mode, const QString &caller, const QString &) {
        ParamNoSys(mode, caller);
    });
    // The return value has no other way back to a caller by name, so it goes into GlobalResponse.
    rt::procedures::add(QStringLiteral("Param_kopiuj"), [](const QString &, const QString &, const QString &) {
        rt::GlobalResponse = Param_kopiuj();
    });
    rt::procedures::add(QStringLiteral("Zamykanie_okresu_VAT"), [](const QString &, const QString &, const QString &) {
        Zamykanie_okresu_VAT();
    });
    // by name the two texts come in by value: the answer goes back in the
    // thread's GlobalResponse and, once confirmed, in SMSLogin_ODPOWIEDZ
    rt::procedures::add(QStringLiteral("SMSLogin"), [](const QString &login, const QString &haslo, const QString &) {
        // SMSLogin gets local copies because the incoming texts are constant; the values it leaves
        // in them are what a confirmed answer carries.
        QString l = login, h = haslo;
        const std::uint8_t result = SMSLogin(l, h);
        // Any result other than 1 stores an empty answer, so the texts of an earlier confirmed
        // login do not remain to be read as the current ones.
        SMSLogin_ODPOWIEDZ = result == 1 ? SmsLoginOdpowiedz{l, h} : SmsLoginOdpowiedz{};
        rt::GlobalResponse = result;
    });
    rt::procedures::add(QStringLiteral("Zamykanie_okresu"), [](const QString &, const QString &, const QString &) { Zamykanie_okresu(); });
    rt::procedures::add(QStringLiteral("Zatwierdzenie_BO"), [](const QString &, const QString &, const QString &) { Zatwierdzenie_BO(); });
    rt::procedures::add(QStringLiteral("Zatwierdzanie_roku"), [](const QString &, const QString &, const QString &) { Zatwierdzanie_roku(); });
    // The mode arrives as text. Text that is not a number converts to 0, and the value is then
    // narrowed to eight bits, so 256 would also become 0.
    rt::procedures::add(QStringLiteral("Kontrola_zerowego_salda"), [](const QString &mode, const QString &, const QString &) {
        Kontrola_zerowego_salda(std::uint8_t(mode.toInt()));
    });
}

} // namespace years
