#pragma once
// quillwork::timeline::Timeline: the key frames of one property of the nodes that carry its action
// tag, in ascending frame order. gotoFrame jumps (binary search); stepToFrame plays forward,
// walking on from the current key frame and entering the frames it passes that ask for it.
#include "quillon/base/QLVector.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLFrame.h"

namespace quillwork::timeline {

class ActionTimeline;

class Timeline : public quillon::Ref {
public:
    static Timeline* create();

    ~Timeline() override = default;

    virtual void gotoFrame(unsigned int frameIndex);
    virtual void stepToFrame(unsigned int frameIndex);
    virtual const quillon::Vector<Frame*>& getFrames() const { return _frames; }
    virtual void addFrame(Frame* frame);
    virtual void insertFrame(Frame* frame, int index);
    virtual void removeFrame(Frame* frame);
    virtual void setActionTag(int tag) { _actionTag = tag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual void setNode(quillon::Node* node);
    virtual quillon::Node* getNode() const { return _node; }
    virtual void setActionTimeline(ActionTimeline* action) { _actionTimeline = action; }
    virtual ActionTimeline* getActionTimeline() const { return _actionTimeline; }
    virtual Timeline* clone();

    Frame* getCurrentKeyFrame() const { return _currentKeyFrame; }
    unsigned int getCurrentKeyFrameIndex() const { return _currentKeyFrameIndex; }
    unsigned int getBetweenDuration() const { return _betweenDuration; }

protected:
    friend struct quillon::CreateAccess;
    Timeline() = default;
    bool init() { return true; }

    virtual void apply(unsigned int frameIndex);
    virtual void binarySearchKeyFrame(unsigned int frameIndex);
    virtual void updateCurrentKeyFrame(unsigned int frameIndex);

    void enter(Frame* from, Frame* to, unsigned int frameIndex);

    quillon::Vector<Frame*> _frames;
    Frame* _currentKeyFrame = nullptr;
    unsigned int _currentKeyFrameIndex = 0;
    unsigned int _fromIndex = 0;
    unsigned int _toIndex = 0;
    unsigned int _betweenDuration = 0;
    int _actionTag = 0;
    ActionTimeline* _actionTimeline = nullptr;  // not retained
    quillon::Node* _node = nullptr;  // not retained
};

}  // namespace quillwork::timeline
