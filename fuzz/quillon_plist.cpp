// The engine's property-list reader (XML, binary and the old ASCII form) over any bytes, and
// its writer over what was read: what the writer gives must read back as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/platform/apple/QLPropertyList.h"

using namespace quillon;

namespace {

bool isReal(const Value& v) { return v.getType() == Value::Type::FLOAT || v.getType() == Value::Type::DOUBLE; }

// Equal as property lists: a 4-byte real comes back as an 8-byte one.
bool sameValue(const Value& a, const Value& b) {
    if (isReal(a) && isReal(b)) {
        const double x = a.asDouble(), y = b.asDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
        case Value::Type::MAP: {
            const ValueMap& ma = a.asValueMap();
            const ValueMap& mb = b.asValueMap();
            if (ma.size() != mb.size()) return false;
            for (const auto& kv : ma) {
                auto it = mb.find(kv.first);
                if (it == mb.end() || !sameValue(kv.second, it->second)) return false;
            }
            return true;
        }
        case Value::Type::VECTOR: {
            const ValueVector& va = a.asValueVector();
            const ValueVector& vb = b.asValueVector();
            if (va.size() != vb.size()) return false;
            for (size_t i = 0; i < va.size(); ++i)
                if (!sameValue(va[i], vb[i])) return false;
            return true;
        }
        case Value::Type::STRING: return a.asString() == b.asString();
        case Value::Type::INTEGER: return a.asInt() == b.asInt();
        case Value::Type::BOOLEAN: return a.asBool() == b.asBool();
        default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value root;
    if (!plist::parse(data, size, root)) return 0;
    if (root.getType() != Value::Type::MAP && root.getType() != Value::Type::VECTOR) return 0;
    const std::string xml = plist::serialize(root);
    if (xml.empty()) return 0;  // a string the XML form cannot carry
    Value again;
    FUZZ_CHECK(plist::parse(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), again));
    FUZZ_CHECK(sameValue(root, again));
    return 0;
}
