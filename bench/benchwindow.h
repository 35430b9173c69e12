#pragma once

#include "app/window/frmmain.h"
#include "bench/benchfolder.h"

#include <QImage>

#include <map>
#include <memory>

namespace brellix::bench {

// The window of Brellix loaded on a bench folder, with the user's gestures the benchmarks time.
class BenchWindow {
public:
    explicit BenchWindow(const BenchFolder& folder);

    FrmMain& form() { return *mForm; }

    // Paints the whole window into an offscreen image, as a screen update of every control would.
    void paintWhole();
    const QImage& image() const { return mImage; }

    // Drags the price slider's right thumb (button held) until about half the houses are hidden.
    void priceHidesHalf();
    // One pointer move of the held right thumb by dx pixels.
    void movePriceThumb(int dx);

    // Presses the left button on the map's border and moves the pointer to (x, y), in pixels of picMap.
    void pressOnMap();
    void moveOnMap(int x, int y);

    int visibleCount() const;

private:
    std::unique_ptr<FrmMain> mForm;
    QImage mImage;
    QWidget* mPriceThumb = nullptr;
};

// Every benchmark of a size shares one folder and one loaded window, kept until releaseAll.
BenchFolder& folderOf(int count);
BenchWindow& windowOf(int count);
// Closes the windows and removes the folders; called before the application object goes.
void releaseAll();

} // namespace brellix::bench
