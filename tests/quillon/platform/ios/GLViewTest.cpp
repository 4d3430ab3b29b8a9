// The GL view's scales, viewports and context attributes, and the ES 2 frame-buffer renderer
// building its buffers on a phone drawable and presenting a frame.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "phone/gl/GLContext.h"
#include "phone/gl/GLDrawable.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLTouch.h"
#include "quillon/platform/QLGLView.h"
#include "phone/ui/Layer.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLES2Renderer.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "quillon/renderer/QLFrameBuffer.h"
#include "tests/quillon/platform/StubGLView.h"

using namespace quillon;

namespace {

using TestView = quillon::testing::StubGLView;

}  // namespace

TEST(GLContextAttributes, StartAsRGB565AndAreReplacedWhole) {
    // The host makes its platform view with the class-wide format, RGB565 from start-up.
    EXPECT_EQ(GLViewImpl::pixelFormat, phone::GLColorFormat::RGB565);
    // The attributes are shared by the whole process. This copy is what the last line puts back,
    // so that later tests see the starting values.
    GLContextAttrs start = GLView::getGLContextAttrs();
    EXPECT_EQ(start.redBits, 5);
    EXPECT_EQ(start.greenBits, 6);
    EXPECT_EQ(start.blueBits, 5);
    EXPECT_EQ(start.alphaBits, 0);
    EXPECT_EQ(start.depthBits, 16);
    EXPECT_EQ(start.stencilBits, 0);
    GLContextAttrs game = {8, 8, 8, 8, 24, 8};
    GLView::setGLContextAttrs(game);
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
    // Six different numbers, so a field that is swapped with another or left over from the
    // previous set would show.
    GLContextAttrs other = {1, 2, 3, 4, 5, 6};
    GLView::setGLContextAttrs(other);
    EXPECT_EQ(GLView::getGLContextAttrs().redBits, 1);
    EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 6);
    GLView::setGLContextAttrs(start);
}

// Runs one screen and one design through the policies. The width ratio is 750 / 375 = 2 and the
// height ratio 1334 / 600, about 2.223; a policy amounts to a choice between these two, or to a
// changed design size.
TEST(GLViewPolicies, ScalesAndViewportFollowThePolicy) {
    struct Case {
        ResolutionPolicy policy;
        float scaleX, scaleY;
        Size design;
        Rect viewport;
    };
    // A 750 x 1334 screen showing a 375 x 600 design.
    const Case cases[] = {
        {ResolutionPolicy::STRETCH, 2, 1334 / 600.f, Size(375, 600), Rect(0, 0, 750, 1334)},
        {ResolutionPolicy::COVER, 1334 / 600.f, 1334 / 600.f, Size(375, 600), Rect((750 - 375 * 1334 / 600.f) / 2, 0, 375 * 1334 / 600.f, 1334)},
        {ResolutionPolicy::CONTAIN, 2, 2, Size(375, 600), Rect(0, 67, 750, 1200)},
        {ResolutionPolicy::KEEP_HEIGHT, 1334 / 600.f, 1334 / 600.f, Size(std::ceil(750 / (1334 / 600.f)), 600), Rect()},
        {ResolutionPolicy::KEEP_WIDTH, 2, 2, Size(375, 667), Rect(0, 0, 750, 1334)},
    };
    for (const auto& c : cases) {
        TestView view;
        view.setFrameSize(750, 1334);
        view.setDesignResolutionSize(375, 600, c.policy);
        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX) << static_cast<int>(c.policy);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY) << static_cast<int>(c.policy);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, c.design.width) << static_cast<int>(c.policy);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, c.design.height) << static_cast<int>(c.policy);
        // An empty rectangle in the table means that the viewport is not checked, as in the
        // KEEP_HEIGHT row.
        if (c.viewport.size.width > 0) {
            EXPECT_NEAR(view.getViewPortRect().origin.x, c.viewport.origin.x, 1e-3) << static_cast<int>(c.policy);
            EXPECT_NEAR(view.getViewPortRect().origin.y, c.viewport.origin.y, 1e-3) << static_cast<int>(c.policy);
            EXPECT_NEAR(view.getViewPortRect().size.width, c.viewport.size.width, 1e-3);
        }
    }
}

TEST(GLViewPolicies, CoverShowsTheMiddleOfTheDesignAndOthersAllOfIt) {
    TestView view;
    view.setFrameSize(750, 1334);
    view.setDesignResolutionSize(375, 600, ResolutionPolicy::COVER);
    const float s = 1334 / 600.f;
    // 750 / 2.223 is about 337.33 design points, so of the 375 about 18.83 are hidden on either
    // side. That hidden strip is the visible origin's x.
    EXPECT_NEAR(view.getVisibleSize().width, 750 / s, 1e-3);
    EXPECT_NEAR(view.getVisibleOrigin().x, (375 - 750 / s) / 2, 1e-3);
    view.setDesignResolutionSize(375, 600, ResolutionPolicy::CONTAIN);
    EXPECT_TRUE(view.getVisibleSize().equals(Size(375, 600)));
    EXPECT_EQ(view.getVisibleOrigin(), Vec2::ZERO);
    view.setDesignResolutionSize(0, 600, ResolutionPolicy::STRETCH);  // ignored
    // The call with a zero width leaves the previous policy in place, and with it the scale of 2
    // that the checks below depend on.
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::CONTAIN);

    view.setViewPortInPoints(10, 20, 100, 50);
    // Points become pixels by the scale, and the viewport's own origin is added: 10 * 2 + 0 = 20.
    // The width is scaled without an offset, 100 * 2 = 200.
    EXPECT_FLOAT_EQ(Camera::getDefaultViewport()._left, 10 * 2 + view.getViewPortRect().origin.x);
    EXPECT_FLOAT_EQ(Camera::getDefaultViewport()._width, 200);
}

TEST(GLViewPolicies, AnUnknownPolicyIsAContractViolation) {
    // The hook turns a failed assertion into an exception that the test can catch. It is
    // process-wide, so it has to be cleared again at the end.
    setAssertionHook([](const AssertionInfo& info) { throw std::runtime_error(info.message); });
    TestView view;
    view.setFrameSize(10, 10);
    EXPECT_THROW(view.setDesignResolutionSize(5, 5, ResolutionPolicy::UNKNOWN), std::runtime_error);
    setAssertionHook(nullptr);
}

// Follows one renderer from creation through sizing, drawing and presenting to a resize. The GL
// queries act on whatever is bound, so the order of binds and calls matters throughout.
TEST(ES2Renderer, BuildsTheViewsBuffersOnTheDrawableAndPresentsWhatWasDrawn) {
    auto renderer = QLES2Renderer::create(GL_DEPTH24_STENCIL8_OES, GL_RGB565, nullptr, false, 0);
    ASSERT_NE(renderer, nullptr) << "EGL must come up headless";
    auto drawable = std::make_shared<phone::GLDrawable>(48, 32, phone::GLColorFormat::RGB565);
    ASSERT_TRUE(renderer->resizeFromLayer(drawable));
    EXPECT_TRUE(renderer->backingSize().equals(Size(48, 32)));
    // Compares just the last 13 characters, the length of "size = 48x32>", so the text in front is
    // free to vary.
    EXPECT_EQ(renderer->description().substr(renderer->description().size() - 13), "size = 48x32>");
    const GLuint depth = renderer->depthBuffer();
    EXPECT_NE(depth, 0u);
    GLint stencil = 0;
    // This asks about the frame buffer bound at the moment, so it relies on resizeFromLayer()
    // leaving the renderer's own one bound.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &stencil);
    EXPECT_EQ(static_cast<GLuint>(stencil), depth) << "24/8 depth is the stencil attachment too";
    GLint redBits = 0;
    // Renderbuffer queries read the current binding, so the colour buffer has to be bound first.
    glBindRenderbuffer(GL_RENDERBUFFER, renderer->colorRenderbuffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_RED_SIZE, &redBits);
    EXPECT_EQ(redBits, 5) << "the RGB565 colour format is honoured";

    // The engine takes the bound frame buffer as its default.
    auto* fbo = experimental::FrameBuffer::getOrCreateDefaultFBO(nullptr);
    EXPECT_EQ(fbo, nullptr);
    TestView view;
    // The object takes its name from the frame buffer bound at this moment. With another one
    // bound, the engine's default would be the wrong target.
    fbo = experimental::FrameBuffer::getOrCreateDefaultFBO(&view);
    ASSERT_NE(fbo, nullptr);
    EXPECT_EQ(fbo->getFBO(), renderer->defaultFramebuffer());
    // Balanced by the release at the end, so the object stays valid for the whole test.
    fbo->retain();

    // Top half red, bottom half blue (GL rows run bottom-up; the presented image is top-down).
    glViewport(0, 0, 48, 32);
    // glClear ignores the viewport but obeys the scissor box, which is what lets two clears paint
    // two halves.
    glEnable(GL_SCISSOR_TEST);
    // Rows 16 to 31 are the upper half here, because GL counts from the bottom.
    glScissor(0, 16, 48, 16);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 48, 16);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Presenting works on the bound renderbuffer, so the colour buffer is bound again just before
    // it.
    glBindRenderbuffer(GL_RENDERBUFFER, renderer->colorRenderbuffer());
    ASSERT_TRUE(renderer->context()->presentRenderbuffer(GL_RENDERBUFFER));
    ASSERT_NE(drawable->contents(), nullptr);
    EXPECT_EQ(drawable->contents()->pixelWidth(), 48);
    // Row 2 of 32 lies near the top of the presented image and row 30 near its bottom. Red at the
    // top shows that the rows were flipped on the way.
    const auto top = drawable->contents()->pixelColor(10, 2);
    const auto bottom = drawable->contents()->pixelColor(10, 30);
    EXPECT_GT(top.red, 0.95);
    EXPECT_LT(top.blue, 0.05);
    EXPECT_GT(bottom.blue, 0.95);
    EXPECT_EQ(drawable->presentedFrames(), 1u);

    // A resize gives the colour buffer the new size and keeps the depth buffer's name.
    drawable->setPixelSize(64, 40);
    glBindFramebuffer(GL_FRAMEBUFFER, renderer->defaultFramebuffer());
    EXPECT_TRUE(renderer->resizeFromLayer(drawable));
    EXPECT_TRUE(renderer->backingSize().equals(Size(64, 40)));
    // The name stays although the size changed, so attachments made earlier with it remain valid.
    EXPECT_EQ(renderer->depthBuffer(), depth);
    fbo->release();
}

TEST(ES2Renderer, AStencilOnlyBufferAttachesAsStencilAlone) {
    auto renderer = QLES2Renderer::create(GL_STENCIL_INDEX8, GL_RGB565, nullptr, false, 0);
    ASSERT_NE(renderer, nullptr);
    auto drawable = std::make_shared<phone::GLDrawable>(16, 16, phone::GLColorFormat::RGB565);
    ASSERT_TRUE(renderer->resizeFromLayer(drawable));
    // The depth values start at -1 because 0 is the expected answer; a query that failed and wrote
    // nothing would otherwise pass.
    GLint depthType = -1, stencil = 0, stencilBits = 0, depthBits = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depthType);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &stencil);
    EXPECT_EQ(depthType, GL_NONE);
    // Despite its name, depthBuffer() holds whatever the depth format argument asked for, here a
    // stencil buffer.
    EXPECT_EQ(static_cast<GLuint>(stencil), renderer->depthBuffer());
    glBindRenderbuffer(GL_RENDERBUFFER, renderer->depthBuffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_STENCIL_SIZE, &stencilBits);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &depthBits);
    EXPECT_EQ(stencilBits, 8);
    EXPECT_EQ(depthBits, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

TEST(ES2Renderer, DestroyingLeavesNoCurrentContext) {
    auto renderer = QLES2Renderer::create(GL_DEPTH_COMPONENT16, GL_RGBA8_OES, nullptr, false, 0);
    ASSERT_NE(renderer, nullptr);
    auto drawable = std::make_shared<phone::GLDrawable>(16, 16);
    EXPECT_TRUE(renderer->resizeFromLayer(drawable));
    GLint stencil = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &stencil);
    // The counterpart of the packed format, where one buffer serves both attachments: a format
    // without stencil bits must leave that attachment empty.
    EXPECT_EQ(stencil, GL_NONE) << "plain depth attaches no stencil";
    EXPECT_TRUE(renderer->context()->isCurrent());
    renderer.reset();
    // In EGL, destroying a context that is still current merely marks it for deletion. Leaving
    // none current is therefore part of really freeing it.
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST(ES2Renderer, MultisamplingCapsTheSamplesAndRenewsOnlyTheColourBufferOnResize) {
    auto renderer = QLES2Renderer::create(GL_DEPTH24_STENCIL8_OES, GL_RGBA8_OES, nullptr, true, 64);
    ASSERT_NE(renderer, nullptr);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES_EXT, &maxSamples);
    ASSERT_GT(maxSamples, 1) << "the ES 3 context offers multisampled renderbuffers";
    // The sample count is the smaller of the request and what the driver offers. Asking for more
    // than GL_MAX_SAMPLES_EXT would make the storage call fail.
    EXPECT_EQ(renderer->samplesToUse(), static_cast<unsigned int>(maxSamples)) << "64 asked for, the maximum given";
    EXPECT_GT(renderer->context()->samples(), 0) << "made on a multisampled configuration";
    auto drawable = std::make_shared<phone::GLDrawable>(32, 16);
    ASSERT_TRUE(renderer->resizeFromLayer(drawable));
    // Names are noted before the resize so that the checks at the end can tell a kept buffer from
    // a new one.
    const GLuint msaaFramebuffer = renderer->msaaFrameBuffer(), depth = renderer->depthBuffer();
    ASSERT_NE(msaaFramebuffer, 0u);
    ASSERT_NE(renderer->msaaColorBuffer(), 0u);
    EXPECT_EQ(renderer->msaaFramebuffer(), msaaFramebuffer) << "both spellings";
    GLint bound = 0, samples = 0;
    // Drawing goes to the multisampled frame buffer, so this one must be left bound, not the one
    // whose colour buffer is presented.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), msaaFramebuffer) << "the engine draws into the multisampled buffer";
    glBindRenderbuffer(GL_RENDERBUFFER, renderer->msaaColorBuffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES_EXT, &samples);
    EXPECT_EQ(samples, maxSamples);
    GLint depthName = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &depthName);
    EXPECT_EQ(static_cast<GLuint>(depthName), depth) << "depth and stencil sit on the multisampled buffer";

    drawable->setPixelSize(40, 20);
    ASSERT_TRUE(renderer->resizeFromLayer(drawable));
    GLint width = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, renderer->msaaColorBuffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(width, 40) << "a new multisampled colour buffer of the new size";
    EXPECT_EQ(renderer->msaaFrameBuffer(), msaaFramebuffer);
    EXPECT_EQ(renderer->depthBuffer(), depth);
    // A frame buffer is complete only if its attachments have matching sample counts, so this also
    // covers the depth buffer, whose name alone would not show a mismatch.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

TEST(ES2Renderer, ARendererInAShareGroupSeesTheOthersObjects) {
    auto first = QLES2Renderer::create(0, GL_RGB565, nullptr, false, 0);
    ASSERT_NE(first, nullptr);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The bind is needed: glGenTextures only reserves a name, and glIsTexture answers false until
    // the name has first been bound.
    glBindTexture(GL_TEXTURE_2D, texture);
    auto shared = QLES2Renderer::create(0, GL_RGB565, first->context(), false, 0);
    auto alone = QLES2Renderer::create(0, GL_RGB565, nullptr, false, 0);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(alone, nullptr);
    // Queries go to the current context, and creating further renderers may have changed it, so
    // each check makes its own context current first.
    ASSERT_TRUE(shared->context()->makeCurrent());
    EXPECT_TRUE(glIsTexture(texture));
    ASSERT_TRUE(alone->context()->makeCurrent());
    EXPECT_FALSE(glIsTexture(texture));
    // The texture must be deleted from a context that knows it. In the separate one the name is
    // unknown, and glDeleteTextures silently ignores unknown names.
    ASSERT_TRUE(first->context()->makeCurrent());
    glDeleteTextures(1, &texture);
}

TEST(EAGLView, ItsOptionsReachTheRendererAndItsSurfaceConversionsScale) {
    auto plain = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 40, 30));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pixelFormat(), phone::GLColorFormat::RGB565);
    EXPECT_EQ(plain->depthFormat(), 0u);
    EXPECT_FALSE(plain->isMultiSampling());
    EXPECT_FALSE(plain->preserveBackbuffer());
    EXPECT_EQ(plain->renderer()->msaaFrameBuffer(), 0u);
    EXPECT_EQ(QLEAGLView::convertPixelFormat(phone::GLColorFormat::RGB565), static_cast<GLenum>(GL_RGB565));
    EXPECT_EQ(QLEAGLView::convertPixelFormat(phone::GLColorFormat::RGBA8), static_cast<GLenum>(GL_RGBA8_OES));

    // Sets each option away from the defaults checked above. The context argument names the group
    // to share objects with; the view still gets a context of its own.
    auto view = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 40, 30), phone::GLColorFormat::RGBA8,
                                          GL_DEPTH24_STENCIL8_OES, true, plain->context(), true, 2, 2.0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->preserveBackbuffer());
    EXPECT_EQ(view->requestedSamples(), 2u);
    EXPECT_EQ(view->renderer()->samplesToUse(), 2u);
    EXPECT_NE(view->context(), plain->context());
    // Layout sizes the buffers, so the surface size in pixels is read after it: 40 points at scale
    // 2 give 80.
    view->layoutSubviews();
    EXPECT_DOUBLE_EQ(view->surfaceSize().width, 80);
    // Both conversions multiply by surface size over view size, here 2, so (10, 7.5) becomes (20,
    // 15). For a rectangle the origin and the size are both scaled.
    const phone::Point p = view->convertPointFromViewToSurface(phone::Point(10, 7.5));
    EXPECT_DOUBLE_EQ(p.x, 20);
    EXPECT_DOUBLE_EQ(p.y, 15);
    const phone::Rect r = view->convertRectFromViewToSurface(phone::Rect(4, 3, 20, 15));
    EXPECT_DOUBLE_EQ(r.x(), 8);
    EXPECT_DOUBLE_EQ(r.y(), 6);
    EXPECT_DOUBLE_EQ(r.width(), 40);
    EXPECT_DOUBLE_EQ(r.height(), 30);

    // As an interface file describes it: the plain surface, at the initial scale.
    auto loaded = QLEAGLView::initWithCoder(phone::Rect(0, 0, 64, 48));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pixelFormat(), phone::GLColorFormat::RGB565);
    EXPECT_EQ(loaded->depthFormat(), 0u);
    EXPECT_FALSE(loaded->isMultiSampling());
    EXPECT_DOUBLE_EQ(loaded->contentScaleFactor(), 1.0);
    EXPECT_DOUBLE_EQ(loaded->surfaceSize().width, 64) << "the layer's bounds until the first layout";
    EXPECT_TRUE(loaded->isUseUITextField());
}

TEST(EAGLView, PresentsTheEnginesFrameIntoItsLayer) {
    auto view = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 40, 30), phone::GLColorFormat::RGB565,
                                          GL_DEPTH24_STENCIL8_OES, 2.0);
    ASSERT_NE(view, nullptr);
    // Width and height are in pixels, 40 * 2 and 30 * 2, while the frame passed in is in points.
    // The GL view's frame size below uses the same pixels.
    EXPECT_EQ(view->getWidth(), 80);
    EXPECT_EQ(view->getHeight(), 60);
    view->layoutSubviews();
    EXPECT_DOUBLE_EQ(view->surfaceSize().width, 80);

    GLViewImpl* glView = GLViewImpl::createWithEAGLView(view);
    ASSERT_NE(glView, nullptr);
    EXPECT_TRUE(glView->isOpenGLReady());
    EXPECT_TRUE(glView->getFrameSize().equals(Size(80, 60)));
    EXPECT_TRUE(glView->isRetinaDisplay());
    EXPECT_EQ(glView->getEAGLView(), view.get());

    glViewport(0, 0, 80, 60);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glView->swapBuffers();
    // This is a reference to the layer's current image, not a copy of the pointer, so what it
    // refers to can change with the next swap.
    const phone::ImagePtr& contents = view->layer()->contents();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->pixelWidth(), 80);
    EXPECT_GT(contents->pixelColor(40, 30).green, 0.95);
    EXPECT_DOUBLE_EQ(contents->scale(), 2.0);

    // The next frame replaces the one on show; whoever still holds that one keeps it as it was.
    const phone::ImagePtr first = contents;
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glView->swapBuffers();
    const phone::ImagePtr& second = view->layer()->contents();
    ASSERT_NE(second, nullptr);
    // Compares the pointers: the second frame is a separate image, and the green pixel checked
    // below shows that the first was not drawn over.
    EXPECT_NE(second, first);
    EXPECT_EQ(second, view->drawable()->contents());
    EXPECT_GT(second->pixelColor(40, 30).red, 0.95);
    EXPECT_GT(first->pixelColor(40, 30).green, 0.95);

    // The GL view does not keep the view: once its owners let go, the GL view holds none.
    view.reset();
    EXPECT_FALSE(glView->isOpenGLReady());
    EXPECT_EQ(glView->getEAGLView(), nullptr);
    glView->swapBuffers();  // nothing to present into
}

// A frame nobody shows is not read back from GL; the first to ask gets the frame as it was
// presented, even after other buffers were bound and the view's size or life came to an end.
TEST(EAGLView, ReadsAFrameBackOnlyWhenSomethingAsksForIt) {
    auto view = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 20, 10), phone::GLColorFormat::RGB565,
                                          GL_DEPTH24_STENCIL8_OES, 1.0);
    ASSERT_NE(view, nullptr);
    view->layoutSubviews();
    // Binds the view's own frame buffer every time, because the test binds another one between
    // frames and the clear would otherwise land there.
    auto frame = [&](float r, float g, float b) {
        glBindFramebuffer(GL_FRAMEBUFFER, view->renderer()->defaultFrameBuffer());
        glViewport(0, 0, 20, 10);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        view->swapBuffers();
    };
    // Counts from here, so frames presented while the view was set up do not matter.
    const uint64_t before = view->drawable()->presentedFrames();
    frame(1, 0, 0);
    // Blue after red: if the read returned the earlier frame, the colour check below would fail.
    frame(0, 0, 1);
    EXPECT_EQ(view->drawable()->presentedFrames(), before + 2) << "every swap presents";
    EXPECT_TRUE(view->drawable()->hasDeferredFrame()) << "but reads nothing back yet";

    // Another frame buffer bound, as a render texture leaves it: the presented frame is read.
    GLuint other = 0, colour = 0;
    // Sets up a small green buffer as a decoy. A read that simply took the bound frame buffer
    // would give green instead of blue.
    glGenFramebuffers(1, &other);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Asking the layer for its contents is what starts the read; up to here the frame exists in GL
    // alone.
    const phone::ImagePtr shown = view->layer()->contents();
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(shown->pixelColor(10, 5).blue, 0.95) << "the last presented frame, not the bound buffer";
    EXPECT_FALSE(view->drawable()->hasDeferredFrame());
    EXPECT_EQ(view->drawable()->contents(), shown) << "read once, shared";
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Reading the frame needs the view's own buffer bound for a while, so the earlier binding has
    // to be restored or the engine would go on drawing into the wrong target.
    EXPECT_EQ(static_cast<GLuint>(bound), other) << "the caller's binding is given back";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &other);
    glDeleteRenderbuffers(1, &colour);

    // A frame not asked for survives the view that drew it, for whoever holds the drawable.
    frame(0, 1, 0);
    // Taken before the view goes, so that the drawable has an owner of its own.
    std::shared_ptr<phone::GLDrawable> drawable = view->drawable();
    // The view's renderer goes with it, so the pixels must be fetched at the latest while it is
    // being torn down.
    view.reset();
    ASSERT_NE(drawable->contents(), nullptr);
    EXPECT_GT(drawable->contents()->pixelColor(10, 5).green, 0.95);
}

TEST(GLViewTouches, SlotsAreTakenAndFreedAndEventsReachTheDispatcher) {
    Director* director = Director::getInstance();
    director->getEventDispatcher()->setEnabled(true);
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) {
        seen.push_back("began " + std::to_string(t.size()) + " id " + std::to_string(t[0]->getID()));
    };
    listener->onTouchesMoved = [&](const std::vector<Touch*>& t, Event*) {
        // Locations in the view are in design points, so a raw x of 60 at 2 pixels per point is
        // logged as 30.
        seen.push_back("moved x " + std::to_string(static_cast<int>(t[0]->getLocationInView().x)));
    };
    listener->onTouchesEnded = [&](const std::vector<Touch*>& t, Event*) {
        seen.push_back("ended " + std::to_string(t.size()));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    TestView view;
    view.setFrameSize(200, 200);
    view.setDesignResolutionSize(100, 100, ResolutionPolicy::STRETCH);  // 2 pixels per point
    intptr_t ids[16];
    float xs[16], ys[16];
    // The ids run from 100 to 115, unlike the slot numbers from 0 that touches report, so the two
    // cannot be confused. The touches share one position, (20, 40).
    for (int i = 0; i < 16; ++i) ids[i] = 100 + i, xs[i] = 20, ys[i] = 40;
    view.handleTouchesBegin(16, ids, xs, ys);  // the sixteenth finds no slot
    view.handleTouchesBegin(1, ids, xs, ys);   // already known: skipped, nothing dispatched
    xs[0] = 60;
    view.handleTouchesMove(1, ids, xs, ys);
    // Sixteen ids end but fifteen are known. The one that found no slot is skipped, hence "ended
    // 15".
    view.handleTouchesEnd(16, ids, xs, ys);
    intptr_t fresh = 999;  // every slot is free again: the new touch takes slot 0
    view.handleTouchesBegin(1, &fresh, xs, ys);
    // Cancelling frees the slot taken just before. The listener has no handler for it, so nothing
    // is added to the list.
    view.handleTouchesCancel(1, &fresh, xs, ys);
    // Began, moved, ended and began: a repeated begin or the cancel would show here as an extra
    // entry.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "began 15 id 0");
    EXPECT_EQ(seen[1], "moved x 30");
    EXPECT_EQ(seen[2], "ended 15");
    EXPECT_EQ(seen[3], "began 1 id 0");
    // The handlers hold references to local variables, so the listener must be gone before the
    // test returns.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST(GLViewDirector, TheInstalledViewsDesignSizeBecomesTheWindowSizeAndProjection) {
    // As a platform view does, it gives up the Director's reference when the Director ends it.
    struct InstalledView : TestView {
        void end() override { release(); }
    };
    // Setting the projection and shutting the Director down may issue GL calls, so a context is
    // made first and kept until the test ends.
    auto context = phone::GLContext::create();
    Director* director = Director::getInstance();
    auto* view = new InstalledView();
    view->setFrameSize(200, 100);
    director->setOpenGLView(view);
    // From here the Director's reference is what keeps the view alive. The raw pointer may be used
    // up to the shutdown at the end.
    view->release();  // the Director holds it
    director->setProjection(Director::Projection::_2D);
    // No design size has been set yet, so the window size is the frame size.
    EXPECT_TRUE(director->getWinSize().equals(Size(200, 100)));

    view->setDesignResolutionSize(100, 100, ResolutionPolicy::CONTAIN);
    EXPECT_TRUE(director->getWinSize().equals(Size(100, 100)));
    // The 2D projection is set again for the new size: x in 0..100 spans clip space.
    EXPECT_FLOAT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION).m[0], 2.0f / 100);

    // Another view's design size is not the Director's business.
    TestView other;
    other.setFrameSize(300, 300);
    other.setDesignResolutionSize(50, 50, ResolutionPolicy::STRETCH);
    EXPECT_TRUE(director->getWinSize().equals(Size(100, 100)));

    director->end();
    // end() just records the request; one pass of the main loop does the work. Skipping it would
    // leave the Director and its view to the next test.
    static_cast<DisplayLinkDirector*>(director)->mainLoop();  // purges; the view ends with it
    // getInstance() would create a new Director here and hide the result, so the lookup that does
    // not create one is used.
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
}
