/*
 * Checks PictureBox as a surface for a picture, as a container for children and windowless sites,
 * and as a source of mouse moves, and then loadPicture on good and bad files. The drawing tests
 * grab the widget into an image and compare single pixels. The pointer tests build a Scene with
 * makeScene and feed it through send; a lambda on the map's mouseMove signal collects what the map
 * reports in Scene::moves. Many expected numbers include the border of 2 pixels, since child and
 * site positions count from the client corner inside it.
 */
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/picture.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/windowlesssite.h"
#include "platform/runtime/runtimeerror.h"
#include "testglyph.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace platform::controls;

namespace {

// Every pixel different, so that an offset or a scale by one pixel shows.
QImage gradientPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    // Red carries the column and green the row: pixel (9, 7) is 110, 100, 200. qRgb keeps eight
    // bits of each channel, so the values wrap from column 24 and row 23, which only the 64 x 48
    // picture reaches.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(20 + 10 * x, 30 + 10 * y, 200));
    return picture;
}

// One reported move: the mask of the buttons held, and the position in the scale units of the box
// that reported it, which are pixels in these tests.
struct Move {
    int button;
    float x;
    float y;
};

} // namespace

class PictureBoxTest : public QObject {
    Q_OBJECT

private slots:
    void pictureUnscaledAtClientCorner_data();
    void pictureUnscaledAtClientCorner();
    void childrenClippedToClientArea();
    void childrenPlacedInScaleUnits_data();
    void childrenPlacedInScaleUnits();
    void moveReportsHeldButtons_data();
    void moveReportsHeldButtons();
    void pressOnBackgroundCapturesPointer();
    void pressOnChildOrSiteGivesNoMoves_data();
    void pressOnChildOrSiteGivesNoMoves();
    void loadPictureReadsJpeg();
    void loadPictureNamesTheFile_data();
    void loadPictureNamesTheFile();

private:
    // The window for the pointer tests: picMap at (10, 10) with a child picture box and one site.
    struct Scene {
        // The Scene holds only the form by value. The pointers below are not deleted by it; they
        // are created under the form or the map and must not be used once the Scene is gone.
        Form form;
        PictureBox* map = nullptr;
        PictureBox* child = nullptr;
        TestGlyph* glyph = nullptr;
        std::vector<Move> moves;
    };
    std::unique_ptr<Scene> makeScene();
    void send(Scene& scene, QEvent::Type type, Qt::MouseButton button, QPoint mapPixel);
};

void PictureBoxTest::pictureUnscaledAtClientCorner_data() {
    QTest::addColumn<bool>("border");
    QTest::newRow("no border") << false;
    QTest::newRow("border") << true;
}

void PictureBoxTest::pictureUnscaledAtClientCorner() {
    QFETCH(bool, border);
    PictureBox box;
    box.setBorderStyle(border ? PictureBox::BorderStyle::FixedSingle : PictureBox::BorderStyle::None);
    box.setScaleMode(ScaleMode::Pixels);
    box.resize(40, 30);
    const QImage picture = gradientPicture(10, 8);
    box.setPicture(picture);
    const int m = border ? PictureBox::kBorderWidth : 0;
    const QImage shot = box.grab().toImage();
    // The four corners and an inner point, each shifted by the border: with a border of 2, picture
    // pixel (9, 7) is looked for at (11, 9).
    for (QPoint at : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 7), QPoint(9, 7), QPoint(4, 3)})
        QCOMPARE(shot.pixel(at + QPoint(m, m)), picture.pixel(at));
    // The first column to the right of the picture and, next, the first row below it are
    // background, so the picture is neither stretched to the box nor repeated.
    QCOMPARE(shot.pixel(m + 10, m), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(m, m + 8), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(39 - m, 29 - m), qRgb(255, 255, 255));
    if (border)
        QVERIFY(shot.pixel(0, 0) != qRgb(255, 255, 255));
}

void PictureBoxTest::childrenClippedToClientArea() {
    // The border style is left at its default, which has the margin the pixel positions below
    // count on.
    PictureBox map;
    map.setScaleMode(ScaleMode::Pixels);
    map.resize(40, 30);
    auto* inside = new PictureBox(&map);
    inside->setBorderStyle(PictureBox::BorderStyle::None);
    inside->setBackColor(Qt::red);
    // The extent counts from the client corner, so the child spans widget pixels -3 to 16 both
    // ways, and the part over the border must be cut off.
    inside->setExtent(-5, -5, 20, 20);
    auto* past = new PictureBox(&map);
    past->setBorderStyle(PictureBox::BorderStyle::None);
    past->setBackColor(Qt::blue);
    // Reaches past the lower right of the map: the last client pixel is (37, 27), that is 40 - 2 -
    // 1 and 30 - 2 - 1, and only the border may show beyond it.
    past->setExtent(30, 20, 50, 50);
    const QImage shot = map.grab().toImage();
    // A box without children supplies the border colours, so the test does not fix them itself.
    PictureBox empty;
    empty.resize(10, 10);
    const QRgb border = empty.grab().toImage().pixel(0, 0);
    QCOMPARE(shot.pixel(0, 0), border);            // the child does not paint over the border
    QCOMPARE(shot.pixel(2, 2), qRgb(255, 0, 0));   // client origin: the child's pixel (7, 7)
    QCOMPARE(shot.pixel(14, 14), qRgb(255, 0, 0)); // child's right edge at -5 + 20 = 15 past the margin 2
    QCOMPARE(shot.pixel(17, 17), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(37, 27), qRgb(0, 0, 255));
    QCOMPARE(shot.pixel(39, 29), empty.grab().toImage().pixel(9, 9));
    QCOMPARE(inside->left(), -5.0f); // the mask does not touch the extent
}

void PictureBoxTest::childrenPlacedInScaleUnits_data() {
    QTest::addColumn<ScaleMode>("mode");
    QTest::addColumn<QRectF>("extent");
    QTest::addColumn<QRect>("geometry");
    // The geometry is the extent in pixels plus the border: 10 + 2 = 12 and 4 + 2 = 6. The next
    // row gives the same rectangle at 15 twips a pixel, 150 / 15 + 2 = 12.
    QTest::newRow("pixels") << ScaleMode::Pixels << QRectF(10, 4, 20, 6) << QRect(12, 6, 20, 6);
    QTest::newRow("twips") << ScaleMode::Twips << QRectF(150, 60, 300, 90) << QRect(12, 6, 20, 6);
    // 157.5 / 15 = 10.5 goes up to 11, and the border makes it 13; 52 / 15 = 3.47 goes down to 3,
    // hence 5.
    QTest::newRow("twips rounded") << ScaleMode::Twips << QRectF(157.5, 52, 292, 98) << QRect(13, 5, 19, 7);
    // A half goes up below zero too: -3.5 becomes -3, and with the border -1. Rounding away from
    // zero would give -2.
    QTest::newRow("negative") << ScaleMode::Pixels << QRectF(-3.5, -0.25, 8, 8) << QRect(-1, 2, 8, 8);
}

void PictureBoxTest::childrenPlacedInScaleUnits() {
    QFETCH(ScaleMode, mode);
    QFETCH(QRectF, extent);
    QFETCH(QRect, geometry);
    PictureBox map;
    map.setScaleMode(mode);
    map.resize(100, 100);
    auto* child = new PictureBox(&map);
    child->setExtent(extent);
    QCOMPARE(child->geometry(), geometry);
    // The extent reads back as it was written, not as the rounded pixels: 157.5 stays 157.5
    // although the child sits on a whole pixel.
    QCOMPARE(child->extent(), extent);
    // Switching the unit re-expresses the position without moving the child.
    map.setScaleMode(mode == ScaleMode::Pixels ? ScaleMode::Twips : ScaleMode::Pixels);
    QCOMPARE(child->geometry(), geometry);
    // There and back must lose nothing: 157.5 twips are 10.5 pixels and then 157.5 twips again.
    // Converting from the rounded geometry would give 165.
    map.setScaleMode(mode);
    QCOMPARE(child->extent(), extent);
}

// Builds and shows the window that the pointer tests share. The map is borderless, so its pixels
// are also its client coordinates. Child, label and site lie apart from each other, which leaves
// free background around (50, 50) and (60, 60). The result is null when the window never gets
// exposed, so a test must check it before use.
std::unique_ptr<PictureBoxTest::Scene> PictureBoxTest::makeScene() {
    auto scene = std::make_unique<Scene>();
    scene->form.setScaleMode(ScaleMode::Pixels);
    scene->form.setClientSize({300, 200});
    scene->map = new PictureBox(&scene->form);
    scene->map->setScaleMode(ScaleMode::Pixels);
    scene->map->setBorderStyle(PictureBox::BorderStyle::None);
    scene->map->setExtent(10, 10, 200, 150);
    scene->child = new PictureBox(scene->map);
    scene->child->setScaleMode(ScaleMode::Pixels);
    // The child keeps its default border, so its own coordinates start at map pixel (102, 102),
    // not (100, 100).
    scene->child->setExtent(100, 100, 50, 40);
    auto* label = new Label(scene->map);
    label->setCaption("Label");
    label->setExtent(150, 20, 40, 20);
    scene->glyph = new TestGlyph(Qt::green);
    scene->map->addSite(scene->glyph, scene->glyph, QRectF(20, 20, 10, 10));
    // The test gives up its reference only after addSite, since an earlier release could destroy
    // the glyph. From here on scene->glyph relies on the site to keep it alive.
    scene->glyph->release();
    // The lambda holds the plain Scene pointer: returning the unique_ptr moves only the pointer,
    // and the Scene stays at its address.
    connect(scene->map, &Container::mouseMove, scene->map,
            [s = scene.get()](int button, int, float x, float y) {
                s->moves.push_back({button, x, y});
            });
    scene->form.show();
    if (!QTest::qWaitForWindowExposed(&scene->form))
        return nullptr;
    return scene;
}

// Through the window, as the platform delivers it, so that the toolkit's pointer grab takes part.
void PictureBoxTest::send(Scene& scene, QEvent::Type type, Qt::MouseButton button, QPoint mapPixel) {
    QWindow* window = scene.form.windowHandle();
    // The map sits at (10, 10) in the form, so map pixel (-5, -8) is window pixel (5, 2). Points
    // outside the map can thus still be inside the 300 x 200 window.
    const QPoint at = mapPixel + QPoint(10, 10);
    // A move ignores the button argument; what it reports as held comes from the presses sent
    // before it.
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(window, button, {}, at);
    else if (type == QEvent::MouseButtonRelease)
        QTest::mouseRelease(window, button, {}, at);
    else
        QTest::mouseMove(window, at);
}

void PictureBoxTest::moveReportsHeldButtons_data() {
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("expected");
    // The expected value is a sum of bits: 1 for left, 2 for right, 4 for middle, so left and
    // right together give 3.
    QTest::newRow("none") << QList<int>{} << 0;
    QTest::newRow("left") << QList<int>{Qt::LeftButton} << 1;
    QTest::newRow("right") << QList<int>{Qt::RightButton} << 2;
    QTest::newRow("middle") << QList<int>{Qt::MiddleButton} << 4;
    QTest::newRow("left and right") << QList<int>{Qt::LeftButton, Qt::RightButton} << 3;
}

void PictureBoxTest::moveReportsHeldButtons() {
    QFETCH(QList<int>, buttons);
    QFETCH(int, expected);
    auto scene = makeScene();
    QVERIFY(scene);
    for (int button : buttons)
        send(*scene, QEvent::MouseButtonPress, Qt::MouseButton(button), {50, 50});
    scene->moves.clear();
    send(*scene, QEvent::MouseMove, Qt::NoButton, {60, 70});
    // The buttons are released before the comparisons, because a comparison that fails returns at
    // once and would leave them held for the next row.
    for (int button : buttons)
        send(*scene, QEvent::MouseButtonRelease, Qt::MouseButton(button), {60, 70});
    // Exactly one: the releases happen where the pointer already is and must not count as moves.
    QCOMPARE(scene->moves.size(), std::size_t(1));
    QCOMPARE(scene->moves[0].button, expected);
    QCOMPARE(scene->moves[0].x, 60.0f);
    QCOMPARE(scene->moves[0].y, 70.0f);
}

void PictureBoxTest::pressOnBackgroundCapturesPointer() {
    auto scene = makeScene();
    QVERIFY(scene);
    // (50, 50) is bare background, clear of the child, the label and the site, so the map itself
    // takes the press.
    send(*scene, QEvent::MouseButtonPress, Qt::LeftButton, {50, 50});
    scene->moves.clear(); // the platform moves the pointer to the press first
    send(*scene, QEvent::MouseMove, Qt::NoButton, {120, 110}); // over the child picture box
    send(*scene, QEvent::MouseMove, Qt::NoButton, {25, 25});   // over the site
    send(*scene, QEvent::MouseMove, Qt::NoButton, {250, 170}); // outside the map, inside the window
    send(*scene, QEvent::MouseMove, Qt::NoButton, {-5, -8});   // outside the map, left and above
    // Released at the point of the last move, so that no fifth move is due.
    send(*scene, QEvent::MouseButtonRelease, Qt::LeftButton, {-5, -8});
    QCOMPARE(scene->moves.size(), std::size_t(4));
    // Once pressed, the map hears each move in its own coordinates, whatever lies under the
    // pointer, and the positions outside it are not clamped: -5 and -8 arrive as they are.
    const Move expected[] = {{1, 120, 110}, {1, 25, 25}, {1, 250, 170}, {1, -5, -8}};
    for (std::size_t i = 0; i < 4; ++i) {
        QCOMPARE(scene->moves[i].button, expected[i].button);
        QCOMPARE(scene->moves[i].x, expected[i].x);
        QCOMPARE(scene->moves[i].y, expected[i].y);
    }
    QCOMPARE(scene->glyph->presses, 0);
}

void PictureBoxTest::pressOnChildOrSiteGivesNoMoves_data() {
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<int>("sitePresses");
    QTest::addColumn<int>("childMoves");
    // The child takes the press, so both later moves go to it, even though they lie outside it.
    QTest::newRow("child picture box") << QPoint(120, 110) << 0 << 2;
    // The label does not use the press, yet the map must not treat it as its own: neither the map
    // nor the child reports a move.
    QTest::newRow("label, which ignores the press") << QPoint(160, 25) << 0 << 0;
    // The site gets the press, and the map stays silent until the release although the site has no
    // window of its own.
    QTest::newRow("windowless site") << QPoint(25, 25) << 1 << 0;
}

void PictureBoxTest::pressOnChildOrSiteGivesNoMoves() {
    QFETCH(QPoint, pressAt);
    QFETCH(int, sitePresses);
    QFETCH(int, childMoves);
    auto scene = makeScene();
    QVERIFY(scene);
    QList<Move> seenByChild;
    connect(scene->child, &Container::mouseMove, scene->child,
            [&seenByChild](int button, int, float x, float y) {
                seenByChild.push_back({button, x, y});
            });
    send(*scene, QEvent::MouseButtonPress, Qt::LeftButton, pressAt);
    scene->moves.clear();
    seenByChild.clear();
    send(*scene, QEvent::MouseMove, Qt::NoButton, {60, 60});
    send(*scene, QEvent::MouseMove, Qt::NoButton, {70, 65});
    send(*scene, QEvent::MouseButtonRelease, Qt::LeftButton, {70, 65});
    QCOMPARE(scene->moves.size(), std::size_t(0));
    QCOMPARE(scene->glyph->presses, sitePresses);
    if (sitePresses) {
        QCOMPARE(scene->glyph->lastButton, 1);
        // The glyph is told the point relative to its site: 25 less the site's corner at 20.
        QCOMPARE(scene->glyph->lastPoint, QPointF(5, 5));
    }
    QCOMPARE(seenByChild.size(), childMoves);
    if (childMoves) {
        QCOMPARE(seenByChild[0].button, 1);
        QCOMPARE(seenByChild[0].x, -42.0f); // 60 less the child's client origin, 100 and its border 2
    }
    // After the release the map hears plain moves again.
    send(*scene, QEvent::MouseMove, Qt::NoButton, {80, 70});
    QCOMPARE(scene->moves.size(), std::size_t(1));
    QCOMPARE(scene->moves[0].button, 0);
}

void PictureBoxTest::loadPictureReadsJpeg() {
    QTemporaryDir dir;
    const QString path = dir.filePath("map.jpg");
    QVERIFY(gradientPicture(12, 9).save(path, "JPEG", 95));
    const QImage picture = loadPicture(path.toStdString());
    // Only the size is compared, because JPEG is lossy even at quality 95 and the pixels need not
    // come back exactly.
    QCOMPARE(picture.size(), QSize(12, 9));
}

void PictureBoxTest::loadPictureNamesTheFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kind");
    // Empty content makes the test below write no file at all.
    QTest::newRow("missing") << QByteArray() << int(platform::ErrorKind::FileNotFound);
    // The first three bytes are those a JPEG starts with, so a check of the signature alone would
    // let this through. The length 16 is those three and the 13 letters and spaces after them.
    QTest::newRow("damaged") << QByteArray("\xFF\xD8\xFFnot a picture", 16)
                             << int(platform::ErrorKind::BadFileFormat);
    // The decoder would fill the missing half with gray and only warn.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    gradientPicture(64, 48).save(&buffer, "JPEG", 95);
    QTest::newRow("cut in half") << jpeg.left(jpeg.size() / 2) << int(platform::ErrorKind::BadFileFormat);
}

void PictureBoxTest::loadPictureNamesTheFile() {
    QFETCH(QByteArray, content);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("zudurezmap640.jpg");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    try {
        loadPicture(path.toStdString());
        QFAIL("no error");
    } catch (const platform::RuntimeError& error) {
        QCOMPARE(int(error.kind()), kind);
        // Whatever the kind, the message must contain the full path, so that the user can tell
        // which file is meant.
        QVERIFY2(std::string(error.what()).find(path.toStdString()) != std::string::npos, error.what());
    }
}

QTEST_MAIN(PictureBoxTest)
#include "tst_picturebox.moc"
