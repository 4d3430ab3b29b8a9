#pragma once
// The phone's GL context: an OpenGL ES 2 context on Mesa's EGL, headless. It uses the
// surfaceless platform (EGL_MESA_platform_surfaceless) where it exists and a 1x1 pbuffer
// elsewhere; frames are drawn into a GLDrawable's frame buffer, never into a window surface.
// One thread at a time: the context is current on the thread that called makeCurrent().
#include <map>
#include <memory>
#include <string>

#include "phone/graphics/Image.h"

namespace phone {

class GLDrawable;

// Bits the game asks for; the drawable's renderbuffers honour them (RGB565 or RGBA8 colour,
// 16 or 24 bits of depth, 0 or 8 of stencil).
struct GLSurfaceFormat {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class GLContext {
public:
    static constexpr const char* kErrorDomain = "phone.gl";

    // Creates an ES 2 context and makes it current. Throws phone::Exception (domain "phone.gl")
    // when EGL cannot be initialised or gives no ES 2 context: callers must not go on silently.
    // With `sharegroup`, the new context shares that context's textures, buffers and programs.
    // With `samples` above 0 it is made on a multisampled configuration of at least that many
    // samples where EGL offers one (else on the plain one); samples() tells which.
    static std::shared_ptr<GLContext> create(const GLContext* sharegroup = nullptr, int samples = 0);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Makes this context current on the calling thread; false when EGL refuses.
    bool makeCurrent();
    bool isCurrent() const;
    // Leaves the calling thread without a current context.
    static void clearCurrent();

    // Makes a context current for a scope and, at its end, gives the calling thread back the
    // context (and surfaces) it had, or none.
    class CurrentScope {
    public:
        explicit CurrentScope(GLContext& context);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;
        // False when EGL refused to make the context current.
        bool ok() const { return ok_; }

    private:
        void* display_;
        void* context_;
        void* draw_;
        void* read_;
        bool switched_ = false;
        bool ok_ = false;
    };

    // True when the GL extension string lists the name.
    bool hasExtension(const std::string& name) const;
    // Gives the renderbuffer bound to `target` (GL_RENDERBUFFER) storage of the drawable's pixel
    // size and colour format (GL_RGB565 or GL_RGBA8_OES). False when none is bound or GL refuses.
    bool renderbufferStorage(unsigned target, const std::shared_ptr<GLDrawable>& drawable);
    // Reads the bound frame buffer (whose colour attachment is the bound renderbuffer) back and
    // hands the frame, rows top first, to the drawable that gave the renderbuffer its storage.
    // False when that renderbuffer has no drawable.
    bool presentRenderbuffer(unsigned target);
    // Reads the bound frame buffer's pixels, rows top first, as a screen shows them: opaque,
    // each pixel's premultiplied colour over black.
    static ImagePtr readFramebuffer(int width, int height, double scale = 1.0);

    // "surfaceless" or "pbuffer".
    const std::string& platform() const { return platform_; }
    // The samples per pixel of the configuration the context was made on (0: not multisampled).
    int samples() const { return samples_; }
    std::string renderer() const;

private:
    GLContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string platform_;
    int samples_ = 0;
    std::map<unsigned, std::weak_ptr<GLDrawable>> storage_;  // renderbuffer -> drawable
};

}  // namespace phone
