#pragma once
// A bone's displays, built from its record, and the one currently shown (its render node,
// retained while shown). Render nodes are never children in the scene graph: the armature draws
// them.
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLBoneData.h"
#include "quillon/editor-support/quillwork/QLDecorativeDisplay.h"

namespace quillwork {

class Bone;

class DisplayManager : public quillon::Ref {
public:
    static DisplayManager* create(Bone* bone);
    DisplayManager() = default;
    ~DisplayManager() override;

    bool init(Bone* bone);
    virtual void initDisplayList(BoneData* boneData);
    void changeDisplayWithIndex(int index, bool force);
    virtual void setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay);
    virtual DecorativeDisplay* getCurrentDecorativeDisplay() const { return _currentDecoDisplay; }
    virtual DecorativeDisplay* getDecorativeDisplayByIndex(int index) const { return _decoDisplayList.at(index); }
    const quillon::Vector<DecorativeDisplay*>& getDecorativeDisplayList() const { return _decoDisplayList; }

    quillon::Node* getDisplayRenderNode() const { return _displayRenderNode; }
    int getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    quillon::Rect getBoundingBox() const;

    virtual bool containPoint(const quillon::Vec2& point);
    virtual bool containPoint(float x, float y) { return containPoint(quillon::Vec2(x, y)); }

    virtual void setForceChangeDisplay(bool force) { _forceChangeDisplay = force; }
    virtual bool isForceChangeDisplay() const { return _forceChangeDisplay; }

private:
    quillon::Vector<DecorativeDisplay*> _decoDisplayList;
    quillon::Node* _displayRenderNode = nullptr;
    int _displayType = DisplayType::None;
    DecorativeDisplay* _currentDecoDisplay = nullptr;
    int _displayIndex = -1;
    bool _forceChangeDisplay = false;
    bool _visible = true;
    Bone* _bone = nullptr;
};

// Whether `point` (world space) lies in the sprite's content rectangle; `outPoint` gets the
// point in the sprite's space when given.
bool isSpriteContainPoint(quillon::Node* sprite, quillon::Vec2 point, quillon::Vec2* outPoint = nullptr);

}  // namespace quillwork
