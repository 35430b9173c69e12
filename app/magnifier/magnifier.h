#pragma once

namespace brellix {

class FrmMain;

// Sizes the enlarged map for the current zoom level and puts the image and every magnifier glyph at
// the offset that the last drag left, so that each glyph lies on its house in the enlarged map.
void applyZoomLevel(FrmMain& form);

// The magnifier follows a left-button drag over the map; "Zoom Size" grows or shrinks it.
void connectMagnifierHandlers(FrmMain& form);

// The handlers, for tests that drive them directly.
void picMapMouseMove(FrmMain& form, int button, int shift, float x, float y);
void sliderSizeClick(FrmMain& form);
void sliderLevelClick(FrmMain& form);

} // namespace brellix
