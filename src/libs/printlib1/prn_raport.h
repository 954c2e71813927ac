#pragma once

// The report frame every report procedure of the program is built on: the
// progress window, the band stacking with the page-fit rule, and the finish
// in the previewer, on the printer or as a mailed PDF.
//
// A report derives from Prn_Raport, gives its settings and its bands, and
// either the rows of its queue (queue-driven) or its count and row statement
// (query-driven); `Run` does the rest on the caller's thread:
//
//     class ThisReport : public admin::Prn_Raport {
//     public:
//         ThisReport() : Prn_Raport(settings()) {}
//         rt::Band NAGLOWEK() override;          // ... and the other bands
//         int rowCount() override;               // queue-driven
//         rt::Band POZYCJE(int row) override;
//     };
//     void Prn_Raport_X(const QString &title) { ThisReport r; r.Run(title); }
//
// A query-driven report sets `shape = Shape::Query` and `fit = AfterRow`,
// answers `countRows()`, and in `runRows` runs its statement and hands each
// row's POZYCJE band (composed with `LP()`) to the printer it is given; the
// frame reads the company, counts the rows, breaks the pages and ends them.
//
// Callers keep the program's protocol (PrintLib1's `Drukuj_raport` does it):
// DANE_NAGLOWEK_WYDRUKU := title; PARAM_PRN_BRO(2) == 1; DANE_OPIS_PRN emptied
// and filled; the report called on the same thread. DANE_OPIS_PRN and the
// report queues are the calling thread's own, so two windows printing at the
// same moment keep their pages apart. A report never changes the process's
// current folder: its files go to the temporary folder by path.

#include <libs/printlib1/drukuj_raport.h>

#include "runtime/reportpages.h"

#include <db/statement.h>

#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace admin {

/** The previewer kit's display strings: section "DISPLAY STRINGS 2.0" of
 *  "CPCSRPTS.INI" in the program folder, each with its default. */
struct ReportStrings {
    QString ProgWinTitlePrvw, ProgWinTitlePrnt, ProgWinPctText, ProgWinUsrText;
    QString CancelAreYouSureTitle, CancelAreYouSureText;
    QString CancelPrvwPartialTitle, CancelPrvwPartialText;
    QString NothingToPrvwTitle, NothingToPrvwText, NothingToPrntTitle, NothingToPrntText;
    QString ButtonYesNo, ButtonYesNoIgnore, ButtonOk;

    /** An empty file name reads nothing: every text keeps its default. */
    static ReportStrings load(const QString &iniFile, const QString &userText);
};

class ProgressWindow;

class Prn_Raport {
public:
    enum class Shape { Queue, Query };
    enum class FitCheck { BeforeRow, AfterRow };

    /** One report's row of the frame's settings. */
    struct Settings {
        QString procedure;                 // error manager, print-job name, progress window
        Shape shape = Shape::Queue;
        rt::Orientation orientation = rt::Orientation::Portrait;
        QRect detail;                      // the detail area; its height is the page limit
        QPoint pageHeaderAt;
        QPoint pageFooterAt;
        FitCheck fit = FitCheck::BeforeRow;
        /** The page breaks when used height + reserve exceeds the limit. */
        int reserve = 0;
    };

    explicit Prn_Raport(Settings settings);
    virtual ~Prn_Raport();
    Prn_Raport(const Prn_Raport &) = delete;
    Prn_Raport &operator=(const Prn_Raport &) = delete;

    /** The whole run, on the caller's thread: returns once the pages were
     *  previewed, printed, mailed or abandoned. */
    void Run(const QString &title);

    /** After the run: 1 completed (also a partial preview), 2 cancelled. */
    int response() const { return m_response; }
    /** After the run: the pages as they were finished (tests, benchmarks). */
    const rt::ReportDocument &pages() const { return m_finished; }

protected:
    // -- the report's bands ----------------------------------------------------------
    virtual rt::Band pageHeader() = 0;
    virtual rt::Band pageFooter() = 0;
    virtual rt::Band NAGLOWEK() = 0;
    virtual rt::Band OPIS(const QString &line) = 0;
    virtual rt::Band NAGLOWEKSTRONY() = 0;
    /** The band that ends a page (PODSUMOWANIESTRONY in the query-driven reports). */
    virtual rt::Band PODSUMOWANIE_STRONY() = 0;
    virtual rt::Band LINIA() = 0;
    virtual rt::Band KONIEC_WYDRUKU() = 0;

    // -- queue-driven: the rows of the report's queue ------------------------------------
    virtual int rowCount() { return 0; }
    /** The band of row `row` (1-based) of the queue. */
    virtual rt::Band POZYCJE(int row) { return rt::Band(); }
    /** Before row `row` is numbered and fitted: where a report with sections
     *  starts a new one (`startSection`). */
    virtual void beforeRow(int row) {}
    /** A new section on a new page: the line number starts again, the page
     *  ends (PODSUMOWANIE_STRONY, counted on a page begun afresh), then the
     *  section's head and the column headers. */
    void startSection(const rt::Band &head);

    // -- query-driven: the count, then every row in the first tick ------------------------
    /** The count statement's result. */
    virtual long countRows() { return 0; }
    /** Takes every row's POZYCJE band; the band stays the caller's, so that
     *  one band made once can be printed row after row with new texts. */
    class RowPrinter {
    public:
        explicit RowPrinter(std::function<void(const rt::Band &pozycje)> print) : m_print(std::move(print)) {}
        void operator()(const rt::Band &pozycje) const { m_print(pozycje); }

    private:
        std::function<void(const rt::Band &)> m_print;
    };
    /** Runs the row statement and hands every row's POZYCJE band to `print`,
     *  composed with the current LP(). Returns the server's error text when
     *  the statement failed (the frame shows it), else an empty text. */
    virtual QString runRows(const RowPrinter &print) { return QString(); }

    // -- what each shape does at a page break and after the last row (overridable) ----------
    virtual void pageBreak();
    virtual void endBands();

    // -- the parts every report's layout has, at its own places ------------------------------
    /** The page header: DANE_NAGLOWEK_STRONY in Arial 6 over a rule. */
    static rt::Band standardPageHeader(int textWidth, int ruleLength);
    /** The page footer: the title in Arial 6 italic, "Strona", the page
     *  number, "/" and the page count ("?PP?" until the pages are done). */
    rt::Band standardPageFooter(int titleX, int titleWidth, int stronaX, int numberX, int slashX, int totalX) const;
    /** "Koniec wydruku", the last band of every report. */
    static rt::Band koniecWydruku(int x, int y);
    /** The company block NAGLOWEK of the portrait reports (1292 high): the
     *  company's name, addresses and tax number at the left, the fiscal year
     *  (right-aligned, ending at `rokX` + 2906) and the print date (ending at
     *  `data`.x + 3531) at the right, and the title in Arial 10 bold centred
     *  at `title`, `titleWidth` wide; each report gives its own places. */
    rt::Band companyBand(int rokX, QPoint data, QPoint title, int titleWidth) const;

    /** The band-printing step: the band's height counts on the page, then it prints. */
    void printBand(const rt::Band &band);
    /** Prints a band whose height does not count (the band that ends a page). */
    void printUncounted(const rt::Band &band);

    // -- what OpenReport composed, for the bands ----------------------------------------
    QString title100() const { return m_title.left(100); }
    QString title150() const { return m_title.left(150); }
    /** "Rok obrotowy: " and the fiscal year's name. */
    QString rokText() const { return m_rokText; }
    /** "Data wydruku: " and the print date as dd-mm-yyyy. */
    QString dataText() const { return m_dataText; }
    const QStringList &opisLines() const { return m_opis; }
    long LP() const { return m_lp; }
    int usedHeight() const { return m_used; }
    const Settings &settings() const { return m_settings; }

private:
    friend class ProgressWindow;

    void opened();
    bool readCompany();
    void OpenReport();
    rt::Band columnHeader();
    void progressUpdate();
    /** The percent reached, on the progress window if it shows another. */
    void showProgress();
    /** One timer tick; true when the data has been run through. */
    bool tick();
    void outputRow(const rt::Band &pozycje);
    void fitRule();
    void cancelAsked();
    rt::ReportDocument finishedPages();
    void finishPreview(bool escPending);
    void finishPrinter(bool escPending);
    void note(const QString &text, const QString &caption);

    Settings m_settings;
    ReportStrings m_strings;
    std::unique_ptr<rt::ReportEngine> m_engine;
    rt::ReportDocument m_finished;
    ProgressWindow *m_window = nullptr;

    QString m_title;
    QString m_rokText;
    QString m_dataText;
    QStringList m_opis;
    bool m_preview = true;
    bool m_opened = false;
    bool m_partial = false;
    bool m_whiten = false;
    int m_response = 2;
    int m_copies = 1;
    long m_total = 0;
    long m_done = 0;
    long m_nextPercentAt = 0;  // the row at which the percent goes up
    int m_percent = 0;
    int m_shown = -1;
    QElapsedTimer m_shownAt;   // when the window last showed a new percent
    long m_lp = 0;
    int m_used = 0;
    int m_limit = 0;
    int m_nextRow = 1;
};

// the print protocol of every printout, with PrintLib1's print options
using printlib1::Drukuj_raport;

/** The reports' font: Arial of a size, bold or italic as asked. */
rt::ReportFont arial(int size, bool bold = false, bool italic = false);

// a balance as the reports and lists show it
using printlib1::saldoText;

} // namespace admin
