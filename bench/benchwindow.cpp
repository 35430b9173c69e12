/*
 * Drives a loaded FrmMain with mouse events sent straight to its widgets, so that each gesture has
 * been handled when the call returns, and renders the result into an image. The constructor leaves
 * the right price thumb pressed, and later moves rely on that. Folders and windows are kept per
 * house count, and a window from windowOf starts with its price query already narrowed.
 */
#include "bench/benchwindow.h"

#include "app/startup/startup.h"

#include <QApplication>
#include <QMouseEvent>

#include <stdexcept>

namespace brellix::bench {

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

BenchWindow::BenchWindow(const BenchFolder& folder)
    : mForm(std::make_unique<FrmMain>()) {
    connectHandlers(*mForm);
    loadFrmMain(*mForm, folder.path());
    mImage = QImage(mForm->size(), QImage::Format_ARGB32_Premultiplied);
    // The price slider is the one control hosted in its frame.
    mPriceThumb = mForm->Frame1->findChild<QWidget*>("picRight");
    if (!mPriceThumb)
        throw std::runtime_error("the price slider has no right thumb");
    sendMouse(mPriceThumb, QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton);
    paintWhole();
}

void BenchWindow::paintWhole() {
    mForm->render(&mImage);
}

void BenchWindow::movePriceThumb(int dx) {
    sendMouse(mPriceThumb, QEvent::MouseMove, QPointF(dx, 5), Qt::NoButton, Qt::LeftButton);
}

void BenchWindow::priceHidesHalf() {
    // Doubling avoids a rounded half: of 5 houses, 3 visible gives 6 > 5 and moves on, 2 gives 4
    // and stops. The second test ends the loop when the thumb can go no lower, and an empty list
    // never enters it.
    while (visibleCount() * 2 > mForm->houseCount() && mForm->sliderPrice.rangeRight() > 0)
        movePriceThumb(-1);
}

void BenchWindow::pressOnMap() {
    // The map's sunken border is background: a press there captures the pointer for the map.
    sendMouse(mForm->picMap, QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton);
}

void BenchWindow::moveOnMap(int x, int y) {
    // The event needs widget coordinates, so the map position is converted as the corner of an
    // empty rectangle.
    const QPointF at = QPointF(mForm->picMap->unitsToWidget(QRectF(x, y, 0, 0)).topLeft());
    sendMouse(mForm->picMap, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
}

int BenchWindow::visibleCount() const {
    int visible = 0;
    for (int i = 1; i <= mForm->houseCount(); ++i)
        visible += mForm->houseSymbol(i).isVisible() ? 1 : 0;
    return visible;
}

namespace {
std::map<int, std::unique_ptr<BenchFolder>> folders;
std::map<int, std::unique_ptr<BenchWindow>> windows;
} // namespace

BenchFolder& folderOf(int count) {
    // A new count inserts a null pointer, which the test below fills.
    auto& folder = folders[count];
    if (!folder)
        folder = std::make_unique<BenchFolder>(count);
    return *folder;
}

BenchWindow& windowOf(int count) {
    auto& window = windows[count];
    if (!window) {
        window = std::make_unique<BenchWindow>(folderOf(count));
        window->priceHidesHalf();
    }
    return *window;
}

void releaseAll() {
    // Windows go before the folders they were loaded from.
    windows.clear();
    folders.clear();
}

} // namespace brellix::bench
