#pragma once
// The older UI animation of one widget: five property tracks of key frames, the widget found
// by its action tag, and the engine actions built from the tracks (a spawn of sequences).
#include <rapidjson/document.h>

#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLNode.h"
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/QLActionFrame.h"

namespace quillwork {

class BinaryJsonLoader;
class BinaryJsonNode;

class ActionNode : public quillon::Ref {
public:
    ActionNode();
    ~ActionNode() override;

    void setUnitTime(float fTime);
    float getUnitTime() const { return _unitTime; }
    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setTarget(quillon::Ref* target);
    quillon::Ref* getTarget() const { return _target; }

    // The track of one frame kind.
    const quillon::Vector<ActionFrame*>& getFrames(int frameType) const { return _frameLists[trackOf(frameType)]; }
    // Tracks in their order: move, scale, rotation, opacity, colour.
    static int trackOf(int frameType);
    int getFirstFrameIndex() const;
    int getLastFrameIndex() const;

    virtual bool updateToTime(float fTime);
    virtual void play();
    virtual void stop();
    virtual void initWithDictionary(const rapidjson::Value& dic, quillon::Ref* root);
    virtual void initWithBinary(BinaryJsonLoader* loader, BinaryJsonNode* node, quillon::Ref* root);
    virtual bool isDone();
    virtual quillon::Node* getTargetNode() const;
    virtual quillon::Spawn* buildActions();
    virtual void runOnTarget();
    virtual void bindTarget(quillon::Ref* root);
    virtual void applyFrameAt(float duration, float progress, ActionFrame* srcFrame, ActionFrame* destFrame);

    quillon::Spawn* getActionSpawn() const { return _actionSpawn; }
    quillon::Sequence* getAction() const { return _action; }

protected:
    float _unitTime = 0.1f;
    int _actionTag = 0;
    quillon::Spawn* _actionSpawn = nullptr;
    quillon::Sequence* _action = nullptr;
    quillon::Ref* _target = nullptr;
    quillon::Vector<ActionFrame*> _frameLists[kKeyframeMax];
};

}  // namespace quillwork
