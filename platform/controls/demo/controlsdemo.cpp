// A window with one of each control, for looking at them by hand: drag over the picture box with the
// left button to move the small box, click a coloured square to bring it to the front.
// With a file name as argument it saves a picture of the window instead of showing it.

#include "platform/com/controlhosting.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/form.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/optionbutton.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/shape.h"
#include "platform/controls/trackbar.h"
#include "platform/controls/windowlesssite.h"

#include <QApplication>
#include <QPainter>

using namespace platform::controls;

namespace {

// A reference-counted coloured box to put in a windowless site. It must be made with new: it
// starts with one reference, owned by its creator, and the private destructor leaves release() as
// the way to end it.
class Square final : public platform::com::IWindowlessControl {
public:
    explicit Square(QColor color)
        : mColor(color) {}
    platform::com::HResult queryInterface(const platform::com::Guid&, void**) override {
        return platform::com::HResult::NoInterface;
    }
    std::uint32_t addRef() override { return ++mRefs; }
    std::uint32_t release() override {
        // The count is kept in a local because mRefs is gone once the object has deleted itself.
        const std::uint32_t left = --mRefs;
        if (left == 0)
            delete this;
        return left;
    }
    void setSite(platform::com::IControlSite*) override {}
    void draw(QPainter& painter, const QRectF& bounds) override {
        painter.fillRect(bounds, mColor);
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past its rectangle on the right and bottom, so a
        // 33 by 41 box is outlined as 32 by 40 to stay inside its bounds.
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    }
    bool hitTest(const QPointF&, const QRectF&) override { return true; }
    void mousePress(int, int, const QPointF&) override { pressed = true; }

    bool pressed = false;

private:
    ~Square() = default;
    QColor mColor;
    std::uint32_t mRefs = 1;
};

QImage sampleMap() {
    QImage map(320, 240, QImage::Format_RGB32);
    QPainter painter(&map);
    // A new QImage holds undefined pixels, so the whole map is filled before the lines go on.
    painter.fillRect(map.rect(), QColor(236, 232, 220));
    painter.setPen(QPen(QColor(250, 250, 250), 8));
    // Five slanted streets start at x = 20, 80, 140, 200 and 260, each ending 30 pixels further
    // right at the bottom edge.
    for (int x = 20; x < 320; x += 60)
        painter.drawLine(x, 0, x + 30, 240);
    for (int y = 30; y < 240; y += 50)
        painter.drawLine(0, y, 320, y - 10);
    return map;
}

// Fills the left part of the form. The widgets are made with new and given a parent, which deletes
// them, so nothing here keeps or frees them.
void buildFilters(Form& form) {
    auto* frame = new Frame(&form);
    frame->setCaption("Size");
    frame->setCaptionBold(true);
    frame->setExtent(120, 120, 5055, 2400);
    const char* rows[] = {"Bedrooms", "Full Baths", "Half Baths"};
    // Rows are 360 units apart: the labels and check boxes start at 480, 840 and 1200, the taller
    // sliders 120 units above them.
    for (int i = 0; i < 3; ++i) {
        auto* label = new Label(frame);
        label->setCaption(rows[i]);
        label->setExtent(360, float(480 + 360 * i), 1095, 255);
        auto* slider = new TrackBar(frame);
        slider->setRange(0, 5);
        slider->setExtent(1920, float(360 + 360 * i), 2415, 375);
        auto* show = new CheckBox(frame);
        show->setExtent(4560, float(480 + 360 * i), 255, 255);
        // The three boxes get the values 0, 1 and 2, one each.
        show->setValue(i);
    }
    auto* line = new Line(frame);
    line->setColor(QColor(128, 128, 128));
    line->setPoints(4440, 240, 4440, 2280);
    auto* disabled = new Label(frame);
    disabled->setCaption("Year Built:");
    disabled->setEnabled(false);
    disabled->setExtent(360, 1680, 1095, 255);
    const char* options[] = {"Yes", "No", "Doesn't Matter"};
    for (int i = 0; i < 3; ++i) {
        auto* option = new OptionButton(frame);
        option->setCaption(options[i]);
        // Options start at 1680, 2400 and 3120; the last is wider to hold its longer caption.
        option->setExtent(float(1680 + 720 * i), 1920, i == 2 ? 1455 : 615, 375);
        option->setValue(i == 2);
    }
    const QColor greens[] = {{192, 255, 192}, {0, 255, 0}, {0, 192, 0}, {0, 64, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* band = new Shape(&form);
        band->setFilled(true);
        band->setBorder(false);
        band->setFillColor(greens[i]);
        // Each band is 495 wide but the next starts after 480, so neighbours overlap by 15 units
        // and no gap shows between the greens.
        band->setExtent(float(2160 + 480 * i), 2640, 495, 135);
    }
    auto* circle = new Shape(&form);
    circle->setKind(Shape::Kind::Circle);
    circle->setFilled(true);
    circle->setFillColor(greens[2]);
    circle->setExtent(600, 2640, 375, 375);
    auto* exit = new CommandButton(&form);
    exit->setCaption("E&xit");
    exit->setExtent(120, 3240, 1695, 375);
    QObject::connect(exit, &CommandButton::clickEvent, &form, &QWidget::close);
}

void buildMap(Form& form) {
    auto* map = new PictureBox(&form);
    // Sets the units for what lies inside the box; the box's own extent on the next line is still
    // in the form's units.
    map->setScaleMode(ScaleMode::Pixels);
    map->setExtent(5400, 120, 4950, 3750);
    map->setPicture(sampleMap());
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    // The squares start at (200, 140), (220, 155) and (240, 170) and overlap, so their stacking
    // order can be seen. The release() drops the creator's reference that new Square began with,
    // leaving the square's life to the references its site holds.
    for (int i = 0; i < 3; ++i)
        map->addSite(new Square(colours[i]), nullptr, QRectF(200 + 20 * i, 140 + 15 * i, 33, 41))
            ->control()
            ->release();
    auto* zoom = new PictureBox(map);
    zoom->setScaleMode(ScaleMode::Pixels);
    zoom->setExtent(0, 0, 152, 136);
    auto* enlarged = new Image(zoom);
    enlarged->setPicture(sampleMap());
    enlarged->setStretch(true);
    // Twice the 320 by 240 of the sample map, which is where the factor 2 in the mouse handler
    // comes from; change both together.
    enlarged->setExtent(0, 0, 640, 480);
    // With zoom as the context object, the connection ends when zoom is destroyed, so the handler
    // can't run on a dead box.
    QObject::connect(map, &Container::mouseMove, zoom, [zoom, enlarged](int button, int, float x, float y) {
        if (button != kLeftButton)
            return;
        zoom->setLeft(x);
        zoom->setTop(y);
        // The picture moves against the box at twice the distance: with the box at (100, 50) the
        // image goes to (-200, -100), so the box's corner shows map pixel (100, 50) enlarged.
        enlarged->setLeft(-2 * x);
        enlarged->setTop(-2 * y);
    });
}

} // namespace

int main(int argc, char** argv) {
    // The application object has to exist before any widget, and being declared first it also
    // outlives the form.
    QApplication app(argc, argv);
    Form form;
    form.setWindowTitle("Platform controls");
    form.setClientSize({700, 270});
    buildFilters(form);
    buildMap(form);
    // grab() renders the form without showing it, so this path needs no event loop; the exit code
    // is 0 when the picture was saved and 1 when it wasn't.
    if (argc > 1)
        return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    form.show();
    return app.exec();
}
