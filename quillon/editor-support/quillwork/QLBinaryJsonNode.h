#pragma once
// One 16-byte node of a binary JSON-like document, read in place from the loader's body. The
// children of a node are an array of these (getChildren()[0 .. getChildCount()-1]).
//
// Layout (little-endian): 0 objectIndex (int16), 2 attributeIndex (int16), 4 childCount (uint8;
// the value type code for a value inside an array), 8 valueOffset (uint32, string pool),
// 12 childrenOffset (uint32, node area; the name's string offset for a value inside an array).
// Fields are kept as bytes so that a node may sit at any address.
#include <cstdint>
#include <cstring>

namespace quillwork {

class BinaryJsonLoader;

class BinaryJsonNode {
public:
    // Value types: 0 null, 1 false, 2 true, 3 object, 4 array, 5 string, 6 number.
    int getType(const BinaryJsonLoader* loader) const;
    // The value text; a string whose text is "null" reads as "".
    const char* getValue(const BinaryJsonLoader* loader) const;
    const char* getName(const BinaryJsonLoader* loader) const;
    int getChildCount() const { return _raw[4]; }
    // The first child, or nullptr for a node without children (and for a value inside an array,
    // whose count byte is its type).
    BinaryJsonNode* getChildren(const BinaryJsonLoader* loader) const;

    int16_t objectIndex() const { return readI16(0); }
    int16_t attributeIndex() const { return readI16(2); }
    uint32_t valueOffset() const { return readU32(8); }
    uint32_t childrenOffset() const { return readU32(12); }
    // A value inside an array: no object, an attribute index.
    bool isArrayValue() const { return objectIndex() < 0 && attributeIndex() >= 0; }

private:
    int16_t readI16(int at) const {
        int16_t v;
        std::memcpy(&v, _raw + at, sizeof v);
        return v;
    }
    uint32_t readU32(int at) const {
        uint32_t v;
        std::memcpy(&v, _raw + at, sizeof v);
        return v;
    }
    unsigned char _raw[16];
};

static_assert(sizeof(BinaryJsonNode) == 16, "a node is 16 bytes");

}  // namespace quillwork
