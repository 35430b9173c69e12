// How RangeSlider looks: drawn by the style with its palette and style sheets, the classic look on
// request, and stretched by layouts.
#include "ActiveX_Slider/widget/tests/sliderfixture.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennatrix_tests {
namespace {

// The classic look must show this frame colour, as the check at pixel (60, 3) expects, while a
// picture in the style's own look must hold none of it.
const QColor kClassicFrame(212, 208, 200);

// Draws the widget, which need not be shown, into an image of its own size. A new QImage holds
// undefined pixels, so the magenta fill keeps spots the widget leaves unpainted equal from one
// picture to the next; without it two pictures could differ by chance.
QImage picture(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// Counts exact matches: a pixel that antialiasing has blended one step away from the colour is
// left out.
int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// setColor() without a colour group sets the role for the active, inactive and disabled groups
// alike, so these roles look the same whether or not the widget's window is active.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 45));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::Button, QColor(60, 60, 60));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return palette;
}

TEST(RangeSliderLook, FollowsTheStylesDarkPalette) {
    auto slider = newSlider();
    slider->setPalette(darkPalette());
    slider->setAutoFillBackground(true);
    slider->setValues(30, 70);
    const QImage image = picture(slider.get());
    EXPECT_EQ(pixelsOf(image, kClassicFrame), 0);
    // Mostly the dark window, and the span in the palette's highlight.
    EXPECT_GT(pixelsOf(image, QColor(45, 45, 45)), image.width() * image.height() / 3);
    const QRect span = slider->handleRect(RangeSlider::SpanHandle);
    // The check on this pixel leaves the style room to shade the highlight: plain (42, 130, 218)
    // has 218 - 42 = 176 more blue than red, well over 60, while the grey of the window gives 0.
    const QColor inSpan = image.pixelColor(span.center().x(), slider->height() / 2);
    EXPECT_GT(inSpan.blue(), inSpan.red() + 60) << inSpan.name().toStdString();
}

TEST(RangeSliderLook, DisabledLooksDifferentInEitherLook) {
    for (RangeSlider::Look look : {RangeSlider::StyleLook, RangeSlider::ClassicLook}) {
        auto slider = newSlider();
        slider->setLook(look);
        slider->setValues(30, 70);
        // This picture has to be taken before the slider is disabled, as it is what the disabled
        // one is compared with.
        const QImage enabled = picture(slider.get());
        slider->setEnabled(false);
        EXPECT_NE(picture(slider.get()), enabled) << look;
    }
}

TEST(RangeSliderLook, StyleSheetReachesTheSubcontrols) {
    auto slider = newSlider();
    slider->setValues(30, 70);
    // In a style sheet's type selector "--" stands for the "::" of a C++ namespace. The plain
    // colours tell the parts apart: green between the handles, red for the handles, blue for the
    // groove outside them.
    slider->setStyleSheet(QStringLiteral(
        "Pennatrix--RangeSlider::groove:horizontal { height: 6px; background: rgb(0, 0, 255); }"
        "Pennatrix--RangeSlider::sub-page:horizontal { background: rgb(0, 255, 0); }"
        "Pennatrix--RangeSlider::add-page:horizontal { background: rgb(0, 0, 255); }"
        "Pennatrix--RangeSlider::handle:horizontal { width: 10px; margin: -4px 0; background: rgb(255, 0, "
        "0); }"));
    const QImage image = picture(slider.get());
    // The rectangles are asked for after the style sheet is set, because the sheet decides the
    // handle's width.
    const QRect lower = slider->handleRect(RangeSlider::LowerHandle);
    const QRect span = slider->handleRect(RangeSlider::SpanHandle);
    const int middle = slider->height() / 2;
    EXPECT_EQ(lower.width(), 10);
    EXPECT_EQ(image.pixelColor(lower.center()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(span.center().x(), middle), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(lower.left() / 2, middle), QColor(0, 0, 255));
}

TEST(RangeSliderLook, ClassicLookIsTheComponents) {
    auto slider = newSlider();
    slider->setLook(RangeSlider::ClassicLook);
    EXPECT_EQ(slider->sizeHint(), QSize(154, 27));
    // newSlider() makes the slider 300 pixels long, but the coordinates below hold for the hinted
    // size of 154 by 27.
    slider->resize(slider->sizeHint());
    const QImage image = picture(slider.get());
    EXPECT_EQ(image.pixelColor(60, 3), kClassicFrame);
    // With the values at the ends of the scale one pixel stays free beside each thumb: 1 on the
    // left, and 154 - (141 + 12) = 1 on the right.
    EXPECT_EQ(slider->handleRect(RangeSlider::LowerHandle), QRect(1, 2, 12, 23));
    EXPECT_EQ(slider->handleRect(RangeSlider::UpperHandle), QRect(141, 2, 12, 23));
    // The black track line joins the thumbs.
    EXPECT_EQ(image.pixelColor(77, 13), QColor(Qt::black));
}

// In a layout the slider takes the whole length it is given, in either orientation.
TEST(RangeSliderLook, StretchesInLayouts) {
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QWidget window;
        // The casts give both branches of the conditional one type. Passing the window to the
        // constructor installs the layout on it.
        auto* layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(&window))
                                                     : static_cast<QBoxLayout*>(new QVBoxLayout(&window));
        layout->setContentsMargins(0, 0, 0, 0);
        auto* slider = new RangeSlider(orientation);
        slider->setStyle(fusion());
        layout->addWidget(slider);
        window.resize(500, 500);
        // The window is never shown, so the layout is made to place the slider now instead of
        // waiting for events.
        layout->activate();
        const QRect upper = slider->handleRect(RangeSlider::UpperHandle);
        if (orientation == Qt::Horizontal) {
            EXPECT_EQ(slider->width(), 500);
            EXPECT_GT(upper.right(), 490);
        } else {
            EXPECT_EQ(slider->height(), 500);
            // Vertically the maximum is at the top, so the upper handle lies within the first 10
            // pixels and the lower one ends in the last 10.
            EXPECT_LT(upper.top(), 10);
            EXPECT_GT(slider->handleRect(RangeSlider::LowerHandle).bottom(), 490);
        }
    }
}

} // namespace
} // namespace pennatrix_tests
