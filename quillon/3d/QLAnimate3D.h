#pragma once
// quillon::Animate3D: plays one Animation3D on a node over the animation's duration. On a model
// node its curves drive the skeleton's bones of the same names (weighted blend states); other
// curves drive named nodes of the target's subtree as their additional transform. A second
// action started on a node cross-fades with the running one over 0.1 s.
#include <unordered_map>
#include <utility>
#include <vector>

#include "quillon/2d/QLActionInterval.h"
#include "quillon/3d/QLAnimation3D.h"

NS_QL_BEGIN

class Bone3D;

class Animate3D : public ActionInterval {
public:
    enum class State { FADE_IN = 0, FADE_OUT = 1, RUNNING = 2 };
    enum class Quality { NONE = 0, LOW = 1, HIGH = 2 };

    static Animate3D* create(Animation3D* animation);

    Animate3D* clone() const override;
    Animate3D* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

    float getWeight() const { return _weight; }
    void setWeight(float weight) { _weight = weight; }
    void setQuality(Quality quality);
    Quality getQuality() const { return _quality; }
    State getState() const { return _state; }
    bool isReversed() const { return _reversed; }
    void setStartFraction(float start) { _startFraction = start; }
    void setLengthFraction(float last) { _lengthFraction = last; }
    Animation3D* getAnimation() const { return _animation; }
    // How many bones and nodes the action drives.
    size_t getBoundBoneCount() const { return _boneCurves.size(); }
    size_t getBoundNodeCount() const { return _nodeCurves.size(); }

    static Node* findNodeByName(Node* node, const std::string& name);
    // The running, fading-in and fading-out actions of a node, or null.
    static Animate3D* getRunning(Node* target);
    static Animate3D* getFadingIn(Node* target);
    static Animate3D* getFadingOut(Node* target);

    ~Animate3D() override;

protected:
    friend struct CreateAccess;
    Animate3D();
    bool init(Animation3D* animation);
    void removeFromTables();
    void clearBindings();

    State _state = State::RUNNING;
    Animation3D* _animation = nullptr;  // retained
    float _weight = 1.0f;
    float _startFraction = 0.0f;
    float _lengthFraction = 1.0f;
    bool _reversed = false;
    float _transitionElapsed = 0.0f;
    float _lastProgress = 0.0f;
    CurveEvaluateType _translationEvaluateType = CurveEvaluateType::LINEAR;
    CurveEvaluateType _rotationEvaluateType = CurveEvaluateType::QUATERNION_SLERP;
    CurveEvaluateType _scaleEvaluateType = CurveEvaluateType::LINEAR;
    Quality _quality = Quality::HIGH;
    // Bones and nodes are retained while bound: a model rebuilt or destroyed under a running
    // action leaves it driving bones that still exist. The bones in a flat list, walked every
    // frame: a hash map's nodes cost a cache miss each.
    std::vector<std::pair<Bone3D*, Animation3D::BoneCurves*>> _boneCurves;
    std::unordered_map<Node*, Animation3D::BoneCurves*> _nodeCurves;
};

NS_QL_END
