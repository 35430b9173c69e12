#pragma once

namespace brellix {

// Where the window's layout places the map box and the Details panel that lies over its top, in
// twips; the window is built from these numbers, and the house check reads from them what a user
// can see of the map.
struct TwipsExtent {
    float left;
    float top;
    float width;
    float height;
};
constexpr TwipsExtent kDetailsPanelExtent{5280, 0, 9495, 1455};
constexpr TwipsExtent kMapBoxExtent{5280, 240, 9495, 10815};
// A house's glyph on the map: its box, placed with its top-left corner at the house's X and Y, with
// the glyph drawn centred in it.
constexpr float kHouseGlyphWidth = 495;
constexpr float kHouseGlyphHeight = 615;
constexpr int kTwipsPerPixel = 15;
// The sunken border of the map box, inside its edge (the window holds it to its picture box's).
constexpr int kMapBoxBorderPixels = 2;

// The part of the map picture a user sees, in the picture's pixels, from left and top (included)
// to right and bottom (excluded): the box's client area less what the Details panel covers.
struct MapSight {
    int left;
    int top;
    int right;
    int bottom;
};

constexpr MapSight mapSight() {
    const int boxTop = int(kMapBoxExtent.top) / kTwipsPerPixel + kMapBoxBorderPixels;
    const int panelBottom = int(kDetailsPanelExtent.top + kDetailsPanelExtent.height) / kTwipsPerPixel;
    const int clientWidth = int(kMapBoxExtent.width) / kTwipsPerPixel - 2 * kMapBoxBorderPixels;
    const int clientHeight = int(kMapBoxExtent.height) / kTwipsPerPixel - 2 * kMapBoxBorderPixels;
    return {0, panelBottom > boxTop ? panelBottom - boxTop : 0, clientWidth, clientHeight};
}

constexpr bool inSight(int x, int y) {
    const MapSight sight = mapSight();
    return x >= sight.left && x < sight.right && y >= sight.top && y < sight.bottom;
}

// The map pixel at the middle of the glyph of a house at x, y: what a user sees of the house as long
// as that pixel is in sight.
struct MapPixel {
    int x;
    int y;
};
constexpr MapPixel glyphCentre(int x, int y) {
    return {x + int(kHouseGlyphWidth) / kTwipsPerPixel / 2, y + int(kHouseGlyphHeight) / kTwipsPerPixel / 2};
}

constexpr bool glyphInSight(int x, int y) {
    const MapPixel centre = glyphCentre(x, y);
    return inSight(centre.x, centre.y);
}

} // namespace brellix
