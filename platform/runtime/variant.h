#pragma once

#include "platform/runtime/currency.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace platform {

enum class VariantType {
    Empty,
    Null,
    Boolean,
    Byte,
    Integer, // 16-bit
    Long,    // 32-bit
    Single,
    Double,
    Currency,
    Date, // days since 1899-12-30, the fraction is the time of day
    String,
    Decimal // exact: a 64-bit unscaled value and a count of decimal places
};

std::string_view variantTypeName(VariantType type) noexcept;

// The value of a database cell or of a dispatch argument. Scalars live inline; only a string
// allocates, so copying a number costs no more than copying a few words.
class Variant {
public:
    Variant() = default; // Empty
    // The scalar constructors and the plain Double read are inline: every late-bound put of a
    // glyph's size builds one and reads it back.
    explicit Variant(bool value)
        : mType(VariantType::Boolean)
        , mScalar{.boolean = value} {}
    explicit Variant(int16_t value)
        : mType(VariantType::Integer)
        , mScalar{.integer = value} {}
    explicit Variant(int32_t value)
        : mType(VariantType::Long)
        , mScalar{.longValue = value} {}
    explicit Variant(float value)
        : mType(VariantType::Single)
        , mScalar{.single = value} {}
    explicit Variant(double value)
        : mType(VariantType::Double)
        , mScalar{.real = value} {}
    explicit Variant(Currency value);
    explicit Variant(std::string value);
    explicit Variant(const char* value)
        : Variant(std::string(value)) {}

    static Variant null();
    static Variant byte(uint8_t value);
    static Variant date(double serial);
    // unscaled / 10^scale, e.g. decimal(250, 2) is 2.5; scale at most 28.
    static Variant decimal(int64_t unscaled, uint8_t scale);

    VariantType type() const { return mType; }
    bool isNull() const { return mType == VariantType::Null; }
    bool isEmpty() const { return mType == VariantType::Empty; }

    // Each conversion throws RuntimeError naming the value: InvalidUseOfNull for Null,
    // TypeMismatch for text that is no number, Overflow outside the target range.
    int16_t toInt16() const;
    int32_t toInt32() const;
    uint8_t toByte() const;
    double toDouble() const { return mType == VariantType::Double ? mScalar.real : convertToDouble(); }
    float toSingle() const;
    Currency toCurrency() const;
    bool toBoolean() const;
    std::string toText() const;

    // The value for an error message: Null, Empty, "abc" (quoted), 2.5, True, #2026-12-18#.
    std::string describe() const;

    // The raw payload of a Decimal.
    int64_t decimalUnscaled() const { return mType == VariantType::Decimal ? mScalar.decimal.unscaled : 0; }
    uint8_t decimalScale() const { return mType == VariantType::Decimal ? mScalar.decimal.scale : 0; }

    // Same type and same value; a Single and a Double holding 2.5 are different.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct Decimal {
        int64_t unscaled;
        uint8_t scale;
    };
    union Scalar {
        bool boolean;
        uint8_t byte;
        int16_t integer;
        int32_t longValue;
        float single;
        double real; // Double and Date
        int64_t ticks;
        Decimal decimal;
    };

    double numericValue() const;
    double convertToDouble() const;

    VariantType mType = VariantType::Empty;
    Scalar mScalar{.ticks = 0};
    std::string mText;
};

// Readable test failures: "Integer 2", "String \"abc\"", "Null".
std::ostream& operator<<(std::ostream& out, const Variant& value);

} // namespace platform
