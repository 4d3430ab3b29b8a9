#pragma once
// Scene transitions: a scene the Director runs for a short time in place of a scene change. It
// holds the outgoing and the incoming scene, draws and animates both with event dispatch off,
// and at the end asks the Director to run the incoming scene.
#include "quillon/2d/QLScene.h"

NS_QL_BEGIN

class ActionInterval;

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float t, Scene* scene);
    ~TransitionScene() override;

    // Contracts: the scene is not null and is not the running scene (the outgoing one).
    bool initWithDuration(float t, Scene* scene);

    // The end of the animation: the incoming scene shown at rest, the outgoing one hidden, and
    // the hand-over at the next scheduler tick.
    void finishTransition();
    void switchToIncomingScene(float dt);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    bool isInSceneOnTop() const { return _isInSceneOnTop; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    friend struct CreateAccess;
    TransitionScene() = default;
    virtual void orderScenes() { _isInSceneOnTop = true; }

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _isInSceneOnTop = false;
    bool _isSendCleanupToScene = false;
};

// What a transition's slide is eased with.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    virtual ActionInterval* easeAction(ActionInterval* action) = 0;
};

// The incoming scene slides in from the left, under the outgoing one, which slides out right.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float t, Scene* scene);
    void onEnter() override;
    // EaseOut with rate 2.
    ActionInterval* easeAction(ActionInterval* action) override;
    // A move over the duration by one window width less half a point, to the right.
    virtual ActionInterval* createSlideAction();
    virtual void placeScenes();

protected:
    friend struct CreateAccess;
    TransitionSlideInL() = default;
    void orderScenes() override { _isInSceneOnTop = false; }
};

// The mirror image: in from the right, drawn over the outgoing scene.
class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float t, Scene* scene);
    ActionInterval* createSlideAction() override;
    void placeScenes() override;

protected:
    friend struct CreateAccess;
    TransitionSlideInR() = default;
    void orderScenes() override { _isInSceneOnTop = true; }
};

NS_QL_END
