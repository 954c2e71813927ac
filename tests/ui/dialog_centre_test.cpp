// A dialog the program places (the log-in, the first administrator, the
// password setting) is seen first where it belongs: centred on the frame at
// the size it keeps, whatever its text made it grow to and whatever place
// and size an earlier opening left in the settings.
#include "window_walk.h"

#include "runtime/toolkit.h"

#include <gtest/gtest.h>

namespace {

/** Where a window of a title stood when it was first shown. */
class FirstShow : public QObject {
public:
    explicit FirstShow(QString title) : m_title(std::move(title)) { qApp->installEventFilter(this); }
    ~FirstShow() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }
    QRect place() const { return m_place; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && !m_seen)
            if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow() && w->windowTitle() == m_title) {
                m_seen = true;
                m_place = QRect(w->pos(), w->size());
            }
        return QObject::eventFilter(o, e);
    }

private:
    QString m_title;
    bool m_seen = false;
    QRect m_place;
};

struct CentreCase {
    const char *what;
    bool longText;     // the procedure wrote a longer text before the dialog showed
    QRect stored;      // window units: the place and size an earlier opening left (null: none)
};

const QString kLong = QStringLiteral("Baza danych nie ma jeszcze użytkowników. Podaj identyfikator i hasło administratora, "
                                     "a potem powtórz hasło.");

} // namespace

TEST(DialogCentre, ADialogTheProgramPlacesIsCentredAtItsFinalSizeWhenFirstShown)
{
    walk::OnScreen s;
    QWidget *main = s.view.frame();
    ASSERT_NE(main, nullptr);
    main->move(0, 0);
    main->resize(1100, 700);
    walk::pump([] { return false; }, 50);
    const CentreCase cases[] = {
        {"grown for its text", true, QRect()},
        {"a place stored far from the centre", false, QRect(12, 10, 220, 120)},
        {"a larger size stored by a grown opening", true, QRect(40, 30, 420, 160)},
    };
    int procedure = 0;
    for (const CentreCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString title = QStringLiteral("Pierwszy administrator systemu");
        rt::WindowDecl d = rt::dialogDecl(title, 220, 120);
        d.controls = {rt::control("?INFO", rt::Ctl::Prompt, "Krótko."), rt::control("?IDENTYFIKATOR", rt::Ctl::Entry),
                      rt::control("?OK", rt::Ctl::Button, "&OK")};
        const QString name = QStringLiteral("Pierwszy%1").arg(++procedure);
        rt::WindowPtr w = rt::Window::create(d, name);
        if (c.longText)
            w->setText(w->ctl(QStringLiteral("?INFO")), kLong);
        if (!c.stored.isNull())
            w->setGeometry(c.stored);
        FirstShow first(title);
        w->open();
        ui::WindowView *v = walk::shownView(name);
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(first.seen());
        QWidget *viewport = s.view.mdiArea()->viewport();
        const QPoint centre = QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).center();
        const QRect at = first.place();
        EXPECT_LE(std::abs(at.center().x() - centre.x()), 10) << "first shown at " << at.x() << "," << at.y() << " "
                                                                << at.width() << "x" << at.height();
        EXPECT_LE(std::abs(at.center().y() - centre.y()), 20) << "first shown at " << at.x() << "," << at.y();
        // shown at the size it keeps: nothing grows or moves it afterwards
        walk::pump([] { return false; }, 200);
        EXPECT_EQ(v->host()->size(), at.size()) << "it grew after it was seen: " << v->host()->width() << "x" << v->host()->height() << " from " << at.width() << "x" << at.height();
        EXPECT_EQ(v->host()->pos(), at.topLeft()) << "it moved after it was seen";
        if (c.longText)
            EXPECT_GE(v->host()->width(), v->host()->fontMetrics().horizontalAdvance(kLong) / 3) << "it grew for its text";
        w->close();
        walk::pump([] { return false; }, 50);
    }
}
