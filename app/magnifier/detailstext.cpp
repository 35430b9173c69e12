/*
 * Turns one field of a house record into the text that the panel shows. The column names its field
 * by a member pointer held in a variant, and visiting it picks the conversion by the member's
 * type. Units and code names come from the column's own description.
 */
#include "app/magnifier/detailstext.h"

#include <QLocale>

namespace brellix {

std::string integerText(int16_t value) {
    return std::to_string(value);
}

// The dollar sign goes ahead of a minus: -20 gives "$-20".
std::string priceText(platform::Currency price) {
    std::string text = price.toText();
    // The fraction is written with the user's decimal separator.
    const QString separator = QLocale().decimalPoint();
    // With a decimal comma "149999.5" becomes "149999,5"; a whole price has no dot and stays as it
    // is.
    if (const auto dot = text.find('.'); dot != std::string::npos && separator != QStringLiteral("."))
        text.replace(dot, 1, separator.toStdString());
    return "$" + text;
}

std::string booleanText(bool value) {
    return value ? "True" : "False";
}

std::string floorAreaText(int16_t squareFeet) {
    return integerText(squareFeet) + houseColumn("FloorArea").details.unit;
}

namespace {

// A code by the name of its place among the column's codes; any other code takes the last name.
std::string codeNameOf(const HouseColumn& column, std::string_view code) {
    // Character k of codes pairs with name k. "S " has two characters, so it matches nothing and
    // takes the last name, as an empty code does.
    const std::string_view codes = column.codes;
    const auto& names = column.details.codeNames;
    for (std::size_t k = 0; k < codes.size() && k < names.size(); ++k)
        if (code.size() == 1 && code[0] == codes[k] && names[k])
            return names[k];
    return names.back();
}

struct Shown {
    const HouseColumn& column;
    const HouseRecord& house;

    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int16_t HouseRecord::*field) const {
        return integerText(house.*field) + column.details.unit;
    }
    std::string operator()(platform::Currency HouseRecord::*field) const { return priceText(house.*field); }
    std::string operator()(bool HouseRecord::*field) const { return booleanText(house.*field); }
    std::string operator()(std::string HouseRecord::*field) const {
        // A last name marks a column whose codes have names; without one the code is shown raw.
        // The check also keeps codeNameOf from building a string from a null last name.
        return column.details.codeNames.back() ? codeNameOf(column, house.*field) : house.*field;
    }
};

} // namespace

std::string lotSizeText(std::string_view code) {
    return codeNameOf(houseColumn("LotSize"), code);
}

std::string detailsText(const HouseColumn& column, const HouseRecord& house) {
    return std::visit(Shown{column, house}, column.field);
}

} // namespace brellix
