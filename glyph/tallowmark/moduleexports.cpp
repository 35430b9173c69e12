/*
 * Describes the component for the export code: its type library, the class object that makes
 * HouseSymbol, and its version strings, built once on the first call.
 */
#include "glyph/tallowmark/housesymbol.h"
#include "glyph/tallowmark/housesymbolclass.h"
#include "glyph/tallowmark/tallowmarklibrary.h"
#include "platform/com/classfactoryimpl.h"
#include "platform/com/componentexports.h"

const platform::com::ComponentDescription& platform::com::thisComponent() {
    static const ComponentDescription component{
        tallowmark::tallowmarkLibrary,
        classObject<tallowmark::HouseSymbol>,
        {{"OriginalFilename", "Tallowmark.ocx"}, {"FileDescription", "House glyph control"}}};
    return component;
}
