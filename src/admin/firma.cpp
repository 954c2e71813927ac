#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>

#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/calllog.h"
#include "runtime/cursor.h"
#include "runtime/input.h"
#include "runtime/interaction.h"
#include "runtime/locale.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <QHash>
#include <QUuid>

// The company list "Firmy": the register of every company of the shared
// database. The user chooses the company to work in (the frame switches to
// it once the list has closed), adds, changes and deletes companies, and
// connects a company to this program or disconnects it. It also serves while
// no company is current, to add the first one.

namespace admin {
namespace {

const QString kInformacja = QStringLiteral("KV-Zordi: Informacja");
const QString kPytanie = QStringLiteral("KV-Zordi: Pytanie");
const QString kZajeta = QStringLiteral("Firma jest aktualizowana przez innego użytkownika.");
const QString kZamknijOkna =
    QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");

// The three filters of "Pokazuj firmy", in the order of the drop list.
const QStringList kFiltry = {QStringLiteral("firmy współpracujące z KV-Zordi"),
                             QStringLiteral("firmy nie współpracujące z KV-Zordi"), QStringLiteral("wszystkie")};
const char *const kWarunki[] = {"f.zordi = 1 and f.id_firmy <> 0", "f.zordi <> 1 and f.id_firmy <> 0", "f.id_firmy <> 0"};

// The list's icons: 1 not marked, 2 attachments, 3 marked.
const QString kIkony[] = {QString(), QStringLiteral("~odznacz.ico"), QStringLiteral("~zalaczniki.ico"),
                          QStringLiteral("~zaznacz.ico")};

rt::WindowDecl declaration()
{
    // wide enough for the names a company is usually given, beside the flags
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Firmy"), 540, 198);
    d.resizable = true;
    auto &k = d.controls;
    // the toolbar image the filter's row stands on, as wide as the window
    k.push_back(rt::control("?IMAGE1", rt::Ctl::Image));
    k.back().icon = QStringLiteral("toolbar2.bmp");
    k.push_back(rt::control("?STR_POKAZUJFIRMY", rt::Ctl::Prompt, QStringLiteral("Pokazuj firmy")));
    k.push_back(rt::control("?FILTROWANIE", rt::Ctl::DropList));
    k.back().from = kFiltry;
    k.back().tip = QStringLiteral("Aktywny filtr (F7)");
    k.back().key = 0x76;   // F7
    k.push_back(rt::control("?B_ODSWIEZ", rt::Ctl::Button));
    k.back().tip = QStringLiteral("Odśwież (F5)");
    k.back().key = rt::Key::F5;
    k.push_back(rt::control("?LIST", rt::Ctl::List));
    k.back().columns = {QString(), QStringLiteral("Nazwa"), QStringLiteral("Nazwa pełna"), QStringLiteral("Zordi"),
                        QStringLiteral("Kesa"), QStringLiteral("Moxel"), QStringLiteral("Drumel"), QStringLiteral("PALLO"),
                        QStringLiteral("Załączniki")};
    // the flags show only their icons: narrow, so that every column fits the window
    {
        const rt::Column flag{30, rt::Align::Center};
        k.back().look.columns = rt::columns({{12}, {130}, {170}, flag, flag, flag, flag, flag, {48, rt::Align::Right}});
        k.back().look.lineHeight = 12;
        rt::focusBars(k.back().look);
    }
    struct Przycisk { const char *hint, *id, *text; int key; };
    const Przycisk przyciski[] = {
        {"Ins", "?INSERT", "Dodaj", rt::Key::Insert},
        {"F2", "?CHANGE", "Popraw", rt::Key::F2},
        {"Del", "?DELETE", "Usuń", rt::Key::Delete},
        {"Ctrl+D", "?B_PRZYDZIEL", "Podłącz", rt::Key::letter('D', rt::Key::Ctrl)},
        {"Ctrl+E", "?B_EDOKUMENTY", "e-dokumenty", rt::Key::letter('E', rt::Key::Ctrl)},
        {"Enter", "?B_WYBIERZ", "Wybierz", 0},
        {"Esc", "?CLOSE", "Zamknij", rt::Key::Esc},
    };
    for (const Przycisk &p : przyciski) {
        k.push_back(rt::control(QStringLiteral("?HINT_") + QString::fromLatin1(p.id).mid(1), rt::Ctl::String,
                                QString::fromLatin1(p.hint)));
        k.push_back(rt::control(p.id, rt::Ctl::Button, QString::fromUtf8(p.text)));
        k.back().key = p.key;
        // the list's own buttons and "Wybierz" at the bottom left, "Zamknij" alone at the right
        if (k.back().id != QLatin1String("?CLOSE"))
            k.back().anchor = rt::Anchor::Left;
    }
    return d;
}

// The declaration holds nothing that changes between openings: made once,
// each window takes a copy of it.
const rt::WindowDecl &zawszeTaSama()
{
    static const rt::WindowDecl d = declaration();
    return d;
}

rt::FrameOptions opcjeRamki()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Firma"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST")};
    return o;
}

/** One row of the list as the window keeps it. */
struct Wiersz {
    std::uint8_t AKTFIRMA = 0;
    long AKTFIRMA_ICON = 1;
    QString NAZWA, NAZWA_PELNA;
    std::uint8_t ZORDI = 0, KESA = 0, DARVIX = 0, DRUMEL = 0, PALLO = 0;
    long LICZBA_ZALACZNIKOW = 0;
    long LICZBA_ZALACZNIKOW_ICON = 0;
    long ID_FIRMY = 0;
    std::uint8_t AKTYWNA = 0;
};

// Flag 1 is marked; 0 and 2 (another program's "not yet") are not; any
// other value shows nothing.
int ikonaFlagi(int flaga) { return flaga == 1 ? 3 : (flaga == 0 || flaga == 2) ? 1 : 0; }

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(opcjeRamki(), zawszeTaSama()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeWindowEvent() override;
    rt::Level Kill() override
    {
        // before the window is gone: whoever sees it closed finds the mode set
        if (DANE_ID_FIRMY.get() == 0)
            TRYB_AWARYJNY = 1;
        return rt::StandardWindow::Kill();
    }

private:
    void Wczytaj(long naFirmie);
    std::vector<rt::Row> wiersze() const;
    void UpdateWindow();
    const Wiersz *wybrany() const;
    bool wlaczony(const char *id) const { return !window->disabled(ctl(QString::fromLatin1(id))); }
    void Wybierz();
    void Popraw();
    void Dodaj();
    void Usun();
    void Przydziel();
    void Edokumenty();
    long Zaloz_firme();

    int m_filtr = 1;
    std::vector<Wiersz> m_wiersze;
};

rt::Level ThisWindow::Setup()
{
    STRSTYLTOOLBAR(ctl(QStringLiteral("?STR_POKAZUJFIRMY")));
    const int filtr = ctl(QStringLiteral("?FILTROWANIE"));
    window->setSelected(filtr, 1);
    window->setValue(filtr, kFiltry[0]);
    // the step locator: a letter (small or capital, Polish ones too) or a digit typed on the list
    const int lista = ctl(QStringLiteral("?LIST"));
    rt::locator::alertCharacters(*window, lista);
    Help.SetTopic(QStringLiteral("05_02_Zakladanie_firmy.htm"));
    Wczytaj(DANE_ID_FIRMY.get());
    FIRSTFIELD = lista;
    window->setFocus(lista);
    return rt::Level::Benign;
}

// The list from the database, by name in the program's letter order, with
// the row of `naFirmie` selected (else the first).
void ThisWindow::Wczytaj(long naFirmie)
{
    // cleared, the records keep their room: a refresh or another filter
    // reads into it without moving the records again
    m_wiersze.clear();
    const long biezaca = DANE_ID_FIRMY.get();
    int wybrany = 0;
    // each row straight into the list's record; the names are cut as a text
    // column of the program holds them
    const db::Result r = db::stream(
        QStringLiteral("select f.id_firmy, f.nazwa, f.nazwa_pelna, f.zordi, f.kesa, f.darvix, f.drumel, f.pallo, "
                       "z.LICZBA_ZALACZNIKOW, f.aktywna from FIRMA f "
                       "left join ZD_ZALACZNIK_FIRMA z on z.ID_FIRMY = f.id_firmy and z.PRGKOD = 1 where ") +
            QString::fromLatin1(kWarunki[m_filtr - 1]) + QStringLiteral(" order by f.nazwa collate PL"),
        {}, [&](const db::Row &row) {
            // a flag is most often stored whole; any other value as a decimal reads it
            auto flaga = [&row](int c) {
                return std::uint8_t(row.type(c) == db::Row::Integer ? int(row.toInt(c)) : row.toDecimal(c).toInt());
            };
            Wiersz &w = m_wiersze.emplace_back();
            w.ID_FIRMY = long(row.toInt(0));
            w.NAZWA = row.toString(1).left(255).trimmed();
            w.NAZWA_PELNA = row.toString(2).left(255).trimmed();
            w.ZORDI = flaga(3);
            w.KESA = flaga(4);
            w.DARVIX = flaga(5);
            w.DRUMEL = flaga(6);
            w.PALLO = flaga(7);
            w.LICZBA_ZALACZNIKOW = long(row.toInt(8));
            w.LICZBA_ZALACZNIKOW_ICON = w.LICZBA_ZALACZNIKOW > 0 ? 2 : 0;
            w.AKTYWNA = flaga(9);
            w.AKTFIRMA = w.ID_FIRMY == biezaca ? 1 : 0;
            w.AKTFIRMA_ICON = w.AKTFIRMA ? 3 : 1;
            if (w.ID_FIRMY == naFirmie)
                wybrany = int(m_wiersze.size());
            return true;
        });
    if (!r.ok) {
        m_wiersze.clear();   // no half list after a failed read
        wybrany = 0;
        MSG_OST(r.error);
    }
    if (!wybrany && !m_wiersze.empty())
        wybrany = 1;
    const int lista = ctl(QStringLiteral("?LIST"));
    window->setRows(lista, wiersze());
    window->setSelected(lista, wybrany);
    UpdateWindow();
}

// The list's rows of the records, made once the records are counted: a long
// list is laid out once, not moved as it grows. The names are the records'
// own texts, shared, not copied.
std::vector<rt::Row> ThisWindow::wiersze() const
{
    std::vector<rt::Row> rows(m_wiersze.size());
    // most companies show the same flags: rows that do share one list of icons
    QHash<int, QStringList> ikony;
    for (size_t i = 0; i < m_wiersze.size(); ++i) {
        const Wiersz &w = m_wiersze[i];
        rt::Row &lr = rows[i];
        // the flag columns show their icons only
        lr.cells = QStringList{QString(), w.NAZWA, w.NAZWA_PELNA, QString(), QString(), QString(), QString(), QString(),
                               w.LICZBA_ZALACZNIKOW > 0 ? QString::number(w.LICZBA_ZALACZNIKOW) : QString()};
        lr.icon = kIkony[w.AKTFIRMA_ICON];
        const int flagi[] = {ikonaFlagi(w.ZORDI), ikonaFlagi(w.KESA), ikonaFlagi(w.DARVIX), ikonaFlagi(w.DRUMEL),
                             ikonaFlagi(w.PALLO), int(w.LICZBA_ZALACZNIKOW_ICON)};
        int klucz = 0;
        for (int f : flagi)
            klucz = klucz * 4 + f;
        auto found = ikony.find(klucz);
        if (found == ikony.end())
            found = ikony.insert(klucz, QStringList{QString(), QString(), QString(), kIkony[flagi[0]], kIkony[flagi[1]],
                                                    kIkony[flagi[2]], kIkony[flagi[3]], kIkony[flagi[4]], kIkony[flagi[5]]});
        lr.icons = *found;
    }
    return rows;
}

const Wiersz *ThisWindow::wybrany() const
{
    const int s = window->selected(ctl(QStringLiteral("?LIST")));
    return s >= 1 && s <= int(m_wiersze.size()) ? &m_wiersze[size_t(s - 1)] : nullptr;
}

void ThisWindow::UpdateWindow()
{
    const Wiersz *w = wybrany();
    const bool nasza = w && w->ZORDI == 1;   // connected to this program
    const bool biezaca = nasza && w->AKTFIRMA == 1;
    if (w)
        window->setText(ctl(QStringLiteral("?B_PRZYDZIEL")), nasza ? QStringLiteral("Odłącz") : QStringLiteral("Podłącz"));
    // each button once, and a hint goes with its button
    struct Stan {
        QString id, hint;
        bool on;
    };
    const Stan stany[] = {
        {QStringLiteral("?INSERT"), QStringLiteral("?HINT_INSERT"), m_filtr != 2},
        {QStringLiteral("?CHANGE"), QStringLiteral("?HINT_CHANGE"), nasza},
        {QStringLiteral("?DELETE"), QStringLiteral("?HINT_DELETE"), nasza},
        {QStringLiteral("?B_PRZYDZIEL"), QStringLiteral("?HINT_B_PRZYDZIEL"), w && !biezaca},
        {QStringLiteral("?B_EDOKUMENTY"), QStringLiteral("?HINT_B_EDOKUMENTY"), w != nullptr},
        {QStringLiteral("?B_WYBIERZ"), QStringLiteral("?HINT_B_WYBIERZ"), nasza && !biezaca},
    };
    for (const Stan &s : stany) {
        window->setDisabled(ctl(s.id), !s.on);
        window->setDisabled(ctl(s.hint), !s.on);
    }
}

rt::Level ThisWindow::TakeNewSelection()
{
    if (field() == ctl(QStringLiteral("?LIST")))
        UpdateWindow();
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeFieldEvent()
{
    if (event() == rt::Event::AlertKey && field() == ctl(QStringLiteral("?LIST"))) {
        const QChar znak = rt::input::characterOfKey(keyCode());
        if (!znak.isNull() && !m_wiersze.empty()) {
            // the first name that begins with the character, else the first that
            // follows it in the list's order, else the last
            size_t i = 0;
            while (i + 1 < m_wiersze.size()
                   && rt::locale::compare(rt::locale::upper(m_wiersze[i].NAZWA.left(1)), QString(znak)) < 0)
                ++i;
            window->setSelected(field(), int(i) + 1);
            UpdateWindow();
        }
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    if (event() == rt::Event::GainFocus)
        Help.SetTopic(QStringLiteral("05_02_Zakladanie_firmy.htm"));
    return level;
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?FILTROWANIE")) {
        const int s = window->selected(field());
        if (s >= 1 && s <= 3)
            m_filtr = s;
        const Wiersz *w = wybrany();
        Wczytaj(w ? w->ID_FIRMY : 0);
    } else if (id == QLatin1String("?B_ODSWIEZ")) {
        const Wiersz *w = wybrany();
        Wczytaj(w ? w->ID_FIRMY : 0);
    } else if (id == QLatin1String("?LIST") || id == QLatin1String("?B_WYBIERZ")) {
        // Enter and double click choose only while "Wybierz" may
        if (wlaczony("?B_WYBIERZ"))
            Wybierz();
        return rt::Level::Benign;
    } else if (id == QLatin1String("?INSERT") || id == QLatin1String("?CHANGE")) {
        if (id == QLatin1String("?INSERT"))
            Dodaj();
        else
            Popraw();
        // the keyboard is back on the list, on the row the form left, so that
        // the Enter its hint offers chooses that company
        if (window)
            window->setFocus(ctl(QStringLiteral("?LIST")));
    } else if (id == QLatin1String("?DELETE")) {
        Usun();
    } else if (id == QLatin1String("?B_PRZYDZIEL")) {
        Przydziel();
    } else if (id == QLatin1String("?B_EDOKUMENTY")) {
        Edokumenty();
    }
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::Wybierz()
{
    const Wiersz *w = wybrany();
    if (!w)
        return;
    if (w->ID_FIRMY == DANE_ID_FIRMY.get()) {
        MSG_INF(QStringLiteral("Wybrana firma jest firmą bieżącą."));
        return;
    }
    if (rt::DANE_WATKI().count() > 1) {
        MSG_INF(kZamknijOkna);
        return;
    }
    Wybrana_firma = w->ID_FIRMY;
    Close();
}

void ThisWindow::Popraw()
{
    const Wiersz *w = wybrany();
    if (!w || !wlaczony("?CHANGE"))
        return;
    const long id = w->ID_FIRMY;
    if (id == 0) {
        MSG_INF(QStringLiteral("Nie można poprawiać danych firmy \"%1\"").arg(w->NAZWA));
        return;
    }
    ID_NOWEJ_FIRMY = id;
    const Blokada blokada = Zablokuj_firme(id, PytaOBlokade::Lista);
    if (blokada == Blokada::Odmowa)
        return;
    if (QString blad; czytajFirme(id, FIRMA, &blad)) {
        rt::GlobalRequest = rt::Request::Change;
        Up_Firma();
    } else {
        MSG_OST(blad);
    }
    if (blokada == Blokada::Ustawiona)
        Odblokuj_firme(id);
    Wczytaj(id);
}

// The new company's row, as the file manager primes an insert: it exists in
// the database from now on and is named after its id. 0 when it could not
// be made.
long ThisWindow::Zaloz_firme()
{
    coredata::FirmaRecord r;
    r.ZORDI = 1;
    r.AKTYWNA = 1;
    // a name no other row can bear until the row knows its id
    r.NAZWA = QStringLiteral("(nowa firma)") + QUuid::createUuid().toString(QUuid::Id128).left(30);
    QString error;
    if (!zapiszFirme(r, true, error)) {
        MSG_OST(bladZapisu(error));
        return 0;
    }
    EXECSQL(QStringLiteral("update FIRMA set nazwa = ? where id_firmy = ?"),
            {QStringLiteral("(nowa firma)%1").arg(-r.ID_FIRMY), qlonglong(r.ID_FIRMY)});
    if (ERRORCODE())
        MSG_OST(FILEERROR());
    return r.ID_FIRMY;
}

void ThisWindow::Dodaj()
{
    if (!wlaczony("?INSERT"))
        return;
    const long id = Zaloz_firme();
    if (!id)
        return;
    bool completed = false;
    const Blokada blokada = Zablokuj_firme(id, PytaOBlokade::Lista);
    if (blokada != Blokada::Odmowa && czytajFirme(id, FIRMA)) {
        rt::GlobalRequest = rt::Request::Insert;
        Up_Firma();
        completed = rt::GlobalResponse == rt::Response::Completed;
    }
    if (blokada == Blokada::Ustawiona)
        Odblokuj_firme(id);
    // the form wrote a saved company's log entry with it; a company the
    // user did not save is not left behind as "(nowa firma)"
    if (!completed) {
        EXECSQL(QStringLiteral("delete from FIRMA where id_firmy = ?"), {qlonglong(id)});
        if (ERRORCODE())
            MSG_OST(bladZapisu(FILEERROR()));
    }
    Wczytaj(completed ? id : (wybrany() ? wybrany()->ID_FIRMY : 0));
    const QString zordi = FUNCVAY(QStringLiteral("select count(*) from FIRMA where zordi = 1"));
    if (zordi.trimmed().toLong() > 1 && DANE_ID_FIRMY.get() == 0) {
        MSG_INF(QStringLiteral("W celu przełączenia się na nową firmę wybierz opcję \"Wejdź jako\" w menu \"System\" aplikacji."));
        Close();
    }
}

void ThisWindow::Usun()
{
    const Wiersz *w = wybrany();
    if (!w || !wlaczony("?DELETE"))
        return;
    const long id = w->ID_FIRMY;
    const QString nazwa = w->NAZWA;
    if (id == 0) {
        rt::Message(QStringLiteral("Nie można usunąć firmy \"%1\"").arg(nazwa), QStringLiteral("Usuwanie firmy"),
                    rt::Icon::Exclamation, QStringLiteral("&OK"));
        return;
    }
    // the other windows work in the current company's context
    if (id == DANE_ID_FIRMY.get() && rt::DANE_WATKI().count() > 1) {
        MSG_INF(kZamknijOkna);
        return;
    }
    if (rt::Message(QStringLiteral("Uwaga!|Potwierdzenie operacji spowoduje usunięcie wszystkich danych firmy: \"%1\"|"
                                   "Potwierdzasz usuwanie?").arg(nazwa),
                    kPytanie, rt::Icon::Stop, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;
    if (rt::Message(QStringLiteral("Potwierdzasz usunięcie firmy ?"), kPytanie, rt::Icon::Stop, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;
    rt::WaitCursor czekaj;
    // the company goes together with its log entry, or stays
    QString error;
    const bool usunieta = db::inTransaction(error, [&](QString &why) {
        EXECSQL(QStringLiteral("CALL QBV_KartotekaZapisSkasuj(?, ?, ?)"),
                {QStringLiteral("firma"), qlonglong(id), qlonglong(DANE_ID_UZYTKOWNIKA_NR.get())});
        if (ERRORCODE()) {
            why = FILEERROR();
            return false;
        }
        NEXT(ZAPYTANIESQL);
        if (!LOG_ADD(0, kLogInformacja, kLogSystem, LogDetails(QStringLiteral("Usunięcie firmy, id: %1").arg(id)))) {
            why = kBladDziennika;
            return false;
        }
        return true;
    });
    if (!usunieta) {
        error = bladZapisu(error);
        czekaj.restore();
        if (error.contains(QLatin1String("Lock")))
            MSG_INF(kZajeta);
        else
            MSG_OST(error);
        Wczytaj(id);
        return;
    }
    if (id == DANE_ID_FIRMY.get()) {
        DANE_AKTYWNA_WALUTA = QString();
        DANE_SYMBOL_WALUTY = QString();
        DANE_LATA_OBROTOWE = 0;
        DANE_LATA_OBROT_NAZWA = QString();
        DANE_DATA_OKRESU = 0;
        DANE_ID_FIRMY = 0;
    }
    czekaj.restore();
    Wczytaj(0);
}

// Connecting prepares the company's data for this program; the flags and
// the preparation stand or fall together.
void ThisWindow::Przydziel()
{
    const Wiersz *w = wybrany();
    if (!w || !wlaczony("?B_PRZYDZIEL"))
        return;
    const long id = w->ID_FIRMY;
    if (w->ZORDI != 0 && w->ZORDI != 1)
        return;   // another program's state of the flag: left to that program
    const bool podlacz = w->ZORDI == 0;
    QString error;
    const bool zapisano = db::inTransaction(error, [&](QString &why) {
        auto run = [&](const QString &statement, const Params &params) {
            EXECSQL(statement, params);
            if (ERRORCODE())
                why = FILEERROR();
            return why.isEmpty();
        };
        if (!podlacz)
            return run(QStringLiteral("update FIRMA set zordi = 0 where id_firmy = ?"), {qlonglong(id)});
        return run(QStringLiteral("update FIRMA set zordi = 1, aktywna = 1 where id_firmy = ?"), {qlonglong(id)})
               && run(QStringLiteral("CALL NOWA_FIRMA(?, ?, ?)"), {qlonglong(id), 0, 0});
    });
    if (!zapisano)
        MSG_OST(bladZapisu(error));
    Wczytaj(id);
}

void ThisWindow::Edokumenty()
{
    const Wiersz *w = wybrany();
    if (!w || !wlaczony("?B_EDOKUMENTY"))
        return;
    const long id = w->ID_FIRMY;
    const QString edokview = QStringLiteral("EDOKVIEW");
    // the sibling library's window blocks this list until it closes
    if (!rt::procedures::call(edokview, QStringLiteral("4"), QString::number(id)))
        rt::calllog::record(QStringLiteral("EFilingLib EDOKVIEW(4, %1)").arg(id));
    Wczytaj(id);
}

} // namespace

void Firma(const QString &callerThread)
{
    // the caller waits for this on every way the list closes
    ThisWindow w;
    w.notifyOnClose(callerThread);
    w.Run();
}

} // namespace admin
