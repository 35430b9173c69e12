#pragma once

#include "tools/samplemap/house.h"

#include <QByteArray>

#include <vector>

namespace brellix::samplemap {

// The columns brellix-housedb expects, in the order of the house table, without the counter it makes.
QByteArray houseCsvHeader();

// Header line, then one line per house; flags as 1/0, prices in whole dollars.
QByteArray housesToCsv(const std::vector<House>& houses);

} // namespace brellix::samplemap
