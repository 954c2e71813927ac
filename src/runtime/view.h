#pragma once

#include "cursor.h"
#include "reportpages.h"
#include "window.h"

#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace rt {

enum class Icon { None, Exclamation, Information, Question, Stop };

/** A message box as the caller asked for it; the view shows it and answers
 *  with the chosen button's number (1-based). */
struct MessageRequest {
    QString text;             // lines separated by "|"
    QString caption;
    Icon icon = Icon::None;
    QStringList buttons;      // "&Tak", "&Nie"
    int defaultButton = 1;
    int thread = 0;
    QStringList lines() const { return text.split(QLatin1Char('|')); }
};

struct FileDialogRequest {
    QString title;
    QString file;             // start file or folder
    QString filter;           // "Pliki graficzne|*.jpg;*.bmp|Wszystkie pliki|*.*"
    int flags = 0;
    bool save = false;
    int thread = 0;
};

/** A calendar the caller opens at a place of the screen (window units of
 *  the frame) to choose one date. */
struct DateRequest {
    QPoint at;
    QDate date;               // shown first; invalid = today
    int thread = 0;
};

/** The runtime's standard actions on the frame's open child windows: side
 *  by side filling the frame, one over another from the top left, and the
 *  minimized ones lined up along the frame's bottom edge. */
enum class WindowArrangement { Tile, Cascade, ArrangeIcons };

/** How the user left a report's previewer: closed it, chose to print, or
 *  had the pages mailed as a PDF. */
enum class PreviewAnswer { Closed, Print, MailPdf };

/** What a view offers besides observing windows. Every call may come from any
 *  thread and blocks only its caller. */
class View : public WindowObserver {
public:
    virtual int message(const MessageRequest &request) = 0;
    /** Returns the chosen file, or an empty text when the user cancelled. */
    virtual QString fileDialog(const FileDialogRequest &request) = 0;
    /** The date the user chose; the request's own date when cancelled. */
    virtual QDate chooseDate(const DateRequest &request) { return request.date; }
    virtual void showHelp(const QString &file, const QString &topic) {}
    /** The frame's menu opens (F10 on the frame's thread). */
    virtual void openMenu() {}
    /** Lays out the frame's open child windows; from any thread, returns at once. */
    virtual void arrangeWindows(WindowArrangement /*how*/) {}
    /** A thread asks for the wait pointer or gives it back. */
    virtual void showCursor(Cursor /*cursor*/, int /*thread*/) {}

    /** A report's pages in the previewer; blocks its caller until the
     *  previewer closes. Without a previewer nothing is shown. */
    virtual PreviewAnswer previewReport(const ReportDocument &document, int thread)
    {
        return PreviewAnswer::Closed;
    }
    /** The pages to the printer, through the system's print dialog (copies,
     *  printer); false when the user cancelled it or nothing could print. */
    virtual bool printReport(const ReportDocument &document, int thread) { return false; }
    /** The pages as a PDF file; false when it could not be written. */
    virtual bool writePdf(const ReportDocument &document, const QString &path) { return false; }
};

/** The view of the process. Without one, message boxes answer their default
 *  button and file dialogs are cancelled. */
void setView(View *view);
View *view();

} // namespace rt
