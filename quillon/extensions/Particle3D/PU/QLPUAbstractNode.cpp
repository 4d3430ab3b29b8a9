#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"

NS_QL_BEGIN

PUAbstractNode::PUAbstractNode(PUAbstractNode* ptr) : parent(ptr) {}

NS_QL_END
