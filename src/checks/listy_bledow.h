#pragma once

// The lists of findings of the data checks: BLEDNE_ZAPISY (display texts) and
// BLEDNE_DOKUMENTY (markable discrepancies between a document position and
// its settlement), the reading of the server's findings from KOMUNIKAT, the
// question asked between blocks of a long result, the marking of rows and the
// sending of marks back to the server.
//
// Every check window owns one pair of lists (ListyBledow), so that two check
// windows open at once never see each other's findings. While a window runs
// it is the current pair of its thread: the reports it calls on that thread
// print that window's rows through BLEDNE_ZAPISY() and BLEDNE_DOKUMENTY().

#include <db/decimal.h>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace checks {

/** `BZ:` one finding as display texts. A CSTRING(n) holds n - 1 characters. */
struct BledneZapisy {
    QString POLE1, POLE2, POLE3, POLE4, POLE5;   // CSTRING(51)
    QString POLE6;                               // CSTRING(101), the wide column
    QString POLE7, POLE8, POLE9, POLE10;         // CSTRING(51)
    QString POLE11;                              // CSTRING(61): section title or hidden key

    /** Every field cut to the width it holds. */
    void przytnij();
};

/** `BD:` one discrepancy between a document position and its settlement. */
struct BledneDokumenty {
    std::uint8_t TXT_ICO = 0;     // never written: the mark column shows only the icon
    std::uint8_t IKON1 = 2;       // 1 not marked, 2 marked (also the icon's number)
    QString TEKST1;               // CSTRING(31): record number (account in the BO check)
    long TEKST2 = 0;              // position within the document
    QString TEKST3;               // STRING(2): side
    db::Decimal TEKST4;           // amount of the position
    db::Decimal TEKST5;           // amount of the settlement
    QString TEKST6;               // STRING(3): currency
    QString TEKST7;               // CSTRING(61): account of the position
    QString TEKST8;               // CSTRING(61): account of the settlement
    long ID = 0;                  // the server's finding id, sent back for marked rows

    void przytnij();
};

constexpr std::uint8_t kNieZaznaczony = 1;
constexpr std::uint8_t kZaznaczony = 2;

/** The context under which the marks go back to the server's repair. */
inline const QString kKontekstNpr = QStringLiteral("FK ROZRACHUNKI NPR");

/** One window's pair of lists. */
class ListyBledow {
public:
    ListyBledow();
    ~ListyBledow();
    ListyBledow(const ListyBledow &) = delete;
    ListyBledow &operator=(const ListyBledow &) = delete;

    std::vector<BledneZapisy> BLEDNE_ZAPISY;
    std::vector<BledneDokumenty> BLEDNE_DOKUMENTY;

    /** Makes this pair the current one of the calling thread (the reports
     *  read it); the thread's previous pair comes back when this one goes. */
    void ustawBiezace();

    /** Turns the mark of row `row` (1-based) over (1 becomes 2, anything else
     *  1) and gives every row with the same ID the new mark. */
    void przelaczZnacznik(int row);
    /** Marks (true) or unmarks every row. */
    void zaznaczWszystkie(bool zaznacz);

    /** Sends the marks back: deletes the user's rows of "FK ROZRACHUNKI NPR",
     *  then one row per marked list row with tekst1 = its ID (an ID can stand
     *  several times). A failed delete or insert shows the server's text in a
     *  box with `caption` and one OK button; the next row is still sent.
     *  Returns the marked-rows flag: false when no row was marked. */
    bool wyslijZnaczniki(const QString &caption);

private:
    ListyBledow *m_outer = nullptr;
    bool m_current = false;
};

/** The current pair of the calling thread's check window; an empty pair
 *  when the thread has none. */
ListyBledow &biezaceListy();
/** What the reports print. */
const std::vector<BledneZapisy> &BLEDNE_ZAPISY();
const std::vector<BledneDokumenty> &BLEDNE_DOKUMENTY();

/** The keys of one sort choice of a findings list, the first deciding. */
using KluczeSortu = std::vector<QString BledneZapisy::*>;
/** Sorts `zapisy` ascending by the keys of choice `choice` (1-based) of
 *  `wybory`, stably; the texts are compared as they are shown, in the
 *  program's collation, so a date compares day first and an amount as its
 *  right-aligned text. False, and nothing sorted, for a choice out of range. */
bool sortujZapisy(std::vector<BledneZapisy> &zapisy, const std::vector<KluczeSortu> &wybory, int choice);

// --- texts of the fields ----------------------------------------------------

/** A text cut to a CSTRING(n) field: at most n - 1 characters. */
QString cstring(const QString &text, int n);
/** A text of two values joined by "!": each without its leading and trailing
 *  blanks, cut to its field's width (characters). Without "!" the whole text
 *  is the first value and the second is empty. */
std::pair<QString, QString> rozdziel(const QString &text, int width1, int width2);
/** "@D6-": 05-03-2015; empty for no date. */
QString dataD6(long day);
/** "@N-14_`2": 14 places, a leading minus, a blank between thousands, a
 *  decimal comma and two decimals. */
QString kwotaN14(const db::Decimal &amount);
/** "@N-14_": the same without decimals. */
QString numerN14(long number);
/** A period code as month and year: 3-2015 (no leading zero); empty for 0. */
QString okresMR(long periodCode);
/** A day number written as decimal text ("42064", "42064.00") as the day; 0
 *  when it is none. */
long dzienZTekstu(const QString &text);

// --- the question between blocks of a long result ------------------------------

/** The counters of one query's reading: after every `interval` rows it asks
 *  "Liczba znalezionych zapisów wynosi: N.|Czy chcesz szukać dalej?". */
class PytanieOBlok {
public:
    explicit PytanieOBlok(int interval) : m_interval(interval) {}
    /** After each appended row: false when the user chose "&Nie" at the
     *  question this row brought, and reading is to stop. */
    bool poWierszu();
    /** Rows counted so far in all blocks. */
    long wierszy() const { return long(m_blok - 1) * m_interval + m_wBloku; }

private:
    int m_interval;
    int m_wBloku = 0;
    int m_blok = 1;
};

// --- the server's findings ------------------------------------------------------

/** One row of KOMUNIKAT. */
struct Komunikat {
    long ID_KOMUNIKATU = 0;
    long ID_UZYTKOWNIKA = 0;
    QString KONTEKST;
    std::array<QString, 7> TEKST;   // tekst1 .. tekst7
};

/** Reads the rows of one user and context in the order the server returns
 *  them and hands each to `wiersz`, which answers false to stop the reading.
 *  False with the server's text in `blad` when the query failed. */
bool czytajKomunikaty(long uzytkownik, const QString &kontekst, const std::function<bool(const Komunikat &)> &wiersz,
                      QString &blad);

} // namespace checks
