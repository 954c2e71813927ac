#pragma once

// The shape every check and repair window shares: a picture panel, a header,
// a stack of pages shown one at a time, and the buttons that walk them
// (Wstecz, a forward button whose caption names its next step, Zamknij, and
// Drukuj on every result page). A check window derives from KreatorKontroli,
// gives its row of the table below and the controls of its pages, and
// overrides what its pages do:
//
//     class ThisWindow : public checks::KreatorKontroli {
//     public:
//         ThisWindow() : KreatorKontroli(oknoKontroli("FK_MPK"), strony()) {}
//     protected:
//         void Presets() override;                 // page 1, operation default
//         void Dalej() override;                   // the forward button
//         void Wstecz() override;
//         void Akceptacja(const QString &id) override;   // the window's own controls
//     };
//
// Long steps run through `krok`: busy text, progress bar and a Cancel button
// while the work runs on the window's thread; the work reports between its
// statements through rt::progress::report and learns there of a Cancel.

#include "listy_bledow.h"

#include "runtime/stdwindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace checks {

/** One row of the table of check windows. */
struct OknoKontroli {
    QString procedure;
    QString title;
    int width = 0;
    int height = 0;
    QString header;                    // header text
    QString headerId = QStringLiteral("?STR_NAGLOWEK");
    int headerSize = 12;               // STRSTYLNAGLOWEK size
    bool headerOnFirstPage = false;    // the header lies on page 1, not on the window
    int pictureHeight = 194;
    /** Tab ids in sheet order ("?TAB2", "?TAB3", "?TAB1"): page n is the n-th. */
    QStringList tabs;
    bool tabStrip = false;             // the sheet shows its tabs, and the user may change pages by them
    QStringList tabCaptions;           // with a tab strip: what each page holds, in sheet order
    QString forwardId = QStringLiteral("?B_DALEJ");
    QString forwardCaption = QStringLiteral("Dalej");
    bool forwardDisabled = false;
    bool hasBack = true;
    QString closeId = QStringLiteral("?BUTTON2");
    QString busyId = QStringLiteral("?PROSZE_CZEKAC");
    bool progress = false;             // a progress bar beside the busy text
    bool refusesWithoutYear = true;    // no window without a company and a fiscal year
    bool registered = true;            // enters DANE_WATKI
    bool single = false;               // one instance; a second start brings it forward
    bool pictureFollowsSetting = true; // GGG:PARAMETR_UZ_GRAFIKA 0 hides the picture
    bool headerRestyled = true;
    QStringList keptBoxes;             // check boxes whose states outlive the window
    int resultWidth = 0;               // width on a result page; 0 = unchanged
};

/** The row of one of the seven check windows; an empty row for another name. */
const OknoKontroli &oknoKontroli(const QString &procedure);
/** The whole table, in the order of the menu. */
const std::vector<OknoKontroli> &oknaKontroli();

/** The last states of a procedure's kept check boxes (0 at program start). */
int zapamietanyZnacznik(const QString &procedure, const QString &box);
void zapamietajZnacznik(const QString &procedure, const QString &box, int value);

/** Whether another window of the program is open (DANE_WATKI holds more than
 *  this one): operations that must run alone refuse then. */
bool inneOknaOtwarte();
/** The refusal those operations show. */
inline const QString kZamknijInneOkna =
    QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");

/** Opens a description the program ships beside itself (the program folder,
 *  not the folder it was started from); says so when the file is missing. */
void otworzOpisProgramu(const QString &nazwa);

inline const QString kPytanie = QStringLiteral("KV-Zordi: Pytanie");
inline const QString kInformacja = QStringLiteral("KV-Zordi: Informacja");
inline const QString kOstrzezenie = QStringLiteral("KV-Zordi: Ostrzeżenie");

/** A button on a page with the name of its key shown above it. */
void dodajPrzycisk(std::vector<rt::ControlDecl> &controls, const QString &id, const QString &text, int key, const QString &hint,
                   const QString &page);

/** A "Drukuj" button (F3) with its key hint, for a result page. */
void dodajDrukuj(std::vector<rt::ControlDecl> &controls, const QString &id, const QString &page);

class KreatorKontroli : public rt::StandardWindow {
public:
    /** `strony`: the controls of the pages, each with a tab id of the row as
     *  its parent (or a control of such a page). */
    KreatorKontroli(const OknoKontroli &okno, std::vector<rt::ControlDecl> strony);

    rt::Level Setup() final;
    rt::Level TakeAccepted() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeWindowEvent() override;
    rt::Level TakeSelected() override;
    rt::Level Kill() override;

    const OknoKontroli &okno() const { return m_okno; }

protected:
    /** The window's own presets, after the shape's: page 1 and the controls
     *  that follow the operation's default. Fatal refuses the window. */
    virtual rt::Level Presets() { return rt::Level::Benign; }
    virtual void Dalej() {}
    virtual void Wstecz() {}
    /** An accepted control that is not one of the shape's buttons. */
    virtual void Akceptacja(const QString &id) {}
    /** A key the window alerted (Ctrl+Shift+S and the like). */
    virtual void Klawisz(int keyCode) {}

    // -- pages ------------------------------------------------------------------------
    /** Shows page `page` (1-based, sheet order) and hides the others. */
    void pokazStrone(int page);
    int strona() const { return m_strona; }
    /** The forward button: caption, enabled, visible (with its key hint). */
    void ustawDalej(const QString &caption);
    void wlaczDalej(bool on);
    void pokazDalej(bool on);
    QString dalejCaption() const;
    /** An alert key: F10 runs the step the forward button offers as
     *  "Wykonaj", or else presses the page's button whose key it is, and is
     *  taken (true); any other goes on to Klawisz(). */
    bool klawiszOkna();
    void wlaczWstecz(bool on);
    /** The width of a result page (true) or of the other pages (false). */
    void szerokoscWynikow(bool wynik);
    int szerokosc() const;

    // -- controls by id -------------------------------------------------------------
    int c(const QString &id) const { return ctl(id); }
    QString wartosc(const QString &id) const;
    int znacznik(const QString &id) const;
    void ustaw(const QString &id, const QVariant &value);
    void ukryj(const QString &id, bool on);
    void wylacz(const QString &id, bool on);
    /** The choice (1-based) of the option `option` when `id` is the option
     *  itself or one of its radio buttons; 0 when it is neither. */
    int wybor(const QString &id, const QString &option) const;
    // -- the operation choice of page 1 ---------------------------------------------
    /** The operation chosen (0-based; the option ?RODZAJ_OPERACJI shows it
     *  1-based). */
    int RODZAJ_OPERACJI = 0;
    /** Takes and shows operation `operacja`, then lets the window follow it. */
    void wybierzOperacje(int operacja);
    /** When `id` is the operation choice or one of its radios: takes it and
     *  answers true. */
    bool wyborOperacji(const QString &id);
    /** What follows the operation in the window (groups, the forward button). */
    virtual void operacjaWybrana(int operacja) {}

    /** Fills the sort choice list ?S:NAZWA of a findings page with `nazwy`
     *  and shows its first entry. */
    void wypelnijSortowanie(const QStringList &nazwy);
    /** Fills a result list, selects its first row and gives it the focus. */
    void pokazListe(const QString &id, std::vector<rt::Row> rows);

    // -- running a step ---------------------------------------------------------------
    enum class Przerwanie { Nie, Tak };
    /** Runs `praca` on the window's thread with the busy text shown (and the
     *  progress bar at `postep`, and the Cancel button when the step may be
     *  interrupted). While it runs the window takes no other events; a press
     *  of Cancel (or Esc) is answered at the work's next report. False when
     *  the user cancelled. */
    bool krok(const std::function<void()> &praca, Przerwanie przerwanie = Przerwanie::Nie, int postep = 0);
    /** The progress bar's value, from the window's own code during a step. */
    void postep(int percent);
    bool przerwano() const { return m_przerwano; }

    // -- printing -------------------------------------------------------------------
    /** Every Drukuj: the title, DANE_OPIS_PRN emptied, the print options,
     *  and only when they answer 1 the description lines and the report,
     *  which prints this window's lists. */
    bool drukuj(const QString &title, const QStringList &opis, const std::function<void(const QString &)> &raport);

    ListyBledow listy;

private:
    bool pompuj(int percent);
    static std::vector<rt::ControlDecl> ksztalt(const OknoKontroli &okno, std::vector<rt::ControlDecl> strony);
    static rt::FrameOptions ramka(const OknoKontroli &okno);

    OknoKontroli m_okno;
    int m_strona = 1;
    bool m_wKroku = false;
    bool m_przerwano = false;
    std::vector<rt::EventMsg> m_odlozone;
};

} // namespace checks
