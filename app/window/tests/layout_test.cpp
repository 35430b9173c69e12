/*
 * Compares the window as built with what its layout promises: captions that fit, a glyph where the
 * house check expects it, bold headings, the Exit shortcut and the tab order. Each test writes a
 * map and a house list into its own folder before openWindow() opens the form on it. Most lists
 * are empty because the controls are the subject; the sight test adds the one house whose glyph it
 * measures. The tab test alone calls show(), as it needs the focus; the others read geometry and
 * properties straight from the form.
 */
#include "app/data/mapwindowlayout.h"
#include "app/startup/tests/windowfixture.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brellix {
namespace {

using testing::AppFolder;

// Room a check box or option button needs for its indicator and the gap before its caption.
int indicatorRoom(const QAbstractButton* button, QStyle::PixelMetric indicator, QStyle::PixelMetric spacing) {
    // A control without a caption has no gap. With an indicator 13 wide and a gap of 6, say, a
    // captioned box needs 19 besides its text and an empty one 13.
    const int gap = button->text().isEmpty() ? 0 : button->style()->pixelMetric(spacing, nullptr, button);
    return button->style()->pixelMetric(indicator, nullptr, button) + gap;
}

TEST(LayoutTest, EveryCaptionFitsItsBox) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({});
    auto form = testing::openWindow(folder);
    int checked = 0;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(needed, label->width()) << "label \"" << label->text().toStdString() << "\"";
        ++checked;
    }
    for (const QCheckBox* box : form->findChildren<QCheckBox*>()) {
        const int needed = box->fontMetrics().horizontalAdvance(box->text()) +
                           indicatorRoom(box, QStyle::PM_IndicatorWidth, QStyle::PM_CheckBoxLabelSpacing);
        EXPECT_LE(needed, box->width()) << "check box \"" << box->text().toStdString() << "\"";
        ++checked;
    }
    for (const QRadioButton* option : form->findChildren<QRadioButton*>()) {
        const int needed =
            option->fontMetrics().horizontalAdvance(option->text()) +
            indicatorRoom(option, QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_RadioButtonLabelSpacing);
        EXPECT_LE(needed, option->width()) << "option \"" << option->text().toStdString() << "\"";
        ++checked;
    }
    // Guards against loops that find nothing: with empty lists no caption would be measured and
    // the test would pass.
    EXPECT_GE(checked, 60);
}

// The house check warns about houses whose glyph's centre is out of sight by mapSight(); the window
// as built must place the glyph so and hide exactly those rows and columns: the Details panel over
// the map's top rows, the box's client area as wide and high.
TEST(LayoutTest, TheMapShowsWhatTheHouseCheckSaysItShows) {
    AppFolder folder;
    folder.writeMap();
    testing::House house;
    folder.writeHouses({house});
    auto form = testing::openWindow(folder);
    const QPointF middle = form->houseSymbol(1).extent().center();
    const MapPixel centre = glyphCentre(int(house.x), int(house.y));
    // The cast drops the fraction, so a middle at 120.5 agrees with a centre pixel of 120.
    EXPECT_EQ(int(middle.x()), centre.x);
    EXPECT_EQ(int(middle.y()), centre.y);
    const MapSight sight = mapSight();
    const QRect client = form->picMap->clientRect();
    EXPECT_EQ(client.width(), sight.right - sight.left);
    EXPECT_EQ(client.height(), sight.bottom);
    // Translates a pixel of the map's client area to the form and asks which child lies on top
    // there; a label inside the frame counts as the frame itself.
    const auto underPanel = [&](int x, int y) {
        const QPoint at = form->picMap->mapTo(form.get(), client.topLeft() + QPoint(x, y));
        QWidget* shown = form->childAt(at);
        return shown == form->Frame8 || form->Frame8->isAncestorOf(shown);
    };
    // Left edge, middle and last column, each at the last covered row and the first clear one. If
    // top were 40, row 39 must be covered and row 40 free.
    for (int x : {0, sight.right / 2, sight.right - 1}) {
        EXPECT_TRUE(underPanel(x, sight.top - 1)) << x;
        EXPECT_FALSE(underPanel(x, sight.top)) << x;
    }
    EXPECT_GT(sight.top, 0);
}

TEST(LayoutTest, HeadingsAndFrameCaptionsAreBold) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({});
    auto form = testing::openWindow(folder);
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(form->lblDetailsHead(k).isBold()) << k;
        EXPECT_FALSE(form->lblDetails(k).isBold()) << k;
    }
    for (const pc::Frame* frame : {form->Frame8, form->Frame5, form->Frame1, form->Frame2})
        EXPECT_TRUE(frame->isCaptionBold()) << frame->caption().toStdString();
    EXPECT_FALSE(form->Label1->isBold());
    // pixelSize() is -1 for a font set in points, so this also requires a size given in pixels.
    EXPECT_DOUBLE_EQ(form->font().pixelSize(), 11);
}

TEST(LayoutTest, AltXTriggersExit) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({});
    auto form = testing::openWindow(folder);
    EXPECT_EQ(form->cmdExit->text(), QStringLiteral("E&xit"));
    // Qt derives a button's shortcut from the letter after the & in its caption, so changing the
    // caption can change the key.
    EXPECT_EQ(form->cmdExit->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
}

TEST(LayoutTest, TabVisitsTheFilterControlsInTheirOrder) {
    AppFolder folder;
    folder.writeMap();
    folder.writeHouses({});
    auto form = testing::openWindow(folder);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::vector<QWidget*> expected = {&form->chkStyle(0),    &form->chkStyle(2),
                                            &form->chkStyle(1),    form->sliderBedrooms,
                                            form->sliderFullBaths, form->sliderHalfBaths};
    expected.front()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), expected.front());
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "step " << i;
    }
}

} // namespace
} // namespace brellix
