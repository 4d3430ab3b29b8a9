#pragma once
// quillon::PUObjectAbstractNode: a header with a braced block ("technique fire { ... }"): its
// class word, its name when the second word is a plain word, the header's further items as
// values, and the block's statements as children.
#include <map>

#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"

NS_QL_BEGIN

class PUObjectAbstractNode : public PUAbstractNode {
public:
    explicit PUObjectAbstractNode(PUAbstractNode* ptr);
    ~PUObjectAbstractNode() override;

    // Copies the children and values (the copies' parent is the new object) and the context;
    // bases and overrides are not copied.
    PUAbstractNode* clone() const override;
    std::string getValue() const override { return objectClass; }

    std::map<std::string, std::string> variables;  // never filled by the compiler
    std::string name;
    std::string objectClass;
    std::vector<std::string> bases;  // never filled by the compiler
    uint32_t id = 0;
    bool abstract = false;
    PUAbstractNodeList children;   // owned
    PUAbstractNodeList values;     // owned
    PUAbstractNodeList overrides;  // owned; never filled by the compiler
};

NS_QL_END
