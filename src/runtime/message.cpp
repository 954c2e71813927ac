/*
 * Turns a message call into a MessageRequest and hands it to the installed view. The overload
 * taking a standard button set first writes it as text through buttonTexts(), and the plain one
 * passes an empty button text, so both end in the first Message(). Without a view, or when the
 * view throws a standard exception, the caption and text go to the log and the default button's
 * number is returned. The view pointer is atomic, so threads may read it while another sets it.
 */
#include "message.h"

#include "locale.h"
#include "threads.h"

#include <QDebug>

#include <atomic>
#include <exception>

namespace rt {
namespace {
std::atomic<View *> g_view{nullptr};
} // namespace

void setView(View *v) { g_view.store(v); }
View *view() { return g_view.load(); }

QString buttonTexts(Buttons b)
{
    const QStringList c = locale::buttonCaptions();   // OK,&Tak,&Nie,&Wyjdź,&Powtórz,&Ignoruj,&Anuluj,&Pomoc
    switch (b) {
    case Buttons::Ok: return c[0];
    case Buttons::OkCancel: return c[0] + QLatin1Char('|') + c[6];
    case Buttons::YesNo: return c[1] + QLatin1Char('|') + c[2];
    case Buttons::YesNoCancel: return c[1] + QLatin1Char('|') + c[2] + QLatin1Char('|') + c[6];
    case Buttons::RetryCancel: return c[4] + QLatin1Char('|') + c[6];
    case Buttons::AbortRetryIgnore: return c[3] + QLatin1Char('|') + c[4] + QLatin1Char('|') + c[5];
    }
    return c[0];
}

int Message(const QString &text, const QString &caption, Icon icon, const QString &buttons, int defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    // An empty button text gives the single OK caption, so the list holds at least one entry.
    r.buttons = buttons.isEmpty() ? QStringList{locale::buttonCaptions()[0]} : buttons.split(QLatin1Char('|'));
    // Numbers outside 1..size become 1: with two buttons, 3 selects the first.
    r.defaultButton = defaultButton < 1 || defaultButton > r.buttons.size() ? 1 : defaultButton;
    r.thread = thread();
    if (View *v = view()) {
        // a box destroyed without an answer (its owner window closed under
        // it) gives its caller the default button, as Enter would have
        try {
            return v->message(r);
        } catch (const std::exception &e) {
            qWarning().noquote() << "message box ended without an answer:" << caption << text << e.what();
            return r.defaultButton;
        }
    }
    qWarning().noquote() << "message without a view:" << caption << text;
    return r.defaultButton;
}

int Message(const QString &text, const QString &caption, Icon icon, Buttons buttons, int defaultButton)
{
    return Message(text, caption, icon, buttonTexts(buttons), defaultButton);
}

void Message(const QString &text) { Message(text, QString(), Icon::None, QString(), 1); }

} // namespace rt
