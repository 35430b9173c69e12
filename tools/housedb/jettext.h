#pragma once

#include "tools/housedb/bytes.h"

#include <string_view>

namespace housedb {

// Number of UCS-2 characters in UTF-8 text; throws std::invalid_argument for malformed UTF-8 or
// a character outside the Basic Multilingual Plane, which Jet 4 text cannot hold as one character.
std::size_t ucs2Length(std::string_view utf8);

// Plain UCS-2LE, as Jet 4 stores object and column names.
Bytes encodeUcs2(std::string_view utf8);

// A text value as Jet 4 stores it: the compressed form (FF FE, then one byte per character) when
// compression is allowed and every character is U+0001..U+00FF, plain UCS-2LE otherwise. Empty
// text is zero bytes. Throws std::invalid_argument as ucs2Length does.
Bytes encodeJetText(std::string_view utf8, bool allowCompression = true);

} // namespace housedb
