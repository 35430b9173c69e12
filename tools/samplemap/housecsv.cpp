#include "tools/samplemap/housecsv.h"

#include <QList>

namespace brellix::samplemap {

namespace {

QByteArray csvLine(const House& house) {
    const QList<QByteArray> fields{QByteArray::number(house.x),
                                   QByteArray::number(house.y),
                                   QByteArray(1, house.style),
                                   QByteArray::number(house.askingPrice),
                                   QByteArray::number(house.bedrooms),
                                   QByteArray::number(house.fullBath),
                                   QByteArray::number(house.halfBath),
                                   house.garage ? "1" : "0",
                                   house.view ? "1" : "0",
                                   QByteArray::number(house.floorArea),
                                   QByteArray::number(house.yearBuilt),
                                   QByteArray(1, house.lotSize)};
    return fields.join(',') + '\n';
}

} // namespace

QByteArray housesToCsv(const std::vector<House>& houses) {
    QByteArray csv = QByteArray(HouseCsvHeader) + '\n';
    for (const auto& house : houses)
        csv += csvLine(house);
    return csv;
}

} // namespace brellix::samplemap
