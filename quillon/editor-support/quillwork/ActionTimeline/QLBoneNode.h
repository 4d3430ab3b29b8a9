#pragma once
// quillwork::timeline::BoneNode: one bone of an editor skeleton: a node whose children are sorted
// into child bones and skins (every other child). A bone shows one or several of its skins,
// hands them its blend function, colour and opacity, and can draw a rack, a kite from its origin
// along its x axis. Inside a skeleton the skeleton visits the skins and draws the racks.
//
// Engine thread only.
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/base/QLVector.h"
#include "quillon/math/QLVec3.h"
#include "quillon/renderer/QLCustomCommand.h"

namespace quillwork::timeline {

class SkeletonNode;

class BoneNode : public quillon::Node, public quillon::BlendProtocol {
public:
    static BoneNode* create();

    ~BoneNode() override;

    // --- children: bones and skins ---
    void addChild(quillon::Node* child, int localZOrder, int tag) override;
    void addChild(quillon::Node* child, int localZOrder, const std::string& name) override;
    using quillon::Node::addChild;
    void removeChild(quillon::Node* child, bool cleanup = true) override;
    // Also empties the bone and skin lists (and the skeleton's registry of the bones that leave),
    // so the lists always match the children.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    virtual const quillon::Vector<BoneNode*>& getChildBoneList() const { return _childBones; }
    virtual SkeletonNode* getRootSkeletonNode() const { return _rootSkeleton; }
    virtual void addSkin(quillon::Node* skin, bool display);
    virtual void addSkin(quillon::Node* skin, bool display, bool hideOthers);
    virtual void displaySkin(quillon::Node* skin, bool hideOthers);
    virtual void displaySkin(const std::string& skinName, bool hideOthers);
    virtual quillon::Vector<quillon::Node*> getVisibleSkins() const;
    virtual const quillon::Vector<quillon::Node*>& getSkins() const { return _boneSkins; }
    // Every bone below this one, depth first, each bone's children taken from last to first.
    quillon::Vector<BoneNode*> collectSubBones() const;

    // --- blending and the rack ---
    void setBlendFunc(const quillon::BlendFunc& blendFunc) override;
    const quillon::BlendFunc& getBlendFunc() const override { return _blendFunc; }
    virtual void setDebugDrawEnabled(bool enabled) { _isRackShow = enabled; }
    virtual bool isDebugDrawEnabled() const { return _isRackShow; }
    virtual void setDebugDrawLength(float length);
    virtual float getDebugDrawLength() const { return static_cast<float>(_rackLength); }
    virtual void setDebugDrawWidth(float width);
    virtual float getDebugDrawWidth() const { return static_cast<float>(_rackWidth); }
    virtual void setDebugDrawColor(const quillon::Color4F& color);
    virtual const quillon::Color4F& getDebugDrawColor() const { return _rackColor; }
    const quillon::Vec2* getRackVertices() const { return _squareVertices; }
    const quillon::Color4F* getRackColors() const { return _squareColors; }

    // The union of the visible skins' boxes, in the bone's own space; zero when none shows.
    virtual quillon::Rect getVisibleSkinsRect() const;
    quillon::Rect getBoundingBox() const override;

    // --- node overrides that keep the skeleton's view of the bones true ---
    void setLocalZOrder(int localZOrder) override;
    void setAnchorPoint(const quillon::Vec2& anchorPoint) override;
    void setContentSize(const quillon::Size& contentSize) override;
    void setVisible(bool visible) override;
    void setName(const std::string& name) override;
    void sortAllChildren() override;
    void draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) override;
    void visit(quillon::Renderer* renderer, const quillon::Mat4& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const quillon::Color3B& parentColor) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;
    void updateColor() override;
    bool init() override;

protected:
    friend class SkeletonNode;
    friend struct quillon::CreateAccess;
    BoneNode() = default;

    virtual void addToChildrenListHelper(quillon::Node* child);
    virtual void removeFromChildrenListHelper(quillon::Node* child);
    virtual void addToBoneList(BoneNode* bone);
    virtual void removeFromBoneList(BoneNode* bone);
    virtual void addToSkinList(quillon::Node* skin);
    virtual void removeFromSkinList(quillon::Node* skin);
    virtual void updateVertices();
    virtual void onDraw(const quillon::Mat4& transform, uint32_t flags);
    // This bone's rack appended to its skeleton's batch.
    virtual void batchBoneDrawToSkeleton(BoneNode* bone) const;
    virtual void visitSkins(quillon::Renderer* renderer, BoneNode* bone) const;
    void transformRackVertices(const quillon::Vec2* vertices, quillon::Vec3* out, int count) const;

    quillon::CustomCommand _customCommand;
    quillon::BlendFunc _blendFunc{770, 771};
    bool _isRackShow = false;
    quillon::Color4F _rackColor{1, 1, 1, 1};
    int _rackLength = 50;
    int _rackWidth = 20;
    quillon::Vector<BoneNode*> _childBones;
    quillon::Vector<quillon::Node*> _boneSkins;
    SkeletonNode* _rootSkeleton = nullptr;  // not retained
    quillon::Vec2 _squareVertices[4];
    quillon::Color4F _squareColors[4];
    quillon::Vec3 _noMVPVertices[4];
};

}  // namespace quillwork::timeline
