/*
 * Interprets a node with the help of its loader, which holds the strings and descriptors the node
 * only points to by offset. The signs of the object and attribute indices decide how the other
 * fields are read.
 */
#include "quillon/editor-support/quillwork/QLBinaryJsonNode.h"

#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"

namespace quillwork {

int BinaryJsonNode::getType(const BinaryJsonLoader* loader) const {
    const int obj = objectIndex();
    const int attr = attributeIndex();
    int code;
    if (obj >= 0) {
        if (attr < 0) return 3;
        code = loader->attributeType(obj, attr) - 'N';
    } else {
        if (attr < 0) return 4;
        code = getChildCount();
    }
    // For booleans the text decides, not the code: either code with a text starting with '0' is
    // false, and any other text is true.
    if (code == 1 || code == 2) {
        const char* text = loader->stringAt(valueOffset());
        return text[0] == '0' ? 1 : 2;
    }
    return code;
}

const char* BinaryJsonNode::getValue(const BinaryJsonLoader* loader) const {
    const char* text = loader->stringAt(valueOffset());
    // Only strings are changed here; a node of type null still returns its stored text.
    if (getType(loader) == 5 && std::strcmp(text, "null") == 0) return "";
    return text;
}

const char* BinaryJsonNode::getName(const BinaryJsonLoader* loader) const {
    const int obj = objectIndex();
    const int attr = attributeIndex();
    if (obj >= 0) {
        if (attr >= 0) return loader->attributeName(obj, attr);
        // An object without an attribute index uses its own text as name and falls back to its
        // kind's name when that is empty.
        const char* text = loader->stringAt(valueOffset());
        return text[0] != '\0' ? text : loader->objectName(obj);
    }
    if (attr >= 0) return loader->stringAt(childrenOffset());
    return loader->stringAt(valueOffset());
}

// The result points into the loader's body, so it must not outlive the loader.
BinaryJsonNode* BinaryJsonNode::getChildren(const BinaryJsonLoader* loader) const {
    if (getChildCount() == 0 || isArrayValue()) return nullptr;
    auto* area = const_cast<unsigned char*>(loader->getNodeArea());
    return reinterpret_cast<BinaryJsonNode*>(area + childrenOffset());
}

}  // namespace quillwork
