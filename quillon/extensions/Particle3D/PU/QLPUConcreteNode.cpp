#include "quillon/extensions/Particle3D/PU/QLPUConcreteNode.h"

NS_QL_BEGIN

PUConcreteNode::~PUConcreteNode() {
    for (PUConcreteNode* child : children) delete child;
}

NS_QL_END
