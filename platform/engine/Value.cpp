/*
 * Holds one value under a type tag and converts it between kinds. Each constructor sets the tag
 * and, where there is one, the member that goes with it; the scalar readers switch on the tag and
 * fall back to zero, false or empty text instead of reporting an error. Text becomes a number
 * through parseInt and parseReal, and a real becomes text through formatReal. Containers sit
 * behind owning pointers, so a copy clones the whole tree while a move hands the pointers over.
 */
#include "engine/Value.h"

#include "globals/GlobalReset.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// One line covers both statics, since they share a name; a second would define zamoReset_empty
// twice.
ZAMO_RESET_KEEP(empty, "shared empty values, handed out read-only");

long long parseInt(const std::string& s) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    // from_chars accepts a minus sign but neither a plus nor leading blanks, so these are stepped
    // over first.
    if (b < e && *b == '+') ++b;
    long long v = 0;
    auto r = std::from_chars(b, e, v);
    // Reading stops at the first character that does not fit, so "12px" gives 12 and "3.7" gives
    // 3.
    if (r.ec == std::errc()) return v;
    // Reached when no integer could be read: ".5e1" has no leading digit, reads as 5.0 here and
    // gives 5.
    double d = 0;
    auto rd = std::from_chars(b, e, d);
    // The bound lies just under the long long limit of about 9.22e18, because casting a double
    // beyond that limit is undefined.
    if (rd.ec == std::errc() && std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<long long>(d);
    return 0;
}

double parseReal(const std::string& s) {
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
    if (b < e && *b == '+') ++b;
    double d = 0;
    auto r = std::from_chars(b, e, d);
    // Unreadable text and numbers out of range, such as "1e999", give 0.
    return r.ec == std::errc() ? d : 0.0;
}

// Tries 6 to 16 digits and keeps the first text that parses back equal: 0.1 stops at "0.1", where
// 17 digits would print 0.10000000000000001. NaN never compares equal, so it takes the 17-digit
// form.
std::string formatReal(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Use the shortest form that reads back to the same number.
    for (int precision = 6; precision < 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, d);
        double back = 0;
        std::from_chars(shorter, shorter + std::char_traits<char>::length(shorter), back);
        if (back == d) return shorter;
    }
    return buf;
}

} // namespace

Value::Value() = default;
Value::Value(bool v) : type_(Type::Boolean), bool_(v) {}
Value::Value(int v) : type_(Type::Integer), int_(v) {}
Value::Value(long long v) : type_(Type::Integer), int_(v) {}
Value::Value(double v) : type_(Type::Real), real_(v) {}
// Widening keeps the float's exact value, so 0.1f prints as 0.10000000149011612.
Value::Value(float v) : type_(Type::Real), real_(v) {}
// A null pointer becomes an empty string, still of type String, not None.
Value::Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
Value::Value(const std::string& v) : type_(Type::String), string_(v) {}
Value::Value(const ValueVector& v) : type_(Type::Vector), vector_(new ValueVector(v)) {}
Value::Value(const ValueMap& v) : type_(Type::Map), map_(new ValueMap(v)) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_), bool_(other.bool_), int_(other.int_), real_(other.real_),
      string_(std::move(other.string_)), vector_(std::move(other.vector_)), map_(std::move(other.map_)) {
    // Without this the source would keep its container tag with a null pointer behind it.
    other.type_ = Type::None;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The clone is complete before anything here is released, so assigning a value from inside
        // this one's own container works.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        bool_ = other.bool_;
        int_ = other.int_;
        real_ = other.real_;
        string_ = std::move(other.string_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.type_ = Type::None;
    }
    return *this;
}

Value::~Value() = default;

// Recursive: copying a container copies its elements, which come back here through the copy
// constructor.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    real_ = other.real_;
    string_ = other.string_;
    vector_.reset(other.vector_ ? new ValueVector(*other.vector_) : nullptr);
    map_.reset(other.map_ ? new ValueMap(*other.map_) : nullptr);
}

bool Value::asBool() const {
    switch (type_) {
    case Type::Boolean: return bool_;
    case Type::Integer: return int_ != 0;
    case Type::Real: return real_ != 0.0;
    case Type::String: return string_ == "true" || (string_ != "false" && parseReal(string_) != 0.0);
    default: return false;
    }
}

long long Value::asInt64() const {
    switch (type_) {
    case Type::Boolean: return bool_ ? 1 : 0;
    case Type::Integer: return int_;
    case Type::Real:
        // Tested before the cast, which truncates toward zero: -2.9 gives -2.
        if (!std::isfinite(real_) || std::fabs(real_) >= 9.2e18) return 0;
        return static_cast<long long>(real_);
    case Type::String: return parseInt(string_);
    default: return 0;
    }
}

int Value::asInt() const {
    long long v = asInt64();
    // Out of range gives 0, not the nearest limit: 3000000000 reads as 0.
    if (v > 2147483647LL || v < -2147483648LL) return 0;
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type_) {
    case Type::Boolean: return bool_ ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::String: return parseReal(string_);
    default: return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (type_) {
    case Type::Boolean: return bool_ ? "true" : "false";
    case Type::Integer: return std::to_string(int_);
    case Type::Real: return formatReal(real_);
    case Type::String: return string_;
    default: return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return type_ == Type::Vector && vector_ ? *vector_ : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::Map && map_ ? *map_ : emptyMap();
}

// Chosen on any non-const Value, even for a mere read, and it discards what was held: an integer 5
// becomes an empty array. Read through a const reference to leave the value alone.
ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector || !vector_) {
        *this = Value(ValueVector());
    }
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map || !map_) {
        *this = Value(ValueMap());
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    // Kinds are not converted, so integer 1 and real 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::None: return true;
    case Type::Boolean: return bool_ == other.bool_;
    case Type::Integer: return int_ == other.int_;
    case Type::Real: return real_ == other.real_;
    case Type::String: return string_ == other.string_;
    case Type::Vector: return asValueVector() == other.asValueVector();
    case Type::Map: return asValueMap() == other.asValueMap();
    }
    return false;
}

} // namespace engine
