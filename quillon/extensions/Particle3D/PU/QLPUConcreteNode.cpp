#include "quillon/extensions/Particle3D/PU/QLPUConcreteNode.h"

NS_QL_BEGIN

PUConcreteNode::~PUConcreteNode() {
    // Without recursion: a hostile script can nest blocks far deeper than the stack goes. Each
    // node taken from the stack hands its children over before it is deleted, so every delete
    // below finds a node without children.
    std::vector<PUConcreteNode*> pending;
    pending.swap(children);
    while (!pending.empty()) {
        PUConcreteNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        node->children.clear();
        delete node;
    }
}

NS_QL_END
