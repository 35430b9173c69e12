/*
 * Renders controls to images to prove that a change made after a paint looks the same as on a
 * control that had it before its first paint. Each table row pairs a maker, which builds a control
 * on a Host's window, with a change applied to that Host. The test paints one Host before and
 * after the change, applies the same change to a second Host that was not rendered yet, and
 * compares the images pixel by pixel. Rows about focus or activation use makers that show and
 * activate the window first.
 */
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/label.h"
#include "platform/controls/optionbutton.h"
#include "platform/controls/trackbar.h"
#include "platform/runtime/tests/namedcase.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::controls;

namespace {

// A control on a window of one colour, at (10, 10).
struct Host {
    // Takes a plain function pointer so that rows can hold makers as constants. The control is
    // made as a child of window, which deletes it, so control is not owned here.
    explicit Host(QWidget* (*make)(QWidget*)) {
        window.resize(220, 70);
        window.setAutoFillBackground(true);
        // Set before the control is made, so that it finds the background in place from the start.
        setUnder(QColor(236, 233, 216));
        control = make(&window);
        control->setGeometry(10, 10, 150, 25);
    }
    // Changes the window's palette only. A control takes these colours over through palette
    // inheritance, and may have to repaint without any setter of its own being called.
    void setUnder(const QColor& color) {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Button, color);
        window.setPalette(palette);
    }
    QImage rendered() {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        // A colour that no control here uses, so pixels that nothing painted would stand out in
        // the image.
        image.fill(Qt::magenta);
        // Renders the window with its children rather than the control alone, so the background
        // under the control and its position are compared too. It works without the window being
        // shown.
        window.render(&image);
        return image;
    }
    QWidget window;
    QWidget* control;
    // Another window, to take the activation from this one.
    QWidget other;
};

template <class Control> QWidget* captioned(QWidget* parent, const char* caption) {
    auto* made = new Control(parent);
    made->setCaption(caption);
    return made;
}
QWidget* label(QWidget* parent) { return captioned<Label>(parent, "Bedrooms"); }
QWidget* checkBox(QWidget* parent) { return captioned<CheckBox>(parent, "Garage"); }
QWidget* optionButton(QWidget* parent) { return captioned<OptionButton>(parent, "Yes"); }
QWidget* commandButton(QWidget* parent) { return captioned<CommandButton>(parent, "E&xit"); }
// Value 2 in the range 0 to 6 leaves room for the rows' changes: moving to 5, or widening the
// range to 12, shifts the handle.
QWidget* trackBar(QWidget* parent) {
    auto* made = new TrackBar(parent);
    made->setRange(0, 6);
    made->setValue(2);
    return made;
}

// Focus needs a shown, active window; its activation arrives as an event.
template <QWidget* (*make)(QWidget*)> QWidget* inActiveWindow(QWidget* parent) {
    // The maker is a template argument, not a parameter, so that inActiveWindow<checkBox> has
    // itself the plain type that LookChange::make stores.
    QWidget* made = make(parent);
    // Lets any control made here accept the focus, whatever its own policy is, so that the later
    // setFocus call can take effect.
    made->setFocusPolicy(Qt::StrongFocus);
    parent->show();
    QApplication::setActiveWindow(parent);
    EXPECT_TRUE(QTest::qWaitForWindowActive(parent));
    return made;
}

// A label whose text turns red while its window is not the active one.
QWidget* inactiveRedLabel(QWidget* parent) {
    // Gives the inactive state a text colour of its own. With the same colour in both states,
    // losing the activation might change no pixel and the row would prove nothing.
    QWidget* made = label(parent);
    QPalette palette = made->palette();
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(200, 0, 0));
    made->setPalette(palette);
    return made;
}

// The cast is unchecked: a row that uses as<Label> must pair it with a maker that builds a Label.
template <class Control> Control& as(Host& host) {
    return *static_cast<Control*>(host.control);
}

// QWidget::setStyle does not take ownership, so the style must outlive every control using it. One
// shared instance kept until the program ends does that.
QStyle* windowsStyle() {
    static const std::unique_ptr<QStyle> style(QStyleFactory::create("Windows"));
    return style.get();
}

// A control keeps its rendering between paints: every change to its pixels must reach the next
// paint exactly as a control made with that change paints it directly.
struct LookChange : platform::testing::NamedCase {
    QWidget* (*make)(QWidget*);
    // Also a plain function pointer, which a lambda without captures converts to. It runs on both
    // Hosts, so it must depend on nothing but the Host given.
    void (*change)(Host&);
};

using ControlLook = testing::TestWithParam<LookChange>;

// The first Host is painted before its change and the second only after it, so a rendering kept
// too long shows up as a difference between them.
TEST_P(ControlLook, ChangeAfterAPaintShowsAsInANewControl) {
    Host kept(GetParam().make);
    const QImage before = kept.rendered();
    // Two paints with nothing changed between them must agree; otherwise a later difference could
    // not be put down to the change.
    ASSERT_EQ(kept.rendered(), before);
    GetParam().change(kept);
    const QImage after = kept.rendered();
    // Guards the row itself: if the change altered no pixel, the comparison with the new control
    // would pass even with an outdated rendering.
    EXPECT_NE(after, before);
    Host fresh(GetParam().make);
    // Applied before the first call of rendered, so this Host has no earlier image from that call
    // to fall back on.
    GetParam().change(fresh);
    EXPECT_EQ(after, fresh.rendered());
}

void resize(Host& h) {
    h.control->resize(120, 30);
}
// Shifts the control by 3 pixels across and 1 down. Its size and state stay as they are, so only
// its place on the window differs.
void move(Host& h) {
    h.control->move(13, 11);
}
void disable(Host& h) {
    h.control->setEnabled(false);
}
void under(Host& h) {
    h.setUnder(QColor(200, 220, 250));
}
void font(Host& h) {
    QFont larger = h.control->font();
    // Relative to the control's present size, so the font grows by 4 points whatever the
    // platform's default is.
    larger.setPointSize(larger.pointSize() + 4);
    h.control->setFont(larger);
}
// Sets several roles at once because the label, check box and command button rows share this
// change, and a control need not draw its text from the same role as another.
void textColour(Host& h) {
    QPalette palette = h.control->palette();
    palette.setColor(QPalette::WindowText, QColor(160, 20, 20));
    palette.setColor(QPalette::ButtonText, QColor(160, 20, 20));
    palette.setColor(QPalette::Base, QColor(250, 250, 180));
    palette.setColor(QPalette::Highlight, QColor(160, 20, 20));
    h.control->setPalette(palette);
}
void style(Host& h) {
    h.control->setStyle(windowsStyle());
}
void hover(Host& h) {
    // Sets by hand the flag Qt keeps for the widget under the pointer, so no real mouse is needed.
    // Setting an attribute does not ask for a repaint, hence the update that follows.
    h.control->setAttribute(Qt::WA_UnderMouse);
    h.control->update();
}
void focus(Host& h) {
    h.control->setFocus(Qt::TabFocusReason);
    // As after a Tab: the styles draw the focus only once the keyboard moved it.
    h.window.setAttribute(Qt::WA_KeyboardFocusChange);
}
// Moves the activation to the Host's second window and waits until it has arrived, since the
// palette group used for painting depends on it. Rendering earlier could still show the active
// colours.
void deactivate(Host& h) {
    h.other.show();
    QApplication::setActiveWindow(&h.other);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&h.other));
}
void layoutDirection(Host& h) {
    h.control->setLayoutDirection(Qt::RightToLeft);
}

// Rows cover what a rendering can depend on: the control's own properties, and also things set
// from outside, such as palette, style, position, activation and the background beneath. A new
// property that affects a control's pixels needs a row here, with a change large enough to alter
// the image.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlLook,
    testing::Values(
        LookChange{{"LabelCaption"}, label, [](Host& h) { as<Label>(h).setCaption("Baths"); }},
        LookChange{{"LabelBold"}, label, [](Host& h) { as<Label>(h).setBold(true); }},
        LookChange{
            {"LabelAlignment"}, label, [](Host& h) { as<Label>(h).setAlignment(Label::Alignment::Right); }},
        LookChange{{"LabelIndent"}, label, [](Host& h) { as<Label>(h).setIndent(12); }},
        LookChange{{"LabelDisabled"}, label, disable}, LookChange{{"LabelFont"}, label, font},
        LookChange{{"LabelTextColour"}, label, textColour},
        LookChange{{"LabelResized"}, label, [](Host& h) { h.control->resize(40, 25); }},
        LookChange{{"LabelMoved"}, label, move}, LookChange{{"LabelUnderIt"}, label, under},
        LookChange{{"LabelWindowInactive"}, inActiveWindow<inactiveRedLabel>, deactivate},
        LookChange{
            {"CheckBoxChecked"}, checkBox, [](Host& h) { as<CheckBox>(h).setValue(CheckBox::kChecked); }},
        LookChange{
            {"CheckBoxGrayed"}, checkBox, [](Host& h) { as<CheckBox>(h).setValue(CheckBox::kGrayed); }},
        LookChange{{"CheckBoxCaption"}, checkBox, [](Host& h) { as<CheckBox>(h).setCaption("View"); }},
        LookChange{{"CheckBoxPressed"}, checkBox, [](Host& h) { as<CheckBox>(h).setDown(true); }},
        LookChange{{"CheckBoxDisabled"}, checkBox, disable}, LookChange{{"CheckBoxFont"}, checkBox, font},
        LookChange{{"CheckBoxTextColour"}, checkBox, textColour},
        LookChange{{"CheckBoxStyle"}, checkBox, style}, LookChange{{"CheckBoxResized"}, checkBox, resize},
        LookChange{{"CheckBoxFocused"}, inActiveWindow<checkBox>, focus},
        LookChange{{"CheckBoxRightToLeft"}, checkBox, layoutDirection},
        LookChange{{"CheckBoxUnderIt"}, checkBox, under},
        LookChange{
            {"OptionButtonSelected"}, optionButton, [](Host& h) { as<OptionButton>(h).setValue(true); }},
        LookChange{
            {"OptionButtonCaption"}, optionButton, [](Host& h) { as<OptionButton>(h).setCaption("No"); }},
        LookChange{{"OptionButtonDisabled"}, optionButton, disable},
        LookChange{{"OptionButtonStyle"}, optionButton, style},
        LookChange{{"OptionButtonMoved"}, optionButton, move},
        LookChange{{"CommandButtonCaption"},
                   commandButton,
                   [](Host& h) { as<CommandButton>(h).setCaption("&Quit"); }},
        LookChange{
            {"CommandButtonPressed"}, commandButton, [](Host& h) { as<CommandButton>(h).setDown(true); }},
        LookChange{
            {"CommandButtonDefault"}, commandButton, [](Host& h) { as<CommandButton>(h).setDefault(true); }},
        LookChange{{"CommandButtonHovered"}, commandButton, hover},
        LookChange{{"CommandButtonFocused"}, inActiveWindow<commandButton>, focus},
        LookChange{{"CommandButtonDisabled"}, commandButton, disable},
        LookChange{{"CommandButtonTextColour"}, commandButton, textColour},
        LookChange{{"CommandButtonStyle"}, commandButton, style},
        LookChange{{"CommandButtonUnderIt"}, commandButton, under},
        LookChange{{"TrackBarValue"}, trackBar, [](Host& h) { as<TrackBar>(h).setValue(5); }},
        LookChange{{"TrackBarRange"}, trackBar, [](Host& h) { as<TrackBar>(h).setMaximum(12); }},
        LookChange{{"TrackBarNoTicks"},
                   trackBar,
                   [](Host& h) { as<TrackBar>(h).setTickPosition(QSlider::NoTicks); }},
        LookChange{{"TrackBarDisabled"}, trackBar, disable},
        LookChange{{"TrackBarFocused"}, inActiveWindow<trackBar>, focus},
        LookChange{{"TrackBarStyle"}, trackBar, style}, LookChange{{"TrackBarResized"}, trackBar, resize},
        LookChange{{"TrackBarUnderIt"}, trackBar, under}),
    platform::testing::caseName);

} // namespace
