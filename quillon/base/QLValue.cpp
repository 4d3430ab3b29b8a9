#include "quillon/base/QLValue.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

#include "quillon/base/QLUtils.h"

NS_QL_BEGIN

namespace {
const char* const kOnlyBaseTypes = "Only base type (bool, string, float, double, int) could be converted";

// A number read as an int saturates at the int's range (NaN reads as 0): a property list may
// hold 1e30 where a count is expected, and the plain conversion would be undefined.
int valueIntClamped(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

int valueIntClamped(long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

bool isContainer(Value::Type type) {
    return type == Value::Type::VECTOR || type == Value::Type::MAP || type == Value::Type::INT_KEY_MAP;
}

template <typename T>
std::string fixedPoint(T value, int digits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(digits) << value;
    return out.str();
}

// Handed out, empty, by the container accessors when the value holds another type: the
// payload is never reinterpreted as a container.
template <typename C>
C& emptyStandIn() {
    static C standIn;
    standIn.clear();
    return standIn;
}
}  // namespace

Value::Value() : _type(Type::NONE) {
    _field.raw = 0;
}

Value::Value(unsigned char v) : Value() {
    _type = Type::BYTE;
    _field.byteVal = v;
}

Value::Value(int v) : Value() {
    _type = Type::INTEGER;
    _field.intVal = v;
}

Value::Value(float v) : Value() {
    _type = Type::FLOAT;
    _field.floatVal = v;
}

Value::Value(double v) : Value() {
    _type = Type::DOUBLE;
    _field.doubleVal = v;
}

Value::Value(bool v) : Value() {
    _type = Type::BOOLEAN;
    _field.boolVal = v;
}

Value::Value(const char* v) : Value() {
    _type = Type::STRING;
    _field.strVal = new std::string(v ? v : "");
}

Value::Value(const std::string& v) : Value() {
    _type = Type::STRING;
    _field.strVal = new std::string(v);
}

Value::Value(const ValueVector& v) : Value(ValueVector(v)) {}

Value::Value(ValueVector&& v) : Value() {
    _type = Type::VECTOR;
    _field.vectorVal = new ValueVector(std::move(v));
}

Value::Value(const ValueMap& v) : Value(ValueMap(v)) {}

Value::Value(ValueMap&& v) : Value() {
    _type = Type::MAP;
    _field.mapVal = new ValueMap(std::move(v));
}

Value::Value(const ValueMapIntKey& v) : Value(ValueMapIntKey(v)) {}

Value::Value(ValueMapIntKey&& v) : Value() {
    _type = Type::INT_KEY_MAP;
    _field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}

Value::Value(const Value& other) : Value() {
    *this = other;
}

Value::Value(Value&& other) noexcept : Value() {
    *this = std::move(other);
}

Value::~Value() {
    clear();
}

Value& Value::operator=(const Value& other) {
    if (this == &other) {
        return *this;
    }
    if (isContainer(_type)) {
        // The source may live inside this container (v = v.asValueVector()[0]); copy it out
        // before the container goes.
        Value copy(other);
        return *this = std::move(copy);
    }
    reset(other._type);
    switch (other._type) {
        case Type::BYTE:
            _field.byteVal = other._field.byteVal;
            break;
        case Type::INTEGER:
            _field.intVal = other._field.intVal;
            break;
        case Type::FLOAT:
            _field.floatVal = other._field.floatVal;
            break;
        case Type::DOUBLE:
            _field.doubleVal = other._field.doubleVal;
            break;
        case Type::BOOLEAN:
            _field.boolVal = other._field.boolVal;
            break;
        case Type::STRING:
            *_field.strVal = *other._field.strVal;
            break;
        case Type::VECTOR:
            *_field.vectorVal = *other._field.vectorVal;
            break;
        case Type::MAP:
            *_field.mapVal = *other._field.mapVal;
            break;
        case Type::INT_KEY_MAP:
            *_field.intKeyMapVal = *other._field.intKeyMapVal;
            break;
        case Type::NONE:
            break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    // Take the payload before releasing ours: the source may live inside this container.
    const unsigned long long raw = other._field.raw;
    const Type type = other._type;
    other._field.raw = 0;
    other._type = Type::NONE;
    clear();
    _field.raw = raw;
    _type = type;
    return *this;
}

void Value::reset(Type type) {
    if (_type == type) {
        return;
    }
    clear();
    switch (type) {
        case Type::STRING:
            _field.strVal = new std::string();
            break;
        case Type::VECTOR:
            _field.vectorVal = new ValueVector();
            break;
        case Type::MAP:
            _field.mapVal = new ValueMap();
            break;
        case Type::INT_KEY_MAP:
            _field.intKeyMapVal = new ValueMapIntKey();
            break;
        default:
            break;
    }
    _type = type;
}

void Value::clear() {
    switch (_type) {
        case Type::STRING:
            delete _field.strVal;
            break;
        case Type::VECTOR:
            delete _field.vectorVal;
            break;
        case Type::MAP:
            delete _field.mapVal;
            break;
        case Type::INT_KEY_MAP:
            delete _field.intKeyMapVal;
            break;
        default:
            break;
    }
    _field.raw = 0;
    _type = Type::NONE;
}

int Value::asInt() const {
    QLREPORT(!isContainer(_type), kOnlyBaseTypes);
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return _field.intVal;
        case Type::FLOAT:
            return valueIntClamped(_field.floatVal);
        case Type::DOUBLE:
            return valueIntClamped(_field.doubleVal);
        case Type::BOOLEAN:
            return _field.boolVal ? 1 : 0;
        case Type::STRING:
            return valueIntClamped(std::strtol(_field.strVal->c_str(), nullptr, 10));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    QLREPORT(!isContainer(_type), kOnlyBaseTypes);
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return static_cast<float>(_field.intVal);
        case Type::FLOAT:
            return _field.floatVal;
        case Type::DOUBLE:
            return static_cast<float>(_field.doubleVal);
        case Type::BOOLEAN:
            return _field.boolVal ? 1.0f : 0.0f;
        case Type::STRING:
            return static_cast<float>(utils::atof(_field.strVal->c_str()));
        default:
            return 0.0f;
    }
}

double Value::asDouble() const {
    QLREPORT(!isContainer(_type), kOnlyBaseTypes);
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return _field.intVal;
        case Type::FLOAT:
            return _field.floatVal;
        case Type::DOUBLE:
            return _field.doubleVal;
        case Type::BOOLEAN:
            return _field.boolVal ? 1.0 : 0.0;
        case Type::STRING:
            return utils::atof(_field.strVal->c_str());
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    QLREPORT(!isContainer(_type), kOnlyBaseTypes);
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal != 0;
        case Type::INTEGER:
            return _field.intVal != 0;
        case Type::FLOAT:
            return _field.floatVal != 0.0f;
        case Type::DOUBLE:
            return _field.doubleVal != 0.0;
        case Type::BOOLEAN:
            return _field.boolVal;
        case Type::STRING:
            return !(*_field.strVal == "0" || *_field.strVal == "false");
        default:
            return false;
    }
}

std::string Value::asString() const {
    QLREPORT(!isContainer(_type), kOnlyBaseTypes);
    switch (_type) {
        case Type::BYTE:
            return std::string(1, static_cast<char>(_field.byteVal));
        case Type::INTEGER:
            return std::to_string(_field.intVal);
        case Type::FLOAT:
            return fixedPoint(_field.floatVal, 7);
        case Type::DOUBLE:
            return fixedPoint(_field.doubleVal, 16);
        case Type::BOOLEAN:
            return _field.boolVal ? "true" : "false";
        case Type::STRING:
            return *_field.strVal;
        default:
            return std::string();
    }
}

ValueVector& Value::asValueVector() { return const_cast<ValueVector&>(std::as_const(*this).asValueVector()); }

const ValueVector& Value::asValueVector() const {
    QLREPORT(_type == Type::VECTOR, "The value type isn't Type::VECTOR");
    return _type == Type::VECTOR ? *_field.vectorVal : emptyStandIn<ValueVector>();
}

ValueMap& Value::asValueMap() { return const_cast<ValueMap&>(std::as_const(*this).asValueMap()); }

const ValueMap& Value::asValueMap() const {
    QLREPORT(_type == Type::MAP, "The value type isn't Type::MAP");
    return _type == Type::MAP ? *_field.mapVal : emptyStandIn<ValueMap>();
}

ValueMapIntKey& Value::asIntKeyMap() { return const_cast<ValueMapIntKey&>(std::as_const(*this).asIntKeyMap()); }

const ValueMapIntKey& Value::asIntKeyMap() const {
    QLREPORT(_type == Type::INT_KEY_MAP, "The value type isn't Type::INT_KEY_MAP");
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : emptyStandIn<ValueMapIntKey>();
}

namespace {
void visit(const Value& v, int depth, std::string& out);

void appendContainer(const char* open, const char* close, int depth, std::string& out,
                     const std::function<void(std::string&)>& entries) {
    if (depth > 0) {
        out += '\n';
    }
    out.append(static_cast<size_t>(depth), '\t');
    out += open;
    out += '\n';
    entries(out);
    out.append(static_cast<size_t>(depth), '\t');
    out += close;
    out += '\n';
}

void visit(const Value& v, int depth, std::string& out) {
    switch (v.getType()) {
        case Value::Type::NONE:
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
        case Value::Type::BOOLEAN:
        case Value::Type::STRING:
            out += v.asString();
            out += '\n';
            break;
        case Value::Type::VECTOR:
            appendContainer("[", "]", depth, out, [&](std::string& o) {
                int i = 0;
                for (const Value& child : v.asValueVector()) {
                    o.append(static_cast<size_t>(depth + 1), '\t');
                    o += std::to_string(i++);
                    o += ": ";
                    visit(child, depth + 1, o);
                }
            });
            break;
        case Value::Type::MAP:
            appendContainer("{", "}", depth, out, [&](std::string& o) {
                for (const auto& entry : v.asValueMap()) {
                    o.append(static_cast<size_t>(depth + 1), '\t');
                    o += entry.first;
                    o += ": ";
                    visit(entry.second, depth + 1, o);
                }
            });
            break;
        case Value::Type::INT_KEY_MAP:
            appendContainer("{", "}", depth, out, [&](std::string& o) {
                for (const auto& entry : v.asIntKeyMap()) {
                    o.append(static_cast<size_t>(depth + 1), '\t');
                    o += std::to_string(entry.first);
                    o += ": ";
                    visit(entry.second, depth + 1, o);
                }
            });
            break;
        default:
            QLASSERT(false, "Invalid type!");
            break;
    }
}
}  // namespace

std::string Value::getDescription() const {
    std::string out("\n");
    visit(*this, 0, out);
    return out;
}

NS_QL_END
