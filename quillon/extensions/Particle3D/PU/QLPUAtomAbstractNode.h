#pragma once
// quillon::PUAtomAbstractNode: one value of a script: a word, a quoted text without its quote
// marks, or a variable with its "$".
#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"

NS_QL_BEGIN

class PUAtomAbstractNode : public PUAbstractNode {
public:
    explicit PUAtomAbstractNode(PUAbstractNode* ptr);

    PUAbstractNode* clone() const override;
    std::string getValue() const override { return value; }

    std::string value;
    uint32_t id = 0;
};

NS_QL_END
