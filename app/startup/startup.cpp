#include "app/startup/startup.h"

#include "app/data/housecolumns.h"
#include "app/data/houseloader.h"
#include "app/magnifier/detailspanel.h"
#include "app/magnifier/magnifier.h"
#include "app/magnifier/mapkeys.h"
#include "app/query/filterpass.h"
#include "app/query/sizepass.h"
#include "app/startup/programend.h"
#include "app/window/frmmain.h"
#include "app/window/guardedconnect.h"
#include "glyph/housesymbolids.h"
#include "platform/controls/picture.h"
#include "platform/runtime/int16.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/runtimeerror.h"

#include <QPointF>

#include <algorithm>
#include <vector>

namespace brellix {

namespace {

constexpr const char* kMapFile = "zudurezmap640.jpg";
constexpr const char* kDatabaseFile = "housedata.mdb";

std::int16_t symbolTypeOf(const std::string& style) {
    if (style == "H")
        return 0;
    if (style == "C")
        return 1;
    return 2;
}

// What start-up gives each house's glyphs, gathered row by row as the houses are read, so that the
// glyphs are made and written as columns once every row is in.
struct GlyphColumns {
    std::vector<std::int16_t> symbolTypes;
    std::vector<std::int16_t> priceLevels;
    std::vector<QPointF> mapPositions;

    void reserve(std::size_t count) {
        symbolTypes.reserve(count);
        priceLevels.reserve(count);
        mapPositions.reserve(count);
    }
    void add(const HouseRecord& house) {
        std::int16_t level = 0;
        try {
            level = priceLevelOf(house.AskingPrice);
        } catch (const platform::RuntimeError& error) {
            throw platform::RuntimeError(error.kind(), std::string("column AskingPrice: ") + error.what());
        }
        symbolTypes.push_back(symbolTypeOf(house.Style));
        priceLevels.push_back(level);
        mapPositions.emplace_back(float(house.X), float(house.Y));
    }
};

// Glyph pair i for house i: loaded hidden, both given the house's type, the map glyph placed and
// given its price level, which the magnifier glyph copies as the map glyph reads it back.
void createGlyphs(FrmMain& form, const GlyphColumns& columns) {
    const std::size_t n = columns.symbolTypes.size();
    if (n == 0)
        return;
    form.loadGlyphPairs(1, int(n), columns.mapPositions);
    std::vector<platform::com::IDispatch*> mapGlyphs(n), zoomGlyphs(n);
    form.houseSymbol.dispatches(1, mapGlyphs);
    form.zoomSymbol.dispatches(1, zoomGlyphs);
    // Each column with where the glyphs now paint handed to their table at once; where the class
    // refuses, each put on its own says which glyph and why.
    const auto write = [&form](const pc::SiteArray& array, std::span<platform::com::IDispatch* const> glyphs,
                               platform::com::DispId id, std::span<const std::int16_t> values) {
        platform::com::ExceptionInfo error;
        if (platform::com::failed(array.putInt16sRun(id, 1, values, &error)))
            form.glyphFactory.setInt16s(id, glyphs, values);
    };
    write(form.houseSymbol, mapGlyphs, glyph::kDispIdSymbolType, columns.symbolTypes);
    write(form.zoomSymbol, zoomGlyphs, glyph::kDispIdSymbolType, columns.symbolTypes);
    write(form.houseSymbol, mapGlyphs, glyph::kDispIdPriceLevel, columns.priceLevels);
    std::vector<std::int16_t> readBack(n);
    form.glyphFactory.getInt16s(glyph::kDispIdPriceLevel, mapGlyphs, readBack);
    write(form.zoomSymbol, zoomGlyphs, glyph::kDispIdPriceLevel, readBack);
}

void emptyDetailsPanel(FrmMain& form) {
    for (int i = 0; i < kDetailsCount; ++i) {
        form.lblDetailsHead(i).setEnabled(false);
        setDetailsValue(form, i, QString());
    }
    setDetailsGlyphVisible(form, false);
}

void setSliderScales(FrmMain& form) {
    form.sliderFloorArea.setRange(5500);
    form.lblFloorAreaHigh->setCaption(QString::number(form.sliderFloorArea.range()));
    form.sliderPrice.setRange(500);
    form.lblPriceHigh->setCaption(QStringLiteral("$ %1,000").arg(form.sliderPrice.range()));
}

// The enlarged map at level 1 is the map picture at its own size, so that every magnifier glyph,
// placed at level × its house position, lies on its house.
void setUpMagnifiedMap(FrmMain& form) {
    form.imgZoom->setStretch(false);
    form.imgZoom->setExtentHeight(float(form.imgZoom->picture().height()));
    form.imgZoom->setExtentWidth(float(form.imgZoom->picture().width()));
    form.originalZoomHeight = platform::toInt16(form.imgZoom->extentHeight());
    form.originalZoomWidth = platform::toInt16(form.imgZoom->extentWidth());
    form.imgZoom->setStretch(true);
    form.zoomSize = 1;
    form.xpos = 0;
    form.ypos = 0;
}

} // namespace

void loadFrmMain(FrmMain& form, const std::filesystem::path& applicationFolder) {
    form.data = HouseTable{};
    form.setScaleMode(pc::ScaleMode::Pixels);
    // The map decodes in its child while the database is read in another.
    pc::PictureLoad mapLoad((applicationFolder / kMapFile).string());
    useHouseTable(form.adoDB, houseConnectionString(applicationFolder));
    try {
        form.adoDB.recordset();
    } catch (const platform::RuntimeError&) {
        // A map that cannot be read is told first, as when it is read before the database.
        mapLoad.take();
        throw;
    }
    const QImage map = mapLoad.take();
    form.picMap->setPicture(map);
    form.imgZoom->setPicture(map);

    form.flexGrid.setDataSource(&form.adoDB);
    form.flexGrid.setFormatString(QString::fromStdString(gridFormatString()));
    const std::size_t expectedRows = std::min(form.adoDB.recordset().expectedRowCount(), houseRowLimit);
    form.reserveGlyphPairs(int(expectedRows));
    GlyphColumns glyphs;
    glyphs.reserve(expectedRows);
    readHouses(form.adoDB.recordset(), form.data, kDatabaseFile,
               [&glyphs](std::int16_t, const HouseRecord& house) { glyphs.add(house); });
    createGlyphs(form, glyphs);

    emptyDetailsPanel(form);
    setSliderScales(form);
    updateSymbolSizes(form);
    applyFilters(form);
    setUpMagnifiedMap(form);
    applyZoomLevel(form);
}

void cmdExitClick(FrmMain& form) {
    std::vector<HouseRecord>& houses = form.data.houses;
    houses.resize(std::min<std::size_t>(houses.size(), 2));
    for (int i = 1; i <= form.houseCount(); ++i)
        form.unloadHouseSymbol(std::int16_t(i));
    endProgram();
}

void connectHandlers(FrmMain& form) {
    connectFilterHandlers(form);
    connectSizeHandlers(form);
    connectMagnifierHandlers(form);
    connectMapKeys(form);
    connectDetailsHandlers(form);
    FrmMain* f = &form;
    onEvent(form.cmdExit, &pc::CommandButton::clickEvent, [f] { cmdExitClick(*f); });
}

} // namespace brellix
