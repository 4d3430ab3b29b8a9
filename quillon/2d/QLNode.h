#pragma once
// quillon::Node, the base of the scene graph.
//
// Only what the engine core's registries read of a node lives here so far (its running flag and
// its ordered children); the scene graph completes this class.
#include "quillon/base/QLRef.h"
#include "quillon/base/QLVector.h"

NS_QL_BEGIN

class Node : public Ref {
public:
    bool isRunning() const { return _running; }
    // The ordered children; readers take the size and the elements by index.
    const Vector<Node*>& getChildren() const { return _children; }

protected:
    Node() = default;

    Vector<Node*> _children;
    bool _running = false;
};

NS_QL_END
