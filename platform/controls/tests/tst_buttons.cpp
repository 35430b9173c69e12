/*
 * Checks the button-like controls and the label through what a user or a program does to them:
 * clicks, written values, access keys and disabling. Click events are counted with spies attached
 * after the starting state is set, so that the setup doesn't count. Check boxes raise a click for
 * a change from code as well as from the mouse, while an option button that loses its mark to a
 * neighbour stays silent. The label has no event to count and is judged by its painted pixels.
 */
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/optionbutton.h"
#include "platform/runtime/runtimeerror.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace platform::controls;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name.
class ButtonsTest : public QObject {
    Q_OBJECT

private slots:
    void checkBoxStates_data();
    void checkBoxStates();
    void checkBoxRejectsOtherValues();
    void optionButtonsExclusivePerContainer();
    void optionButtonCanBeCleared();
    void accessKeyClicksAtOnce();
    void disabledLabelIsGrayed();
};

void ButtonsTest::checkBoxStates_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("written"); // -1: the user clicks instead
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click unchecked") << 0 << -1 << 1 << 1;
    QTest::newRow("click checked") << 1 << -1 << 0 << 1;
    // From grayed (2) a click leads to checked (1), not to unchecked.
    QTest::newRow("click grayed") << 2 << -1 << 1 << 1;
    QTest::newRow("code grays") << 1 << 2 << 2 << 1;
    QTest::newRow("code checks") << 0 << 1 << 1 << 1;
    // Writing the value already held is no change and raises no click.
    QTest::newRow("code writes the same value") << 1 << 1 << 1 << 0;
}

void ButtonsTest::checkBoxStates() {
    QFETCH(int, start);
    QFETCH(int, written);
    QFETCH(int, value);
    QFETCH(int, clicks);
    CheckBox box;
    box.setCaption("Tiny");
    box.setExtent(0, 0, 615, 255);
    box.setValue(start);
    QCOMPARE(box.value(), start);
    // Attached after the start value is written, as that write can raise a click of its own.
    QSignalSpy spy(&box, &CheckBox::clickEvent);
    if (written < 0)
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2));
    else
        box.setValue(written);
    QCOMPARE(box.value(), value);
    QCOMPARE(spy.count(), clicks);
}

void ButtonsTest::checkBoxRejectsOtherValues() {
    CheckBox box;
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, box.setValue(3));
    // A refused value must leave the old one in place.
    QCOMPARE(box.value(), 0);
}

void ButtonsTest::optionButtonsExclusivePerContainer() {
    Form form;
    form.setScaleMode(ScaleMode::Pixels);
    auto* garage = new Frame(&form);
    auto* view = new Frame(&form);
    garage->setExtent(0, 0, 300, 25);
    view->setExtent(0, 30, 300, 25);
    // Filled frame by frame: 0 to 2 belong to garage, 3 to 5 to view.
    std::vector<OptionButton*> options;
    for (Frame* frame : {garage, view}) {
        frame->setScaleMode(ScaleMode::Pixels);
        for (int i = 0; i < 3; ++i) {
            auto* option = new OptionButton(frame);
            option->setCaption("Option");
            option->setExtent(float(100 * i), 0, 90, 25);
            options.push_back(option);
        }
    }
    // One choice in each group, to show that a click in the first leaves the second alone.
    options[2]->setValue(true);
    options[5]->setValue(true);
    QSignalSpy chosen(options[0], &OptionButton::clickEvent);
    QSignalSpy dropped(options[2], &OptionButton::clickEvent);
    QTest::mouseClick(options[0], Qt::LeftButton, {}, QPoint(6, 12));
    // Clicking option 0 clears option 2 in the same frame, while option 5 in the other frame keeps
    // its mark.
    const std::vector<bool> expected{true, false, false, false, false, true};
    std::vector<bool> values;
    std::transform(options.begin(), options.end(), std::back_inserter(values),
                   [](auto* o) { return o->value(); });
    QCOMPARE(values, expected);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(dropped.count(), 0);
}

void ButtonsTest::optionButtonCanBeCleared() {
    Frame frame;
    auto* yes = new OptionButton(&frame);
    auto* no = new OptionButton(&frame);
    yes->setValue(true);
    yes->setValue(false);
    // Code may leave a group with nothing chosen; clearing one option must not choose the other.
    QVERIFY(!yes->value());
    QVERIFY(!no->value());
    no->setValue(true); // the group stays exclusive afterwards
    yes->setValue(true);
    QVERIFY(!no->value());
}

void ButtonsTest::accessKeyClicksAtOnce() {
    Form form;
    form.setScaleMode(ScaleMode::Pixels);
    form.setClientSize({200, 100});
    auto* exit = new CommandButton(&form);
    exit->setCaption("E&xit");
    exit->setExtent(8, 8, 113, 25);
    QSignalSpy spy(exit, &CommandButton::clickEvent);
    form.show();
    QApplication::setActiveWindow(&form);
    // Qt matches shortcuts for the active window, so the key must not be sent before the form is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The key goes to the form, not the button, and is found through the & before the x in the
    // caption. The count is read with no waiting, so the click must come within the key press
    // itself.
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(spy.count(), 1);
    // No caption claims Y, so the count must stay at 1.
    QTest::keyClick(&form, Qt::Key_Y, Qt::AltModifier);
    QCOMPARE(spy.count(), 1);
}

void ButtonsTest::disabledLabelIsGrayed() {
    // Finds the lowest sum of red, green and blue in the painted label, which stands for the text
    // colour whatever the font or smoothing.
    auto darkest = [](Label& label) {
        const QImage shot = label.grab().toImage();
        // The sum for white, 765, is the highest possible, so the first pixel can only lower or
        // equal it.
        int least = 255 * 3;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                least = std::min(least, qRed(p) + qGreen(p) + qBlue(p));
            }
        return least;
    };
    Label label;
    label.setCaption("Year Built:");
    label.resize(80, 17);
    const int enabled = darkest(label);
    label.setEnabled(false);
    const int disabled = darkest(label);
    // The margin of 60 is 20 per channel for a gray, enough that a tiny rendering difference
    // doesn't pass as graying.
    QVERIFY2(enabled < disabled - 60, qPrintable(QString("%1 vs %2").arg(enabled).arg(disabled)));
}

QTEST_MAIN(ButtonsTest)
#include "tst_buttons.moc"
