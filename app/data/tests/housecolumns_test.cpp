/*
 * Pins down the column table that describes a house: the order of reading, the captions of the
 * grid, and the packing of a record into the numbers and trait bits that a filter pass reads. The
 * order and the captions are compared with literal lists, so a reordered column shows up here. The
 * trait test gathers the bits of all the packed columns and looks for overlaps, and the last test
 * packs one record and compares its slots and bits.
 */
#include "app/data/housecolumns.h"
#include "app/data/housetable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brellix {
namespace {

// Which of a row's bad values is reported first follows from this order.
TEST(HouseColumns, AreReadInTheLoadersOrder) {
    std::vector<std::string> names;
    for (const HouseColumn* column : houseColumnsInReadOrder)
        names.push_back(column->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"AskingPrice", "Bedrooms", "FloorArea", "FullBath", "Garage",
                                        "HalfBath", "Style", "View", "X", "Y", "YearBuilt", "LotSize"}));
}

TEST(HouseColumns, GridCaptionsFollowTheTablesOrder) {
    EXPECT_EQ(gridFormatString(), "Number | X Loc | Y Loc | Style | Asking Price | Bedrooms | Full Baths | "
                                  "Half Baths | Garage | View | Floor Area | Year Built | Lot Size");
}

// Each field is filled by exactly one column, and every trait of a house is a bit of its own.
TEST(HouseColumns, EveryFieldHasOneColumnAndEveryTraitOneBit) {
    for (std::size_t i = 0; i < houseColumns.size(); ++i) {
        // With j below i each pair of columns is compared once. A counter column is passed over in
        // the role of i.
        for (std::size_t j = 0; j < i; ++j) {
            if (kindOf(houseColumns[i]) != HouseValueKind::Counter) {
                EXPECT_FALSE(houseColumns[i].field == houseColumns[j].field)
                    << houseColumns[i].name << " fills the field of " << houseColumns[j].name;
            }
        }
    }
    std::vector<uint16_t> traits;
    for (std::size_t i = 0; i < houseColumns.size(); ++i) {
        const HouseColumn& column = houseColumns[i];
        if (column.packing == FilterPacking::Thousands)
            traits.push_back(unfitTrait(i));
        if (column.packing == FilterPacking::Traits && kindOf(column) == HouseValueKind::YesNo)
            traits.insert(traits.end(), {flagTrait(i, true), flagTrait(i, false)});
        // A code column has one trait for each of its codes; the list of codes ends with a zero,
        // which stops the loop.
        if (column.packing == FilterPacking::Traits && kindOf(column) == HouseValueKind::Code)
            for (std::size_t k = 0; column.codes[k]; ++k)
                traits.push_back(codeTrait(i, k));
    }
    // Holds the bits seen so far, so an overlap means that a bit is used twice. After traits 1, 2
    // and 4 it is 7; a second 2 would give 7 & 2 = 2 and fail.
    uint16_t all = 0;
    for (uint16_t trait : traits) {
        EXPECT_EQ(all & trait, 0) << "trait " << trait << " shared";
        all = uint16_t(all | trait);
    }
    // Each flag has one bit for true and another for false, so the sum is 3 + 3 + 4 + 1 = 11. The
    // count also catches a column that dropped out of the packing, which the overlap check would
    // not notice.
    EXPECT_EQ(traits.size(), 11u) << "three styles, three lot sizes, two flags, an unfit price";
}

// A house's filter fields as the pass reads them: its numbers and exactly its traits.
TEST(HouseColumns, PackTheFieldsAPassReads) {
    HouseRecord h;
    h.Style = "C";
    h.LotSize = "L";
    h.Garage = true;
    // The price is packed in whole thousands, so 150500 is expected as 150 with the remainder
    // dropped.
    h.AskingPrice = platform::Currency::fromInteger(150500);
    h.Bedrooms = 3;
    h.FloorArea = 2000;
    h.YearBuilt = 1990;
    const HouseFilterFields fields = filterFieldsOf(h);
    EXPECT_EQ(fields.numbers[packedSlotOf("AskingPrice")], 150);
    EXPECT_EQ(fields.numbers[packedSlotOf("Bedrooms")], 3);
    EXPECT_EQ(fields.numbers[packedSlotOf("FloorArea")], 2000);
    EXPECT_EQ(fields.numbers[packedSlotOf("YearBuilt")], 1990);
    // View was left at its default, and false is a trait of its own rather than the lack of one.
    EXPECT_EQ(fields.traits, codeTraitOf("Style", 'C') | codeTraitOf("LotSize", 'L') |
                                 flagTrait(columnIndexOf("Garage"), true) |
                                 flagTrait(columnIndexOf("View"), false));
    // Codes are matched by case: "c" is not the code C, so the house loses its style trait and
    // gets no other in its place.
    h.Style = "c";
    // This is 40000 thousands, which has to set the price's unfit trait; the traits of the
    // unchanged columns stay.
    h.AskingPrice = platform::Currency::fromInteger(40000000);
    EXPECT_EQ(filterFieldsOf(h).traits,
              codeTraitOf("LotSize", 'L') | flagTrait(columnIndexOf("Garage"), true) |
                  flagTrait(columnIndexOf("View"), false) | unfitTrait(columnIndexOf("AskingPrice")));
}

} // namespace
} // namespace brellix
