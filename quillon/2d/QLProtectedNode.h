#pragma once
// quillon::ProtectedNode: a node with a second list of children, the protected ones, that the
// ordinary child operations (add, remove, look up, enumerate, count) never see. Widgets keep the
// nodes they are built from there. In every other way a protected child is a child: the node is
// its parent, it is visited with the node's transform, it gets the lifecycle events, inherits
// colour and opacity and follows camera masks. Drawing order: ordinary children below Z 0,
// protected children below Z 0, the node, protected children from Z 0, ordinary children.
#include "quillon/2d/QLNode.h"

NS_QL_BEGIN

class ProtectedNode : public Node {
public:
    static ProtectedNode* create();
    ProtectedNode() = default;
    ~ProtectedNode() override;

    // The child's own Z order and tag, or the given ones. Contract: the child is not null and
    // has no parent.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int localZOrder);
    virtual void addProtectedChild(Node* child, int localZOrder, int tag);
    // The first protected child with the tag, or null. Contract: a valid tag.
    virtual Node* getProtectedChildByTag(int tag);
    // Does nothing for a node that is not a protected child of this one.
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int localZOrder);
    virtual void sortAllProtectedChildren();
    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

protected:
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;
    void insertProtectedChild(Node* child, int z);
    // Visits the ordinary and the protected children in Z order around the node's own draw
    // (those below zero first, ordinary before protected; the others after it, protected first).
    // The caller has loaded the model-view transform.
    void visitChildrenAroundDraw(Renderer* renderer, uint32_t flags, bool drawSelf);

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
};

NS_QL_END
