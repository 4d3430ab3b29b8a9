#pragma once
// QLEAGLView: the phone view the engine draws into. It owns the ES 2 frame-buffer renderer and
// a GL drawable the size of its bounds in pixels; swapBuffers presents the frame into the
// view's layer contents, so a screenshot of the window shows what the engine drew. The frame is
// read back from GL only when something draws the layer or asks for its contents (a window, a
// screenshot, a test): a headless run that shows nothing reads nothing. With
// multisampling the engine draws into the renderer's multisampled frame buffer, which the swap
// resolves into the presented one. Touches on
// the view go to the engine's GL view in surface pixels (ten per event at most). As a text
// input it hands typed text to the engine's input-method dispatcher, and it turns the
// keyboard's notifications into design points for the dispatcher's delegates.
#include <GLES2/gl2.h>

#include <memory>
#include <optional>
#include <string>

#include "phone/foundation/NotificationCenter.h"
#include "phone/graphics/AttributedString.h"
#include "phone/gl/GLDrawable.h"
#include "phone/ui/TextInputTarget.h"
#include "phone/ui/View.h"
#include "quillon/platform/ios/QLES2Renderer.h"

NS_QL_BEGIN

class GLView;

class QLEAGLView : public phone::View, public phone::TextInputTarget {
public:
    // Touches of one platform event handed on at most.
    static constexpr int kMaxTouchesPerEvent = 10;

    // Null when no ES 2 context can be made ("OpenGL ES 2.O is required."). The short form has
    // no retained backing, no share group and no multisampling. `contentScaleFactor` is the
    // screen's scale (pixels per point).
    static std::shared_ptr<QLEAGLView> viewWithFrame(const phone::Rect& frame,
                                                     phone::GLColorFormat pixelFormat = phone::GLColorFormat::RGB565,
                                                     GLenum depthFormat = 0, double contentScaleFactor = 1.0);
    // `sharegroup`: a context whose textures, buffers and programs the view's context shares
    // (null: none). `numberOfSamples` is capped at GL's maximum.
    static std::shared_ptr<QLEAGLView> viewWithFrame(const phone::Rect& frame, phone::GLColorFormat pixelFormat,
                                                     GLenum depthFormat, bool preserveBackbuffer,
                                                     const phone::GLContext* sharegroup, bool multiSampling,
                                                     unsigned int numberOfSamples, double contentScaleFactor = 1.0);
    // A view as an interface file describes it (its frame): RGB565, no depth, no multisampling;
    // the content scale and the keyboard's resting frame keep their initial values.
    static std::shared_ptr<QLEAGLView> initWithCoder(const phone::Rect& archivedFrame);

    explicit QLEAGLView(const phone::Rect& frame);
    ~QLEAGLView() override;

    void layoutSubviews() override;
    // Resolves a multisampled frame, lets GL drop what the next frame redraws anyway (the depth
    // buffer; with multisampling the multisampled colour too), and presents.
    void swapBuffers();

    int getWidth() const;
    int getHeight() const;
    double contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(double factor);
    const phone::Size& surfaceSize() const { return _size; }
    QLES2Renderer* renderer() const { return _renderer.get(); }
    phone::GLContext* context() const { return _context; }
    const std::shared_ptr<phone::GLDrawable>& drawable() const { return _drawable; }
    phone::GLColorFormat pixelFormat() const { return _pixelFormat; }
    GLenum depthFormat() const { return _depthFormat; }
    bool preserveBackbuffer() const { return _preserveBackbuffer; }
    // Fixed at creation: the renderer's buffers are built for it.
    bool isMultiSampling() const { return _multiSampling; }
    unsigned int requestedSamples() const { return _requestedSamples; }

    // The GL internal format of a colour format: GL_RGB565 for RGB565, else GL_RGBA8.
    static GLenum convertPixelFormat(phone::GLColorFormat pixelFormat);
    // View points to surface pixels (bounds origin at 0, bounds size to surface size).
    phone::Point convertPointFromViewToSurface(const phone::Point& point) const;
    phone::Rect convertRectFromViewToSurface(const phone::Rect& rect) const;

    // The engine view that receives this view's touches (not owned).
    void setGLView(GLView* glView) { _glView = glView; }

    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesMoved(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesEnded(const phone::TouchSet& touches, const phone::Event* event) override;
    void touchesCancelled(const phone::TouchSet& touches, const phone::Event* event) override;

    // --- first responder: the view takes typed text only while the engine asked for the
    // keyboard (setIMEKeyboardState); otherwise a native text field holds it ---
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isUseUITextField() const { return _isUseUITextField; }

    // --- text input (to quillon::IMEDispatcher) ---
    bool hasText() const override { return false; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    // Composing text: kept aside, dispatched only when unmarked; typing or deleting drops it.
    void setMarkedText(const std::string& text);
    void unmarkText();
    const std::optional<std::string>& markedText() const { return _markedText; }
    int autocapitalizationType() const { return 0; }
    phone::Rect caretRectForPosition(const void* position);

    // Nothing is selected: a new, empty range each time.
    phone::TextRange selectedTextRange() const { return phone::TextRange(); }
    // The platform's text-input properties: the delegate is only kept (not owned); the document
    // has no positions, so its ends and its tokenizer are none.
    void* inputDelegate() const { return _inputDelegate; }
    void setInputDelegate(void* delegate) { _inputDelegate = delegate; }
    const void* beginningOfDocument() const { return nullptr; }
    const void* endOfDocument() const { return nullptr; }
    const void* tokenizer() const { return nullptr; }

    // The rest of the platform's text-input protocol is not supported: each logs its name and
    // answers a constant (positions and ranges are opaque; nullptr is none).
    void setSelectedTextRange(const void* range);
    std::string textInRange(const void* range);
    void replaceRange(const void* range, const std::string& text);
    void setMarkedTextRange(const void* range);
    const void* markedTextRange();
    void setMarkedTextStyle(const void* style);
    const void* markedTextStyle();
    const void* textRangeFromPosition(const void* from, const void* to);
    const void* positionFromPosition(const void* position, int offset);
    const void* positionFromPosition(const void* position, int direction, int offset);
    int comparePosition(const void* position, const void* other);
    int offsetFromPosition(const void* from, const void* to);
    const void* positionWithinRange(const void* range, int direction);
    const void* characterRangeByExtendingPosition(const void* position, int direction);
    int baseWritingDirectionForPosition(const void* position, int direction);
    void setBaseWritingDirection(int writingDirection, const void* range);
    phone::Rect firstRectForRange(const void* range);
    const void* closestPositionToPoint(const phone::Point& point);
    const void* closestPositionToPoint(const phone::Point& point, const void* range);
    const void* characterRangeAtPoint(const phone::Point& point);
    const void* selectionRectsForRange(const void* range);

    // --- the keyboard ---
    void didMoveToWindow() override;
    void onUIKeyboardNotification(const phone::Notification& notification);
    bool isKeyboardShown() const { return _isKeyboardShown; }
    const std::optional<phone::Notification>& keyboardShowNotification() const { return _keyboardShowNotification; }
    // Slides the view up by `distance` design points (negative counts as 0) from its frame at
    // creation, so the keyboard does not cover an edit box.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Posts the stored keyboard-will-show notification again (nothing before the first one).
    void doAnimationWhenAnotherEditBeClicked();
    // A native text field or view among the subviews that holds the keyboard resigns it.
    void handleTouchesAfterKeyboardShow();

private:
    bool setupSurfaceWithSharegroup(const phone::GLContext* sharegroup);
    void forward(const phone::TouchSet& touches, int phase);
    GLView* glView() const;
    void dropMarkedText() const { _markedText.reset(); }
    // The presented frame, from the renderer's frame buffer, whatever context and buffers the
    // caller has bound.
    phone::ImagePtr readBackFrame();
    // Reads a presented frame not yet read back, before its buffers change or go.
    void keepDeferredFrame();

    // Waits until the frame before the last one presented is drawn, then marks the last one.
    void throttleFrames();

    std::unique_ptr<QLES2Renderer> _renderer;
    phone::GLContext* _context = nullptr;  // the renderer's
    // The fence after the last presented frame's commands.
    struct __GLsync* _frameFence = nullptr;
    std::shared_ptr<phone::GLDrawable> _drawable;
    phone::GLColorFormat _pixelFormat = phone::GLColorFormat::RGB565;
    GLenum _depthFormat = 0;
    bool _preserveBackbuffer = false;
    phone::Size _size;
    bool _discardFramebufferSupported = false;
    unsigned int _requestedSamples = 0;
    bool _multiSampling = false;
    double _contentScaleFactor = 1.0;
    GLView* _glView = nullptr;

    bool _isUseUITextField = true;
    void* _inputDelegate = nullptr;
    mutable std::optional<std::string> _markedText;
    phone::Rect _caretRect;
    std::optional<phone::Notification> _keyboardShowNotification;
    bool _isKeyboardShown = false;
    phone::Rect _originalRect;
};

NS_QL_END
