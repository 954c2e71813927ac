// A question the frame's thread asks right after one of its dialogs closed
// (the log-in, then the conversion's warnings at start) stays on the screen
// with its text until the user answers it.
#include "window_walk.h"

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"
#include "runtime/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using walk::pump;

QMessageBox *shownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

QDialog *shownDialog(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->windowTitle() == title)
            return d;
    return nullptr;
}

} // namespace

TEST(QuestionAfterDialog, TheBoxWaitsForTheAnswerAfterItsThreadsDialogClosed)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    const QString title = QStringLiteral("Logowanie do systemu KV-Zordi");

    // the two questions in turn, each right after the thread's dialog closed
    for (const QString &question : {QStringLiteral("Czy bez względu na to chcesz wejść do systemu ?"),
                                    QStringLiteral("Kolejna aktualizacja rozrachunków spowoduje utratę części danych.")}) {
        rt::WindowPtr dialog = rt::Window::create(rt::dialogDecl(title, 220, 120), QStringLiteral("LoginApp"));
        dialog->open();
        ASSERT_TRUE(pump([&] { return shownDialog(title) != nullptr; }, 5000));

        // the user reads the box and answers "&Tak" with the mouse
        QString seenText;
        bool seen = false;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QMessageBox *box = shownBox();
            if (!box)
                return;
            if (!seen) {
                // one more turn of the loop: a box that was to go would be gone by then
                seen = true;
                return;
            }
            seenText = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QLatin1String("&Tak"))
                    b->click();
            user.stop();
        });
        user.start();

        dialog->close();
        const int answer = rt::Message(question, QStringLiteral("KV-Zordi: Ostrzeżenie"), rt::Icon::Exclamation,
                                       QStringLiteral("&Tak|&Nie"), 2);
        user.stop();
        EXPECT_EQ(answer, 1) << "the box closed itself with its default answer";
        EXPECT_EQ(seenText.toStdString(), question.toStdString()) << "the box showed its text";
        EXPECT_TRUE(pump([&] { return shownDialog(title) == nullptr && shownBox() == nullptr; }, 3000));
    }
}
