#include "app/magnifier/detailstext.h"

#include <QLocale>

namespace brellix {

std::string integerText(int16_t value) {
    return std::to_string(value);
}

std::string priceText(platform::Currency price) {
    std::string text = price.toText();
    // The fraction is written with the user's decimal separator.
    const QString separator = QLocale().decimalPoint();
    if (const auto dot = text.find('.'); dot != std::string::npos && separator != QStringLiteral("."))
        text.replace(dot, 1, separator.toStdString());
    return "$" + text;
}

std::string booleanText(bool value) {
    return value ? "True" : "False";
}

std::string floorAreaText(int16_t squareFeet) {
    return integerText(squareFeet) + " sq. ft.";
}

std::string lotSizeText(std::string_view code) {
    if (code == "T")
        return "Tiny";
    if (code == "S")
        return "Standard";
    return "Large";
}

} // namespace brellix
