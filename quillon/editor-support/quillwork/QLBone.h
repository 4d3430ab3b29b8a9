/*
 * Declares the bone as a node with two kinds of parent, where the bone parent drives the
 * transform. State set through the setters is mostly picked up by the next update, which
 * recomputes only bones whose dirty flag is set, directly or through a parent. Pointers from the
 * getters stay owned by the bone or the armature.
 */
#pragma once
// One bone of an armature: its record, the tween that writes its key-frame values, its
// displays, and its transform in the armature's space. Child bones live in the node's own
// child list (retained there, without addChild); their scene-graph parent is the armature.
#include <string>

#include "quillon/2d/QLNode.h"
#include "quillon/editor-support/quillwork/QLBoneData.h"
#include "quillon/editor-support/quillwork/QLFrameData.h"
#include "quillon/math/QLMat4.h"

namespace quillwork {

class Armature;
class ColliderDetector;
class DisplayManager;
class Tween;

class Bone : public quillon::Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);

    Bone();
    ~Bone() override;

    bool init() override;
    virtual bool init(const std::string& name);

    void addChildBone(Bone* child);
    void removeChildBone(Bone* bone, bool recursion);
    // Detaches from the parent bone and does nothing without one. Declaring it hides the base
    // class functions of the same name, which the using line brings back.
    void removeFromParent(bool recursion);
    using quillon::Node::removeFromParent;
    // Sets the pointer only and leaves the child lists alone; addChildBone and removeChildBone
    // keep both sides in step.
    void setParentBone(Bone* parent) { _parentBone = parent; }
    Bone* getParentBone() const { return _parentBone; }

    void update(float delta) override;
    void updateDisplayedColor(const quillon::Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateColor() override;
    void updateZOrder();
    void setLocalZOrder(int zOrder) override;

    // Setting it makes the next update recompute this bone and the bones below it; update then
    // clears it.
    virtual void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return _boneTransformDirty; }
    // The matrix is as of the last update, so changes made since then do not show.
    virtual quillon::Mat4 getNodeToArmatureTransform() const { return _worldTransform; }
    quillon::Mat4 getNodeToWorldTransform() const override;

    virtual ColliderDetector* getColliderDetector() const;
    virtual void setBoneData(BoneData* boneData);
    virtual BoneData* getBoneData() const { return _boneData; }
    virtual void setArmature(Armature* armature);
    virtual Armature* getArmature() const { return _armature; }
    virtual void setChildArmature(Armature* armature);
    virtual Armature* getChildArmature() const { return _childArmature; }
    virtual DisplayManager* getDisplayManager() const { return _displayManager; }
    // Stored for others to ask about; the bone's own code does not act on it.
    virtual void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementBoneData = ignore; }
    virtual bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }
    virtual bool getIgnoreMovementBoneData() const { return isIgnoreMovementBoneData(); }
    virtual void setBlendFunc(const quillon::BlendFunc& blendFunc);
    virtual quillon::BlendFunc getBlendFunc() const { return _blendFunc; }
    virtual void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    virtual bool isBlendDirty() const { return _blendDirty; }
    // This is the live data that update reads, so a direct write shows in the transform only once
    // the bone is dirty.
    virtual FrameData* getTweenData() const { return _tweenData; }
    virtual BaseData* getWorldInfo() const { return _worldInfo; }
    Tween* getTween() const { return _tween; }
    Bone* getArmatureParentBone() const { return _armatureParentBone; }

    quillon::Node* getDisplayRenderNode() const;
    int getDisplayRenderNodeType() const;
    void changeDisplayWithIndex(int index, bool force);

protected:
    void applyParentTransform(Bone* parent);
    // This bone's own step of update: its transform from its tween, its parent's and its node
    // values, and its display.
    void updateOwnTransform(float delta);

    // Retained and replaceable through setBoneData; init puts an empty record here.
    BoneData* _boneData = nullptr;
    // Not retained, unlike the child armature below.
    Armature* _armature = nullptr;
    Armature* _childArmature = nullptr;
    DisplayManager* _displayManager = nullptr;
    bool _ignoreMovementBoneData = false;
    quillon::BlendFunc _blendFunc = quillon::BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendDirty = false;
    Tween* _tween = nullptr;
    FrameData* _tweenData = nullptr;
    Bone* _parentBone = nullptr;
    // Starts true so that the first update computes a transform.
    bool _boneTransformDirty = true;
    quillon::Mat4 _worldTransform;
    // The separate values behind _worldTransform; children read their position, scale and skew
    // from here and the axes from the matrix.
    BaseData* _worldInfo = nullptr;
    // The bone that holds this bone's armature as its child armature, or nullptr for an armature
    // that stands alone. Refreshed by setArmature.
    Bone* _armatureParentBone = nullptr;
    float _dataVersion = 0.0f;
};

}  // namespace quillwork
