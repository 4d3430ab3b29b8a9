#pragma once
// quillon::PUAbstractNode: the nodes every script translator reads, made by the compiler from
// the parser's tree: objects (a header with a braced block), properties (a keyword with values)
// and atoms (one word or text). A node owns the nodes in its lists. Translators write `context`
// (the runtime object they built for the node); nothing else changes a compiled node.
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

enum class PUAbstractNodeType : int32_t {
    Atom = 1,
    Object = 2,
    Property = 3,
};

class PUAbstractNode;
using PUAbstractNodeList = std::vector<PUAbstractNode*>;

class PUAbstractNode {
public:
    explicit PUAbstractNode(PUAbstractNode* ptr);
    virtual ~PUAbstractNode() = default;
    PUAbstractNode(const PUAbstractNode&) = delete;
    PUAbstractNode& operator=(const PUAbstractNode&) = delete;

    // A deep copy (owned by the caller) with this node's parent.
    virtual PUAbstractNode* clone() const = 0;
    // The node's text: an object's class, a property's name, an atom's value.
    virtual std::string getValue() const = 0;

    std::string file;  // the script's name as given to the compiler
    uint32_t line = 0;
    PUAbstractNodeType type = PUAbstractNodeType(0);
    PUAbstractNode* parent = nullptr;  // not owned; null at the top level
    void* context = nullptr;           // not owned
};

NS_QL_END
