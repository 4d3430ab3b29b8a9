/*
 * Loads a document into one owned buffer and hands out pointers into it. readBinary copies the
 * header fields, inflates or copies the body, and lets validate walk the nodes before the root is
 * published. The accessors then do plain offset arithmetic without checks of their own, so they
 * rely on that walk and on indices taken from nodes it reached. Pointers they return live only as
 * long as the loader.
 */
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"

#include <zlib.h>

#include <cstring>

namespace quillwork {

namespace {
constexpr uint64_t kBinaryJsonObjectSize = 12;
constexpr uint64_t kBinaryJsonAttributeSize = 8;
constexpr uint64_t kBinaryJsonNodeBytes = sizeof(BinaryJsonNode);

// Goes through memcpy because the bytes may sit at an address that is not aligned for a uint32_t.
uint32_t readHeaderU32(const unsigned char* bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes + at, sizeof v);
    return v;
}
}  // namespace

uint32_t BinaryJsonLoader::u32(const unsigned char* p) const {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool BinaryJsonLoader::readBinary(const unsigned char* bytes, size_t length) {
    if (_rootNode != nullptr) return true;
    if (bytes == nullptr || length < kHeaderSize) return false;

    const uint32_t bodySize = readHeaderU32(bytes, 64);
    const uint32_t compressedSize = readHeaderU32(bytes, 68);
    // Cannot wrap, as length was found to be at least kHeaderSize above. The 64-bit values keep
    // the size comparisons below free of overflow.
    const uint64_t available = static_cast<uint64_t>(length) - kHeaderSize;
    // Checked before the resize below, so a damaged size field cannot ask for a huge allocation.
    if (bodySize == 0 || bodySize > kMaxBodySize) return false;

    std::vector<unsigned char> body;
    // A compressed size of 0 marks a stored body, which is copied as it is.
    if (compressedSize > 0) {
        if (compressedSize > available) return false;
        body.resize(bodySize);
        uLongf destLen = bodySize;
        const int rc = uncompress(body.data(), &destLen, bytes + kHeaderSize, compressedSize);
        // uncompress never writes past destLen and sets it to the length produced, so a stream
        // that ends early is caught by the second test.
        if (rc != Z_OK || destLen != bodySize) return false;
    } else {
        if (bodySize > available) return false;
        body.assign(bytes + kHeaderSize, bytes + kHeaderSize + bodySize);
    }

    _body = std::move(body);
    _bodySize = bodySize;
    // validate reads the members rather than the header, so the body, its size, the offsets and
    // the descriptor pointer must all be set before it runs.
    _attributeAreaOffset = readHeaderU32(bytes, 76);
    _nodeAreaOffset = readHeaderU32(bytes, 80);
    _stringPoolOffset = readHeaderU32(bytes, 84);
    _objectDescriptors = _body.data();
    if (!validate()) {
        // Emptying the body is what makes the area getters answer nullptr again; the pointers into
        // it are reset along with it.
        _body.clear();
        _body.shrink_to_fit();
        _objectDescriptors = nullptr;
        _rootNode = nullptr;
        return false;
    }
    _rootNode = reinterpret_cast<BinaryJsonNode*>(_body.data() + _nodeAreaOffset);
    return true;
}

const char* BinaryJsonLoader::stringAt(uint32_t offset) const {
    return reinterpret_cast<const char*>(_body.data() + _stringPoolOffset + offset);
}

const char* BinaryJsonLoader::getStringPool() const {
    return _body.empty() ? nullptr : reinterpret_cast<const char*>(_body.data() + _stringPoolOffset);
}

const unsigned char* BinaryJsonLoader::getAttributeArea() const {
    return _body.empty() ? nullptr : _body.data() + _attributeAreaOffset;
}

const unsigned char* BinaryJsonLoader::getNodeArea() const {
    return _body.empty() ? nullptr : _body.data() + _nodeAreaOffset;
}

const char* BinaryJsonLoader::objectName(int objectIndex) const {
    return stringAt(u32(_objectDescriptors + kBinaryJsonObjectSize * objectIndex + 4));
}

// Gives a byte offset within the attribute area: the object's run starts at the value in its
// descriptor, so attribute 3 of a run at 40 is at 40 + 3 * 8 = 64.
uint32_t BinaryJsonLoader::attributeEntry(int objectIndex, int attributeIndex) const {
    const uint32_t run = u32(_objectDescriptors + kBinaryJsonObjectSize * objectIndex + 8);
    return run + static_cast<uint32_t>(kBinaryJsonAttributeSize * attributeIndex);
}

char BinaryJsonLoader::attributeType(int objectIndex, int attributeIndex) const {
    return static_cast<char>(*(getAttributeArea() + attributeEntry(objectIndex, attributeIndex)));
}

const char* BinaryJsonLoader::attributeName(int objectIndex, int attributeIndex) const {
    return stringAt(u32(getAttributeArea() + attributeEntry(objectIndex, attributeIndex) + 4));
}

// Checks the areas first, then visits the nodes reachable from node 0 with an explicit stack, so
// deep nesting costs heap and not call stack. Nodes that no parent leads to are not looked at.
bool BinaryJsonLoader::validate() {
    const uint64_t attrStart = _attributeAreaOffset;
    const uint64_t nodeStart = _nodeAreaOffset;
    const uint64_t poolStart = _stringPoolOffset;
    // The body is descriptors, attributes, nodes and strings in that order. With offsets 24, 56
    // and 104 it has 24 / 12 = 2 objects, 32 bytes of attributes and 48 / 16 = 3 nodes. The strict
    // last test leaves at least one byte of pool.
    if (!(attrStart <= nodeStart && nodeStart <= poolStart && poolStart < _bodySize)) return false;
    const uint64_t objectCount = attrStart / kBinaryJsonObjectSize;
    const uint64_t attributeAreaSize = nodeStart - attrStart;
    const uint64_t nodeCount = (poolStart - nodeStart) / kBinaryJsonNodeBytes;
    const uint64_t poolSize = _bodySize - poolStart;
    if (nodeCount == 0) return false;
    const unsigned char* pool = _body.data() + poolStart;
    // The pool ends with a NUL, so a string is sound when it starts inside the pool.
    if (pool[poolSize - 1] != '\0') return false;
    auto stringOk = [&](uint64_t offset) { return offset < poolSize; };

    const unsigned char* nodes = _body.data() + nodeStart;
    std::vector<bool> claimed(nodeCount, false);
    std::vector<uint64_t> pending{0};
    while (!pending.empty()) {
        const uint64_t index = pending.back();
        pending.pop_back();
        const auto* node = reinterpret_cast<const BinaryJsonNode*>(nodes + index * kBinaryJsonNodeBytes);
        const int obj = node->objectIndex();
        const int attr = node->attributeIndex();
        if (!stringOk(node->valueOffset())) return false;
        if (obj >= 0) {
            if (static_cast<uint64_t>(obj) >= objectCount) return false;
            const unsigned char* desc = _objectDescriptors + kBinaryJsonObjectSize * obj;
            if (!stringOk(u32(desc + 4))) return false;
            if (attr >= 0) {
                // Summed in 64 bits, so a large run offset cannot wrap round to a small one and
                // pass the bounds test; attributeEntry can then use 32 bits.
                const uint64_t entry = static_cast<uint64_t>(u32(desc + 8)) +
                                       kBinaryJsonAttributeSize * static_cast<uint64_t>(attr);
                if (entry + kBinaryJsonAttributeSize > attributeAreaSize) return false;
                const unsigned char* a = _body.data() + attrStart + entry;
                // getType subtracts 'N' from this character, so the range gives codes 0 to 6.
                if (a[0] < 'N' || a[0] > 'T') return false;
                if (!stringOk(u32(a + 4))) return false;
            }
        } else if (attr >= 0) {
            // A value inside an array: its count byte is the type, its children offset a name.
            if (node->getChildCount() > 6) return false;
            if (!stringOk(node->childrenOffset())) return false;
            // Such a value has no children, so its count byte must not reach the child checks
            // below.
            continue;
        }
        const uint64_t count = static_cast<uint64_t>(node->getChildCount());
        if (count == 0) continue;
        const uint64_t childrenOffset = node->childrenOffset();
        // The offset counts bytes from the node area and has to land on a node: 48 is node 3,
        // while 50 is refused.
        if (childrenOffset % kBinaryJsonNodeBytes != 0) return false;
        const uint64_t first = childrenOffset / kBinaryJsonNodeBytes;
        // Children lie after their parent and belong to one parent: the tree has no cycles and
        // no shared runs, so a reader's walk visits each node once.
        if (first <= index || first + count > nodeCount) return false;
        for (uint64_t c = first; c < first + count; ++c) {
            // Refuses a node that an earlier run already took, for example runs 1..3 and 3..4,
            // which share node 3.
            if (claimed[c]) return false;
            claimed[c] = true;
            pending.push_back(c);
        }
    }
    return true;
}

}  // namespace quillwork
