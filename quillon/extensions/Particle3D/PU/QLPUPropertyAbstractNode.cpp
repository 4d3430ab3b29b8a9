/*
 * Builds, deep-copies and frees a property node together with the value nodes it owns.
 */
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

PUPropertyAbstractNode::PUPropertyAbstractNode(PUAbstractNode* ptr) : PUAbstractNode(ptr) {
    type = PUAbstractNodeType::Property;
}

PUPropertyAbstractNode::~PUPropertyAbstractNode() {
    for (PUAbstractNode* value : values) delete value;
}

PUAbstractNode* PUPropertyAbstractNode::clone() const {
    auto* node = new PUPropertyAbstractNode(parent);
    node->file = file;
    node->line = line;
    node->type = type;
    node->name = name;
    node->id = id;
    for (const PUAbstractNode* value : values) {
        PUAbstractNode* copy = value->clone();
        // The value's clone must point at the new property, not at the original one, which may be
        // deleted first and takes its own values with it.
        copy->parent = node;
        node->values.push_back(copy);
    }
    return node;
}

NS_QL_END
