#pragma once
// quillon::PUPropertyAbstractNode: a keyword and its values ("emission_rate 20"); also what the
// "import" and "set" directives become, with their two values.
#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"

NS_QL_BEGIN

class PUPropertyAbstractNode : public PUAbstractNode {
public:
    explicit PUPropertyAbstractNode(PUAbstractNode* ptr);
    ~PUPropertyAbstractNode() override;

    PUAbstractNode* clone() const override;
    std::string getValue() const override { return name; }

    std::string name;
    uint32_t id = 0;
    PUAbstractNodeList values;  // owned
};

NS_QL_END
