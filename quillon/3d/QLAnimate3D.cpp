/*
 * Plays keyframe curves on a node's bones and named nodes, and fades between two such actions on
 * the same node. startWithTarget binds curves by name and picks the action's state; update then
 * moves the fade along, maps progress onto the chosen part of the animation and pushes the sampled
 * poses. Three process-wide tables, keyed by target, record which action runs, fades in or fades
 * out, so that actions on one node can find each other. The tables hold plain pointers without a
 * reference, so both stop and the destructor take the action out of them.
 */
#include "quillon/3d/QLAnimate3D.h"

#include <algorithm>

#include "quillon/3d/QLBone3D.h"
#include "quillon/3d/QLSkeleton3D.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"

NS_QL_BEGIN

namespace animate3d {
std::unordered_map<Node*, Animate3D*> runningByTarget;
std::unordered_map<Node*, Animate3D*> fadingInByTarget;
std::unordered_map<Node*, Animate3D*> fadingOutByTarget;
// Length of a cross-fade in seconds; update divides by it to get a weight.
constexpr float transitionTime = 0.1f;

Animate3D* lookup(const std::unordered_map<Node*, Animate3D*>& table, Node* target) {
    auto it = table.find(target);
    return it == table.end() ? nullptr : it->second;
}
}  // namespace animate3d

Animate3D::Animate3D() { setQuality(Quality::HIGH); }

Animate3D* Animate3D::create(Animation3D* animation) {
    QLASSERT(animation, "Animate3D needs an animation");
    if (!animation) return nullptr;
    return createAutoreleased<Animate3D>([&](Animate3D* action) { return action->init(animation); });
}

bool Animate3D::init(Animation3D* animation) {
    _animation = animation;
    // The bindings made later point at BoneCurves owned by the animation, so this reference must
    // last as long as they do.
    animation->retain();
    setDuration(animation->getDuration());
    setQuality(static_cast<Quality>(Configuration::getInstance()->getAnimationQuality3D()));
    return true;
}

Animate3D::~Animate3D() {
    removeFromTables();
    clearBindings();
    QL_SAFE_RELEASE(_animation);
}

Animate3D* Animate3D::getRunning(Node* target) { return animate3d::lookup(animate3d::runningByTarget, target); }
Animate3D* Animate3D::getFadingIn(Node* target) { return animate3d::lookup(animate3d::fadingInByTarget, target); }
Animate3D* Animate3D::getFadingOut(Node* target) { return animate3d::lookup(animate3d::fadingOutByTarget, target); }

// Picks how update samples between keys. NONE leaves the curve types unchanged, because update
// returns before it samples anything.
void Animate3D::setQuality(Quality quality) {
    if (quality == Quality::HIGH) {
        _translationEvaluateType = CurveEvaluateType::LINEAR;
        _rotationEvaluateType = CurveEvaluateType::QUATERNION_SLERP;
        _scaleEvaluateType = CurveEvaluateType::LINEAR;
    } else if (quality == Quality::LOW) {
        _translationEvaluateType = _rotationEvaluateType = _scaleEvaluateType = CurveEvaluateType::NEAREST;
    }
    _quality = quality;
}

Animate3D* Animate3D::clone() const {
    Animate3D* copy = Animate3D::create(_animation);
    if (!copy) return nullptr;
    copy->_weight = _weight;
    copy->_elapsed = _elapsed;
    copy->_startFraction = _startFraction;
    copy->_lengthFraction = _lengthFraction;
    copy->_reversed = _reversed;
    // create has set the animation's own duration, so one that was changed on this action has to
    // be copied over it.
    copy->setDuration(getDuration());
    return copy;
}

Animate3D* Animate3D::reverse() const {
    Animate3D* copy = clone();
    if (copy) copy->_reversed = !copy->_reversed;
    return copy;
}

Node* Animate3D::findNodeByName(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = findNodeByName(child, name)) return found;
    }
    return nullptr;
}

void Animate3D::clearBindings() {
    for (auto& entry : _boneCurves) entry.first->release();
    for (auto& entry : _nodeCurves) entry.first->release();
    _boneCurves.clear();
    _nodeCurves.clear();
}

void Animate3D::startWithTarget(Node* target) {
    // Compared before the base call, which takes on the new target. A restart on the same node
    // keeps its bindings and skips the name lookups.
    const bool newTarget = target != _target;
    ActionInterval::startWithTarget(target);
    if (newTarget) {
        clearBindings();
        bool found = false;
        auto bindNode = [&](const std::string& name) {
            Node* node = target->getName() == name ? target : findNodeByName(target, name);
            Animation3D::BoneCurves* curves = _animation->getBoneCurveByName(name);
            // A node that is already bound keeps its first curves and is not retained twice, so
            // clearBindings releases it once.
            if (node && curves && !_nodeCurves.count(node)) {
                node->retain();
                _nodeCurves[node] = curves;
                found = true;
            }
        };
        auto* sprite = dynamic_cast<Sprite3D*>(target);
        if (_animation) {
            for (const auto& entry : _animation->getBoneCurves()) {
                if (!sprite) {
                    bindNode(entry.first);
                    continue;
                }
                Skeleton3D* skeleton = sprite->getSkeleton();
                if (!skeleton) continue;
                if (Bone3D* bone = skeleton->getBoneByName(entry.first)) {
                    auto bound = std::find_if(_boneCurves.begin(), _boneCurves.end(),
                                              [bone](const auto& b) { return b.first == bone; });
                    if (bound == _boneCurves.end()) {
                        bone->retain();
                        _boneCurves.emplace_back(bone, entry.second);
                    } else {
                        bound->second = entry.second;
                    }
                    found = true;
                } else {
                    bindNode(entry.first);
                }
            }
        }
        if (!found) log("warning: no animation found for the skeleton");
    }

    using namespace animate3d;
    auto running = runningByTarget.find(target);
    if (running != runningByTarget.end()) {
        Animate3D* other = running->second;
        if (other == this) return;
        if (transitionTime < 0.001f) {
            running->second = this;
            _state = State::RUNNING;
            _weight = 1.0f;
        } else {
            // The old action also stays in runningByTarget for now; that entry changes when the
            // fade ends. Zeroing the last progress of both actions makes the next update of each
            // only record where it is, and the fade is measured from there.
            fadingOutByTarget[target] = other;
            other->_state = State::FADE_OUT;
            other->_transitionElapsed = 0.0f;
            other->_weight = 1.0f;
            other->_lastProgress = 0.0f;
            fadingInByTarget[target] = this;
            _transitionElapsed = 0.0f;
            _state = State::FADE_IN;
            _weight = 0.0f;
            _lastProgress = 0.0f;
        }
    } else {
        fadingInByTarget.erase(target);
        runningByTarget[target] = this;
        _state = State::RUNNING;
        _weight = 1.0f;
    }
}

// Erases only entries that still hold this action: a successor may already own the running entry
// of the same target, and it must survive the old action's stop.
void Animate3D::removeFromTables() {
    Node* target = _target;
    if (!target) return;
    for (auto* table : {&animate3d::fadingInByTarget, &animate3d::fadingOutByTarget, &animate3d::runningByTarget}) {
        auto it = table->find(target);
        if (it != table->end() && it->second == this) table->erase(it);
    }
}

void Animate3D::stop() {
    // Runs first because the table lookup needs _target, which the base stop may clear.
    removeFromTables();
    ActionInterval::stop();
}

void Animate3D::step(float dt) { ActionInterval::step(dt); }

void Animate3D::update(float t) {
    Node* target = _target;
    if (!target) return;
    using namespace animate3d;
    // Progress is a fraction, so its change times the duration gives seconds. With a 2 s action
    // going from 0.10 to 0.12, 0.04 s pass and the weight rises by 0.4. A last progress of 0 means
    // there is no earlier sample to measure from, so the fade waits one update.
    if (_state == State::FADE_IN && _lastProgress > 0.0f) {
        _transitionElapsed += (t - _lastProgress) * getDuration();
        _weight = _transitionElapsed / transitionTime;
        if (_weight >= 1.0f) {
            _transitionElapsed = transitionTime;
            _weight = 1.0f;
            _state = State::RUNNING;
            fadingInByTarget.erase(target);
            runningByTarget[target] = this;
        }
    } else if (_state == State::FADE_OUT && _lastProgress > 0.0f) {
        _transitionElapsed += (t - _lastProgress) * getDuration();
        _weight = 1 - _transitionElapsed / transitionTime;
        if (_weight <= 0.0f) {
            _transitionElapsed = transitionTime;
            _weight = 0.0f;
            fadingOutByTarget.erase(target);
            // At zero weight the action ends itself. Nothing may follow this call, since stopping
            // can drop the last reference to the action.
            target->stopAction(this);
            return;
        }
    }
    float previous = _lastProgress;
    _lastProgress = t;
    // The fade above still advances at quality NONE or weight 0; only the posing is skipped.
    if (_quality == Quality::NONE || _weight <= 0.0f) return;
    if (_reversed) {
        t = 1 - t;
        previous = 1 - previous;
    }
    // Maps progress onto the played part: with start 0.25 and length 0.5, progress 0.2 samples at
    // 0.35, or at 0.65 when reversed, as t is then 0.8.
    t = _startFraction + t * _lengthFraction;

    float transDst[3], rotDst[4], scaleDst[3];
    for (auto& entry : _boneCurves) {
        Animation3D::BoneCurves* curves = entry.second;
        float* trans = nullptr;
        float* rot = nullptr;
        float* scale = nullptr;
        if (curves->translation) {
            curves->translation->evaluate(t, transDst, _translationEvaluateType);
            trans = transDst;
        }
        if (curves->rotation) {
            curves->rotation->evaluate(t, rotDst, _rotationEvaluateType);
            rot = rotDst;
        }
        if (curves->scale) {
            curves->scale->evaluate(t, scaleDst, _scaleEvaluateType);
            scale = scaleDst;
        }
        // The action passes itself as the tag, so both sides of a cross-fade keep separate states
        // on the bone until it mixes them by weight.
        entry.first->setBlendState(trans, rot, scale, this, _weight);
    }
    // Nodes take the transform whole: the weight is not passed on, so a fading action sets it in
    // full as soon as its weight is above 0.
    for (auto& entry : _nodeCurves) {
        Animation3D::BoneCurves* curves = entry.second;
        Mat4 transform;
        if (curves->translation) {
            curves->translation->evaluate(t, transDst, _translationEvaluateType);
            transform.translate(transDst[0], transDst[1], transDst[2]);
        }
        if (curves->rotation) {
            curves->rotation->evaluate(t, rotDst, _rotationEvaluateType);
            transform.rotate(Quaternion(rotDst));
        }
        if (curves->scale) {
            curves->scale->evaluate(t, scaleDst, _scaleEvaluateType);
            transform.scale(scaleDst[0], scaleDst[1], scaleDst[2]);
        }
        entry.first->setAdditionalTransform(&transform);
    }
}

NS_QL_END
