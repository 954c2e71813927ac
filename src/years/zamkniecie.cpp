/*
 * Runs a period closing, an opening-balance approval or a year approval as a series of calls to
 * one stored procedure, each in a different mode, where the code returned by one call decides
 * whether the next is made. What a code means comes from a table keyed by operation, mode and
 * code, built once and then only read. The window part lays out the dialog for these operations
 * and turns its waiting controls into callbacks, through which the run shows progress and clears
 * it before a message. Company, year and user are taken from shared globals, and the procedure's
 * answer is read from the shared ZAPYTANIESQL.
 */
#include "zamkniecie.h"

#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/toolkit.h"

#include <QDate>

#include <algorithm>

namespace years {
namespace {

// The captions as the messages carry them: some without the blank.
const QString kOstrzezenie = QStringLiteral("KV-Zordi:Ostrzeżenie");
const QString kOstrzezenieSpacja = QStringLiteral("KV-Zordi: Ostrzeżenie");
const QString kInformacja = QStringLiteral("KV-Zordi: Informacja");

// Each opening ends in the separator "|", so a reason is appended directly. The variants differ
// only in the final mark, and the table picks one per operation and mode.
const QString kNieOkres = QStringLiteral("Nie można zamknąć bieżącego okresu obrotowego.|");
const QString kNieOkresWykrz = QStringLiteral("Nie można zamknąć bieżącego okresu obrotowego!|");
const QString kNieBoWykrz = QStringLiteral("Nie można zatwierdzić bilansu otwarcia!|");
const QString kNieBo = QStringLiteral("Nie można zatwierdzić bilansu otwarcia.|");
const QString kNieRok = QStringLiteral("Nie można zatwierdzić bieżącego roku obrotowego!|");

// The order is binding: the number of the pressed button selects the entry at the same place in
// the row's `skutki`, so a button added here needs an effect at the same position there.
const QStringList kTakNie = {QStringLiteral("&Tak"), QStringLiteral("&Nie")};
const QStringList kTakNieRaport = {QStringLiteral("&Tak"), QStringLiteral("&Nie"), QStringLiteral("&Raport")};

using Z = Zamkniecie;

// Collects the rows of the code table. Each helper fixes the buttons, default button and effects
// of one kind of row, so that the button list and the effect list keep equal lengths.
struct Tabela {
    std::vector<KomunikatKodu> wiersze;

    // The empty text marks a code that passes silently: the run shows no message and goes straight
    // to the next mode.
    void dalej(Z kto, int tryb, int kod) { wiersze.push_back({kto, tryb, kod, {}, {}, rt::Icon::None, {}, 1, {Skutek::Dalej}}); }
    void ostrzezenie(Z kto, int tryb, int kod, const QString &tekst, const QString &tytul)
    {
        wiersze.push_back({kto, tryb, kod, tekst, tytul, rt::Icon::Exclamation, {QStringLiteral("OK")}, 1, {Skutek::Odmowa}});
    }
    // The effect is a parameter because the same one-button message serves both a refusal (code
    // 11) and a completed operation (code 0).
    void informacja(Z kto, int tryb, int kod, const QString &tekst, rt::Icon ikona, Skutek skutek)
    {
        wiersze.push_back({kto, tryb, kod, tekst, kInformacja, ikona, {QStringLiteral("OK")}, 1, {skutek}});
    }
    // The default button is the last one, "&Nie" or, with a report, "&Raport", so accepting the
    // default does not carry on with the closing. With `raport` the answers 1, 2, 3 mean go on,
    // stop, print.
    void pytanie(Z kto, int tryb, int kod, const QString &tekst, const QString &tytul, rt::Icon ikona, bool raport)
    {
        wiersze.push_back({kto, tryb, kod, tekst, tytul, ikona, raport ? kTakNieRaport : kTakNie, raport ? 3 : 2,
                           raport ? std::vector<Skutek>{Skutek::Dalej, Skutek::Stop, Skutek::Raport}
                                  : std::vector<Skutek>{Skutek::Dalej, Skutek::Stop}});
    }
};

// The reasons of the period closing's refusals, by code (mode 2's wording).
QString powodOkresu(int kod)
{
    switch (kod) {
    case 1: return QStringLiteral("Bieżący okres obrotowy jest już zamknięty.");
    case 2: return QStringLiteral("Okres \"Bilans otwarcia\" jest już zamknięty.");
    case 3: return QStringLiteral("Poprzedni okres obrotowy nie jest zamknięty.");
    case 4: return QStringLiteral("Nie wszystkie dokumenty w bieżącym okresie obrotowym są zatwierdzone.");
    case 5: return QStringLiteral("Zapisy w pozycjach dokumentu nie zgadzają się z obrotami na kontach.");
    case 6: return QStringLiteral("Obroty na kontach nie bilansują się.");
    }
    return {};
}

// Codes 1 and 2 share one sentence. There is no text for 3, and the table makes no row for it; a
// code added to the table without a case here would show only the opening words of the refusal.
QString powodBo(int kod)
{
    switch (kod) {
    case 1:
    case 2: return QStringLiteral("Bilans otwarcia jest już zatwierdzony!");
    case 4: return QStringLiteral("Nie wszystkie dokumenty w bieżącym okresie obrotowym są zatwierdzone!");
    case 5: return QStringLiteral("Zapisy w bilansie otwarcia nie zgadzają się z obrotami na kontach.");
    case 6: return QStringLiteral("Obroty na kontach bilansowych nie bilansują się.");
    }
    return {};
}

// Numbered independently of the other two lists: 2 here means open periods, while for a period
// closing it means a closed opening balance. A reason must therefore be looked up with the
// function of its own operation.
QString powodRoku(int kod)
{
    switch (kod) {
    case 1: return QStringLiteral("Bieżący rok obrotowy jest już zatwierdzony.");
    case 2: return QStringLiteral("Nie wszystkie okresy obrotowe są zamknięte. ");
    case 6: return QStringLiteral("Okres obrotowy :\"Bilans otwarcia\" nie jest zatwierdzony.");
    case 8: return QStringLiteral("Nie wszystkie dokumenty w okresie \"BZ\" są zatwierdzone.");
    case 9: return QStringLiteral("Poprzedni rok obrotowy nie jest zatwierdzony.");
    }
    return {};
}

// The same code can mean different things by operation and mode, so each row names all three. For
// example, 8 is the zero-balance question in mode 3 of a period closing, but a refusal over
// unapproved "BZ" documents in a year approval. A code left out here ends the run without a
// message.
Tabela zbuduj()
{
    Tabela t;
    const QString bz11Wykrz = kNieOkresWykrz + QStringLiteral("Okres \"Bilans zamknięcia\" jest zamykany podczas zatwierdzenia roku!");
    const QString bz11 = kNieOkres + QStringLiteral("Okres \"Bilans zamknięcia\" jest zamykany podczas zatwierdzenia roku.");

    // the period closing: checks (2), zero-balance check (3), closing (1)
    for (int kod = 1; kod <= 6; ++kod)
        t.ostrzezenie(Z::Okres, 2, kod, kNieOkres + powodOkresu(kod), kod == 1 || kod == 6 ? kOstrzezenie : kOstrzezenieSpacja);
    // Codes 7 and 78 are doubts, not refusals: "&Tak" moves on to the zero-balance check in mode
    // 3, "&Nie" ends the run.
    t.pytanie(Z::Okres, 2, 7,
              QStringLiteral("Obroty na kontach związanych z VAT nie zgadzają się z zapisami w rejestrach VAT.|"
                             "Czy chcesz zamknąć okres obrotowy?"),
              kOstrzezenieSpacja, rt::Icon::Exclamation, false);
    t.pytanie(Z::Okres, 2, 78,
              QStringLiteral("W parametrach pracy firmy nie jest ustawiona kontrola zapisów na kontach księgowych z rejestrem "
                             "VAT lub konta podatku naliczonego i należnego nie są określone.|Czy chcesz zamknąć okres obrotowy?"),
              kInformacja, rt::Icon::Information, false);
    t.ostrzezenie(Z::Okres, 2, 11, bz11Wykrz, kOstrzezenieSpacja);
    t.dalej(Z::Okres, 2, 77);

    // Codes 1 and 2 are written out because this mode words them with exclamation marks; from 3 on
    // the common reasons fit again.
    t.ostrzezenie(Z::Okres, 3, 1, kNieOkresWykrz + QStringLiteral("Bieżący okres obrotowy jest już zamknięty!"), kOstrzezenie);
    t.ostrzezenie(Z::Okres, 3, 2, kNieOkresWykrz + QStringLiteral("Okres \"Bilans otwarcia\" jest już zamknięty!"), kOstrzezenie);
    for (int kod = 3; kod <= 6; ++kod)
        t.ostrzezenie(Z::Okres, 3, kod, kNieOkres + powodOkresu(kod), kOstrzezenieSpacja);
    t.pytanie(Z::Okres, 3, 8,
              QStringLiteral("Konta z określoną kontrolą zerowego salda w planie kont|wykazują niezerowe saldo na koniec "
                             "bieżacego okresu obrotowego.|Czy chcesz zamknąć okres obrotowy?"),
              kOstrzezenieSpacja, rt::Icon::Exclamation, true);
    t.informacja(Z::Okres, 3, 11, bz11, rt::Icon::Information, Skutek::Odmowa);
    t.dalej(Z::Okres, 3, 88);

    // The closing call can refuse with the same codes as the checks before it, so they need rows
    // in this mode too; without them such a refusal would end silently.
    for (int kod = 1; kod <= 6; ++kod)
        t.ostrzezenie(Z::Okres, 1, kod, kNieOkres + powodOkresu(kod), kOstrzezenieSpacja);
    t.informacja(Z::Okres, 1, 11, bz11, rt::Icon::Information, Skutek::Odmowa);
    t.informacja(Z::Okres, 1, 0, QStringLiteral("Operacja zamknięcia bieżącego okresu obrotowego została wykonana."),
                 rt::Icon::Information, Skutek::Wykonane);

    // the opening-balance approval: checks (3), approval (0); 3 and 11 are not its codes
    for (int kod : {1, 2, 4, 5, 6}) {
        // Both modes get the same reasons, and only the mark after the opening words differs.
        t.ostrzezenie(Z::BilansOtwarcia, 3, kod, kNieBoWykrz + powodBo(kod), kOstrzezenie);
        t.ostrzezenie(Z::BilansOtwarcia, 0, kod, kNieBo + powodBo(kod), kOstrzezenie);
    }
    t.pytanie(Z::BilansOtwarcia, 3, 8,
              QStringLiteral("Konta z określoną kontrolą zerowego salda w planie kont|wykazują niezerowe saldo w bilansie "
                             "otwarcia.|Czy chcesz zatwierdzić bilans otwarcia?"),
              kOstrzezenie, rt::Icon::Exclamation, true);
    t.dalej(Z::BilansOtwarcia, 3, 88);
    t.informacja(Z::BilansOtwarcia, 0, 0, QStringLiteral("Operacja zatwierdzenia bilansu otwarcia została wykonana."),
                 rt::Icon::Exclamation, Skutek::Wykonane);

    // the year approval: checks (1), approval (0)
    for (int kod : {1, 2, 6, 8, 9}) {
        t.ostrzezenie(Z::Rok, 1, kod, kNieRok + powodRoku(kod), kOstrzezenie);
        t.ostrzezenie(Z::Rok, 0, kod, kNieRok + powodRoku(kod), kOstrzezenie);
    }
    // In a year approval the zero-balance question has code 7 and the silent pass 77, where the
    // other two operations use 8 and 88.
    t.pytanie(Z::Rok, 1, 7,
              QStringLiteral("Konta z określoną kontrolą zerowego salda w planie kont|wykazują niezerowe saldo na koniec roku "
                             "obrotowego.|Czy chcesz zatwierdzić rok obrotowy?"),
              kOstrzezenie, rt::Icon::Exclamation, true);
    t.dalej(Z::Rok, 1, 77);
    t.informacja(Z::Rok, 0, 0, QStringLiteral("Operacja zatwierdzenia bieżącego roku obrotowego została wykonana."),
                 rt::Icon::Exclamation, Skutek::Wykonane);
    return t;
}

/** A caller's sequence: the procedure, its modes with the bar before each
 *  call, the mode of the zero-balance window its "&Raport" opens, and whether
 *  its last call reports a failed statement. */
struct Sekwencja {
    Zamkniecie kto;
    const char *procedura;
    std::vector<std::pair<int, int>> kroki;   // (mode, bar; 0 = no bar)
    std::uint8_t trybRaportu;
    bool bladOstatniegoKroku;
};

// The returned reference points into a static array and stays valid for the whole run. In each
// sequence the checking modes come first and the mode that carries out the operation comes last,
// so an early end leaves that last call unmade.
const Sekwencja &sekwencja(Zamkniecie kto)
{
    static const Sekwencja s[] = {
        {Z::Okres, "SPR_ZAMKNIECIE_OKRESU", {{2, 20}, {3, 40}, {1, 60}}, 0, true},
        {Z::BilansOtwarcia, "SPR_ZAMKNIECIE_OKRESU", {{3, 20}, {0, 40}}, 1, false},
        {Z::Rok, "SPR_ZAMKNIECIE_ROKU", {{1, 0}, {0, 0}}, 0, false},
    };
    for (const Sekwencja &q : s)
        if (q.kto == kto)
            return q;
    return s[0];
}

} // namespace

// The table is built on the first call and not changed afterwards, so the returned pointer stays
// valid until the program ends. Null means that the code has no row for this operation and mode.
const KomunikatKodu *komunikatKodu(Zamkniecie kto, int tryb, long kod)
{
    static const Tabela tabela = zbuduj();
    for (const KomunikatKodu &k : tabela.wiersze)
        if (k.kto == kto && k.tryb == tryb && k.kod == kod)
            return &k;
    return nullptr;
}

// Takes the first day of the month in which the year starts: a year from 15 March gives 1 March.
// Since months are coded by day 2, the day alone tells this period from the month itself. An
// invalid date gives 0.
long kodBilansuOtwarcia(long firstDay)
{
    const QDate d = coredata::fromDayNumber(firstDay);
    return d.isValid() ? coredata::toDayNumber(QDate(d.year(), d.month(), 1)) : 0;
}

// Day 28 exists in every month, February included, so the code is a valid date whatever month the
// year ends in: 31 December gives 28 December. An invalid date gives 0.
long kodBilansuZamkniecia(long lastDay)
{
    const QDate d = coredata::fromDayNumber(lastDay);
    return d.isValid() ? coredata::toDayNumber(QDate(d.year(), d.month(), 28)) : 0;
}

// A period closing may run like this: mode 2 returns 77 and passes silently; mode 3 returns 8 and
// asks; "&Tak" leads to mode 1, which returns 0, shows the completion message and yields
// `Wykonane`. "&Nie" at the question yields `Rezygnacja`, and mode 1 is not called. Both callbacks
// may be empty.
Wynik Wykonaj_zamkniecie(Zamkniecie kto, long periodCode, const PrzebiegZamkniecia &przebieg)
{
    const Sekwencja &s = sekwencja(kto);
    auto ukryj = [&] {
        if (przebieg.ukryj)
            przebieg.ukryj();
    };
    for (size_t i = 0; i < s.kroki.size(); ++i) {
        const auto [tryb, pasek] = s.kroki[i];
        // A bar value of 0, as in both steps of the year approval, leaves the progress controls
        // untouched.
        if (pasek && przebieg.postep)
            przebieg.postep(pasek);
        EXECSQL(QStringLiteral("CALL %1(?, ?, ?, ?, ?)").arg(QLatin1String(s.procedura)),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(periodCode),
                 qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), tryb});
        // Only a failure in the last call of a period closing shows the error text; elsewhere the
        // caller learns of it from `Blad` alone.
        if (ERRORCODE() != 0) {
            if (s.bladOstatniegoKroku && i + 1 == s.kroki.size()) {
                ukryj();
                MSG_OST(FILEERROR());
            }
            return Wynik::Blad;
        }
        if (!NEXT(ZAPYTANIESQL))
            return Wynik::Cisza;
        // the code is a decimal; only a whole number names a code
        const db::Decimal kod = ZAPYTANIESQL.KOL1;
        // `units()` counts hundredths: 7.00 is 700 and is looked up as 7, while 7.50 is 750,
        // leaves 50 and names no code. Without this test the fraction could be lost in the
        // conversion and the wrong row chosen.
        const KomunikatKodu *k = kod.units() % 100 == 0 ? komunikatKodu(kto, tryb, kod.toLongLong()) : nullptr;
        if (!k)
            return Wynik::Cisza;
        // The first effect holds for rows without a text. For rows with one it is only
        // provisional, and the answer to the message replaces it.
        Skutek skutek = k->skutki.front();
        if (!k->tekst.isEmpty()) {
            // The bar is filled before the completion message; it is then hidden, as before any
            // other message.
            if (skutek == Skutek::Wykonane && pasek && przebieg.postep)
                przebieg.postep(100);
            ukryj();
            const int answer = rt::Message(k->tekst, k->tytul, k->ikona, k->przyciski.join(QLatin1Char('|')), k->domyslny);
            // Answers count from 1 and effects from 0. An answer outside the buttons counts as
            // `Stop`, so the run does not continue without a clear choice.
            skutek = answer >= 1 && answer <= int(k->skutki.size()) ? k->skutki[size_t(answer - 1)] : Skutek::Stop;
        }
        switch (skutek) {
        // This `continue` belongs to the loop, not the switch: it starts the next mode.
        case Skutek::Dalej: continue;
        case Skutek::Stop: return Wynik::Rezygnacja;
        case Skutek::Odmowa: return Wynik::Odmowa;
        case Skutek::Wykonane: return Wynik::Wykonane;
        case Skutek::Raport:
            // Printing ends the run. After reading the report the user has to start the operation
            // again, which repeats the checks.
            Kontrola_zerowego_salda(s.trybRaportu);
            return Wynik::Raport;
        }
    }
    return Wynik::Wykonane;
}

// Builds the common frame of the dialogs: picture, panel with heading and text lines, and the two
// buttons. Positions in `extra` are given as for a window with a picture, with the text edge at
// `kLewaKrawedzTekstu`; they are moved here when pictures are off. Text lines start at 40 and step
// by 11, so three of them stand at 40, 51 and 62, and the caller has to place its own controls
// below them.
rt::WindowDecl oknoZamkniecia(const QString &title, int width, int height, const QString &picture,
                              const char *headingId, const QString &heading,
                              const std::vector<std::pair<const char *, QString>> &lines,
                              const std::vector<rt::ControlDecl> &extra)
{
    rt::WindowDecl d = rt::windowDecl(title, width, height);
    d.icon = QStringLiteral("Butterf3.ico");
    auto &c = d.controls;
    // without pictures in windows the panel takes the picture's place
    const bool obraz = GGG::PARAMETR_UZ_GRAFIKA.get() != 0;
    // If the text edge were 92, the picture would be 80 wide and the shift 0. Without pictures the
    // width is 0 and the shift 80, so an added control at 92 moves to 12, the same edge as the
    // heading and lines.
    const int kObraz = obraz ? kLewaKrawedzTekstu - 12 : 0;
    const int przesuniecie = kLewaKrawedzTekstu - 12 - kObraz;
    const int panel = width - kObraz - 8;
    // The image control is declared even when hidden, so code that looks it up by name still finds
    // it; the minimum keeps its width above zero.
    c.push_back(rt::control("?IMAGE1", rt::Ctl::Image, {}, QRect(0, 0, std::max(kObraz, 1), height)));
    c.back().icon = picture;
    c.back().hidden = !obraz;
    c.push_back(rt::control("?BOX1", rt::Ctl::Box, {}, QRect(kObraz + 4, 4, panel, height - 48)));
    const QString box = QStringLiteral("?BOX1");
    c.push_back(rt::control(headingId, rt::Ctl::String, heading, QRect(kObraz + 12, 12, panel - 16, 18)));
    c.back().parent = box;
    int y = 40;
    for (const auto &[id, text] : lines) {
        c.push_back(rt::control(id, rt::Ctl::String, text, QRect(kObraz + 12, y, panel - 16, 10)));
        c.back().parent = box;
        y += 11;
    }
    // what the window adds stands in the panel too
    for (rt::ControlDecl e : extra) {
        // A control that already names a parent keeps it, but is shifted like the rest.
        if (e.parent.isEmpty())
            e.parent = box;
        e.rect.translate(-przesuniecie, 0);
        c.push_back(std::move(e));
    }
    const int buttons = height - 30;
    c.push_back(rt::control("?STR_ESC", rt::Ctl::String, QStringLiteral("Esc"), QRect(width - 110, buttons - 9, 50, 8)));
    c.back().look.font.color = rt::kGreyText;
    c.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Anuluj"), QRect(width - 110, buttons, 50, 16)));
    c.back().key = rt::Key::Esc;
    c.push_back(rt::control("?STR_F10", rt::Ctl::String, QStringLiteral("F10"), QRect(width - 56, buttons - 9, 50, 8)));
    c.back().look.font.color = rt::kGreyText;
    c.push_back(rt::control("?B_OK", rt::Ctl::Button, QStringLiteral("Wykonaj"), QRect(width - 56, buttons, 50, 16)));
    c.back().key = rt::Key::F10;
    return d;
}

// Both controls start hidden and are shown by the progress callback, which finds them by these
// exact names. `top` is the text's position; the bar lies 12 lower, so the pair takes up 20 units
// of height.
std::vector<rt::ControlDecl> czekanieZamkniecia(int width, int top)
{
    constexpr int kLewy = kLewaKrawedzTekstu;
    std::vector<rt::ControlDecl> c;
    c.push_back(rt::control("?PROSZE_CZEKAC", rt::Ctl::String, QStringLiteral("Proszę czekać..."), QRect(kLewy, top, 100, 10)));
    c.back().hidden = true;
    c.push_back(rt::control("?PROGRES", rt::Ctl::Progress, {}, QRect(kLewy, top + 12, width - kLewy - 12, 8)));
    c.back().hidden = true;
    return c;
}

OknoZamkniecia::OknoZamkniecia(rt::FrameOptions options, rt::WindowDecl decl, QString helpTopic)
    : rt::StandardWindow(std::move(options), std::move(decl)), m_helpTopic(std::move(helpTopic))
{
}

rt::Level OknoZamkniecia::Setup()
{
    if (GGG::PARAMETR_UZ_GRAFIKA.get() == 0)
        window->setHidden(ctl(QStringLiteral("?IMAGE1")), true);
    return rt::Level::Benign;
}

// The base class handles the event first. The topic is set at every gain of focus rather than
// once, so that it is restored after another window has set its own; an empty topic leaves the
// current one in place.
rt::Level OknoZamkniecia::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    if (event() == rt::Event::GainFocus && !m_helpTopic.isEmpty())
        Help.SetTopic(m_helpTopic);
    return level;
}

// Gives the run its two callbacks, or empty ones when the window lacks either waiting control, in
// which case it works without a progress display. The callbacks hold this window's pointer, so
// they must not be used after it is destroyed.
PrzebiegZamkniecia OknoZamkniecia::przebieg()
{
    const int tekst = ctl(QStringLiteral("?PROSZE_CZEKAC"));
    const int pasek = ctl(QStringLiteral("?PROGRES"));
    if (tekst <= 0 || pasek <= 0)
        return {};
    return {[this, tekst, pasek](int percent) {
                // Showing the controls on each call lets the bar return after a question has
                // hidden it and the next step begins.
                window->setHidden(tekst, false);
                window->setHidden(pasek, false);
                window->setProgress(pasek, percent);
            },
            [this, tekst, pasek] {
                window->setHidden(tekst, true);
                window->setHidden(pasek, true);
            }};
}

// A single entry in the thread list does not count as another window; the answer is true from the
// second entry on.
bool OknoZamkniecia::inneOkna()
{
    return rt::DANE_WATKI().count() > 1;
}

} // namespace years
