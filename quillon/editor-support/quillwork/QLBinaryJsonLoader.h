#pragma once
// A binary JSON-like document of the older editor: an 88-byte header, then a body (zlib or
// stored) of object descriptors (12 bytes), attribute descriptors (8 bytes), 16-byte nodes and a
// string pool. readBinary checks the whole document before anything reads it: sizes against the
// file, the inflate result, the areas, every index, offset and string, and that the children
// form a tree (every run after its parent, claimed once), so a walk is bounded by the node count.
//
// The header fields are copied; the body is owned. Engine thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"

namespace quillwork {

class BinaryJsonLoader {
public:
    static constexpr size_t kHeaderSize = 88;
    // Largest inflated body accepted.
    static constexpr uint32_t kMaxBodySize = 64u << 20;

    BinaryJsonLoader() = default;
    BinaryJsonLoader(const BinaryJsonLoader&) = delete;
    BinaryJsonLoader& operator=(const BinaryJsonLoader&) = delete;

    // Loads the document; false (and nothing kept) for a short, damaged or inconsistent file.
    // A loader that already holds a document keeps it and answers true.
    bool readBinary(const unsigned char* bytes, size_t length);
    bool readBinary(const char* bytes, size_t length) {
        return readBinary(reinterpret_cast<const unsigned char*>(bytes), length);
    }

    BinaryJsonNode* getRootNode() const { return _rootNode; }

    // Areas of the body, for the node operations.
    const char* getStringPool() const;
    const unsigned char* getAttributeArea() const;
    const unsigned char* getNodeArea() const;
    const unsigned char* getObjectDescriptors() const { return _objectDescriptors; }

    // Descriptor fields (the indices were checked by readBinary).
    const char* objectName(int objectIndex) const;
    // Type character ('N'..'T') and name of the attribute `attributeIndex` of an object kind.
    char attributeType(int objectIndex, int attributeIndex) const;
    const char* attributeName(int objectIndex, int attributeIndex) const;
    const char* stringAt(uint32_t offset) const;

private:
    bool validate();
    uint32_t u32(const unsigned char* p) const;
    uint32_t attributeEntry(int objectIndex, int attributeIndex) const;

    std::vector<unsigned char> _body;
    BinaryJsonNode* _rootNode = nullptr;
    const unsigned char* _objectDescriptors = nullptr;
    uint32_t _bodySize = 0;
    uint32_t _attributeAreaOffset = 0;
    uint32_t _nodeAreaOffset = 0;
    uint32_t _stringPoolOffset = 0;
};

}  // namespace quillwork
