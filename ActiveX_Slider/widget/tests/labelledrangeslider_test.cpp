/*
 * Checks that the two value labels of a labelled slider show the right text, sit beside their
 * handles and stay apart when the handles nearly touch. Each test sizes and fills the widget,
 * shows it and activates its layout, then compares the labels' geometry with the handles, with
 * each other or with the widget.
 */
#include <pennatrix/labelledrangeslider.h>

#include "ActiveX_Slider/widget/tests/sliderfixture.h"

#include <QLabel>
#include <QLayout>
#include <QLocale>

#include <gtest/gtest.h>

namespace pennatrix_tests {
namespace {

// The labels show the values and sit beside their handles as they move.
TEST(LabelledRangeSlider, LabelsFollowTheHandles) {
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        Pennatrix::LabelledRangeSlider labelled(orientation);
        // The C locale keeps the expected texts the same on any machine.
        labelled.setLocale(QLocale::c());
        labelled.slider()->setStyle(fusion());
        labelled.setPrefix(QStringLiteral("$"));
        labelled.resize(orientation == Qt::Horizontal ? QSize(400, 60) : QSize(120, 400));
        labelled.setRange(0, 1000);
        labelled.setValues(250, 750);
        labelled.show();
        // Lays the children out at once, so that the geometry read below is final without running
        // an event loop.
        labelled.layout()->activate();
        std::vector<QLabel*> labels;
        for (QLabel* label : labelled.findChildren<QLabel*>())
            labels.push_back(label);
        ASSERT_EQ(labels.size(), 2u);
        for (auto [handle, text] :
             {std::pair{RangeSlider::LowerHandle, "$250"}, std::pair{RangeSlider::UpperHandle, "$750"}}) {
            // handleRect is in the slider's own coordinates; adding the slider's position makes it
            // comparable with the labels' geometry.
            const QRect at = labelled.slider()->handleRect(handle).translated(labelled.slider()->pos());
            // Found by text, since the order of findChildren does not say which handle a label
            // belongs to.
            const auto found = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) {
                return l->text() == QString::fromLatin1(text);
            });
            ASSERT_NE(found, labels.end()) << text;
            const QRect label = (*found)->geometry();
            if (orientation == Qt::Horizontal) {
                // Centres may differ by a pixel through rounding.
                EXPECT_LE(std::abs(label.center().x() - at.center().x()), 1) << text;
                EXPECT_LE(label.bottom(), at.top());
            } else {
                EXPECT_LE(std::abs(label.center().y() - at.center().y()), 1) << text;
                EXPECT_GE(label.left(), at.right());
            }
        }
    }
}

TEST(LabelledRangeSlider, LabelsOfCloseHandlesDoNotOverlap) {
    Pennatrix::LabelledRangeSlider labelled;
    labelled.slider()->setStyle(fusion());
    labelled.resize(400, 60);
    labelled.setRange(0, 500000);
    // 1000 of 500000 is less than one pixel on a widget 400 wide, so labels centred on their
    // handles would overlap.
    labelled.setValues(250000, 251000);
    labelled.show();
    labelled.layout()->activate();
    const QList<QLabel*> labels = labelled.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_FALSE(labels[0]->geometry().intersects(labels[1]->geometry()));
    for (QLabel* label : labels)
        EXPECT_TRUE(labelled.rect().contains(label->geometry())) << label->text().toStdString();
}

} // namespace
} // namespace pennatrix_tests
