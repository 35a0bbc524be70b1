#pragma once
// A dynamically typed value as read from property lists: nothing, boolean,
// integer, real, string, array or dictionary (nested to any depth).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;

class ValueVector : public std::vector<Value> {
public:
    using std::vector<Value>::vector;
};

// Keys in sorted order, so walking a dictionary is deterministic.
class ValueMap : public std::map<std::string, Value> {
public:
    using std::map<std::string, Value>::map;
};

class Value {
public:
    enum class Type { None, Boolean, Integer, Real, String, Vector, Map };

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(long long v);
    explicit Value(double v);
    explicit Value(float v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(const ValueMap& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::None; }

    // Conversions between the scalar kinds; strings are read as numbers in
    // the "C" form ("12", "0.5", "true"); anything else gives 0 / false / "".
    bool asBool() const;
    int asInt() const;
    long long asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // The container, or an empty one for other kinds.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns the value into an array when it is not one
    ValueMap& asValueMap();        // turns the value into a dictionary when it is not one

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void copyFrom(const Value& other);

    Type type_ = Type::None;
    bool bool_ = false;
    long long int_ = 0;
    double real_ = 0.0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

} // namespace engine
