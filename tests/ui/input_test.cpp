// The same user actions through the headless driver and through the real
// widgets give the same events, with the same values, on the window's thread.
#include "ui/headless/driver.h"
#include <runtime/toolkit.h>
#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "runtime/events.h"
#include "runtime/picture.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"
#include "runtime/windowmanager.h"

#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using rt::control;

// One handled event with its value as text, so a chosen row and a typed word compare in the same
// way: row 2 is kept as "2".
struct Seen {
    int event;
    QString id;
    QString value;
    bool operator==(const Seen &o) const { return event == o.event && id == o.id && value == o.value; }
};

// Used by the test library to print the lists when they differ. The number base goes back to
// decimal after the event, since the stream keeps it.
std::ostream &operator<<(std::ostream &os, const Seen &s)
{
    return os << std::hex << s.event << std::dec << " " << s.id.toStdString() << " \"" << s.value.toStdString() << "\"";
}

// A window with a drop list, a short text entry and a save button that
// keeps every field event it handles with what its control held by then.
class Recorder : public rt::WindowManager {
public:
    // Both arguments are held by reference, so they must outlive the window's thread, which fills
    // the list.
    Recorder(std::mutex &mutex, std::vector<Seen> &seen) : m_mutex(mutex), m_seen(seen) {}

    // The base class is initialised before the window is opened, and its level is what the caller
    // gets. The list starts on "Jeden", so that choosing the second row later is a real change.
    rt::Level Init() override
    {
        const rt::Level level = rt::WindowManager::Init();
        rt::WindowDecl d;
        d.title = QStringLiteral("Wybór");
        d.width = 200;
        d.height = 80;
        auto drop = control("?D", rt::Ctl::DropList, {});
        drop.from = QStringList{"Jeden", "Dwa", "Trzy"};
        auto entry = control("?E", rt::Ctl::Entry);
        // This picture takes five characters, so the seven typed by both runs go past it.
        entry.picture = QStringLiteral("@s5");
        auto ok = control("?OK", rt::Ctl::Button, "&Zapisz");
        ok.key = rt::Key::F10;
        d.controls = {control("?P1", rt::Ctl::Prompt, "&Symbol:"), entry, control("?P2", rt::Ctl::Prompt, "&Rodzaj:"), drop, ok};
        Open(d, QStringLiteral("Wybor"));
        // The text and the row are set separately and must agree. Rows count from one here, so row
        // 1 is "Jeden".
        window->setValue(ctl("?D"), QStringLiteral("Jeden"));
        window->setSelected(ctl("?D"), 1);
        AddItem(ctl("?OK"), rt::Response::Completed);
        return level;
    }

    // Records an event before the base class handles it, so the value is the one the control held
    // when the event arrived. Events without a field and plain Selected events are left out of the
    // record and still passed on.
    rt::Level TakeEvent() override
    {
        if (field() > 0 && event() != rt::Event::Selected) {
            // A new selection is recorded by its row, other events by the control's value.
            // Choosing the second item therefore leaves "2" first and then "Dwa" when it is
            // accepted.
            const QVariant v = event() == rt::Event::NewSelection ? QVariant(window->selected(field())) : window->value(field());
            // This runs on the window's thread, while the list is read on the test's thread.
            std::lock_guard lock(m_mutex);
            m_seen.push_back({event(), window->idOf(field()),
                              window->typeOf(field()) == rt::Ctl::Button ? QString() : v.toString()});
        }
        return rt::WindowManager::TakeEvent();
    }

private:
    std::mutex &m_mutex;
    std::vector<Seen> &m_seen;
};

// "ABCDEFG" into "@s5", then the second item of the drop list, then save.
const std::vector<Seen> kExpected = {
    {rt::Event::Accepted, "?E", "ABCDE"},
    {rt::Event::NewSelection, "?D", "2"},
    {rt::Event::Accepted, "?D", "Dwa"},
    {rt::Event::Accepted, "?OK", ""},
};

std::vector<Seen> headless()
{
    std::mutex mutex;
    std::vector<Seen> seen;
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    // The window runs on a thread of its own and writes to the locals above through references.
    // Its end is awaited before the list is read and these locals go away.
    const int t = rt::start([&](const QString &, const QString &, const QString &) {
        Recorder r(mutex, seen);
        r.Run();
    }, 30000);
    auto w = d.waitWindow("Wybór");
    d.type(w, "?E", "ABCDEFG");
    d.choose(w, "?D", 2);
    d.press(w, "?OK");
    EXPECT_TRUE(d.waitThreadEnded(t));
    std::lock_guard lock(mutex);
    return seen;
}

// Lets this thread work until the condition holds, and tells whether it did. Each round applies at
// most one runtime event and then lets Qt handle its own, so changes sent by other threads reach
// the widgets. The condition is tested first, so one that already holds costs nothing; one that is
// constantly false makes this a plain wait of the given length.
bool pumpUntil(const std::function<bool()> &pred, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        if (auto m = rt::waitEventFor(10); m && m->apply)
            m->apply();
        QApplication::processEvents();
    }
    return true;
}

// A small modal window of one row, as the cases on the screen below open it.
rt::WindowDecl modalDecl(const QString &title, int width)
{
    rt::WindowDecl d;
    d.title = title;
    d.width = width;
    d.height = 80;
    d.modal = true;
    return d;
}

// The view of an opened window once it is on the screen, its first changes
// shown; null when it never comes.
ui::WindowView *shownView(ui::QtView &view, const rt::WindowPtr &w)
{
    ui::WindowView *v = nullptr;
    if (!pumpUntil([&] { return (v = view.viewOf(w)) != nullptr; }))
        return nullptr;
    // The condition cannot hold, so this spends the whole time on changes that are still queued
    // after the view has appeared.
    pumpUntil([] { return false; }, 100);
    return v;
}

// Makes the same actions on real widgets. The frame and the widgets belong to this thread and the
// recorder runs on another, so waiting here goes through pumpUntil; a blocking wait would leave
// the window's changes unapplied.
std::vector<Seen> onScreen()
{
    std::mutex mutex;
    std::vector<Seen> seen;
    ui::QtView view;
    view.install();
    rt::WindowDecl fd;
    fd.title = QStringLiteral("KV-Zordi dla Windows");
    fd.width = 528;
    fd.height = 234;
    fd.frame = true;
    auto frame = rt::Window::create(fd, QStringLiteral("Main"));
    frame->open();
    const int t = rt::start([&](const QString &, const QString &, const QString &) {
        Recorder r(mutex, seen);
        r.Run();
    }, 30000);
    // The recorder's window becomes a child of the frame only while this thread pumps, so its
    // widgets can be looked up only after this.
    EXPECT_TRUE(pumpUntil([&] { return view.mdiArea() && view.mdiArea()->subWindowList().size() == 1; }));
    if (!view.mdiArea() || view.mdiArea()->subWindowList().isEmpty())
        return {};
    auto *form = qobject_cast<ui::WindowView *>(view.mdiArea()->subWindowList().first()->widget());
    // Qt gives a widget the keyboard focus only in the active window, and the steps below depend
    // on the focus moving.
    QApplication::setActiveWindow(view.frame());
    auto widget = [&](const char *id) { return form->widgetOf(form->window()->ctl(QString::fromLatin1(id))); };
    auto *entry = qobject_cast<QLineEdit *>(widget("?E"));
    auto *drop = qobject_cast<QComboBox *>(widget("?D"));
    EXPECT_TRUE(entry && drop);
    if (!entry || !drop)
        return {};
    QTest::mouseClick(entry, Qt::LeftButton);
    QTest::keyClicks(entry, QStringLiteral("ABCDEFG"));
    // Read before the entry is left, which shows that the limit works during typing and not only
    // when the value is accepted.
    EXPECT_EQ(entry->text(), "ABCDE") << "the entry refuses what goes past its picture";
    // The focus leaves the entry here. The expected list has a single Accepted for it, with the
    // whole text, so separate keystrokes must not report anything. The Down key then goes from
    // "Jeden" to "Dwa".
    drop->setFocus(Qt::TabFocusReason);
    QTest::keyClick(drop, Qt::Key_Down);
    QTest::mouseClick(widget("?OK"), Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([&] { return !rt::isAlive(t); }));
    // The frame goes after the recorder's thread has ended, and the view is given time to drop it
    // before the view itself is destroyed.
    frame->close();
    pumpUntil([&] { return view.frame() == nullptr; });
    std::lock_guard lock(mutex);
    return seen;
}

} // namespace

TEST(InputPath, TheSameActionsGiveTheSameEventsHeadlessAndOnScreen)
{
    rt::adoptCurrentThread();
    const std::vector<Seen> a = headless();
    // Each run is compared with the fixed list and not with the other run, so a failure tells
    // which of the two paths differs, and both going wrong alike is noticed too.
    EXPECT_EQ(a, kExpected) << "headless";
    const std::vector<Seen> b = onScreen();
    EXPECT_EQ(b, kExpected) << "on screen";
}

TEST(InputPath, PicturesDecideWhatAnEntryKeeps)
{
    // The value held before matters as well as the picture: the date that was text is kept as
    // text, "3.2.2026" becoming "03-02-2026", and the date that was a number is kept as a day
    // number. For the amount, "1 234,5" loses its blank, gets a point for the comma and is filled
    // to two decimals, "1234.50".
    struct Case {
        const char *picture;
        QVariant before;
        QString typed;
        QVariant kept;
    } cases[] = {
        {"@s5", {}, "ABCDEFG", QStringLiteral("ABCDE")},
        {"@s5", {}, "ABC", QStringLiteral("ABC")},
        {"@d6-", QStringLiteral("01-01-2020"), "3.2.2026", QStringLiteral("03-02-2026")},
        {"@d17", qlonglong(0), "31.12.2026", qlonglong(rt::toDayNumber(QDate(2026, 12, 31)))},
        {"@n-14_`2", {}, "1 234,5", QStringLiteral("1234.50")},
        {"@n10", {}, "17", QStringLiteral("17")},
    };
    for (const auto &c : cases) {
        rt::ControlDecl entry;
        entry.type = rt::Ctl::Entry;
        entry.picture = QString::fromLatin1(c.picture);
        // The state is built from the declaration alone, so these cases need neither a window nor
        // a thread.
        rt::ControlState st(entry);
        st.value = c.before;
        EXPECT_EQ(rt::input::accepted(st, c.typed), c.kept) << c.picture << " " << c.typed.toStdString();
    }
    // The opposite direction, from a stored number to the text shown. Thousands are parted by a
    // no-break space, the decimal sign is a comma and the decimals are filled up, so "1234.5" is
    // shown as "1 234,50". The last picture pads with zeros to five digits.
    EXPECT_EQ(rt::Picture::parse("@n-14_`2").numberText(QStringLiteral("-1234567.5")), QStringLiteral("-1\u00a0234\u00a0567,50"));
    EXPECT_EQ(rt::Picture::parse("@n10.2").numberText(QStringLiteral("1234.5")), QStringLiteral("1\u00a0234,50"));
    EXPECT_EQ(rt::Picture::parse("@n05").numberText(QStringLiteral("42")), QStringLiteral("00042"));
}

// A radio group shows the value stored in its variable, whichever radio's
// caption it is, and a radio chosen stores the value of its place.
TEST(InputPath, AnOptionShowsAndStoresTheValueOfItsList)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    rt::WindowDecl d = modalDecl(QStringLiteral("Firma"), 200);
    auto option = control("?FIR:RODZAJ_PLATNIKA", rt::Ctl::Option);
    // The first stored value is worded differently from the first radio's caption. Matching the
    // value with captions would leave that radio unchecked, so the place in this list has to
    // decide.
    option.from = QStringList{QStringLiteral("Płatnik nie będący osobą fizyczną"), QStringLiteral("Osoba fizyczna")};
    d.controls = {control("?P", rt::Ctl::Prompt, "Rodzaj płatnika"), option,
                  control("?R1", rt::Ctl::Radio, "Podatnik niebędący osobą fizyczną", "?FIR:RODZAJ_PLATNIKA"),
                  control("?R2", rt::Ctl::Radio, "Osoba fizyczna", "?FIR:RODZAJ_PLATNIKA")};
    auto w = rt::Window::create(d, QStringLiteral("Firma"));
    w->open();
    const int opt = w->ctl(QStringLiteral("?FIR:RODZAJ_PLATNIKA"));
    // Set before the view is awaited, so the check on the first radio comes from the value and not
    // from a click.
    w->setValue(opt, QStringLiteral("Płatnik nie będący osobą fizyczną"));
    ui::WindowView *v = shownView(view, w);
    ASSERT_NE(v, nullptr);
    auto *r1 = qobject_cast<QAbstractButton *>(v->widgetOf(w->ctl(QStringLiteral("?R1"))));
    auto *r2 = qobject_cast<QAbstractButton *>(v->widgetOf(w->ctl(QStringLiteral("?R2"))));
    ASSERT_TRUE(r1 && r2);
    EXPECT_TRUE(r1->isChecked()) << "the stored value chooses its radio";
    EXPECT_FALSE(r2->isChecked());
    // The choice comes back as messages, which this thread applies itself; those with nothing to
    // apply are passed over. Place 2 counts from one and stores the second text of the list.
    const auto action = rt::input::choose(w, opt, 2);
    for (const auto &m : action)
        if (m.apply)
            m.apply();
    EXPECT_EQ(w->valueText(opt), QStringLiteral("Osoba fizyczna"));
    // The widget follows the value only once the events are pumped. The result is not used here
    // because the next expectation reports a failure.
    pumpUntil([&] { return r2->isChecked(); });
    EXPECT_TRUE(r2->isChecked());
    w->close();
    pumpUntil([&] { return view.viewOf(w) == nullptr; });
}

// A drop list that declares a symbol and a name column shows both in its
// list, while the closed box and the value keep the symbol.
TEST(InputPath, ADropListOfTwoColumnsShowsBothInItsList)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    rt::WindowDecl d = modalDecl(QStringLiteral("Odtwierdzenie dokumentów"), 220);
    auto drop = rt::control("?QDT:SYMBOL", rt::Ctl::DropList);
    drop.columns = QStringList{QStringLiteral("Symbol"), QStringLiteral("Nazwa")};
    d.controls = {drop};
    auto w = rt::Window::create(d, QStringLiteral("Odtwierdzanie"));
    w->open();
    const int list = w->ctl(QStringLiteral("?QDT:SYMBOL"));
    // The first cell of a row is the symbol that serves as the value, the second is the name shown
    // only in the open list.
    w->setRows(list, {rt::row({QStringLiteral("BA"), QStringLiteral("Wyciąg bankowy")}),
                      rt::row({QStringLiteral("KB"), QStringLiteral("Kasa bieżąca")})});
    // The selection counts rows from one and the Qt model from zero, so selected row 2 is index 1
    // in the model checks below.
    w->setSelected(list, 2);
    w->setValue(list, QStringLiteral("KB"));
    ui::WindowView *v = shownView(view, w);
    ASSERT_NE(v, nullptr);
    auto *combo = qobject_cast<QComboBox *>(v->widgetOf(list));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("KB"));
    const QAbstractItemModel *m = combo->model();
    // The number of columns is settled first, because an index outside the model would only give
    // empty data in the checks that follow.
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Wyciąg bankowy"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("Kasa bieżąca"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nazwa"));
    w->close();
    pumpUntil([] { return false; }, 50);
}
