#pragma once
// The engine's Director: the one object that owns the per-frame machinery (scheduler, action
// manager, event dispatcher, renderer), the running scene and the scene stack, the projection and
// the matrix stacks. One frame: the scheduler step between "director_before_update" and
// "director_after_update", the scene switch, the scene rendered through its cameras, the
// renderer's final draw, and the autorelease pool cleared. Engine thread only, except
// getInstanceIfExists.
#include <sys/time.h>

#include <atomic>
#include <deque>
#include <functional>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLVector.h"
#include "quillon/math/QLGeometry.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLTypes.h"
#include "quillon/math/QLVec2.h"

NS_QL_BEGIN

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class GLView;
class LabelAtlas;
class TextureCache;

enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

class Director : public Ref {
public:
    static const char* EVENT_PROJECTION_CHANGED;
    static const char* EVENT_AFTER_DRAW;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_BEFORE_UPDATE;
    static const char* EVENT_AFTER_UPDATE;

    enum class Projection { _2D = 0, _3D = 1, CUSTOM = 2, DEFAULT = _3D };

    // The singleton, created and initialised on first use.
    static Director* getInstance();
    // The Director when one exists, else nullptr; never creates one, so it is safe from any
    // thread and after the engine ended.
    static Director* getInstanceIfExists() { return s_SharedDirector.load(std::memory_order_acquire); }
    // Runs `handler` at the end of every engine run from now on (once however often it is added),
    // after the scenes have gone and before the engine's frame and texture caches go: the way for
    // the modules above the engine's core (the editor data's managers) to let go of what they
    // keep between scenes, so that a later engine run starts as empty as the first.
    static void addEndOfRunHandler(void (*handler)());

    ~Director() override;
    virtual bool init();
    // Reads the start-up settings from the configuration (frame rate, statistics display,
    // projection, the default pixel format for images with alpha, PVR v2 premultiplication).
    void setDefaultValues();

    // --- machinery ---
    Console* getConsole() const { return _console; }
    Renderer* getRenderer() const { return _renderer; }
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Scene* getRunningScene() const { return _runningScene; }
    // The scene the next frame switches to (null when none is pending).
    Scene* getNextScene() const { return _nextScene; }
    // The texture cache; null after a reset until the Director makes a new one.
    TextureCache* getTextureCache() const { return _textureCache; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    double getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    bool isPaused() const { return _paused; }
    // Pixels per point of the design (textures report their content size in points).
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // --- the view ---
    // What the GL view does when it is installed or its design size changes: the window size in
    // points, the GL defaults (blending, depth test, the projection) and the renderer's buffers.
    // Needs a current GL context; the event dispatcher is enabled from then on.
    void setOpenGLView(const Size& designSize);
    // Installs the platform's GL view (retained): its design size, the GL defaults, the
    // renderer's buffers, the default frame buffer; the event dispatcher is enabled.
    void setOpenGLView(GLView* openGLView);
    GLView* getOpenGLView() const { return _openGLView; }
    bool hasGLContext() const { return _glViewInstalled; }
    const Size& getWinSize() const { return _winSizeInPoints; }
    // The installed GL view's design size changed: the window size follows, the statistics
    // labels are made again on the next frame and, with a view installed, the GL defaults (the
    // projection) are set again.
    void setWinSizeInPoints(const Size& size) {
        _winSizeInPoints = size;
        _isStatusLabelUpdated = true;
        if (_glViewInstalled) setGLDefaultValues();
    }
    Size getWinSizeInPixels() const {
        return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
    }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Binds the frame buffer the view draws into (0 unless a drawable is bound by the host).
    void applyDefaultFrameBuffer();
    void setDefaultFrameBuffer(unsigned int fbo) { _defaultFBO = fbo; }

    // --- animation and the loop ---
    virtual void setAnimationInterval(float interval) = 0;
    virtual void startAnimation() = 0;
    virtual void stopAnimation() = 0;
    virtual void mainLoop() = 0;
    void pause();
    void resume();
    // Purges the Director on the next pass of the main loop.
    void end() { _purgeDirectorInNextLoop = true; }
    // Restarts it on the next pass instead: the engine returns to an empty state (no scene, the
    // animation stopped, the caches and singletons of this run gone) with its per-frame machinery
    // ready for a new first scene.
    void restart() { _restartDirectorInNextLoop = true; }
    void drawScene();
    void calculateDeltaTime();
    void zeroNextDeltaTime(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    // The wall clock the time step reads (gettimeofday unless replaced; tests give their own).
    void setClock(std::function<bool(struct timeval*)> clock) { _clock = std::move(clock); }

    // --- statistics display (frame rate, draw calls, vertices; bottom left) ---
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    float getFrameRate() const { return _frameRate; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    // The three labels, top to bottom vertices, draw calls, frame rate; null until the first
    // frame drawn with the display on.
    LabelAtlas* getFPSLabel() const { return _FPSLabel; }
    LabelAtlas* getDrawnBatchesLabel() const { return _drawnBatchesLabel; }
    LabelAtlas* getDrawnVerticesLabel() const { return _drawnVerticesLabel; }
    // The built-in glyph image (a PNG character map of 12 x 32 cells from '.' on), made once.
    static void getStatsGlyphImage(const unsigned char** data, ssize_t* length);

    // --- scenes ---
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Pops the running scene; with one scene left this ends the Director.
    void popScene();
    ssize_t getSceneStackSize() const { return _scenesStack.size(); }
    // Whether the scene that leaves at the next switch is cleaned up (after a replace or pop).
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    void setNextScene();

    // --- projection and points ---
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    void setClearColor(const Color4F& clearColor);
    void applyViewport();
    float getEyeDistance() const { return _winSizeInPoints.height / 1.1566f; }
    void GLToClipTransform(Mat4* transformOut) const;
    // Screen point (origin top left, design points) to GL coordinates (origin bottom left).
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const;

    // --- matrix stacks (model-view, projection, texture); never empty. A type that is none of
    // the three is a contract failure ("unknow matrix stack type"), and the stacks are left as
    // they are; getMatrix then answers the model-view top ---
    void pushMatrix(MATRIX_STACK_TYPE type) {
        if (auto* s = stack(type)) s->push_back(s->back());
    }
    // A push and a load in one: the matrix is copied once, not the top first.
    void pushMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
        if (auto* s = stack(type)) s->push_back(mat);
    }
    void popMatrix(MATRIX_STACK_TYPE type) {
        auto* s = stack(type);
        if (!s) return;
        QLASSERT(s->size() > 1, "the bottom matrix can't be popped");
        if (s->size() > 1) s->pop_back();
    }
    void loadIdentityMatrix(MATRIX_STACK_TYPE type) {
        if (auto* s = stack(type)) s->back() = Mat4::IDENTITY;
    }
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
        if (auto* s = stack(type)) s->back() = mat;
    }
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
        if (auto* s = stack(type)) s->back() *= mat;
    }
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const {
        auto* s = const_cast<Director*>(this)->stack(type, "unknow matrix stack type, will return modelview matrix instead");
        return s ? s->back() : _modelViewStack.back();
    }
    // Each stack left with exactly one identity matrix.
    void resetMatrixStacks() {
        for (auto* s : {&_modelViewStack, &_projectionStack, &_textureStack}) {
            s->clear();
            s->push_back(Mat4::IDENTITY);
        }
    }

protected:
    Director() = default;

    void purgeDirector();
    void reset();
    void restartDirector();
    void showStats();
    void calculateMPF();
    void createStatsLabel();
    void createTextureCache();
    void releaseTextureCache();

    // The singleton slot: set when the Director is created, cleared by its destructor.
    static inline std::atomic<Director*> s_SharedDirector{nullptr};

    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;
    bool _displayStats = false;
    float _accumDt = 0.0f;
    float _frameRate = 0.0f;
    float _secondsPerFrame = 1.0f;
    LabelAtlas* _FPSLabel = nullptr;
    LabelAtlas* _drawnBatchesLabel = nullptr;
    LabelAtlas* _drawnVerticesLabel = nullptr;
    // True from construction and after each new GL view: the labels are made again.
    bool _isStatusLabelUpdated = true;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    EventCustom* _eventProjectionChanged = nullptr;
    EventCustom* _eventAfterDraw = nullptr;
    EventCustom* _eventAfterVisit = nullptr;
    EventCustom* _eventBeforeUpdate = nullptr;
    EventCustom* _eventAfterUpdate = nullptr;
    float _deltaTime = 0;
    bool _glViewInstalled = false;
    double _animationInterval = 1.0 / 60;
    double _oldAnimationInterval = 1.0 / 60;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;  // held by the stack
    bool _sendCleanupToScene = false;
    Vector<Scene*> _scenesStack;
    struct timeval _lastUpdate = {0, 0};
    bool _nextDeltaTimeZero = false;
    Projection _projection = Projection::DEFAULT;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    Node* _notificationNode = nullptr;
    Renderer* _renderer = nullptr;
    TextureCache* _textureCache = nullptr;
    GLView* _openGLView = nullptr;
    unsigned int _defaultFBO = 0;
    // The platform view's frame buffer, retained while the view is installed.
    Ref* _defaultFBOObject = nullptr;
    Console* _console = nullptr;
    std::function<bool(struct timeval*)> _clock;

private:
    // Null, after the contract failure, for a type that is none of the three.
    std::deque<Mat4>* stack(MATRIX_STACK_TYPE type, const char* unknownMessage = "unknow matrix stack type") {
        switch (type) {
            case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW: return &_modelViewStack;
            case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return &_projectionStack;
            case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return &_textureStack;
        }
        QLASSERT(false, unknownMessage);
        return nullptr;
    }
    std::deque<Mat4> _modelViewStack{Mat4::IDENTITY};
    std::deque<Mat4> _projectionStack{Mat4::IDENTITY};
    std::deque<Mat4> _textureStack{Mat4::IDENTITY};
};

// The Director the display link drives: mainLoop draws a frame unless the animation is stopped.
// A pass asked for from inside a frame (by whatever the frame ran) is no pass: a purge or restart
// pending then runs as the frame ends, not under it.
class DisplayLinkDirector : public Director {
public:
    DisplayLinkDirector() = default;
    void setAnimationInterval(float interval) override;
    void startAnimation() override;
    void stopAnimation() override { _invalid = true; }
    void mainLoop() override;
    bool isAnimating() const { return !_invalid; }
    // True while mainLoop draws a frame.
    bool isInFrame() const { return _inFrame; }

protected:
    bool _invalid = false;
    bool _inFrame = false;
    bool _passAfterFrame = false;
};

// The length in bytes of the statistics display's built-in glyph image.
unsigned int fpsImagesLength();

NS_QL_END
