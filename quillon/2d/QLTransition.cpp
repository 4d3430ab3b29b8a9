#include "quillon/2d/QLTransition.h"

#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLScheduler.h"

NS_QL_BEGIN

TransitionScene* TransitionScene::create(float t, Scene* scene) {
    return createAutoreleased<TransitionScene>([&](TransitionScene* transition) {
        return transition->initWithDuration(t, scene);
    });
}

TransitionScene::~TransitionScene() {
    QL_SAFE_RELEASE(_inScene);
    QL_SAFE_RELEASE(_outScene);
}

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    QLASSERT(scene != nullptr, "Argument scene must be non-nil");
    if (scene == nullptr || !Scene::init()) return false;
    _duration = t;
    _inScene = scene;
    _inScene->retain();
    _outScene = Director::getInstance()->getRunningScene();
    if (_outScene == nullptr) _outScene = Scene::create();
    _outScene->retain();
    QLASSERT(_inScene != _outScene, "Incoming scene must be different from the outgoing scene");
    // Nothing to animate between a scene and itself.
    if (_inScene == _outScene) return false;
    orderScenes();
    return true;
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    if (_isInSceneOnTop) {
        _outScene->visit(renderer, transform, flags);
        _inScene->visit(renderer, transform, flags);
    } else {
        _inScene->visit(renderer, transform, flags);
        _outScene->visit(renderer, transform, flags);
    }
}

void TransitionScene::finishTransition() {
    for (Scene* scene : {_inScene, _outScene}) {
        scene->setVisible(scene == _inScene);
        scene->setPosition(0, 0);
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
        scene->setAdditionalTransform(nullptr);
    }
    schedule(QL_SCHEDULE_SELECTOR(TransitionScene::switchToIncomingScene), 0);
}

void TransitionScene::switchToIncomingScene(float) {
    unschedule(QL_SCHEDULE_SELECTOR(TransitionScene::switchToIncomingScene));
    Director* director = Director::getInstance();
    // Read before replaceScene changes it: the setting of the call that started the transition.
    _isSendCleanupToScene = director->isSendCleanupToScene();
    // Only recorded: the Director switches at its next frame, so this transition lives on.
    director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) dispatcher->setEnabled(false);
    // The empty scene made when nothing ran has never entered: it enters now, or the slide it
    // runs (which ends the transition) would stay paused. It exits with the transition.
    if (!_outScene->isRunning()) _outScene->onEnter();
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director* director = Director::getInstance();
    if (EventDispatcher* dispatcher = director->getEventDispatcher()) dispatcher->setEnabled(true);
    _outScene->onExit();
    if (director->getNextScene() == _inScene) {
        // Handed over: the incoming scene runs on as the Director's.
        _inScene->onEnterTransitionDidFinish();
    } else if (_inScene->isRunning()) {
        // Ended mid-slide (the engine's end, another scene in its place): the incoming scene
        // leaves with it, or it would go still marked as running.
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_isSendCleanupToScene) _outScene->cleanup();
}

// --- slides ---

TransitionSlideInL* TransitionSlideInL::create(float t, Scene* scene) {
    return createAutoreleased<TransitionSlideInL>([&](TransitionSlideInL* transition) {
        return transition->initWithDuration(t, scene);
    });
}

void TransitionSlideInL::onEnter() {
    TransitionScene::onEnter();
    placeScenes();
    ActionInterval* in = createSlideAction();
    ActionInterval* out = createSlideAction();
    _inScene->runAction(easeAction(in));
    _outScene->runAction(Sequence::create(easeAction(out), CallFunc::create([this] { finishTransition(); }), nullptr));
}

ActionInterval* TransitionSlideInL::easeAction(ActionInterval* action) { return EaseOut::create(action, 2.0f); }

ActionInterval* TransitionSlideInL::createSlideAction() {
    const Size s = Director::getInstance()->getWinSize();
    return MoveBy::create(_duration, Vec2(s.width - 0.5f, 0));
}

void TransitionSlideInL::placeScenes() {
    const Size s = Director::getInstance()->getWinSize();
    _inScene->setPosition(-(s.width - 0.5f), 0);
}

TransitionSlideInR* TransitionSlideInR::create(float t, Scene* scene) {
    return createAutoreleased<TransitionSlideInR>([&](TransitionSlideInR* transition) {
        return transition->initWithDuration(t, scene);
    });
}

ActionInterval* TransitionSlideInR::createSlideAction() {
    const Size s = Director::getInstance()->getWinSize();
    return MoveBy::create(_duration, Vec2(-(s.width - 0.5f), 0));
}

void TransitionSlideInR::placeScenes() {
    const Size s = Director::getInstance()->getWinSize();
    _inScene->setPosition(s.width - 0.5f, 0);
}

NS_QL_END
