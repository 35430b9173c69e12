/*
 * Holds the fixed street grid of the map as two constant tables, one for each direction, with each
 * street's position, kind, name and label places.
 */
#pragma once

#include "tools/samplemap/maplayout.h"

#include <array>
#include <vector>

namespace brellix::samplemap::townplan {

// One straight street of the grid: its position across the map, and where along it (in map
// pixels) its name is written.
struct GridStreet {
    int position;
    StreetKind kind;
    const char* name;
    std::vector<int> labelsAt;
};

// These run down the map: position is x and labelsAt holds y values. Neighbours are 76 pixels
// apart. Many labels sit midway between two cross streets, as 262 does between 228 and 296, so
// moving a street can call for moving labels.
inline const std::array<GridStreet, 8> avenues{{
    {40, StreetKind::Local, "Alder St", {466}},
    {116, StreetKind::Secondary, "Oak Street", {262, 676}},
    {192, StreetKind::Local, "Birch St", {126}},
    {268, StreetKind::Arterial, "Central Ave", {194, 466}},
    {344, StreetKind::Local, "Cedar St", {398}},
    {420, StreetKind::Local, "Maple St", {262}},
    {496, StreetKind::Secondary, "Elm Street", {330, 126}},
    {572, StreetKind::Local, "Willow St", {398}},
}};

// Here position is y and labelsAt holds x values. The spacing is 68 pixels up to 500, followed by
// a gap of 150.
inline const std::array<GridStreet, 9> crossStreets{{
    {24, StreetKind::Local, "North St", {306}},
    {92, StreetKind::Local, "1st St", {154}},
    {160, StreetKind::Local, "2nd St", {230}},
    {228, StreetKind::Secondary, "Park Avenue", {420, 78}},
    {296, StreetKind::Local, "4th St", {534}},
    {364, StreetKind::Arterial, "Main Street", {154, 458}},
    {432, StreetKind::Local, "6th St", {382}},
    {500, StreetKind::Local, "7th St", {230}},
    {650, StreetKind::Local, "South St", {458}},
}};

} // namespace brellix::samplemap::townplan
