/*
 * Animates one widget, found by its action tag, from key frames sorted into a track per property.
 * The JSON and binary readers fill the tracks and then bind the target, but build nothing;
 * setUnitTime or buildActions must follow before play has anything to run. Building chains each
 * track's frames into a sequence and runs the tracks side by side in one spawn. updateToTime takes
 * another path: it ignores the built spawn and applies single frame actions straight to the
 * target. Tracks are expected in ascending frame index, because frames are kept in the order read.
 */
#include "quillon/editor-support/quillwork/QLActionNode.h"

#include <cstdlib>
#include <cstring>

#include "quillon/base/QLMacros.h"
#include "quillon/base/QLUtils.h"
#include "quillon/editor-support/quillwork/QLActionFadeFrame.h"
#include "quillon/editor-support/quillwork/QLActionMoveFrame.h"
#include "quillon/editor-support/quillwork/QLActionRotationFrame.h"
#include "quillon/editor-support/quillwork/QLActionScaleFrame.h"
#include "quillon/editor-support/quillwork/QLActionTintFrame.h"
#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"
#include "quillon/ui/UIHelper.h"
#include "quillon/ui/UILayout.h"
#include "quillon/ui/UIWidget.h"

namespace quillwork {

namespace {
float actionNodeFloat(BinaryJsonLoader* loader, BinaryJsonNode* node) {
    return static_cast<float>(quillon::utils::atof(node->getValue(loader)));
}

int actionNodeInt(BinaryJsonLoader* loader, BinaryJsonNode* node) { return std::atoi(node->getValue(loader)); }

// Stamps the shared frame settings and hands the frame to its track. The release drops the
// reference that came from new, so the track is left as the owner and callers must not release the
// frame again.
void actionNodeAppend(quillon::Vector<ActionFrame*>& track, ActionFrame* frame, int index, int tween,
                      const std::vector<float>& params) {
    frame->setFrameIndex(index);
    frame->setTweenType(tween);
    frame->setTweenParameters(params);
    track.pushBack(frame);
    frame->release();
}
}  // namespace

ActionNode::ActionNode() = default;

// Fade and tint trade places relative to their enum values: tint (3) goes to track 4 and fade (4)
// to track 3. The other types use their value as the track index. Index _frameLists through this
// function when starting from a frame type.
int ActionNode::trackOf(int frameType) {
    switch (frameType) {
        case kKeyframeFade: return 3;
        case kKeyframeTint: return 4;
        default: return frameType;
    }
}

ActionNode::~ActionNode() {
    QL_SAFE_RELEASE_NULL(_action);
    QL_SAFE_RELEASE_NULL(_actionSpawn);
    QL_SAFE_RELEASE_NULL(_target);
    for (auto& track : _frameLists) track.clear();
}

void ActionNode::initWithDictionary(const rapidjson::Value& dic, quillon::Ref* root) {
    auto* widgetRoot = dynamic_cast<quillon::ui::Widget*>(root);
    // Without a widget root nothing is read, not even the tag or the frames.
    if (widgetRoot == nullptr) return;
    auto* h = JsonValueHelper::getInstance();
    setActionTag(h->getIntMember(dic, "ActionTag", 0));
    quillon::ui::Widget* found = quillon::ui::Helper::seekWidgetByActionTag(widgetRoot, _actionTag);
    const bool offsetParent = found != nullptr && dynamic_cast<quillon::ui::Layout*>(found) == nullptr;

    const int count = h->getArrayMemberCount(dic, "actionframelist", 0);
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& f = h->getMemberArrayObject(dic, "actionframelist", i);
        const int index = h->getIntMember(f, "frameid", 0);
        const int tween = h->getIntMember(f, "tweenType", 0);
        std::vector<float> params;
        const int paramCount = h->getArrayMemberCount(f, "tweenParameter", 0);
        for (int p = 0; p < paramCount; ++p) params.push_back(h->getFloatFromMemberArray(f, "tweenParameter", p, 0.0f));

        // Each property is tested on its own, so one JSON item can add a frame to several tracks,
        // all with the same index, tween and parameters. Only the first key of a group decides:
        // positionx alone gives a move frame with y = 0, while positiony alone gives none.
        if (h->hasMember(f, "positionx")) {
            float x = h->getFloatMember(f, "positionx", 0.0f);
            float y = h->getFloatMember(f, "positiony", 0.0f);
            // Positions for a target that is not a Layout are shifted by its parent's anchor
            // point: (10, 20) under an anchor at (50, 30) is stored as (60, 50).
            if (offsetParent && found->getParent() != nullptr) {
                const quillon::Vec2 anchor = found->getParent()->getAnchorPointInPoints();
                x += anchor.x;
                y += anchor.y;
            }
            auto* frame = new ActionMoveFrame();
            frame->setPosition(quillon::Vec2(x, y));
            actionNodeAppend(_frameLists[trackOf(kKeyframeMove)], frame, index, tween, params);
        }
        if (h->hasMember(f, "scalex")) {
            auto* frame = new ActionScaleFrame();
            frame->setScaleX(h->getFloatMember(f, "scalex", 0.0f));
            frame->setScaleY(h->getFloatMember(f, "scaley", 0.0f));
            actionNodeAppend(_frameLists[trackOf(kKeyframeScale)], frame, index, tween, params);
        }
        if (h->hasMember(f, "rotation")) {
            auto* frame = new ActionRotationFrame();
            frame->setRotation(h->getFloatMember(f, "rotation", 0.0f));
            actionNodeAppend(_frameLists[trackOf(kKeyframeRotate)], frame, index, tween, params);
        }
        if (h->hasMember(f, "opacity")) {
            auto* frame = new ActionFadeFrame();
            frame->setOpacity(h->getIntMember(f, "opacity", 0));
            actionNodeAppend(_frameLists[trackOf(kKeyframeFade)], frame, index, tween, params);
        }
        if (h->hasMember(f, "colorr")) {
            auto* frame = new ActionTintFrame();
            frame->setColor(quillon::Color3B(static_cast<uint8_t>(h->getIntMember(f, "colorr", 0)),
                                             static_cast<uint8_t>(h->getIntMember(f, "colorg", 0)),
                                             static_cast<uint8_t>(h->getIntMember(f, "colorb", 0))));
            actionNodeAppend(_frameLists[trackOf(kKeyframeTint)], frame, index, tween, params);
        }
    }
    bindTarget(root);
}

// Walks the members in stored order, comparing names, where the JSON reader looks keys up. The
// frames are read whatever the root is; only the binding at the end depends on it.
void ActionNode::initWithBinary(BinaryJsonLoader* loader, BinaryJsonNode* node, quillon::Ref* root) {
    BinaryJsonNode* frameList = nullptr;
    const int memberCount = node->isArrayValue() ? 0 : node->getChildCount();
    BinaryJsonNode* members = node->getChildren(loader);
    for (int i = 0; i < memberCount; ++i) {
        const char* key = members[i].getName(loader);
        if (std::strcmp(key, "ActionTag") == 0) {
            setActionTag(actionNodeInt(loader, &members[i]));
        } else if (std::strcmp(key, "actionframelist") == 0) {
            frameList = &members[i];
        }
    }
    const int frameCount = frameList && !frameList->isArrayValue() ? frameList->getChildCount() : 0;
    BinaryJsonNode* frames = frameCount > 0 ? frameList->getChildren(loader) : nullptr;
    for (int i = 0; i < frameCount; ++i) {
        BinaryJsonNode& f = frames[i];
        // Items a frame leaves out take the JSON reader's defaults; a missing colour part is 255.
        int index = 0, tween = 0;
        std::vector<float> params;
        float x = 0, y = 0, sx = 0;
        // Narrowing -1 to a byte gives 255, which is how an absent colour part gets its default.
        int r = -1, g = -1, b = -1;
        const int keyCount = f.isArrayValue() ? 0 : f.getChildCount();
        BinaryJsonNode* keys = keyCount > 0 ? f.getChildren(loader) : nullptr;
        // A frame is created as soon as the last key of its group arrives, with the values
        // collected so far. The data must therefore hold frameid, tweenType and tweenParameter
        // ahead of the properties; a tweenType stored after opacity would leave that fade frame
        // with tween 0.
        for (int k = 0; k < keyCount; ++k) {
            BinaryJsonNode* m = &keys[k];
            const char* key = m->getName(loader);
            if (std::strcmp(key, "frameid") == 0) {
                index = actionNodeInt(loader, m);
            } else if (std::strcmp(key, "tweenType") == 0) {
                tween = actionNodeInt(loader, m);
            } else if (std::strcmp(key, "tweenParameter") == 0) {
                params.clear();
                const int n = m->isArrayValue() ? 0 : m->getChildCount();
                BinaryJsonNode* values = n > 0 ? m->getChildren(loader) : nullptr;
                for (int p = 0; p < n; ++p) params.push_back(actionNodeFloat(loader, &values[p]));
            } else if (std::strcmp(key, "positionx") == 0) {
                x = actionNodeFloat(loader, m);
            } else if (std::strcmp(key, "positiony") == 0) {
                // Completes the move group: positionx has to come earlier, or x is still 0.
                y = actionNodeFloat(loader, m);
                auto* frame = new ActionMoveFrame();
                frame->setPosition(quillon::Vec2(x, y));
                actionNodeAppend(_frameLists[trackOf(kKeyframeMove)], frame, index, tween, params);
            } else if (std::strcmp(key, "scalex") == 0) {
                sx = actionNodeFloat(loader, m);
            } else if (std::strcmp(key, "scaley") == 0) {
                // Completes the scale group, taking the x scale remembered from scalex.
                auto* frame = new ActionScaleFrame();
                frame->setScaleX(sx);
                frame->setScaleY(actionNodeFloat(loader, m));
                actionNodeAppend(_frameLists[trackOf(kKeyframeScale)], frame, index, tween, params);
            } else if (std::strcmp(key, "rotation") == 0) {
                auto* frame = new ActionRotationFrame();
                frame->setRotation(actionNodeFloat(loader, m));
                actionNodeAppend(_frameLists[trackOf(kKeyframeRotate)], frame, index, tween, params);
            } else if (std::strcmp(key, "opacity") == 0) {
                auto* frame = new ActionFadeFrame();
                frame->setOpacity(actionNodeInt(loader, m));
                actionNodeAppend(_frameLists[trackOf(kKeyframeFade)], frame, index, tween, params);
            } else if (std::strcmp(key, "colorb") == 0) {
                b = actionNodeInt(loader, m);
            } else if (std::strcmp(key, "colorg") == 0) {
                g = actionNodeInt(loader, m);
            } else if (std::strcmp(key, "colorr") == 0) {
                // Red closes the colour group here, so blue and green have to be stored before it.
                r = actionNodeInt(loader, m);
                auto* frame = new ActionTintFrame();
                frame->setColor(quillon::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                                 static_cast<uint8_t>(b)));
                actionNodeAppend(_frameLists[trackOf(kKeyframeTint)], frame, index, tween, params);
            }
        }
    }
    bindTarget(root);
}

// Frame durations are fixed into the actions when they are built, so a new unit time needs a
// rebuild.
void ActionNode::setUnitTime(float fTime) {
    _unitTime = fTime;
    buildActions();
}

// Retaining first keeps the object alive when the new target is the one already held. Null is
// accepted and clears the target.
void ActionNode::setTarget(quillon::Ref* target) {
    QL_SAFE_RETAIN(target);
    QL_SAFE_RELEASE(_target);
    _target = target;
}

quillon::Node* ActionNode::getTargetNode() const { return dynamic_cast<quillon::Node*>(_target); }

// Needs _actionTag to be set already. If the root is not a widget or no widget has the tag, the
// current target stays as it was.
void ActionNode::bindTarget(quillon::Ref* root) {
    auto* widgetRoot = dynamic_cast<quillon::ui::Widget*>(root);
    if (widgetRoot == nullptr) return;
    if (quillon::ui::Widget* widget = quillon::ui::Helper::seekWidgetByActionTag(widgetRoot, _actionTag)) {
        setTarget(widget);
    }
}

// Reads just the first frame of each track, relying on ascending order: tracks that start at 5 and
// 3 give 3. With no frames at all the result is 0, the same as for a real frame 0.
int ActionNode::getFirstFrameIndex() const {
    int first = 99999;
    bool any = false;
    for (const auto& track : _frameLists) {
        if (track.empty()) continue;
        any = true;
        if (track.at(0)->getFrameIndex() < first) first = track.at(0)->getFrameIndex();
    }
    return any ? first : 0;
}

// Counterpart of getFirstFrameIndex, reading the last frame of each track.
int ActionNode::getLastFrameIndex() const {
    int last = -1;
    bool any = false;
    for (const auto& track : _frameLists) {
        if (track.empty()) continue;
        any = true;
        const int index = track.at(track.size() - 1)->getFrameIndex();
        if (index > last) last = index;
    }
    return any ? last : 0;
}

// Returns the spawn that this node retains, so the caller must not release it. The result is
// nullptr without a target, in which case earlier actions are kept, or when no track yields an
// action.
quillon::Spawn* ActionNode::buildActions() {
    if (_target == nullptr) return nullptr;
    std::vector<quillon::FiniteTimeAction*> spawnList;
    for (auto& track : _frameLists) {
        if (track.empty()) continue;
        std::vector<quillon::FiniteTimeAction*> sequence;
        // Starts at 1 because an action covers the gap between two frames: indices 0, 10 and 25
        // with a unit time of 0.1 give two actions of 1.0 and 1.5 seconds. The first frame's value
        // is not applied here, and a track with one frame adds nothing.
        for (ssize_t i = 1; i < track.size(); ++i) {
            ActionFrame* frame = track.at(i);
            ActionFrame* previous = track.at(i - 1);
            const float duration = (frame->getFrameIndex() - previous->getFrameIndex()) * _unitTime;
            if (quillon::ActionInterval* action = frame->getAction(duration)) sequence.push_back(action);
        }
        if (!sequence.empty()) spawnList.push_back(quillon::Sequence::create(sequence));
    }
    // stop() works through _action, so it has to be called before a rebuild to reach an animation
    // that is still running.
    QL_SAFE_RELEASE_NULL(_action);
    QL_SAFE_RELEASE_NULL(_actionSpawn);
    if (!spawnList.empty()) {
        _actionSpawn = quillon::Spawn::create(spawnList);
        // This reference keeps the spawn for later play() calls.
        QL_SAFE_RETAIN(_actionSpawn);
    }
    return _actionSpawn;
}

// Does nothing until a target is bound and buildActions has produced a spawn. Each call wraps that
// spawn in a new sequence, which stop and isDone then refer to.
void ActionNode::play() {
    if (_target == nullptr || _actionSpawn == nullptr) return;
    QL_SAFE_RELEASE_NULL(_action);
    _action = quillon::Sequence::create(_actionSpawn, nullptr);
    QL_SAFE_RETAIN(_action);
    runOnTarget();
}

void ActionNode::runOnTarget() {
    quillon::Node* node = getTargetNode();
    if (node != nullptr && _action != nullptr) node->runAction(_action);
}

// Leaves _action in place, so isDone afterwards still asks the stopped action.
void ActionNode::stop() {
    quillon::Node* node = getTargetNode();
    if (node != nullptr && _action != nullptr) node->stopAction(_action);
}

// Also true before the first play and after a rebuild, when there is no action to ask.
bool ActionNode::isDone() { return _action == nullptr || _action->isDone(); }

// Sets the target to one point of a frame's action without running it on the node: the action is
// started and updated once by hand. Progress is a fraction from 0 to 1 and passes through the
// frame's easing, so seeking follows the same curve as playback.
void ActionNode::applyFrameAt(float duration, float progress, ActionFrame* srcFrame, ActionFrame* destFrame) {
    quillon::ActionInterval* action = destFrame->getAction(duration, srcFrame);
    quillon::Node* node = getTargetNode();
    if (action == nullptr || node == nullptr) return;
    action->startWithTarget(node);
    action->update(progress);
}

// Seeks each track separately to fTime, in the same unit as index times _unitTime. A track whose
// last frame lies before fTime is left untouched.
bool ActionNode::updateToTime(float fTime) {
    bool found = false;
    for (auto& track : _frameLists) {
        if (track.empty()) continue;
        for (ssize_t j = 0; j < track.size(); ++j) {
            ActionFrame* frame = track.at(j);
            const float at = frame->getFrameIndex() * _unitTime;
            // Exactly on a frame, progress 1 applies its value and no neighbour is needed.
            if (at == fTime) {
                applyFrameAt(1.0f, 1.0f, nullptr, frame);
                found = true;
                break;
            }
            if (at > fTime) {
                // Before the first frame there is nothing to blend from, so the track takes its
                // first frame's value.
                if (j == 0) {
                    applyFrameAt(1.0f, 1.0f, nullptr, frame);
                    found = false;
                } else {
                    ActionFrame* source = track.at(j - 1);
                    const float duration = (frame->getFrameIndex() - source->getFrameIndex()) * _unitTime;
                    // Puts the node at the source frame's value first, so that the next action
                    // starts from there and not from wherever the node happened to be.
                    applyFrameAt(duration, 1.0f, nullptr, source);
                    // With a unit time of 0.5 and frames 2 and 6, at 1.0 and 3.0, fTime 1.5 gives
                    // duration 2.0 and progress 0.5 / 2.0 = 0.25. The duration cannot be zero, as
                    // the source lies before fTime and this frame after it.
                    applyFrameAt(duration, (fTime - source->getFrameIndex() * _unitTime) / duration, source, frame);
                    found = true;
                }
                break;
            }
        }
    }
    return found;
}

}  // namespace quillwork
