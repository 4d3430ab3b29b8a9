#pragma once
// quillon::ClippingNode: draws its children only where (or, inverted, only where not) its stencil
// node draws. The stencil is drawn into one bit of the stencil buffer per nesting level, never
// into colour or depth; with an alpha threshold below 1 only its pixels more opaque than the
// threshold count.
#include <utility>
#include <vector>

#include "quillon/2d/QLNode.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLGroupCommand.h"

NS_QL_BEGIN

class StencilStateManager;

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    bool init() override;
    virtual bool hasContent() const { return !_children.empty(); }
    virtual bool initWithStencil(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Neither enters the new stencil nor exits the old one: set it before the node enters.
    void setStencil(Node* stencil);
    float getAlphaThreshold() const;
    void setAlphaThreshold(float alphaThreshold);
    bool isInverted() const;
    void setInverted(bool inverted);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void setCameraMask(unsigned short mask, bool applyChildren = true) override;

    // Gives the node and all its descendants the program.
    static void applyProgramRecursively(Node* node, GLProgram* program);

protected:
    friend struct CreateAccess;
    ClippingNode();

    // The alpha-test program goes to the stencil and its descendants for the stencil's draw
    // only: their own programs are kept here and given back once the stencil has drawn.
    void applyAlphaTestToStencil(GLProgram* alphaTest);
    void restoreStencilPrograms();

    Node* _stencil = nullptr;
    StencilStateManager* _stencilStateManager = nullptr;
    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmd;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmd;
    std::vector<std::pair<Node*, GLProgramState*>> _stencilPrograms;
};

NS_QL_END
