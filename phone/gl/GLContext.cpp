#include "phone/gl/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "phone/gl/GLDrawable.h"

#include "phone/foundation/Error.h"

namespace phone {

namespace {

[[noreturn]] void fail(const std::string& what) {
    char code[32];
    snprintf(code, sizeof code, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
    throw Exception(GLContext::kErrorDomain, 1, what + code);
}

bool clientHasExtension(const char* name) {
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return list && strstr(list, name);
}

EGLDisplay openDisplay(std::string& platform) {
    // Mesa picks its platform from EGL_PLATFORM; headless means surfaceless.
    if (!getenv("EGL_PLATFORM")) setenv("EGL_PLATFORM", "surfaceless", 0);
    if (clientHasExtension("EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) {
                platform = "surfaceless";
                return d;
            }
        }
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) fail("eglInitialize failed");
    platform = "pbuffer";
    return d;
}

}  // namespace

std::shared_ptr<GLContext> GLContext::create(const GLContext* sharegroup, int samples) {
    std::shared_ptr<GLContext> ctx(new GLContext());
    EGLDisplay display = openDisplay(ctx->platform_);
    ctx->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) fail("eglBindAPI(EGL_OPENGL_ES_API) failed");

    const bool surfaceless = ctx->platform_ == "surfaceless";
    const EGLint attribs[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
                              EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                              EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                              EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (samples > 0) {
        // The most samples up to the number asked for (the fewest when every one has more).
        const EGLint multisampled[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
                                       EGL_SAMPLE_BUFFERS, 1, EGL_NONE};
        EGLConfig found[64];
        EGLint listed = 0;
        EGLint best = 0;
        if (eglChooseConfig(display, multisampled, found, 64, &listed)) {
            for (EGLint i = 0; i < listed; ++i) {
                EGLint n = 0;
                if (!eglGetConfigAttrib(display, found[i], EGL_SAMPLES, &n) || n < 1) continue;
                const bool better = count == 0 || (n <= samples ? best > samples || n > best : best > samples && n < best);
                if (better) {
                    config = found[i];
                    best = n;
                    count = 1;
                }
            }
        }
    }
    if (count < 1 && (!eglChooseConfig(display, attribs, &config, 1, &count) || count < 1)) {
        // Some drivers offer depth and stencil only on the frame buffer object; take any ES 2 config.
        const EGLint loose[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
                                EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        if (!eglChooseConfig(display, loose, &config, 1, &count) || count < 1) fail("no ES 2 EGL config");
    }
    EGLint configSamples = 0;
    if (eglGetConfigAttrib(display, config, EGL_SAMPLES, &configSamples)) ctx->samples_ = configSamples;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext share = sharegroup && sharegroup->context_ ? static_cast<EGLContext>(sharegroup->context_) : EGL_NO_CONTEXT;
    ctx->context_ = eglCreateContext(display, config, share, contextAttribs);
    if (ctx->context_ == EGL_NO_CONTEXT) fail("eglCreateContext (ES 2) failed");
    if (!surfaceless) {
        const EGLint pb[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        ctx->surface_ = eglCreatePbufferSurface(display, config, pb);
        if (ctx->surface_ == EGL_NO_SURFACE) fail("eglCreatePbufferSurface failed");
    }
    if (!ctx->makeCurrent()) fail("eglMakeCurrent failed");
    return ctx;
}

GLContext::~GLContext() {
    if (!display_) return;
    if (isCurrent()) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: other contexts of the process may still use it.
}

bool GLContext::makeCurrent() {
    EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(display_, s, s, context_) == EGL_TRUE;
}

GLContext::CurrentScope::CurrentScope(GLContext& context)
    : display_(eglGetCurrentDisplay()),
      context_(eglGetCurrentContext()),
      draw_(eglGetCurrentSurface(EGL_DRAW)),
      read_(eglGetCurrentSurface(EGL_READ)) {
    if (context.isCurrent()) {
        ok_ = true;
        return;
    }
    switched_ = true;
    ok_ = context.makeCurrent();
}

GLContext::CurrentScope::~CurrentScope() {
    if (!switched_) return;
    if (context_ != EGL_NO_CONTEXT && display_ != EGL_NO_DISPLAY)
        eglMakeCurrent(display_, draw_, read_, context_);
    else
        GLContext::clearCurrent();
}

bool GLContext::isCurrent() const { return context_ && eglGetCurrentContext() == context_; }

void GLContext::clearCurrent() {
    EGLDisplay d = eglGetCurrentDisplay();
    if (d != EGL_NO_DISPLAY) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool GLContext::hasExtension(const std::string& name) const {
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return ext && strstr(ext, name.c_str());
}

bool GLContext::renderbufferStorage(unsigned target, const std::shared_ptr<GLDrawable>& drawable) {
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    if (!drawable || bound == 0) return false;
    const GLenum format = drawable->colorFormat() == GLColorFormat::RGB565 ? GL_RGB565 : GL_RGBA8_OES;
    while (glGetError() != GL_NO_ERROR) {}
    glRenderbufferStorage(target, format, drawable->pixelWidth(), drawable->pixelHeight());
    if (glGetError() != GL_NO_ERROR) return false;
    storage_[static_cast<unsigned>(bound)] = drawable;
    return true;
}

bool GLContext::presentRenderbuffer(unsigned target) {
    (void)target;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    auto it = storage_.find(static_cast<unsigned>(bound));
    if (it == storage_.end()) return false;
    auto drawable = it->second.lock();
    if (!drawable) {
        storage_.erase(it);
        return false;
    }
    GLint width = 0, height = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    if (width <= 0 || height <= 0) return false;
    // The read waits for the frame's drawing itself.
    ImagePtr frame = readFramebuffer(width, height, drawable->scale());
    if (!frame) return false;
    drawable->present(frame);
    return true;
}

namespace {

// GL's BGRA read order is the bitmap's own (B, G, R, A in memory): with it the driver writes
// the pixels as they are kept, and only the rows are left to turn over.
bool driverReadsBGRA() {
    static const bool reads = [] {
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return ext && strstr(ext, "GL_EXT_read_format_bgra");
    }();
    return reads;
}

// Each 5-6-5 pixel's opaque B, G, R, A word, the channels widened as the driver widens them
// (their high bits repeated below), so the frame is the one an RGBA read gives.
const uint32_t* wordsOf565() {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(65536);
        for (uint32_t p = 0; p < 65536; ++p) {
            const uint32_t r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
            const uint32_t r = (r5 << 3) | (r5 >> 2);
            const uint32_t g = (g6 << 2) | (g6 >> 4);
            const uint32_t b = (b5 << 3) | (b5 >> 2);
            t[p] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
        return t;
    }();
    return table.data();
}

}  // namespace

ImagePtr GLContext::readFramebuffer(int width, int height, double scale) {
    if (width <= 0 || height <= 0) return nullptr;
    GLint readFormat = 0, readType = 0, alphaBits = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    // A 5-6-5 frame buffer reads fastest as it is kept; any other as B, G, R, A where the driver
    // can, else as R, G, B, A.
    const bool packed565 = readFormat == GL_RGB && readType == GL_UNSIGNED_SHORT_5_6_5;
    const bool bgra = !packed565 && driverReadsBGRA();
    // GL writes the frame into the image's own bitmap, which is then put right in place: no
    // frame-sized buffer beside the image (4 MB a frame at 750 x 1334).
    return Image::fromOpaqueBGRXRows(width, height, scale, ImageOrientation::Up, [&](uint8_t* rows, size_t stride) {
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // GL rows run bottom-up, images top-down.
        if (packed565) {
            // Read in bands of rows, each row widened into its place in the bitmap.
            const uint32_t* words = wordsOf565();
            const size_t bandStride = (static_cast<size_t>(width) * 2 + 3) & ~size_t(3);
            const int bandRows = std::max(1, std::min(height, 64));
            std::vector<uint8_t> band(bandStride * static_cast<size_t>(bandRows));
            for (int y0 = 0; y0 < height; y0 += bandRows) {
                const int count = std::min(bandRows, height - y0);
                glReadPixels(0, y0, width, count, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, band.data());
                for (int i = 0; i < count; ++i) {
                    const auto* in = reinterpret_cast<const uint16_t*>(band.data() + static_cast<size_t>(i) * bandStride);
                    auto* out = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(height - 1 - (y0 + i)) * stride);
                    for (int x = 0; x < width; ++x) out[x] = words[in[x]];
                }
            }
            glPixelStorei(GL_PACK_ALIGNMENT, alignment);
            return true;
        }
        const GLenum format = bgra ? GL_BGRA_EXT : GL_RGBA;
        if (stride == rowBytes) {
            glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, rows);
        } else {
            for (int y = 0; y < height; ++y)
                glReadPixels(0, y, width, 1, format, GL_UNSIGNED_BYTE, rows + static_cast<size_t>(y) * stride);
        }
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        // Whole rows change places.
        std::vector<uint8_t> spare(rowBytes);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = rows + static_cast<size_t>(top) * stride;
            uint8_t* b = rows + static_cast<size_t>(bottom) * stride;
            std::memcpy(spare.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, spare.data(), rowBytes);
        }
        // As a screen shows the frame, alpha 255: the premultiplied colour over black, whatever
        // alpha the blending left behind (translucent drawing leaves it below 255). A frame
        // buffer without alpha reads 255 already.
        if (bgra && alphaBits == 0) return true;
        for (int y = 0; y < height; ++y) {
            auto* px = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride);
            if (bgra) {
                for (int x = 0; x < width; ++x) px[x] |= 0xFF000000u;
            } else {
                // R, G, B, A bytes from a driver without the BGRA order: red and blue swap too.
                for (int x = 0; x < width; ++x) {
                    const uint32_t rgba = px[x];
                    px[x] = 0xFF000000u | ((rgba & 0xFFu) << 16) | (rgba & 0xFF00u) | ((rgba >> 16) & 0xFFu);
                }
            }
        }
        return true;
    });
}

std::string GLContext::renderer() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "";
}

}  // namespace phone
