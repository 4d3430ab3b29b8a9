// quillon-render: draws one engine frame headless (EGL, ES 2) and writes it as a PNG.
//
//   quillon-render [--out frame.png] [--width 320] [--height 240] [--quads 64] [--plain-buffers]
//
// The frame is cleared, then quads from two textures are queued, sorted, batched and drawn by
// the renderer into the drawable's frame buffer, presented (read back) and written out. The
// draw-call count and the drawable's size are printed.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "phone/gl/GLContext.h"
#include "phone/gl/GLDrawable.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLProgramStateCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLQuadCommand.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

using namespace quillon;

namespace {

// Makes an 8 x 8 texture of 2 x 2 pixel squares. The caller owns the reference that `new` gives
// and must release it; null means the upload failed and the texture is already released.
Texture2D* checker(const Color4B& a, const Color4B& b) {
    const int n = 8;
    std::vector<unsigned char> px(n * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Halving the coordinates makes the squares two pixels wide: pixel (0, 0) gives 0 and
            // takes `b`, pixel (2, 0) gives 1 and takes `a`.
            const Color4B& c = ((x / 2 + y / 2) % 2) ? a : b;
            unsigned char* p = &px[(y * n + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    auto* t = new Texture2D();
    t->setAliasTexParameters();
    if (!t->initWithData(px.data(), static_cast<ssize_t>(px.size()), Texture2D::PixelFormat::RGBA8888, n, n,
                         Size(n, n))) {
        t->release();
        return nullptr;
    }
    return t;
}

// Returns the exit code for a bad command line, so main can end with `return usage()`; failures
// after parsing exit with 1.
int usage() {
    fprintf(stderr, "usage: quillon-render [--out frame.png] [--width W] [--height H] [--quads N] [--plain-buffers]\n");
    return 2;
}

}  // namespace

// Sets up the context, the frame buffer and the renderer in that order, as each needs the one
// before, then draws a single frame and takes everything down again.
int main(int argc, char** argv) {
    std::string out = "frame.png";
    int width = 320, height = 240, quads = 64;
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own `i` on to the option's value, so the loop doesn't read it again as
        // an option. atoi gives 0 for text that isn't a number, which is refused along with zero
        // and negative values.
        auto value = [&](int& v) {
            if (i + 1 >= argc) return false;
            v = atoi(argv[++i]);
            return v > 0;
        };
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--width") {
            if (!value(width)) return usage();
        } else if (a == "--height") {
            if (!value(height)) return usage();
        } else if (a == "--quads") {
            if (!value(quads)) return usage();
        } else if (a == "--plain-buffers") {
            plain = true;
        } else {
            return usage();
        }
    }

    std::shared_ptr<phone::GLContext> context;
    try {
        context = phone::GLContext::create();
    } catch (const std::exception& e) {
        fprintf(stderr, "quillon-render: %s\n", e.what());
        return 1;
    }
    auto drawable = std::make_shared<phone::GLDrawable>(width, height, phone::GLColorFormat::RGBA8);

    // The drawable's frame buffer, built as the GL view builds its own.
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    // The colour buffer must be bound before renderbufferStorage, which works on the bound
    // renderbuffer and gives it the drawable's storage.
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (!context->renderbufferStorage(GL_RENDERBUFFER, drawable)) {
        fprintf(stderr, "quillon-render: no colour storage for %dx%d\n", width, height);
        return 1;
    }
    // One packed buffer holds 24 bits of depth and 8 of stencil, so the same renderbuffer is
    // attached at both points. Its size must match the colour buffer's.
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fprintf(stderr, "quillon-render: incomplete frame buffer\n");
        return 1;
    }
    glViewport(0, 0, width, height);

    Configuration::getInstance()->gatherGPUInfo();
    // The choice of buffers is made before the renderer is set up, and the report at the end reads
    // it back through supportsShareableVAO.
    Configuration::getInstance()->setPlainBuffersForced(plain);
    RenderState::initialize();
    auto renderer = std::make_unique<Renderer>();
    renderer->initGLView();

    Texture2D* a = checker(Color4B(230, 80, 60, 255), Color4B(250, 200, 70, 255));
    Texture2D* b = checker(Color4B(40, 120, 220, 255), Color4B(120, 220, 250, 255));
    GLProgramState* state =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    if (!a || !b || !state) {
        fprintf(stderr, "quillon-render: textures or programs could not be made\n");
        return 1;
    }

    // A grid of quads in clip space (no Director: the projection is the identity); the left
    // half samples one texture, the right half the other.
    const int cols = 8;
    // Rounds up so that a part-filled row still counts: 20 quads give 27 / 8 = 3 rows. Parsing has
    // ensured at least one quad, so `rows` is never zero in the divisions below.
    const int rows = (quads + cols - 1) / cols;
    // The commands and quads are handed to the renderer by address. Both vectors get their full
    // size here and must not grow or go away before render() is done.
    std::vector<ColoredTexturedQuad> data(quads);
    std::vector<QuadCommand> commands(quads);
    // Clip space is 2 units across, so a column is 0.25 wide. `pad` is a share of the cell: 0.025
    // comes off each side, and the first quad runs from -0.975 to -0.775.
    const float cw = 2.0f / cols, ch = 2.0f / rows, pad = 0.1f;
    for (int i = 0; i < quads; ++i) {
        const int cx = i % cols, cy = i / cols;
        const float x0 = -1 + cx * cw + cw * pad, x1 = -1 + (cx + 1) * cw - cw * pad;
        const float y0 = -1 + cy * ch + ch * pad, y1 = -1 + (cy + 1) * ch - ch * pad;
        // Green falls row by row in whole-number steps: with 8 rows the last one gets 255 - 1785 /
        // 8 / 2 = 144. As `cy` stays below `rows`, it never drops under 128, so the cast is exact.
        const Color4B tint(255, static_cast<GLubyte>(255 - cy * 255 / rows / 2), 255, 255);
        ColoredTexturedQuad& q = data[i];
        q.topLeft = {Vec3(x0, y1, 0), tint, {0, 0}};
        q.bottomLeft = {Vec3(x0, y0, 0), tint, {0, 1}};
        q.topRight = {Vec3(x1, y1, 0), tint, {1, 0}};
        q.bottomRight = {Vec3(x1, y0, 0), tint, {1, 1}};
        // In the order of queueing the texture changes after every four quads, so 64 quads form 16
        // runs of one texture.
        Texture2D* t = cx < cols / 2 ? a : b;
        commands[i].init(0, t->getName(), state, BlendFunc::ALPHA_PREMULTIPLIED, &q, 1, Mat4::IDENTITY, 0);
        renderer->addCommand(&commands[i]);
    }
    renderer->setClearColor(Color4F(0.08f, 0.09f, 0.12f, 1));
    renderer->clear();
    // Clears the counters just before drawing, so that the batch count read after render() belongs
    // to this frame alone.
    renderer->resetDrawStats();
    renderer->render();
    const auto batches = renderer->getDrawnBatches();

    // Presenting works on the bound renderbuffer, and drawing may have left another one bound. The
    // contents are tested too, since they are dereferenced to write the file.
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    if (!context->presentRenderbuffer(GL_RENDERBUFFER) || !drawable->contents()) {
        fprintf(stderr, "quillon-render: present failed\n");
        return 1;
    }
    try {
        drawable->contents()->writeToFile(out);
    } catch (const std::exception& e) {
        fprintf(stderr, "quillon-render: %s\n", e.what());
        return 1;
    }
    printf("quillon-render: %dx%d, %d quads in %ld draw calls (%s path, %s) -> %s\n", width, height, quads,
           static_cast<long>(batches), Configuration::getInstance()->supportsShareableVAO() ? "VAO" : "plain-buffer",
           context->renderer().c_str(), out.c_str());

    // Lets go of GL objects while the context still exists. The textures made by checker are
    // released by hand; the pool is cleared here because no Director loop runs to do it. The frame
    // buffer goes last, after the renderer and the program caches.
    a->release();
    b->release();
    renderer.reset();
    PoolManager::getInstance()->getCurrentPool()->clear();
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
    RenderState::finalize();
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return 0;
}
