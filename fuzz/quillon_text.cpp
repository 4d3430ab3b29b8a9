// Text the engine turns into numbers: points, sizes and rectangles from "{x,y}" text, and the
// engine value's readings of a string (and of the numbers read from it) as other types.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/base/QLValue.h"
#include "quillon/math/QLGeometryText.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PointFromString(text);
    SizeFromString(text);
    RectFromString(text);

    const Value v(text);
    const double d = v.asDouble();
    const float f = v.asFloat();
    v.asInt();
    v.asBool();
    FUZZ_CHECK(v.asString() == text);
    for (const Value& number : {Value(d), Value(f), Value(v.asInt())}) {
        number.asInt();
        number.asFloat();
        number.asBool();
        number.asString();
        number.getDescription();
    }
    return 0;
}
