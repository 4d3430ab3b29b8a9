/*
 * Runs the frame loop on one shared object and owns what a frame needs: scheduler, action manager,
 * event dispatcher, renderer, texture cache and scene stack. Each mainLoop() call draws a frame,
 * or purges or restarts the engine when that was asked for. Scene calls only queue _nextScene;
 * drawScene() makes the switch between update and drawing. A view, or a bare design size, must be
 * installed before the viewport and the clear take effect. Purge and restart both go through
 * reset(), which frees GL objects while their context is still current.
 */
#include "quillon/base/QLDirector.h"

#include <GLES2/gl2.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#ifdef __GLIBC__
#include <malloc.h>  // malloc_trim
#endif
#include <vector>

#include "quillon/2d/QLActionManager.h"
#include "quillon/2d/QLAnimationCache.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLDrawingPrimitives.h"
#include "quillon/2d/QLFontFNT.h"
#include "quillon/2d/QLFontFreeType.h"
#include "quillon/2d/QLLabelAtlas.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/2d/QLTransition.h"
#include "quillon/3d/QLModelDataCache.h"
#include "quillon/3d/QLSprite3DMaterial.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/base/QLUserDefault.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramStateCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/platform/QLApplicationProtocol.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/QLImage.h"
#include "quillon/platform/QLTaskWorkerPool.h"
#include "quillon/renderer/QLFrameBuffer.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";

Director* Director::getInstance() {
    Director* director = s_SharedDirector.load(std::memory_order_acquire);
    if (director == nullptr) {
        director = new (std::nothrow) DisplayLinkDirector();
        QLASSERT(director != nullptr, "FATAL: Not enough memory");
        // The pointer is published before init() runs, so code reached from init() that asks for
        // the shared director gets this object instead of building a second one. The destructor
        // stores null again, and the next call then builds a fresh director.
        s_SharedDirector.store(director, std::memory_order_release);
        director->init();
    }
    return director;
}

// Each setting has a fallback. The projection is only stored here; setGLDefaultValues() applies it
// once a view is installed. With the fallback of 60 the interval is 1/60, about 0.0167 seconds. An
// unknown projection text asserts, while an unknown pixel format leaves the texture default as it
// was.
void Director::setDefaultValues() {
    Configuration* conf = Configuration::getInstance();
    const double fps = conf->getValue("quillon.x.fps", Value(60)).asInt();
    _oldAnimationInterval = _animationInterval = static_cast<float>(1.0 / fps);
    _displayStats = conf->getValue("quillon.x.display_fps", Value(false)).asBool();
    const std::string projection = conf->getValue("quillon.x.gl.projection", Value("3d")).asString();
    if (projection == "3d") {
        _projection = Projection::_3D;
    } else if (projection == "2d") {
        _projection = Projection::_2D;
    } else if (projection == "custom") {
        _projection = Projection::CUSTOM;
    } else {
        QLASSERT(false, "Invalid projection value");
    }
    const std::string pixelFormat =
        conf->getValue("quillon.x.texture.pixel_format_for_png", Value("rgba8888")).asString();
    if (pixelFormat == "rgba8888") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    } else if (pixelFormat == "rgba4444") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    } else if (pixelFormat == "rgba5551") {
        Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB5A1);
    }
    Image::setPVRv2PremultipliedAlpha(
        conf->getValue("quillon.x.texture.pvrv2_has_alpha_premultiplied", Value(false)).asBool());
}

// The parts are built in order of need: the scheduler comes first because it ticks the action
// manager and because the texture cache is constructed with its pointer.
bool Director::init() {
    setDefaultValues();

    _runningScene = nullptr;
    _nextScene = nullptr;
    _notificationNode = nullptr;
    _scenesStack.reserve(15);
    _accumDt = 0.0f;
    _frameRate = 0.0f;
    _FPSLabel = _drawnBatchesLabel = _drawnVerticesLabel = nullptr;
    _secondsPerFrame = 1.0f;
    _totalFrames = 0;
    _paused = false;
    _purgeDirectorInNextLoop = false;
    _winSizeInPoints = Size::ZERO;
    _contentScaleFactor = 1.0f;
    _console = new (std::nothrow) Console();

    _scheduler = new (std::nothrow) Scheduler();
    _actionManager = new (std::nothrow) ActionManager();
    ActionManager* actionManager = _actionManager;
    // The lambda holds a bare pointer, so this registration must not outlive the manager. reset()
    // drops it with unscheduleAll(), which is why restartDirector() registers it again.
    _scheduler->schedulePerFrame([actionManager](float dt) { actionManager->update(dt); }, _actionManager,
                                 Scheduler::PRIORITY_SYSTEM, false);

    _eventDispatcher = new (std::nothrow) EventDispatcher();
    // The five events are made once and reused for each dispatch, with the director as their user
    // data. They are plain owned pointers, deleted in the destructor.
    _eventAfterDraw = new (std::nothrow) EventCustom(EVENT_AFTER_DRAW);
    _eventAfterDraw->setUserData(this);
    _eventAfterVisit = new (std::nothrow) EventCustom(EVENT_AFTER_VISIT);
    _eventAfterVisit->setUserData(this);
    _eventBeforeUpdate = new (std::nothrow) EventCustom(EVENT_BEFORE_UPDATE);
    _eventBeforeUpdate->setUserData(this);
    _eventAfterUpdate = new (std::nothrow) EventCustom(EVENT_AFTER_UPDATE);
    _eventAfterUpdate->setUserData(this);
    _eventProjectionChanged = new (std::nothrow) EventCustom(EVENT_PROJECTION_CHANGED);
    _eventProjectionChanged->setUserData(this);

    createTextureCache();
    resetMatrixStacks();
    _renderer = new (std::nothrow) Renderer();
    RenderState::initialize();
    return true;
}

// The texture cache goes before the scheduler it was built with. After purgeDirector() the scene,
// the labels and the texture cache are already null, because reset() has let them go.
Director::~Director() {
    QL_SAFE_RELEASE(_FPSLabel);
    QL_SAFE_RELEASE(_drawnVerticesLabel);
    QL_SAFE_RELEASE(_drawnBatchesLabel);
    QL_SAFE_RELEASE(_runningScene);
    QL_SAFE_RELEASE(_notificationNode);
    releaseTextureCache();
    QL_SAFE_RELEASE(_scheduler);
    QL_SAFE_RELEASE(_actionManager);
    QL_SAFE_RELEASE(_defaultFBOObject);
    delete _eventBeforeUpdate;
    delete _eventAfterUpdate;
    delete _eventAfterDraw;
    delete _eventAfterVisit;
    delete _eventProjectionChanged;
    delete _renderer;
    _renderer = nullptr;
    QL_SAFE_RELEASE(_console);
    _console = nullptr;
    QL_SAFE_RELEASE(_eventDispatcher);
    _eventDispatcher = nullptr;
    Configuration::destroyInstance();
    s_SharedDirector.store(nullptr, std::memory_order_release);
}

// --- the view ---

void Director::setOpenGLView(const Size& designSize) {
    // This overload installs no GLView, just a design size. The GPU query and the renderer's GL
    // setup belong to the first install; later calls change the size, redo the viewport and
    // projection, and ask for new statistics labels.
    const bool first = !_glViewInstalled;
    _winSizeInPoints = designSize;
    // Size and flag are set before setGLDefaultValues(), which asserts on the flag.
    // applyViewport() returns early without the flag, and the projection is computed from the
    // size.
    _glViewInstalled = true;
    _isStatusLabelUpdated = true;
    if (first) {
        Configuration::getInstance()->gatherGPUInfo();
        log("%s\n", Configuration::getInstance()->getInfo().c_str());
    }
    setGLDefaultValues();
    if (first && _renderer) _renderer->initGLView();
    QL_CHECK_GL_ERROR();
    if (_eventDispatcher) _eventDispatcher->setEnabled(true);
}

void Director::setOpenGLView(GLView* openGLView) {
    QLASSERT(openGLView, "opengl view should not be null");
    if (openGLView == nullptr || openGLView == _openGLView) return;
    Configuration::getInstance()->gatherGPUInfo();
    log("%s\n", Configuration::getInstance()->getInfo().c_str());
    const bool first = !_glViewInstalled;
    openGLView->retain();
    if (_openGLView) _openGLView->release();
    _openGLView = openGLView;
    _winSizeInPoints = _openGLView->getDesignResolutionSize();
    _glViewInstalled = true;
    _isStatusLabelUpdated = true;
    setGLDefaultValues();
    if (first && _renderer) _renderer->initGLView();
    QL_CHECK_GL_ERROR();
    if (_eventDispatcher) _eventDispatcher->setEnabled(true);
    // Retained: the frame buffer object is autoreleased, and dropping it would delete the view's
    // frame buffer at the next pool drain.
    experimental::FrameBuffer* defaultFBO = experimental::FrameBuffer::getOrCreateDefaultFBO(_openGLView);
    // An unchanged frame buffer keeps its one reference. Retaining it at every install would pile
    // up references that the single release in the destructor could not balance.
    if (defaultFBO != _defaultFBOObject) {
        QL_SAFE_RETAIN(defaultFBO);
        QL_SAFE_RELEASE(_defaultFBOObject);
        _defaultFBOObject = defaultFBO;
    }
}

// With a bare design size the whole of it counts as visible; before any install the answer is
// zero.
Size Director::getVisibleSize() const {
    if (_openGLView) return _openGLView->getVisibleSize();
    return _glViewInstalled ? _winSizeInPoints : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

void Director::applyDefaultFrameBuffer() {
    // With no view the buffer to draw into is the GL name held in _defaultFBO. Before any install
    // nothing is bound.
    if (_openGLView) {
        experimental::FrameBuffer::applyDefaultFBO();
    } else if (_glViewInstalled) {
        glBindFramebuffer(GL_FRAMEBUFFER, _defaultFBO);
    }
}

// --- loop ---

void Director::calculateDeltaTime() {
    // The time comes from _clock when one is set, otherwise from the system. A failed read gives a
    // delta of 0 and leaves _lastUpdate alone, so the next good frame measures across the failed
    // one.
    struct timeval now;
    const bool ok = _clock ? _clock(&now) : gettimeofday(&now, nullptr) == 0;
    if (!ok) {
        log("error in gettimeofday");
        _deltaTime = 0;
        return;
    }
    if (_nextDeltaTimeZero) {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
    } else {
        // Seconds and microseconds are subtracted apart, and the second part may be negative: from
        // 10 s 950000 us to 11 s 50000 us is 1 - 0.9 = 0.1. The system time can be set back, so a
        // negative sum is raised to 0.
        _deltaTime = (now.tv_sec - _lastUpdate.tv_sec) + (now.tv_usec - _lastUpdate.tv_usec) / 1000000.0f;
        if (_deltaTime < 0) _deltaTime = 0;
    }
    // A stall advances game time by one nominal frame only.
    if (_deltaTime > 0.2f) _deltaTime = 1 / 60.0f;
    _lastUpdate = now;
}

// Pausing skips just the scheduler and the two update events; input is still polled and the scene
// is still drawn.
void Director::drawScene() {
    calculateDeltaTime();
    if (_openGLView) _openGLView->pollInputEvents();
    if (!_paused) {
        _eventDispatcher->dispatchEvent(_eventBeforeUpdate);
        _scheduler->update(_deltaTime);
        _eventDispatcher->dispatchEvent(_eventAfterUpdate);
    }
    if (_glViewInstalled && _renderer) {
        _renderer->clear();
        experimental::FrameBuffer::clearAllFBOs();
    }
    // Switching after the update means that a scene queued by scheduled code is entered and drawn
    // in this same frame, and that the old scene is not torn down while the scheduler is still
    // running its callbacks.
    if (_nextScene) setNextScene();
    // Paired with the popMatrix() below. An early return between the two would leave one more
    // matrix on the stack with every frame.
    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (_runningScene) {
        _runningScene->stepWorlds(_deltaTime);
        if (_renderer) _renderer->resetDrawStats();
        _runningScene->render(_renderer);
        _eventDispatcher->dispatchEvent(_eventAfterVisit);
    }
    if (_notificationNode) _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);
    if (_displayStats) showStats();
    if (_renderer) _renderer->render();
    _eventDispatcher->dispatchEvent(_eventAfterDraw);
    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _totalFrames++;
    if (_openGLView) _openGLView->swapBuffers();
    // Measured after the swap, so the frame time shown includes it.
    if (_displayStats) calculateMPF();
}

void Director::pause() {
    // Without this check a second pause() would save the slow interval of 1/4 second as the old
    // one, and resume() would leave the engine at four frames a second.
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(1 / 4.0f);
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(static_cast<float>(_oldAnimationInterval));
    _paused = false;
    // The first update after a pause gets a delta of 0, not the time since the last slow frame.
    _deltaTime = 0;
    zeroNextDeltaTime(true);
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    QLASSERT(scene != nullptr, "This command can only be used to start the Director. There is already a scene present.");
    QLASSERT(_runningScene == nullptr, "_runningScene should be null");
    // The scene is not running yet on return: it waits in _nextScene until the first drawScene().
    if (scene == nullptr || _runningScene != nullptr) return;
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    QLASSERT(scene, "the scene should not null");
    if (scene == nullptr) return;
    // The covered scene stays on the stack for a later popScene(), so it is exited but not cleaned
    // up.
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    QLASSERT(scene != nullptr, "the scene should not be null");
    if (scene == nullptr) return;
    if (_runningScene == nullptr) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    // A scene that was queued but not yet switched to is dropped here. A transition may have
    // entered it already, and then it needs its onExit() before the cleanup.
    if (_nextScene) {
        if (_nextScene->isRunning()) _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    // Only the top slot changes. With A and B on the stack, replacing by C leaves A and C, and a
    // later popScene() returns to A.
    const ssize_t index = _scenesStack.size() - 1;
    _sendCleanupToScene = true;
    _scenesStack.replace(index, scene);
    _nextScene = scene;
}

void Director::popScene() {
    QLASSERT(_runningScene != nullptr, "running scene should not null");
    if (_runningScene == nullptr) return;
    _scenesStack.popBack();
    const ssize_t count = _scenesStack.size();
    // Popping the last scene queues nothing and calls end(). Otherwise the scene beneath becomes
    // the next one, and the popped scene is cleaned up at the switch because it will not come back
    // from the stack.
    if (count == 0) {
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.at(count - 1);
    }
}

// Take a plain scene A, a transition T into B, then B itself. At the first switch A is not exited
// here and T is entered. At the second T is exited, and B receives no onEnter() here because T has
// already given it one.
void Director::setNextScene() {
    // A transition drives the lifecycle of the two scenes it animates: the scene it leaves is not
    // exited here, and the scene it hands over to has entered through it already (another scene
    // put in a running transition's place enters here).
    auto* runningTransition = dynamic_cast<TransitionScene*>(_runningScene);
    const bool enteredThroughTransition = runningTransition && runningTransition->getInScene() == _nextScene;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;
    if (!nextIsTransition) {
        if (_runningScene) {
            _runningScene->onExitTransitionDidStart();
            _runningScene->onExit();
        }
        // Cleanup comes after onExit(). The flag was set by the call that queued the switch: off
        // for pushScene(), on for replaceScene() and popScene().
        if (_sendCleanupToScene && _runningScene) _runningScene->cleanup();
    }
    // The director holds a reference of its own beside the stack's. A scene that is popped or
    // replaced during its own frame therefore lives until this line.
    if (_runningScene) _runningScene->release();
    _runningScene = _nextScene;
    if (_nextScene) _nextScene->retain();
    _nextScene = nullptr;
    if (!enteredThroughTransition && _runningScene) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
}

// --- teardown ---

namespace {
std::vector<void (*)()>& endOfRunHandlers() {
    // A function-local static is built on first use, so a static initialiser in another source
    // file can register a handler whatever the order in which the files are initialised.
    static std::vector<void (*)()> handlers;
    return handlers;
}
}  // namespace

namespace {
void drainAutoreleasePool() { PoolManager::getInstance()->getCurrentPool()->clear(); }
}  // namespace

// A handler stays registered for the life of the process and runs in order of registration at each
// reset(), on a restart as well as on a purge. Adding it again has no effect, so a module may
// register at every start; null is ignored.
void Director::addEndOfRunHandler(void (*handler)()) {
    auto& handlers = endOfRunHandlers();
    if (handler && std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) handlers.push_back(handler);
}

// Ends a run but keeps the director with its scheduler, action manager, dispatcher and renderer,
// so that restartDirector() can go on with them. Users go before what they use: scenes, timers and
// actions first, then the handlers, then the caches, with the texture cache last.
void Director::reset() {
    // What the run autoreleased since its last frame goes now, in the run's GL context: left in
    // the pool, it went at the next run's first frame, in that run's context, whose objects
    // carry the same GL names (a first scene that never ran is held by the stack alone then).
    drainAutoreleasePool();
    // Nothing is handed over any more: a transition that runs takes its incoming scene out too.
    _nextScene = nullptr;
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = nullptr;
    // Cleared once more, since an exit or cleanup callback above may have queued another scene.
    _nextScene = nullptr;
    _scheduler->unscheduleAll();
    // An action run on a node outside every scene keeps its target, and the target keeps the
    // manager: ending every action with the engine lets both go.
    _actionManager->removeAllActions();
    if (_eventDispatcher) _eventDispatcher->removeAllEventListeners();
    _scenesStack.clear();
    // The handlers run when the scenes are gone but before the caches below are destroyed, so a
    // handler can still give back what it holds in them.
    for (void (*handler)() : endOfRunHandlers()) handler();
    // And what the teardown itself autoreleased, while the caches it may still use are there.
    drainAutoreleasePool();
    stopAnimation();
    QL_SAFE_RELEASE_NULL(_notificationNode);
    QL_SAFE_RELEASE_NULL(_FPSLabel);
    QL_SAFE_RELEASE_NULL(_drawnBatchesLabel);
    QL_SAFE_RELEASE_NULL(_drawnVerticesLabel);
    DrawingPrimitives::releaseShader();
    FontFNT::purgeCachedData();
    FontFreeType::shutdownFreeType();
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    // The 3D module's process-wide GL objects go while their context is current: freed later,
    // their names would delete another context's objects.
    Sprite3DMaterial::releaseBuiltInMaterials();
    ModelDataCache::getInstance()->purge();
    if (_glViewInstalled) {
        GLProgramCache::destroyInstance();
        GLProgramStateCache::destroyInstance();
    }
    // What was set for this engine run (search paths, caches, the writable path) ends with it.
    FileUtils::destroyInstance();
    TaskWorkerPool::destroyInstance();
    UserDefault::destroyInstance();
    if (_glViewInstalled) GL::invalidateStateCache();
    RenderState::finalize();
    releaseTextureCache();
}

// Puts back the render state, the texture cache and the action manager's tick, which reset() took
// down. The installed view stays. No scene is queued here; a script engine, if there is one, is
// told through kRestartGame.
void Director::restartDirector() {
    reset();
    RenderState::initialize();
    createTextureCache();
    ActionManager* actionManager = _actionManager;
    _scheduler->schedulePerFrame([actionManager](float dt) { actionManager->update(dt); }, _actionManager,
                                 Scheduler::PRIORITY_SYSTEM, false);
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (ScriptEngineManager* manager = ScriptEngineManager::getInstanceIfExists()) {
        if (ScriptEngine* engine = manager->getScriptEngine()) {
            ScriptEvent event(kRestartGame, nullptr);
            engine->dispatchScriptEvent(&event);
        }
    }
}

void Director::createTextureCache() { _textureCache = new (std::nothrow) TextureCache(_scheduler); }

void Director::releaseTextureCache() {
    // A second call finds null and does nothing: after purgeDirector() the destructor comes
    // through here again.
    if (_textureCache) {
        _textureCache->waitForQuit();
        QL_SAFE_RELEASE_NULL(_textureCache);
    }
}

void Director::purgeDirector() {
    reset();
    QL_CHECK_GL_ERROR();
    if (_openGLView) {
        // The view ends itself: it stops the display link and releases itself, which gives up
        // the reference taken when it was installed.
        GLView* view = _openGLView;
        // Cleared before end(), so that code reached from there no longer finds the view through
        // the director.
        _openGLView = nullptr;
        view->end();
    }
    // The GL names of this run are left behind with its context.
    if (_glViewInstalled) GL::endRun();
    _glViewInstalled = false;
    // This may delete the director. Nothing after it may touch a member, and neither may a caller
    // such as mainLoop() once this method has returned.
    release();
    // An engine run frees tens of megabytes of pictures, textures and driver state at once, most
    // of it in the middle of the heap, where malloc keeps it resident: given back here, the next
    // run (or the app under it) does not pile up on top of it.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// --- projection and points ---

void Director::setProjection(Projection projection) {
    // The matrices depend on the design size, so this has to run again whenever the size changes.
    // CUSTOM loads no matrix, but the choice is still recorded and the event still sent, which
    // lets a listener load its own.
    const Size size = _winSizeInPoints;
    applyViewport();
    switch (projection) {
        case Projection::_2D: {
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            Mat4 orthoMatrix;
            // One unit is one point, with the origin at the bottom left.
            Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &orthoMatrix);
            multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthoMatrix);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            break;
        }
        case Projection::_3D: {
            // The eye stands over the middle of the screen and looks straight at the z = 0 plane.
            // The far plane lies half a design height behind it: with a height of 640, whatever is
            // beyond z = -320 is clipped, as is anything closer than 10 units to the eye.
            const float zeye = getEyeDistance();
            Mat4 matrixPerspective, matrixLookup;
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            Mat4::createPerspective(60, size.width / size.height, 10, zeye + size.height / 2, &matrixPerspective);
            multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, matrixPerspective);
            const Vec3 eye(size.width / 2, size.height / 2, zeye), center(size.width / 2, size.height / 2, 0.0f),
                up(0.0f, 1.0f, 0.0f);
            Mat4::createLookAt(eye, center, up, &matrixLookup);
            // The look-at matrix goes into the projection stack too, after the perspective. The
            // modelview stack can then start from identity and carry node transforms alone.
            multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, matrixLookup);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            break;
        }
        case Projection::CUSTOM:
            break;
        default:
            log("quillon: Director: unrecognized projection");
            break;
    }
    _projection = projection;
    GL::markProjectionUnknown();
    if (_eventDispatcher) _eventDispatcher->dispatchEvent(_eventProjectionChanged);
}

void Director::setGLDefaultValues() {
    QLASSERT(_glViewInstalled, "opengl view should not be null");
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

void Director::setAlphaBlending(bool on) {
    if (on) {
        // This suits colours already multiplied by their alpha: half-transparent white, held as
        // 0.5 in all four channels, gives 0.5 over black. With blending off the source simply
        // replaces what is there.
        GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        GL::blendFunc(GL_ONE, GL_ZERO);
    }
    QL_CHECK_GL_ERROR();
}

void Director::setDepthTest(bool on) {
    if (_renderer) _renderer->setDepthTest(on);
}

void Director::setClearColor(const Color4F& clearColor) {
    if (_renderer) _renderer->setClearColor(clearColor);
}

void Director::applyViewport() {
    if (!_glViewInstalled) return;
    // With a view, setViewPortInPoints() has to come first, then the camera's default viewport is
    // sent to GL. Without one, the full size in pixels is used and also recorded as the camera's
    // default, so that both agree.
    if (_openGLView) {
        _openGLView->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
        const experimental::Viewport& vp = Camera::getDefaultViewport();
        glViewport(static_cast<GLint>(vp._left), static_cast<GLint>(vp._bottom), static_cast<GLsizei>(vp._width),
                   static_cast<GLsizei>(vp._height));
        return;
    }
    const Size px = getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(px.width), static_cast<GLsizei>(px.height));
    Camera::setDefaultViewport(experimental::Viewport(0, 0, px.width, px.height));
}

// The projection stands on the left, so a point goes through the modelview first. A null output is
// ignored.
void Director::GLToClipTransform(Mat4* transformOut) const {
    if (transformOut == nullptr) return;
    const Mat4& projection = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    const Mat4& modelview = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    *transformOut = projection * modelview;
}

// Takes a point with its origin at the top left and y pointing down back through the inverse
// transform. On 960 x 640 the point (240, 160) becomes (-0.5, 0.5) in clip space; with the 2D
// projection and an identity modelview the result is (240, 480). The design size must not be zero,
// since both axes are divided by it.
Vec2 Director::convertToGL(const Vec2& uiPoint) const {
    Mat4 transform;
    GLToClipTransform(&transform);
    const Mat4 transformInv = transform.getInversed();
    // A screen point has no depth of its own. It is given the depth that the origin has after
    // projection, which under the two built-in projections is that of the whole z = 0 plane.
    const float zClip = transform.m[14] / transform.m[15];
    const Size glSize = _winSizeInPoints;
    Vec4 clipCoord(2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip, 1);
    Vec4 glCoord;
    transformInv.transformVector(clipCoord, &glCoord);
    // The inverse of a perspective transform can leave w other than 1, so the result is divided by
    // it.
    const float factor = 1.0f / glCoord.w;
    return Vec2(glCoord.x * factor, glCoord.y * factor);
}

// The way back from convertToGL(): the point is taken at z = 0, projected, divided by w, and
// mapped from -1..1 to the design size with y flipped. On 960 x 640 with the 2D projection, (240,
// 480) gives (240, 160).
Vec2 Director::convertToUI(const Vec2& glPoint) const {
    Mat4 transform;
    GLToClipTransform(&transform);
    Vec4 clipCoord;
    Vec4 glCoord(glPoint.x, glPoint.y, 0.0, 1);
    transform.transformVector(glCoord, &clipCoord);
    clipCoord.x = clipCoord.x / clipCoord.w;
    clipCoord.y = clipCoord.y / clipCoord.w;
    const Size glSize = _winSizeInPoints;
    const float factor = 1.0f / glCoord.w;
    return Vec2(glSize.width * (clipCoord.x * 0.5f + 0.5f) * factor,
                glSize.height * (-clipCoord.y * 0.5f + 0.5f) * factor);
}

// --- statistics display ---

namespace {

const char* const kFPSImagesKey = "/ql_fps_images";
constexpr int kGlyphCellWidth = 12;
constexpr int kGlyphCellHeight = 32;
// The labels are told the first character and the cell size, so these constants fix the layout of
// the sheet. '.' is 46 and '~' is 126, which makes 81 cells and a width of 972 pixels.
constexpr int kFirstGlyph = '.';
constexpr int kLastGlyph = '~';

// 5 x 7 glyphs, one byte per row (bit 4 the leftmost pixel), for the characters the three
// statistics texts use; every other cell of the map stays clear.
struct Glyph {
    char ch;
    uint8_t rows[7];
};
const Glyph kGlyphs[] = {
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
};

// PNG stores its numbers with the highest byte first: 972 is written as 00 00 03 CC.
void appendBigEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the data alone, while the CRC also covers the four type bytes; start is
// therefore taken after the length has been written. The type must have at least four characters.
void appendChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// White glyphs on a clear ground, drawn at twice their width and three times their height,
// with the edge rows and columns of every cell left clear: bytes that wrap to cells past the
// map's end sample the clear bottom row.
std::vector<unsigned char> makeStatsGlyphPNG() {
    const int cells = kLastGlyph - kFirstGlyph + 1;
    const int width = cells * kGlyphCellWidth, height = kGlyphCellHeight;
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 0);
    for (const Glyph& glyph : kGlyphs) {
        // '0' is 48, two past '.', so its cell starts at x = 24. Its pixels can fill x from 25 to
        // 34 and y from 6 to 26, which leaves the clear edges.
        const int cellX = (glyph.ch - kFirstGlyph) * kGlyphCellWidth;
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (!(glyph.rows[row] & (0x10 >> col))) continue;
                for (int dy = 0; dy < 3; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const int x = cellX + 1 + col * 2 + dx, y = 6 + row * 3 + dy;
                        std::memset(&rgba[static_cast<size_t>((y * width + x) * 4)], 0xFF, 4);
                    }
                }
            }
        }
    }
    std::vector<unsigned char> filtered;
    filtered.reserve(static_cast<size_t>((width * 4 + 1) * height));
    for (int y = 0; y < height; ++y) {
        // PNG expects a filter byte before every row, so a row takes 972 * 4 + 1 = 3889 bytes.
        filtered.push_back(0);  // no filter
        filtered.insert(filtered.end(), rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<unsigned char> packed(packedSize);
    // compress2() reads the capacity from packedSize and writes the real size back, to which the
    // block is then cut. On failure the empty result gives a length of 0, and createStatsLabel()
    // stops there.
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 9) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    appendBigEndian(header, static_cast<uint32_t>(width));
    appendBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

// Process-wide smoothing state of the display, as the frame-rate and frame-time texts show it.
float s_prevDeltaTime = 0.016f;
// It starts at 0, so the frame time shown climbs towards the real one: after ten frames of 16 ms
// it has reached about 10.4 ms.
float s_prevSecondsPerFrame = 0.0f;
unsigned long s_prevCalls = 0;
unsigned long s_prevVerts = 0;

}  // namespace

// The sheet is built on the first call and kept for the process, so the pointer stays valid and is
// not the caller's to free. Either argument may be null.
void Director::getStatsGlyphImage(const unsigned char** data, ssize_t* length) {
    static const std::vector<unsigned char> png = makeStatsGlyphPNG();
    if (data) *data = png.data();
    if (length) *length = static_cast<ssize_t>(png.size());
}

// The sheet the statistics labels were first drawn from, a 28,127-byte PNG of 999 x 54, is a
// picture known here only by its size and layout: its pixels are nowhere in this tree and
// cannot be rebuilt byte for byte from that. The director draws its own sheet of the same
// characters ('.' to '~', 12 x 32 cells) at start-up, and the length answered is that sheet's,
// the bytes that the director really decodes.
unsigned int fpsImagesLength() {
    ssize_t length = 0;
    Director::getStatsGlyphImage(nullptr, &length);
    return static_cast<unsigned int>(length);
}

void Director::showStats() {
    // The flag is a request: installing a view raises it, and the labels are built at the next
    // frame that shows statistics.
    if (_isStatusLabelUpdated) {
        createStatsLabel();
        _isStatusLabelUpdated = false;
    }
    _accumDt += _deltaTime;
    // If a label could not be built, nothing is shown until the flag is raised again.
    if (_FPSLabel == nullptr || _drawnBatchesLabel == nullptr || _drawnVerticesLabel == nullptr) return;

    // Nine tenths of the old value are kept. With 0.016 before and a frame of 0.033 the result is
    // 0.0177, shown as 56.5 frames a second. Since the old value starts above 0, a first delta of
    // 0 does not lead to a division by zero.
    const float dt = _deltaTime * 0.1f + 0.9f * s_prevDeltaTime;
    s_prevDeltaTime = dt;
    _frameRate = 1.0f / dt;
    // The text is renewed only after more than 0.1 seconds of frame time have gathered, not at
    // every frame.
    if (_accumDt > 0.1f) {
        char buffer[30];
        snprintf(buffer, sizeof(buffer), "%.1f / %.3f", _frameRate, _secondsPerFrame);
        _FPSLabel->setString(buffer);
        _accumDt = 0;
    }
    const unsigned long calls = _renderer ? static_cast<unsigned long>(_renderer->getDrawnBatches()) : 0;
    if (calls != s_prevCalls) {
        char buffer[30];
        // Nine characters of text, up to 20 digits for a 64-bit count and the terminator fill the
        // 30 bytes exactly; longer wording needs a larger buffer, here and for the vertices below.
        snprintf(buffer, sizeof(buffer), "GL calls:%6lu", calls);
        _drawnBatchesLabel->setString(buffer);
        s_prevCalls = calls;
    }
    const unsigned long verts = _renderer ? static_cast<unsigned long>(_renderer->getDrawnVertices()) : 0;
    if (verts != s_prevVerts) {
        char buffer[30];
        snprintf(buffer, sizeof(buffer), "GL verts:%6lu", verts);
        _drawnVerticesLabel->setString(buffer);
        s_prevVerts = verts;
    }
    // The labels belong to no scene, so they are visited by hand, after the scene and the
    // notification node.
    _drawnVerticesLabel->visit(_renderer, Mat4::IDENTITY, 0);
    _drawnBatchesLabel->visit(_renderer, Mat4::IDENTITY, 0);
    _FPSLabel->visit(_renderer, Mat4::IDENTITY, 0);
}

void Director::calculateMPF() {
    struct timeval now;
    const bool ok = _clock ? _clock(&now) : gettimeofday(&now, nullptr) == 0;
    if (!ok) return;
    // calculateDeltaTime() set _lastUpdate at the start of this frame, so the difference is what
    // the frame itself took, not the gap between two frames.
    _secondsPerFrame = (now.tv_sec - _lastUpdate.tv_sec) + (now.tv_usec - _lastUpdate.tv_usec) / 1000000.0f;
    _secondsPerFrame = _secondsPerFrame * 0.1f + 0.9f * s_prevSecondsPerFrame;
    s_prevSecondsPerFrame = _secondsPerFrame;
}

void Director::createStatsLabel() {
    std::string fpsString = "00.0";
    std::string drawBatchString = "000";
    std::string drawVerticesString = "00000";
    // On a rebuild the old texts are carried over, because showStats() sets a count's text only
    // when the number changes. The old sheet leaves the texture cache, as the new one is added
    // under the same key.
    if (_FPSLabel) {
        fpsString = _FPSLabel->getString();
        drawBatchString = _drawnBatchesLabel->getString();
        drawVerticesString = _drawnVerticesLabel->getString();
        QL_SAFE_RELEASE_NULL(_FPSLabel);
        QL_SAFE_RELEASE_NULL(_drawnBatchesLabel);
        QL_SAFE_RELEASE_NULL(_drawnVerticesLabel);
        if (_textureCache) _textureCache->removeTextureForKey(kFPSImagesKey);
        FileUtils::getInstance()->purgeCachedEntries();
    }
    if (_textureCache == nullptr) return;

    const Texture2D::PixelFormat currentFormat = Texture2D::getDefaultAlphaPixelFormat();
    // The default format is shared by the whole process. It is switched to 16 bits a pixel for
    // this sheet and put back on both ways out, so a new early return has to restore it too.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    const unsigned char* data = nullptr;
    getStatsGlyphImage(&data, nullptr);
    const ssize_t dataLength = static_cast<ssize_t>(fpsImagesLength());
    auto* image = new (std::nothrow) Image();
    if (image == nullptr || dataLength == 0 || !image->initWithImageData(data, dataLength)) {
        log("%s", "Fails: init fps_images");
        QL_SAFE_RELEASE(image);
        Texture2D::setDefaultAlphaPixelFormat(currentFormat);
        return;
    }
    Texture2D* texture = _textureCache->addImage(image, kFPSImagesKey);
    QL_SAFE_RELEASE(image);

    const float scaleFactor = 1 / _contentScaleFactor;
    auto makeLabel = [&](const std::string& text) -> LabelAtlas* {
        LabelAtlas* label = LabelAtlas::create();
        if (label == nullptr) return nullptr;
        // create() hands the label over autoreleased. This reference keeps it past the drain at
        // the end of the frame; a rebuild, reset() or the destructor gives it up.
        label->retain();
        label->setIgnoreContentScaleFactor(true);
        if (!label->initWithString(text, texture, kGlyphCellWidth, kGlyphCellHeight, kFirstGlyph)) {
            label->release();
            return nullptr;
        }
        label->setScale(scaleFactor);
        return label;
    };
    _FPSLabel = makeLabel(fpsString);
    _drawnBatchesLabel = makeLabel(drawBatchString);
    _drawnVerticesLabel = makeLabel(drawVerticesString);
    Texture2D::setDefaultAlphaPixelFormat(currentFormat);

    // The lines stay 22 pixels apart whatever the scale: a factor of 2 gives 11 points, and the
    // labels then stand 0, 11 and 22 points above the visible origin.
    const int height_spacing = static_cast<int>(22 / _contentScaleFactor);
    const Vec2 origin = getVisibleOrigin();
    if (_drawnVerticesLabel) _drawnVerticesLabel->setPosition(Vec2(0, static_cast<float>(height_spacing * 2)) + origin);
    if (_drawnBatchesLabel) _drawnBatchesLabel->setPosition(Vec2(0, static_cast<float>(height_spacing)) + origin);
    if (_FPSLabel) _FPSLabel->setPosition(origin);
}

// --- DisplayLinkDirector ---

void DisplayLinkDirector::startAnimation() {
    const bool ok = _clock ? _clock(&_lastUpdate) : gettimeofday(&_lastUpdate, nullptr) == 0;
    if (!ok) log("quillon: DisplayLinkDirector: Error on gettimeofday");
    _invalid = false;
    // The platform's frame driver restarts its display link at this interval.
    if (ApplicationProtocol* application = ApplicationProtocol::getInstanceIfExists()) {
        application->setAnimationInterval(static_cast<float>(_animationInterval));
    }
    // The first delta is forced to 0, so the first frame does not depend on the clock reading
    // above, even when that failed.
    zeroNextDeltaTime(true);
}

// While the loop is stopped the value is only stored, and startAnimation() passes it on later.
// While it runs, the restart hands it to the platform at once, at the price of one frame with a
// delta of 0.
void DisplayLinkDirector::setAnimationInterval(float interval) {
    _animationInterval = interval;
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

// A pending purge or restart takes the place of the frame, because both tear down what a frame
// stands on. If both are pending, the purge goes first.
void DisplayLinkDirector::mainLoop() {
    if (_inFrame) {
        // Asked for by something this frame runs (a GL view let go by a game notice's handler):
        // a purge now would free the scheduler, dispatcher and scene the frame is still in.
        _passAfterFrame = true;
        return;
    }
    if (_purgeDirectorInNextLoop) {
        // Lowered before the call, since purgeDirector() may delete the director and no member can
        // be written afterwards.
        _purgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
    } else if (!_invalid) {
        _inFrame = true;
        drawScene();
        // Objects autoreleased during the frame live until here. The drain still counts as part of
        // the frame, so a purge asked for by a destructor is put off as well.
        PoolManager::getInstance()->getCurrentPool()->clear();
        _inFrame = false;
        if (_passAfterFrame) {
            _passAfterFrame = false;
            // The second pass is made only for a pending purge or restart, so it does not draw
            // another frame. _inFrame has to be false by now, or the call would just put itself
            // off again.
            if (_purgeDirectorInNextLoop || _restartDirectorInNextLoop) mainLoop();  // may delete this
        }
    }
}

NS_QL_END
