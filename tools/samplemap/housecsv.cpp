/*
 * Writes houses as CSV text. The header and the lines both walk houseColumns in table order and
 * skip the same columns, which is what keeps names and values aligned. Modelled columns take their
 * value from a field of House, and the others use up house.drawn from front to back, so the
 * generator must fill that vector in the same column order.
 */
#include "tools/samplemap/housecsv.h"

#include "app/data/housecolumns.h"

#include <QList>

#include <cstring>
#include <string_view>

namespace brellix::samplemap {

namespace {

// The one test shared by header and lines; filtering in only one of them would shift the values
// against their names.
bool isWritten(const HouseColumn& column) {
    return kindOf(column) != HouseValueKind::Counter;
}

// Gives an empty field for a name it does not list, so a column added to isModelled needs an entry
// here too.
QByteArray modelledField(const House& house, std::string_view column) {
    const auto flag = [](bool value) { return QByteArray(value ? "1" : "0"); };
    const std::pair<std::string_view, QByteArray> fields[] = {{"X", QByteArray::number(house.x)},
                                                              {"Y", QByteArray::number(house.y)},
                                                              {"Style", QByteArray(1, house.style)},
                                                              {"AskingPrice", QByteArray::number(house.askingPrice)},
                                                              {"Bedrooms", QByteArray::number(house.bedrooms)},
                                                              {"FullBath", QByteArray::number(house.fullBath)},
                                                              {"HalfBath", QByteArray::number(house.halfBath)},
                                                              {"Garage", flag(house.garage)},
                                                              {"View", flag(house.view)},
                                                              {"FloorArea", QByteArray::number(house.floorArea)},
                                                              {"YearBuilt", QByteArray::number(house.yearBuilt)},
                                                              {"LotSize", QByteArray(1, house.lotSize)}};
    for (const auto& [name, field] : fields)
        if (name == column)
            return field;
    return {};
}

// A drawn value as its column takes it: a code by its place among the column's codes.
QByteArray drawnField(const HouseColumn& column, int value) {
    // With codes "ABC", the value 1 becomes B. A value outside the codes is written as a plain
    // number instead of being read past the string's end.
    if (kindOf(column) == HouseValueKind::Code && value >= 0 && std::size_t(value) < std::strlen(column.codes))
        return QByteArray(1, column.codes[value]);
    return QByteArray::number(value);
}

QByteArray csvLine(const House& house) {
    QList<QByteArray> fields;
    // Moves on only for columns without a model. If the vector is too short, the remaining fields
    // stay empty and the line keeps its number of commas.
    std::size_t drawn = 0;
    for (const HouseColumn& column : houseColumns) {
        if (!isWritten(column))
            continue;
        if (isModelled(column.name))
            fields.push_back(modelledField(house, column.name));
        else
            fields.push_back(drawn < house.drawn.size() ? drawnField(column, house.drawn[drawn++]) : QByteArray());
    }
    return fields.join(',') + '\n';
}

} // namespace

QByteArray houseCsvHeader() {
    QList<QByteArray> names;
    for (const HouseColumn& column : houseColumns)
        if (isWritten(column))
            names.push_back(column.name);
    return names.join(',');
}

QByteArray housesToCsv(const std::vector<House>& houses) {
    // With no houses the result is the header line alone.
    QByteArray csv = houseCsvHeader() + '\n';
    for (const auto& house : houses)
        csv += csvLine(house);
    return csv;
}

} // namespace brellix::samplemap
