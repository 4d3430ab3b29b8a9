/*
 * Owns and deep-copies the subtree of a braced script block; deleting the node deletes the nodes
 * in its lists, but neither its parent nor its context.
 */
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"

NS_QL_BEGIN

PUObjectAbstractNode::PUObjectAbstractNode(PUAbstractNode* ptr) : PUAbstractNode(ptr) {
    type = PUAbstractNodeType::Object;
}

PUObjectAbstractNode::~PUObjectAbstractNode() {
    for (PUAbstractNode* child : children) delete child;
    for (PUAbstractNode* value : values) delete value;
    for (PUAbstractNode* node : overrides) delete node;
}

PUAbstractNode* PUObjectAbstractNode::clone() const {
    // The copy points at the same parent but is not entered in that parent's lists, so the caller
    // has to place it or delete it.
    auto* node = new PUObjectAbstractNode(parent);
    node->file = file;
    node->line = line;
    node->type = type;
    node->name = name;
    node->objectClass = objectClass;
    node->id = id;
    node->abstract = abstract;
    node->context = context;
    for (const PUAbstractNode* child : children) {
        PUAbstractNode* copy = child->clone();
        // Re-parented because the copy must hang under the new object, not under the one it was
        // cloned from.
        copy->parent = node;
        node->children.push_back(copy);
    }
    for (const PUAbstractNode* value : values) {
        PUAbstractNode* copy = value->clone();
        copy->parent = node;
        node->values.push_back(copy);
    }
    node->variables = variables;
    return node;
}

NS_QL_END
