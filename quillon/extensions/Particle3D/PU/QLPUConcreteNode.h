#pragma once
// quillon::PUConcreteNode: one node of the tree the script parser makes, still mirroring the
// text: a word, quoted text, variable, brace, colon or directive, with its children. A node owns
// its children; deleting it deletes its subtree.
#include <cstdint>
#include <string>
#include <vector>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

enum class PUConcreteNodeType : int32_t {
    Variable = 0,
    VariableAssign = 1,
    Word = 2,
    Import = 3,
    Quote = 4,
    OpenBrace = 5,
    CloseBrace = 6,
    Colon = 7,
};

class PUConcreteNode;
using PUConcreteNodeList = std::vector<PUConcreteNode*>;

class PUConcreteNode {
public:
    PUConcreteNode() = default;
    ~PUConcreteNode();
    PUConcreteNode(const PUConcreteNode&) = delete;
    PUConcreteNode& operator=(const PUConcreteNode&) = delete;

    std::string token;
    std::string file;
    uint32_t line = 0;
    PUConcreteNodeType type = PUConcreteNodeType::Word;
    PUConcreteNodeList children;   // owned
    PUConcreteNode* parent = nullptr;  // not owned; null at the top level
};

NS_QL_END
