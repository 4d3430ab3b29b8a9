#pragma once
// quillon::Node, the base of the scene graph.
//
// Only what the engine core reads of a node lives here so far (its running flag, its ordered
// children and its description); the scene graph completes this class.
#include <cstdio>
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLVector.h"

NS_QL_BEGIN

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    // A new text describing the node; node classes give their own.
    virtual std::string getDescription() const {
        char text[48];
        snprintf(text, sizeof text, "<Node | Tag = %d", _tag);
        return text;
    }

    bool isRunning() const { return _running; }
    // The ordered children; readers take the size and the elements by index.
    const Vector<Node*>& getChildren() const { return _children; }

protected:
    Node() = default;

    Vector<Node*> _children;
    int _tag = INVALID_TAG;
    bool _running = false;
};

NS_QL_END
