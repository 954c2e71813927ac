/*
 * Works in two stages. przygotuj tests the mode against the working year and fills a Stan with the
 * title, texts and periods; when it refuses, no window is built. ThisWindow then takes over the
 * Stan, keeps the user's choice of period and scope in it and in m_zakres, and on ?BUTTON1 runs
 * Wykonaj. That method asks for confirmation and runs the one Odtwierdz_ method of the mode
 * together with LOG_ADD inside db::inTransaction. The helpers report failure as false plus a text,
 * which travels up to a single warning at the end.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/transaction.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The administrators' service window that undoes a one-way step of the
// year's work: the approval of the year ("R"), the closing of the last
// closed period ("O"), the approval of one open period's documents ("D") and
// the approval of the opening balance ("B"). It changes the rows directly;
// the changes of one reopening and its log entry are stored together or not
// at all.

namespace years {
namespace {

const QString kPytanie = QStringLiteral("KV-Zordi:Pytanie");
const QString kOstrzezenie = QStringLiteral("KV-Zordi:Ostrzeżenie");
// Differs from the caption above by one space. Failures of the documents' and the opening
// balance's reopening use this one; the year, the period and failed reads use the other.
const QString kOstrzezenieSpacja = QStringLiteral("KV-Zordi: Ostrzeżenie");
const QString kRokZatwierdzony =
    QStringLiteral("Bieżący rok obrotowy jest zatwierdzony.|W pierwszej kolejności należy odtwierdzić rok obrotowy.");
const QString kArchiwizacja = QStringLiteral("Uwaga! Przed wykonaniem operacji zalecana jest achiwizacja danych.");
const QString kLogPrefiks = QStringLiteral("Uruchomienie funkcji ukrytej: ");

// One value for each accepted mode letter; it picks the controls shown, the question, the
// statements and the log text.
enum class Tryb { Rok, Okres, Dokumenty, Bo };

/** The scope of a documents' reopening (`?ZAKRES`). */
enum Zakres { Wszystkie = 0, TypDokumentu = 1, Dziennik = 2 };

/** A row of the type-or-journal list (`QDT`). */
struct QDT {
    QString SYMBOL;   // up to 20
    QString NAZWA;    // up to 50
    // Holds id_typ_dok or id_paczka, depending on which list was loaded last; m_zakres tells which
    // column it belongs to.
    long ID = 0;
};

/** What the checks before opening found, and what the window starts with. */
struct Stan {
    Tryb tryb = Tryb::Rok;
    QString tytul;
    // Shown in ?LINE1 to ?LINE4; a line that the mode does not set stays blank.
    QString linie[4];
    // One period in mode "O", the open periods in mode "D", and empty in the other two modes.
    std::vector<coredata::OkresRow> okresy;   // the queue `O`
    // 0 stands for no period; przygotuj sets it to at least 1 in the two modes that use periods.
    int okres = 0;                         // 1-based row of `okresy`
    long poprzedniOkres = 0;               // mode "O": the code the closed period goes back to
};

/** One value of the working year's row, 0 when the row or the value is
 *  empty; false when the statement failed (its text in `error`). */
bool wartoscRoku(const char *column, long &value, QString &error)
{
    // A bound parameter cannot stand for a column name, so the name is put into the text; the
    // callers pass literals. The year is bound as usual.
    EXECSQL(QStringLiteral("select %1 from LATA_OBROTOWE where id_lata_obrot = ?").arg(QLatin1String(column)),
            {qlonglong(DANE_LATA_OBROTOWE.get())});
    // Cleared before the error test, so that a failed read leaves 0, which wartoscLubZero returns.
    value = 0;
    if (ERRORCODE()) {
        error = FILEERROR();
        return false;
    }
    // A year without a row is no error: the value stays 0 and the result is true.
    if (NEXT(ZAPYTANIESQL))
        value = long(ZAPYTANIESQL.KOL1.toLongLong());
    return true;
}

void ostrzezenie(const QString &caption, const QString &text)
{
    rt::Message(text, caption, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
}

/** A value the window cannot go on without: a failed read refuses the
 *  window after its warning. */
bool wartoscWymagana(const char *column, long &value)
{
    QString error;
    if (wartoscRoku(column, value, error))
        return true;
    ostrzezenie(kOstrzezenie, error);
    return false;
}

/** A value read as the approval checks read it: a failed read is told and
 *  counts as 0. */
long wartoscLubZero(const char *column)
{
    // The callers look for 2 or 1, so the 0 of a failed read leads to their refusal: the user sees
    // the server's text and then the message that nothing is approved.
    long value = 0;
    QString error;
    if (!wartoscRoku(column, value, error))
        ostrzezenie(kOstrzezenie, error);
    return value;
}

/** The checks of the mode against the year's state; false refuses the
 *  window (after the information the mode gives, if any). */
bool przygotuj(const QString &mode, Stan &s)
{
    // Without a company or a working year the window is refused without a message.
    if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0)
        return false;
    const QString rok = DANE_LATA_OBROT_NAZWA.get();
    // Blanks and case do not matter: " r " is taken as "R".
    const QString m = mode.trimmed().toUpper();
    if (m == QLatin1String("R")) {
        s.tryb = Tryb::Rok;
        s.tytul = QStringLiteral("Odtwierdzenie roku obrotowego");
        s.linie[0] = QStringLiteral("Odtwierdzenie bieżącego roku obrotowego:") + rok + QLatin1Char('.');
        // 2 is the status of an approved year; with another value there is nothing to undo.
        if (wartoscLubZero("status") != 2) {
            MSG_INF(QStringLiteral("Bieżący rok obrotowy nie jest zatwierdzony."));
            return false;
        }
        return true;
    }
    if (m == QLatin1String("B")) {
        s.tryb = Tryb::Bo;
        s.tytul = QStringLiteral("Odtwierdzenie BO");
        s.linie[0] = QStringLiteral("Odtwierdzenie BO w bieżącym roku obrotowym.");
        if (wartoscLubZero("zamkniete_bo") != 1) {
            MSG_INF(QStringLiteral("Bilans otwarcia w bieżącym roku nie jest zatwierdzony."));
            return false;
        }
        return true;
    }
    // An unknown letter is refused silently.
    if (m != QLatin1String("O") && m != QLatin1String("D"))
        return false;
    // an unreadable state of the year opens nothing
    long status = 0, zamkniety = 0;
    if (!wartoscWymagana("status", status))
        return false;
    // Periods and documents of an approved year stay shut until the year itself has been reopened
    // with mode "R".
    if (status == 2) {
        MSG_INF(kRokZatwierdzony);
        return false;
    }
    if (!wartoscWymagana("zamkniety_okres", zamkniety))
        return false;
    const std::vector<coredata::OkresRow> lista = DOZWOLONE_OKRESY_KOL.get();
    if (m == QLatin1String("O")) {
        s.tryb = Tryb::Okres;
        s.tytul = QStringLiteral("Odtwierdzenie okresu obrotowego");
        if (zamkniety == 0) {
            MSG_INF(QStringLiteral("W bieżącym roku obrotowym nie ma zamkniętych okresów."));
            return false;
        }
        // Finds the closed period in the list and takes the entry before it as the new closed one,
        // so the list has to be in order of time. With the codes 100, 130 and 160 and 130 closed,
        // okresy gets 130 and poprzedniOkres becomes 100; with 100 closed it becomes 0, the value
        // for no closed period.
        for (size_t i = 0; i < lista.size() && s.okresy.empty(); ++i)
            if (lista[i].DATA == zamkniety) {
                s.okresy.push_back(lista[i]);
                s.poprzedniOkres = i > 0 ? lista[i - 1].DATA : 0;
            }
        // A closing code that is not in the list leaves no period to name, so the window is
        // refused.
        if (s.okresy.empty())
            return false;
        s.okres = 1;
        s.linie[0] = QStringLiteral("Odtwierdzenie okresu obrotowego: ") + s.okresy.front().NAZWA;
        s.linie[1] = QStringLiteral("w roku obrotowym :") + rok + QLatin1Char('.');
        s.linie[3] = kArchiwizacja;
        return true;
    }
    s.tryb = Tryb::Dokumenty;
    s.tytul = QStringLiteral("Odtwierdzenie dokumentów");
    for (const coredata::OkresRow &o : lista)
        if (o.DATA > zamkniety) {
            s.okresy.push_back(o);
            // The period has just been added, so the size is its row number; the working period is
            // thus preselected when it is open.
            if (o.DATA == DANE_DATA_OKRESU.get())
                s.okres = int(s.okresy.size());
        }
    if (s.okresy.empty()) {
        MSG_INF(QStringLiteral("Wszystkie okresy obrotowe w bieżącym roku są zamknięte."));
        return false;
    }
    // The working period is closed or not in the list, so the first open one is offered.
    if (!s.okres)
        s.okres = 1;
    s.linie[0] = QStringLiteral("Wybierz okres obrotowy, w którym zostaną odtwierdzone");
    s.linie[1] = QStringLiteral("wszystkie dokumenty.");
    s.linie[2] = QStringLiteral("Uwaga! Operacja może być czasochłonna.");
    s.linie[3] = kArchiwizacja;
    return true;
}

rt::WindowDecl declaration(const QString &title)
{
    rt::WindowDecl d = rt::dialogDecl(title, 280, 150);
    // k.back() is the control just added, so the property lines belong to the push above them and
    // have to move with it.
    auto &k = d.controls;
    k.push_back(rt::control("?BOX1", rt::Ctl::Group));
    const char *const linie[][2] = {{"?LINE1", "@s255"}, {"?LINE2", "@s225"}, {"?LINE3", "@s255"}, {"?LINE4", "@s100"}};
    for (const auto &l : linie)
        k.push_back(rt::control(QString::fromLatin1(l[0]), rt::Ctl::String, {}, QStringLiteral("?BOX1"), QString::fromLatin1(l[1])));
    // The period, scope and type controls start hidden; Setup reveals those the mode needs, and
    // modes "R" and "B" need none of them.
    k.push_back(rt::control("?PROMPT_OKRES", rt::Ctl::Prompt, QStringLiteral("Okres obrotowy")));
    k.back().hidden = true;
    k.push_back(rt::control("?O:NAZWA", rt::Ctl::DropList));
    k.back().hidden = true;
    k.push_back(rt::control("?ZAKRES", rt::Ctl::Option));
    k.back().hidden = true;
    // One value per radio button, in the order of Zakres; TakeAccepted works from the row of the
    // button.
    k.back().from = QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    k.push_back(rt::control("?ZAKRES:RADIO1", rt::Ctl::Radio, QStringLiteral("wszystkie z wybranego okresu"), "?ZAKRES"));
    k.push_back(rt::control("?ZAKRES:RADIO2", rt::Ctl::Radio, QStringLiteral("wszystkie z wybranego okresu i typu dokumentu"), "?ZAKRES"));
    k.push_back(rt::control("?ZAKRES:RADIO3", rt::Ctl::Radio, QStringLiteral("wszystkie z wybranego okresu i dziennika"), "?ZAKRES"));
    k.push_back(rt::control("?QDT:SYMBOL", rt::Ctl::DropList));
    k.back().columns = QStringList{QStringLiteral("Symbol"), QStringLiteral("Nazwa")};
    k.back().hidden = true;
    // The starting scope is the whole period, which needs no type or journal; TakeAccepted enables
    // the list for the other two scopes.
    k.back().disabled = true;
    k.back().tip = QStringLiteral("Typ dokumentu lub dziennik");
    k.push_back(rt::control("?PROSZE_CZEKAC", rt::Ctl::String, QStringLiteral("Proszę czekać...")));
    k.back().hidden = true;
    k.push_back(rt::control("?HINT_BUTTON1", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?BUTTON1", rt::Ctl::Button, QStringLiteral("Wykonaj")));
    k.back().key = rt::Key::F10;
    k.push_back(rt::control("?HINT_BUTTON2", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?BUTTON2", rt::Ctl::Button, QStringLiteral("Anuluj")));
    k.back().key = rt::Key::Esc;
    return d;
}

// The dialog for the four modes. What it shows and does follows from m_stan.tryb, which stays as
// przygotuj set it.
class ThisWindow : public rt::StandardWindow {
public:
    // The base class is initialised before the members, so the title is read from `stan` before
    // its contents are moved into m_stan.
    explicit ThisWindow(Stan stan)
        : rt::StandardWindow(rt::frameOptions(QStringLiteral("Odtwierdzanie"), QStringLiteral("?BUTTON2")),
                             declaration(stan.tytul)),
          m_stan(std::move(stan))
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;

private:
    void pokazOkresy();
    void Wczytaj_typy_dokumentow();
    void Wczytaj_dzienniki();
    void pokazQdt();
    QString pytanie() const;
    /** The period's name, then for a type or a journal its words and symbol. */
    QString okresIZakres(const QString &typ, const QString &dziennik) const;
    void Wykonaj();
    bool Odtwierdz_rok(QString &caption, QString &error);
    bool Odtwierdz_okres(QString &caption, QString &error);
    bool Odtwierdz_dokumenty(QString &caption, QString &error);
    bool Odtwierdz_bo(QString &caption, QString &error);
    QString logTekst() const;
    void Pokaz_czekaj(bool on);
    QString nazwaOkresu() const;
    long kodOkresu() const;
    const QDT *wybranyQdt() const;

    // Its okres follows the user's choice in ?O:NAZWA, so the question, the statements and the log
    // entry speak of the same period.
    Stan m_stan;
    int m_zakres = Wszystkie;
    // The rows of ?QDT:SYMBOL in the same order, row 1 being m_qdt[0]; empty while the scope is
    // the whole period.
    std::vector<QDT> m_qdt;
};

rt::Level ThisWindow::Setup()
{
    const char *const linie[] = {"?LINE1", "?LINE2", "?LINE3", "?LINE4"};
    for (int i = 0; i < 4; ++i)
        window->setValue(ctl(QString::fromLatin1(linie[i])), m_stan.linie[i]);
    window->setFontStyle(ctl(QStringLiteral("?PROSZE_CZEKAC")), 700);
    // Row 1 and the value "0" both stand for the whole period, which is also the starting value of
    // m_zakres.
    window->setSelected(ctl(QStringLiteral("?ZAKRES")), 1);
    window->setValue(ctl(QStringLiteral("?ZAKRES")), QStringLiteral("0"));
    if (m_stan.tryb == Tryb::Okres || m_stan.tryb == Tryb::Dokumenty) {
        pokazOkresy();
        window->setHidden(ctl(QStringLiteral("?PROMPT_OKRES")), false);
        window->setHidden(ctl(QStringLiteral("?O:NAZWA")), false);
        // the one period to reopen is shown, not chosen
        window->setDisabled(ctl(QStringLiteral("?O:NAZWA")), m_stan.tryb == Tryb::Okres);
    }
    if (m_stan.tryb == Tryb::Dokumenty) {
        window->setHidden(ctl(QStringLiteral("?ZAKRES")), false);
        window->setHidden(ctl(QStringLiteral("?QDT:SYMBOL")), false);
    }
    window->setFocus(ctl(QStringLiteral("?BUTTON1")));
    return rt::Level::Benign;
}

void ThisWindow::pokazOkresy()
{
    std::vector<rt::Row> rows;
    // The names are cut to 30 characters as in nazwaOkresu, so the value set below equals the text
    // of its row.
    for (const coredata::OkresRow &o : m_stan.okresy)
        rows.push_back(rt::row({o.NAZWA.left(30)}));
    const int lista = ctl(QStringLiteral("?O:NAZWA"));
    window->setRows(lista, std::move(rows));
    window->setSelected(lista, m_stan.okres);
    window->setValue(lista, nazwaOkresu());
}

QString ThisWindow::nazwaOkresu() const
{
    return m_stan.okres >= 1 && m_stan.okres <= int(m_stan.okresy.size())
               ? m_stan.okresy[size_t(m_stan.okres - 1)].NAZWA.left(30)
               : QString();
}

// The code that the statements compare with data_okresu; 0 when okres lies outside the list.
long ThisWindow::kodOkresu() const
{
    return m_stan.okres >= 1 && m_stan.okres <= int(m_stan.okresy.size()) ? m_stan.okresy[size_t(m_stan.okres - 1)].DATA : 0;
}

// Points into m_qdt, so the result holds until the list is loaded again. An empty list or no
// selection gives a null pointer, which the callers turn into an empty symbol or the identifier 0.
const QDT *ThisWindow::wybranyQdt() const
{
    const int s = window->selected(ctl(QStringLiteral("?QDT:SYMBOL")));
    return s >= 1 && s <= int(m_qdt.size()) ? &m_qdt[size_t(s - 1)] : nullptr;
}

void ThisWindow::Wczytaj_typy_dokumentow()
{
    // Emptied before the read, so that a failed one leaves no rows of the other kind under the new
    // scope.
    m_qdt.clear();
    // The columns come in the order of the fields of QDT. Document types belong to the company, so
    // the working year plays no part here.
    EXECVAX(QStringLiteral("select sym_typ_dok_uz, naz_typ_dok_uz, id_typ_dok from TYP_DOK where id_firmy = ? "
                           "order by sym_typ_dok_uz collate PL"),
            {qlonglong(DANE_ID_FIRMY.get())});
    while (!ERRORCODE() && NEXT(VAX_FK))
        m_qdt.push_back({VAX_FK.col(1).trimmed().left(20), VAX_FK.col(2).trimmed().left(50), long(VAX_FK.num(3).toLongLong())});
    pokazQdt();
}

void ThisWindow::Wczytaj_dzienniki()
{
    m_qdt.clear();
    // Journals are kept per year, unlike the document types, and are therefore selected by the
    // working year.
    EXECVAX(QStringLiteral("select kod_paczki, opis_paczki, id_paczka from PACZKA where id_lata_obrot = ? "
                           "order by kod_paczki collate PL"),
            {qlonglong(DANE_LATA_OBROTOWE.get())});
    while (!ERRORCODE() && NEXT(VAX_FK))
        m_qdt.push_back({VAX_FK.col(1).trimmed().left(20), VAX_FK.col(2).trimmed().left(50), long(VAX_FK.num(3).toLongLong())});
    pokazQdt();
}

void ThisWindow::pokazQdt()
{
    std::vector<rt::Row> rows;
    for (const QDT &q : m_qdt)
        rows.push_back(rt::row({q.SYMBOL, q.NAZWA}));
    const int lista = ctl(QStringLiteral("?QDT:SYMBOL"));
    window->setRows(lista, std::move(rows));
    // The first row is preselected, so a scope with entries has an identifier from the start; an
    // empty list gets selection 0 and a blank value.
    window->setSelected(lista, m_qdt.empty() ? 0 : 1);
    window->setValue(lista, m_qdt.empty() ? QString() : m_qdt.front().SYMBOL);
}

QString ThisWindow::pytanie() const
{
    switch (m_stan.tryb) {
    case Tryb::Rok:
        return QStringLiteral("Czy chcesz odtwierdzić bieżący rok obrotowy ?");
    case Tryb::Okres:
        return QStringLiteral("Czy chcesz odtwierdzić okres obrotowy: ") + nazwaOkresu() + QStringLiteral(" ?");
    case Tryb::Bo:
        return QStringLiteral("Czy chcesz odtwierdzić bilans otwarcia w bieżącym roku obrotowym ?");
    // The text for documents is built after the switch, because it depends on the scope.
    case Tryb::Dokumenty:
        break;
    }
    return QStringLiteral("Czy chcesz odtwierdzić wszystkie zatwierdzone dokumenty w okresie obrotowym ")
        + okresIZakres(QStringLiteral(" o typie dokumentu "), QStringLiteral(" z dziennika ")) + QStringLiteral(" ?");
}

QString ThisWindow::okresIZakres(const QString &typ, const QString &dziennik) const
{
    const QDT *q = wybranyQdt();
    const QString symbol = q ? q->SYMBOL : QString();
    // The callers bring their own wording, so the question and the log entry share the rule but
    // not the words. Period "Maj" and symbol "FV" give "Maj o typie dokumentu FV" in the question.
    if (m_zakres == TypDokumentu)
        return nazwaOkresu() + typ + symbol;
    if (m_zakres == Dziennik)
        return nazwaOkresu() + dziennik + symbol;
    return nazwaOkresu();
}

// Built from the same period and scope as the statements, so the entry names what was reopened.
QString ThisWindow::logTekst() const
{
    switch (m_stan.tryb) {
    case Tryb::Rok:
        return kLogPrefiks + QStringLiteral("anulowanie zatwierdzenia roku obrotowego.");
    case Tryb::Okres:
        return kLogPrefiks + QStringLiteral("anulowanie zamknięcia okresu obrotowego ") + nazwaOkresu() + QLatin1Char('.');
    case Tryb::Bo:
        return kLogPrefiks + QStringLiteral("odtwierdzenie BO.");
    case Tryb::Dokumenty:
        break;
    }
    return kLogPrefiks + QStringLiteral("odtwierdzenie dokumentów z okresu ")
        + okresIZakres(QStringLiteral(" dla typu dokumentu "), QStringLiteral(" dla dziennika ")) + QLatin1Char('.');
}

void ThisWindow::Pokaz_czekaj(bool on) { window->setHidden(ctl(QStringLiteral("?PROSZE_CZEKAC")), !on); }

/** Runs one statement of a reopening; false with the server's text. */
bool wykonaj(const QString &statement, const Params &params, QString &error)
{
    EXECSQL(statement, params);
    if (!ERRORCODE())
        return true;
    error = FILEERROR();
    return false;
}

// Takes the status from the 2 that przygotuj required to 0, after which modes "O" and "D" are no
// longer refused on its account.
bool ThisWindow::Odtwierdz_rok(QString &caption, QString &error)
{
    caption = kOstrzezenie;
    return wykonaj(QStringLiteral("update LATA_OBROTOWE set status = '0' where id_lata_obrot = ?"),
                   {qlonglong(DANE_LATA_OBROTOWE.get())}, error);
}

// Clears the journal numbers of the period's documents, whose status stays as it is, and moves the
// closing mark back by one period. The second statement runs when the first has succeeded, so the
// error text is that of the statement that failed. Repeating the function reopens the periods one
// by one from the latest.
bool ThisWindow::Odtwierdz_okres(QString &caption, QString &error)
{
    caption = kOstrzezenie;
    return wykonaj(QStringLiteral("update NAG_DOK set nr_dziennika = 0 where id_firmy = ? and id_lata_obrot = ? and data_okresu = ?"),
                   {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(kodOkresu())}, error)
        && wykonaj(QStringLiteral("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?"),
                   {qlonglong(m_stan.poprzedniOkres), qlonglong(DANE_LATA_OBROTOWE.get())}, error);
}

// Turns status 2 back to 1 and clears the journal number. The turnovers are then computed for the
// whole period even when the scope is one type or journal, since the call takes no narrower
// argument.
bool ThisWindow::Odtwierdz_dokumenty(QString &caption, QString &error)
{
    caption = kOstrzezenieSpacja;
    QString statement = QStringLiteral("update NAG_DOK set status = 1, nr_dziennika = 0 "
                                       "where status = 2 and id_firmy = ? and id_lata_obrot = ? and data_okresu = ?");
    // Listed in the order of the question marks in the statement; an added condition has to bring
    // its value to the end.
    Params params{qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(kodOkresu())};
    if (m_zakres != Wszystkie) {
        // an empty list of types or journals reopens nothing (identifier 0)
        const QDT *q = wybranyQdt();
        // The condition and its value are added as a pair: for a type with the identifier 12 the
        // statement ends in "and id_typ_dok = ?" and 12 becomes the fourth parameter.
        statement += m_zakres == TypDokumentu ? QStringLiteral(" and id_typ_dok = ?") : QStringLiteral(" and id_paczka = ?");
        params.push_back(qlonglong(q ? q->ID : 0));
    }
    // the turnovers of the period follow its documents
    return wykonaj(statement, params, error)
        && wykonaj(QStringLiteral("CALL UZUPELNIJ_OBROTY_Z_DOKUMENTOW(?, ?, ?)"),
                   {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(kodOkresu())}, error);
}

// Takes zamkniete_bo from the 1 that przygotuj required back to 0; documents are not touched.
bool ThisWindow::Odtwierdz_bo(QString &caption, QString &error)
{
    caption = kOstrzezenieSpacja;
    return wykonaj(QStringLiteral("update LATA_OBROTOWE set zamkniete_bo = 0 where id_lata_obrot = ?"),
                   {qlonglong(DANE_LATA_OBROTOWE.get())}, error);
}

void ThisWindow::Wykonaj()
{
    // Asked before the transaction begins, so that none stays open while the user thinks. An
    // answer other than Tak changes nothing.
    if (rt::Message(pytanie(), kPytanie, rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;
    Pokaz_czekaj(true);
    rt::WaitCursor czekaj;
    QString caption = kOstrzezenie, error;
    // The function's result decides the outcome: false takes back the statements already run, and
    // the text in `why` is what the user is shown.
    const bool ok = db::inTransaction(error, [&](QString &why) {
        bool done = false;
        switch (m_stan.tryb) {
        case Tryb::Rok: done = Odtwierdz_rok(caption, why); break;
        case Tryb::Okres: done = Odtwierdz_okres(caption, why); break;
        case Tryb::Dokumenty: done = Odtwierdz_dokumenty(caption, why); break;
        case Tryb::Bo: done = Odtwierdz_bo(caption, why); break;
        }
        // the entry tells of a reopening that happened, and only of one
        if (done && !LOG_ADD(0, kLogInformacja, kLogSystem, LogDetails(logTekst()))) {
            // A missing log entry counts as a failure of the whole, so the changes made just
            // before are undone with it.
            done = false;
            why = QStringLiteral("Nie można zapisać wpisu w rejestrze aktywności użytkowników. "
                                 "Operacja nie została wykonana.");
        }
        return done;
    });
    // The cursor and the waiting text are put back before the warning, which waits for the user.
    czekaj.restore();
    Pokaz_czekaj(false);
    if (!ok)
        ostrzezenie(caption, error);
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?BUTTON1")) {
        // The window closes afterwards in every case, including a refused question and a failed
        // reopening, so another attempt begins with the checks of przygotuj.
        Wykonaj();
        Close();
        return rt::Level::Benign;
    }
    if (id == QLatin1String("?O:NAZWA")) {
        const int s = window->selected(field());
        // A row outside the list leaves the earlier period in force.
        if (s >= 1 && s <= int(m_stan.okresy.size()))
            m_stan.okres = s;
    } else if (id == QLatin1String("?ZAKRES")) {
        const int s = window->selected(field());
        // Rows count from 1 and Zakres from 0: row 2 gives 1, TypDokumentu. A row outside 1 to 3
        // falls back to the whole period.
        m_zakres = s >= 1 && s <= 3 ? s - 1 : Wszystkie;
        window->setDisabled(ctl(QStringLiteral("?QDT:SYMBOL")), m_zakres == Wszystkie);
        if (m_zakres == TypDokumentu)
            Wczytaj_typy_dokumentow();
        else if (m_zakres == Dziennik)
            Wczytaj_dzienniki();
        else {
            // Back at the whole period the list is emptied, so no symbol of an earlier scope stays
            // on show.
            m_qdt.clear();
            pokazQdt();
        }
    }
    return rt::StandardWindow::TakeAccepted();
}

} // namespace

void Odtwierdzanie(const QString &mode)
{
    Stan stan;
    // przygotuj has already told the user the reason where the mode gives one.
    if (!przygotuj(mode, stan))
        return;
    ThisWindow w(std::move(stan));
    w.Run();
}

} // namespace years
