#pragma once
// quillon::GLView: the engine's abstract drawing surface. From the screen (frame) size in
// pixels, the design resolution in points and a resolution policy it derives the two scales
// and the viewport every point/pixel conversion goes through. The process-wide GL context
// attributes (the surface the game asks for) live here too.
#include <cstdint>
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLGeometry.h"

NS_QL_BEGIN

enum class ResolutionPolicy {
    STRETCH = 0,
    COVER = 1,
    CONTAIN = 2,
    KEEP_HEIGHT = 3,
    KEEP_WIDTH = 4,
    UNKNOWN = 5,
    EXACT_FIT = STRETCH,
    NO_BORDER = COVER,
    SHOW_ALL = CONTAIN,
    FIXED_HEIGHT = KEEP_HEIGHT,
    FIXED_WIDTH = KEEP_WIDTH,
};

struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

class GLView : public Ref {
public:
    GLView();
    ~GLView() override;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;
    virtual bool windowShouldClose() { return false; }
    virtual void pollEvents() { pollInputEvents(); }
    virtual void pollInputEvents() {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    // Sets the screen size and the design resolution to width x height; nothing is recomputed.
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float) {}
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual void setCursorVisible(bool) {}
    virtual int getRetinaFactor() const { return 1; }
    virtual bool setContentScaleFactor(float) { return false; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }
    virtual void* getEAGLView() const { return nullptr; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    // The policy must be known ("should set resolutionPolicy"); a zero width or height changes nothing.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect() const;
    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }
    const std::string& getViewName() const { return _viewName; }

    // Touches from the platform view: identities, and positions in surface pixels (top left
    // origin). Touch events go to the Director's event dispatcher.
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMoveWithForce(int num, intptr_t ids[], float xs[], float ys[], float fs[], float ms[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);

    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    const Rect& getViewPortRect() const { return _viewPortRect; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    static void setGLContextAttrs(GLContextAttrs& glContextAttrs);
    static GLContextAttrs getGLContextAttrs() { return _glContextAttrs; }
    static GLContextAttrs _glContextAttrs;

protected:
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(int eventCode, int num, intptr_t ids[], float xs[], float ys[]);

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
};

NS_QL_END
