#pragma once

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
};

/** The view of the process. Without one, message boxes answer their default
 *  button and file dialogs are cancelled. */
void setView(View *view);
View *view();

} // namespace rt
