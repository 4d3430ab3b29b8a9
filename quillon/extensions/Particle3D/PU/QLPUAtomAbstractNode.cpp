/*
 * Builds a value node and clones it; the clone is made with the same parent pointer but is not
 * added to any child list here.
 */
#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"

NS_QL_BEGIN

PUAtomAbstractNode::PUAtomAbstractNode(PUAbstractNode* ptr) : PUAbstractNode(ptr) { type = PUAbstractNodeType::Atom; }

PUAbstractNode* PUAtomAbstractNode::clone() const {
    auto* node = new PUAtomAbstractNode(parent);
    node->file = file;
    node->line = line;
    node->id = id;
    node->type = type;
    node->value = value;
    return node;
}

NS_QL_END
