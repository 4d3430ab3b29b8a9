#pragma once
// The engine's dynamically typed value: property lists and settings.
//
// A value owns its string or container exclusively; copies are deep, moves hand the heap
// object over. Reading a container as a scalar (or the wrong container) is reported and gives
// a neutral result, because property-list files can hold the unexpected.
#include <string>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type {
        NONE = 0,
        BYTE,
        INTEGER,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP,
        INT_KEY_MAP,
    };

    Value();
    explicit Value(unsigned char v);
    Value(int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    // A null pointer gives an empty string (not NONE).
    Value(const char* v);
    Value(const std::string& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    // Same-typed string and container values reuse the target's storage.
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    // A newline, then the tree one line per scalar, containers indented by tabs.
    std::string getDescription() const;

    // Frees the heap object; NONE with a zero payload.
    void clear();

private:
    void reset(Type type);

    union {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
        unsigned long long raw;
    } _field;
    Type _type;
};

NS_QL_END
