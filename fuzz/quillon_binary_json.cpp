// The binary JSON-like document loader over any bytes: a document it accepts must be walkable
// from the root with every name and value a terminated text inside the document, and no node
// reached twice.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"

using quillwork::BinaryJsonLoader;
using quillwork::BinaryJsonNode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BinaryJsonLoader loader;
    if (!loader.readBinary(data, size)) {
        FUZZ_CHECK(loader.getRootNode() == nullptr);
        return 0;
    }
    std::set<const BinaryJsonNode*> seen;
    std::vector<const BinaryJsonNode*> pending{loader.getRootNode()};
    unsigned sum = 0;
    while (!pending.empty()) {
        const BinaryJsonNode* node = pending.back();
        pending.pop_back();
        FUZZ_CHECK(seen.insert(node).second);
        const int type = node->getType(&loader);
        FUZZ_CHECK(type >= 0 && type <= 6);
        sum += static_cast<unsigned>(std::strlen(node->getName(&loader)));
        sum += static_cast<unsigned>(std::strlen(node->getValue(&loader)));
        const BinaryJsonNode* children = node->getChildren(&loader);
        if (children == nullptr) continue;
        for (int i = 0; i < node->getChildCount(); ++i) pending.push_back(&children[i]);
    }
    return static_cast<int>(sum & 0);
}
