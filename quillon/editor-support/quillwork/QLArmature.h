#pragma once
// The scene-graph node of one skeletal armature: bones built from the data manager's records
// by name, an animation that plays the named movements, one update of the bone tree a frame,
// and drawing of every bone's current display with the armature's own model-view matrix.
#include <memory>
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLProtocols.h"
#include "quillon/base/QLMap.h"
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"
#include "quillon/editor-support/quillwork/QLArmatureData.h"
#include "quillon/editor-support/quillwork/QLBone.h"

namespace quillwork {

class Armature : public quillon::Node, public quillon::BlendProtocol {
public:
    static Armature* create();
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);

    Armature();
    ~Armature() override;

    bool init() override;
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    virtual void addBone(Bone* bone, const std::string& parentName);
    virtual Bone* getBone(const std::string& name) const;
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    virtual void removeBone(Bone* bone, bool recursion);
    const quillon::Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    const quillon::Vector<Bone*>& getTopBones() const { return _topBoneList; }

    void update(float dt) override;
    void visit(quillon::Renderer* renderer, const quillon::Mat4& parentTransform, uint32_t parentFlags) override;
    using quillon::Node::visit;
    void draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) override;
    using quillon::Node::draw;
    void onEnter() override;
    void onExit() override;

    const quillon::Mat4& getNodeToParentTransform() const override;
    using quillon::Node::getNodeToParentTransform;
    quillon::Rect getBoundingBox() const override;

    void setAnchorPoint(const quillon::Vec2& point) override;
    const quillon::Vec2& getAnchorPointInPoints() const override { return _realAnchorPointInPoints; }

    void setBlendFunc(const quillon::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const quillon::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual void updateOffsetPoint();
    virtual const quillon::Vec2& getOffsetPoints() const { return _offsetPoint; }

    // The armature owns its animation; a replaced one is deleted.
    virtual void setAnimation(ArmatureAnimation* animation) { _animation.reset(animation); }
    virtual ArmatureAnimation* getAnimation() const { return _animation.get(); }
    virtual bool getArmatureTransformDirty() const { return _armatureTransformDirty; }

    // Debug drawing of the collider bodies of every bone.
    virtual void drawContour();

    virtual void setArmatureData(ArmatureData* data) { _armatureData = data; }
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    virtual void setParentBone(Bone* parentBone);
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    virtual void setBatchNode(quillon::Node* batchNode) { _batchNode = batchNode; }
    virtual quillon::Node* getBatchNode() const { return _batchNode; }

    // setColor, then setOpacity, as a bone gives them to the armature it shows; the bones pass
    // theirs on to their own displays once, after both. Passing them on from each of the two
    // cascades made every armature shown below cascade twice as often per level of nesting.
    void setColorAndOpacity(const quillon::Color3B& color, uint8_t opacity);
    // True inside setColorAndOpacity: the bones leave their displays until it is done.
    bool holdsBoneColors() const { return _holdingBoneColors; }

protected:
    Bone* createBone(const std::string& boneName);

    ArmatureData* _armatureData = nullptr;
    quillon::Node* _batchNode = nullptr;
    Bone* _parentBone = nullptr;
    float _version = 0.0f;
    mutable bool _armatureTransformDirty = true;
    quillon::Map<std::string, Bone*> _boneDic;
    quillon::Vector<Bone*> _topBoneList;
    quillon::BlendFunc _blendFunc = quillon::BlendFunc::ALPHA_PREMULTIPLIED;
    quillon::Vec2 _offsetPoint;
    quillon::Vec2 _realAnchorPointInPoints;
    std::unique_ptr<ArmatureAnimation> _animation;
    bool _holdingBoneColors = false;
};

}  // namespace quillwork
