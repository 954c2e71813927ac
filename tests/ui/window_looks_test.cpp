// What the windows' looks come to on the screen: pictures in the columns
// that show them, headers placed on their own, texts that are not cut,
// labels in their declared colours and fonts.
#include "window_walk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QToolButton>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The tests open real windows on the small company's frame, find a control's widget by its id and
// read what it holds: icons, texts, alignments, palette, font and geometry. The helpers cast to
// the expected widget class and give null for another, so each result is asserted before use. Rows
// and swapped pictures may come after the window does, hence the pumping before they are read.
// Pictures are compared as images rendered at 16 pixels.
QTreeWidget *treeOf(ui::WindowView *v, const char *id)
{
    return qobject_cast<QTreeWidget *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
}

QLabel *labelOf(ui::WindowView *v, const char *id)
{
    return qobject_cast<QLabel *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
}

/** A window on the screen, given a moment to lay itself out. */
ui::WindowView *opened(walk::OnScreen &screen, const char *procedure, const char *parameter = "")
{
    ui::WindowView *v = screen.open(QString::fromLatin1(procedure), QString::fromLatin1(parameter));
    // The condition never holds, so the events run for the full 100 ms. This happens also when no
    // window came and v is null, which is why callers assert the result.
    walk::pump([] { return false; }, 100);
    return v;
}

} // namespace

TEST(WindowLooks, TheCompanyListsFlagsAndAttachmentsArePictures)
{
    walk::OnScreen screen;
    // Needs the company that the screen's workplace has stored, and must come before the window
    // opens and reads its list. The 2 written here is the count expected in column 8 below.
    db::execute(QStringLiteral("insert into ZD_ZALACZNIK_FIRMA (ID_FIRMY, PRGKOD, LICZBA_ZALACZNIKOW) "
                               "select id_firmy, 1, 2 from FIRMA where id_firmy <> 0"));
    ui::WindowView *v = screen.open(QStringLiteral("Firma"));
    ASSERT_NE(v, nullptr);
    QTreeWidget *list = treeOf(v, "?LIST");
    ASSERT_NE(list, nullptr);
    // The view can be on the screen before its rows are, and topLevelItem(0) would be null in an
    // empty list.
    ASSERT_TRUE(walk::pump([&] { return list->topLevelItemCount() > 0; }, 3000));
    QTreeWidgetItem *row = list->topLevelItem(0);
    // Both halves are needed: a picture drawn beside the old text sign would pass the icon check
    // alone.
    for (int c = 3; c <= 7; ++c) {
        EXPECT_FALSE(row->icon(c).isNull()) << "flag column " << c << " shows its picture";
        EXPECT_EQ(row->text(c), QString()) << "flag column " << c << " shows no sign";
    }
    EXPECT_FALSE(row->icon(8).isNull()) << "the attachments carry their picture";
    EXPECT_EQ(row->text(8), QStringLiteral("2"));
    EXPECT_TRUE(row->icon(1).isNull()) << "the name has none";
}

TEST(WindowLooks, TheActivityLogCentresItsHeadersAndShowsADateWhole)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "Uzytkownik_log");
    ASSERT_NE(v, nullptr);
    QTreeWidget *list = treeOf(v, "?LIST1");
    ASSERT_NE(list, nullptr);
    for (int c = 0; c < list->columnCount(); ++c)
        EXPECT_TRUE(list->headerItem()->textAlignment(c) & Qt::AlignHCenter) << "header " << c;
    // the date and the time stay right under their centred headers
    for (int c : {3, 4})
        EXPECT_FALSE(list->headerItem()->textAlignment(c) & Qt::AlignRight) << "header " << c;
    // Measured in the list's own font, so the check follows whatever font the platform gives. The
    // section must be strictly wider than the text.
    const QFontMetrics fm = list->fontMetrics();
    EXPECT_GT(list->header()->sectionSize(3), fm.horizontalAdvance(QStringLiteral("24-12-2026")));
    EXPECT_GT(list->header()->sectionSize(4), fm.horizontalAdvance(QStringLiteral("23:59:58")));
}

// The VAT months' year box offers only the years whose months the program
// can store and show, and a month carries one mark: its picture.
TEST(WindowLooks, TheVatMonthsOfferRealYearsAndOneMarkAMonth)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "Zamykanie_okresu_VAT");
    ASSERT_NE(v, nullptr);
    auto *year = qobject_cast<QSpinBox *>(v->widgetOf(v->window()->ctl(QStringLiteral("?ROK_VAT"))));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->minimum(), 1801);
    EXPECT_EQ(year->maximum(), 9999);
    QTreeWidget *list = treeOf(v, "?LIST1");
    ASSERT_NE(list, nullptr);
    // One row for each month; the first and the last, rows 0 and 11, stand for the year below.
    ASSERT_TRUE(walk::pump([&] { return list->topLevelItemCount() == 12; }, 3000));
    for (int r : {0, 11}) {
        EXPECT_FALSE(list->topLevelItem(r)->icon(0).isNull()) << "row " << r;
        EXPECT_EQ(list->topLevelItem(r)->text(0), QString()) << "row " << r;
    }
}

TEST(WindowLooks, ALabelDeclaredRedIsRedAndHasNoTooltip)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "Zamknij_system");
    ASSERT_NE(v, nullptr);
    QLabel *label = labelOf(v, "?STRING2");
    ASSERT_NE(label, nullptr);
    // WindowText is the palette role in which a QLabel draws its plain text.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label->toolTip(), QString()) << "a colour is never a tooltip";
}

TEST(WindowLooks, TheUserSettingsHeaderIsTwelvePointBoldBesideItsPicture)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "ParamNoSys", "0");
    ASSERT_NE(v, nullptr);
    QLabel *header = labelOf(v, "?STR_PPF");
    ASSERT_NE(header, nullptr);
    // pointSize() gives -1 for a font sized in pixels, so the header's font has to be set in
    // points to pass.
    EXPECT_EQ(header->font().pointSize(), 12);
    EXPECT_TRUE(header->font().bold());
    EXPECT_NE(v->widgetOf(v->window()->ctl(QStringLiteral("?IMAGE1"))), nullptr);
    QTreeWidget *list = treeOf(v, "?LIST2");
    ASSERT_NE(list, nullptr);
    // Only the proportion is checked, as pixels vary with the font: beside a values column of 70
    // pixels the names need at least 141.
    EXPECT_GT(list->header()->sectionSize(0), 2 * list->header()->sectionSize(1)) << "the names take the room, the values 70 units";
}

TEST(WindowLooks, TheParameterEditorsSearchStaysAtTheTopRight)
{
    walk::OnScreen screen;
    // Done before the editors open, so both are laid out in this frame rather than in the 1024 by
    // 700 one that openFrame leaves.
    screen.view.frame()->resize(1200, 900);
    for (const char *procedure : {"ParamSys", "ParamNoSys"}) {
        SCOPED_TRACE(procedure);
        ui::WindowView *v = opened(screen, procedure, "0");
        ASSERT_NE(v, nullptr);
        QWidget *search = v->widgetOf(v->window()->ctl(QStringLiteral("?SZUKAJ")));
        QWidget *list = v->widgetOf(v->window()->ctl(QStringLiteral("?LIST2")));
        ASSERT_NE(search, nullptr);
        ASSERT_NE(list, nullptr);
        // The distance from the search field's right edge to the view's, measured afresh at each
        // call. In a view 800 wide with that edge at 780 the gap is 20, below the limit of 100;
        // widened to 960, the edge must then lie between 936 and 944.
        auto rightGap = [&] { return v->width() - search->mapTo(v, QPoint(search->width(), 0)).x(); };
        // Both points are mapped into the view, since the two widgets need not share a parent and
        // their own positions could not be compared.
        EXPECT_LT(search->mapTo(v, QPoint(0, search->height())).y(), list->mapTo(v, QPoint(0, 0)).y()) << "above the lists";
        const int gap = rightGap();
        EXPECT_LT(gap, v->width() / 8) << "at the right";
        // The host is resized, as a user would do it, and the view has to follow. The new layout
        // needs the events pumped below before the gap is read again.
        v->host()->resize(v->host()->size() + QSize(160, 0));
        walk::pump([] { return false; }, 100);
        EXPECT_NEAR(rightGap(), gap, 4) << "and it stays there in a wider window";
        // Ends this editor's thread before the next one starts, so the two never share the frame.
        walk::closeEverything();
    }
}

TEST(WindowLooks, TheQuickFilterBoxShowsThePictureItsProcedureSwapsIn)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "Uzytkownik_log");
    ASSERT_NE(v, nullptr);
    const int box = v->window()->ctl(QStringLiteral("?SZYBKI_FILTR"));
    auto *check = qobject_cast<QAbstractButton *>(v->widgetOf(box));
    ASSERT_NE(check, nullptr);
    auto shows = [&](const char *icon) {
        // QIcon has no comparison of its own, so both are rendered at the same size and their
        // pixels compared.
        return check->icon().pixmap(16).toImage() == ui::fileIcon(QString::fromLatin1(icon)).pixmap(16).toImage();
    };
    EXPECT_TRUE(shows("filtr.ico"));
    // Swaps the picture on the window's model, not on the widget, so the test covers the way from
    // the model to the screen.
    rt::swapIcon(*v->window(), box, QStringLiteral("~filtr_on.ico"));
    EXPECT_TRUE(walk::pump([&] { return shows("~filtr_on.ico"); }, 2000)) << "a filter that holds";
    // Also guards the comparison itself: if neither file gave a picture, two empty images would be
    // equal, the checks above would pass and this one would fail.
    EXPECT_FALSE(shows("filtr.ico"));
}

TEST(WindowLooks, AFieldButtonWithoutAPictureShowsTheProgramsSignOrItsWords)
{
    struct Case {
        const char *procedure, *button;
        const char *sign;    // the program's picture it shows, or none
        const char *words;   // what it reads without one
    };
    // A null sign selects the branch for words. The first two cases leave words empty because it
    // is compared only in that branch: "?B_HISTORIAMP" must have no icon and show its text alone,
    // the others their picture alone.
    const Case cases[] = {
        {"Firma", "?B_ODSWIEZ", "refresh.ico", ""},
        {"Lata_Obrotowe", "?B_FILTR", "filtr.ico", ""},
        {"Up_Firma", "?B_HISTORIAMP", nullptr, "Historia statusu małego podatnika firmy"},
    };
    // The style's own information picture, rendered at the size used for the buttons, so that a
    // button falling back to it is recognised.
    const QImage information = QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(16).toImage();
    walk::OnScreen screen;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        ui::WindowView *v = opened(screen, c.procedure);
        ASSERT_NE(v, nullptr);
        auto *button = qobject_cast<QToolButton *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(c.button))));
        ASSERT_NE(button, nullptr);
        const QImage shown = button->icon().pixmap(16).toImage();
        EXPECT_TRUE(shown != information) << "no button reads as an information";
        if (c.sign) {
            EXPECT_TRUE(shown == ui::fileIcon(QString::fromLatin1(c.sign)).pixmap(16).toImage()) << c.sign;
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        } else {
            EXPECT_TRUE(button->icon().isNull());
            EXPECT_EQ(button->text(), QString::fromUtf8(c.words));
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
        }
        walk::closeEverything();
    }
}
