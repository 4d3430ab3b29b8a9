// quillon-demo: runs a demo scene headless for N frames on a fixed time step and writes every
// frame as a PNG.
//   quillon-demo [--frames N] [--size WxH] [--out DIR] [--stats]
// --stats shows the engine's statistics (frame rate, draw calls, vertices) bottom left.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "phone/gl/GLContext.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLDrawNode.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLDirector.h"

using namespace quillon;

namespace {

Scene* makeDemoScene(const Size& size) {
    auto* scene = Scene::create();
    scene->addChild(LayerGradient::create(Color4B(30, 40, 90, 255), Color4B(10, 10, 20, 255)));
    auto* band = LayerColor::create(Color4B(240, 170, 40, 200), size.width, size.height / 6);
    band->setPosition(0, size.height / 8);
    scene->addChild(band);

    // A star that orbits the centre, a square that bounces in and a triangle that fades.
    auto* star = DrawNode::create();
    Vec2 points[10];
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 24.0f : 10.0f;
        const float a = 3.1415927f / 2 + i * 3.1415927f / 5;
        points[i] = Vec2(r * std::cos(a), r * std::sin(a));
    }
    // A star is star-shaped about its centre: drawn as a fan from an extra centre vertex per tip.
    for (int i = 0; i < 10; ++i) {
        const Vec2 tri[3] = {Vec2(0, 0), points[i], points[(i + 1) % 10]};
        star->drawPolygon(tri, 3, Color4F(1, 0.9f, 0.3f, 1), 0, Color4F(0, 0, 0, 0));
    }
    star->setPosition(size.width / 2, size.height * 0.65f);
    star->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    star->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(1, Vec2(60, 0))),
                                                           EaseSineInOut::create(MoveBy::create(1, Vec2(-60, 0))),
                                                           nullptr)));
    scene->addChild(star);

    auto* square = DrawNode::create();
    const Vec2 sq[4] = {Vec2(-16, -16), Vec2(16, -16), Vec2(16, 16), Vec2(-16, 16)};
    square->drawPolygon(sq, 4, Color4F(0.2f, 0.8f, 0.4f, 1), 2, Color4F(1, 1, 1, 1));
    square->setPosition(size.width * 0.25f, size.height + 20);
    square->runAction(EaseBounceOut::create(MoveTo::create(1.5f, Vec2(size.width * 0.25f, size.height * 0.35f))));
    scene->addChild(square);

    auto* triangle = DrawNode::create();
    const Vec2 tr[3] = {Vec2(-20, -14), Vec2(20, -14), Vec2(0, 20)};
    triangle->drawPolygon(tr, 3, Color4F(0.9f, 0.3f, 0.3f, 1), 0, Color4F(0, 0, 0, 0));
    triangle->setPosition(size.width * 0.75f, size.height * 0.35f);
    triangle->setCascadeOpacityEnabled(true);
    triangle->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.75f, 1.5f), ScaleTo::create(0.75f, 1.0f),
                                                               nullptr)));
    scene->addChild(triangle);
    return scene;
}

bool parseSize(const char* text, int* w, int* h) { return sscanf(text, "%dx%d", w, h) == 2 && *w > 0 && *h > 0; }

}  // namespace

int main(int argc, char** argv) {
    int frames = 60, width = 320, height = 240;
    std::string out = "quillon-demo-frames";
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = atoi(argv[++i]);
        } else if (!strcmp(argv[i], "--size") && i + 1 < argc) {
            if (!parseSize(argv[++i], &width, &height)) {
                fprintf(stderr, "quillon-demo: bad size '%s' (want WxH)\n", argv[i]);
                return 2;
            }
        } else if (!strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
        } else if (!strcmp(argv[i], "--stats")) {
            stats = true;
        } else {
            fprintf(stderr, "usage: quillon-demo [--frames N] [--size WxH] [--out DIR] [--stats]\n");
            return 2;
        }
    }
    if (frames <= 0) {
        fprintf(stderr, "quillon-demo: --frames must be positive\n");
        return 2;
    }
    mkdir(out.c_str(), 0755);

    auto context = phone::GLContext::create();
    GLuint fbo = 0, rbo[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, rbo);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fprintf(stderr, "quillon-demo: no frame buffer of %dx%d\n", width, height);
        return 1;
    }

    // A fixed time step of 1/60 s: frame k is at k/60 s whatever the machine's speed.
    static double now = 0;
    Director* director = Director::getInstance();
    director->setClock([](struct timeval* tv) {
        tv->tv_sec = static_cast<time_t>(now);
        tv->tv_usec = static_cast<suseconds_t>((now - static_cast<double>(tv->tv_sec)) * 1e6 + 0.5);
        return true;
    });
    director->setDefaultFrameBuffer(fbo);
    const Size size(static_cast<float>(width), static_cast<float>(height));
    director->setOpenGLView(size);
    director->setDisplayStats(stats);
    director->runWithScene(makeDemoScene(size));
    auto* loop = static_cast<DisplayLinkDirector*>(director);
    for (int i = 0; i < frames; ++i) {
        now += 1 / 60.0;
        loop->mainLoop();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        phone::ImagePtr image = phone::GLContext::readFramebuffer(width, height);
        char name[64];
        snprintf(name, sizeof name, "/frame-%04d.png", i);
        image->writeToFile(out + name);
    }
    director->end();
    loop->mainLoop();
    glDeleteRenderbuffers(2, rbo);
    glDeleteFramebuffers(1, &fbo);
    printf("quillon-demo: %d frames of %dx%d written to %s\n", frames, width, height, out.c_str());
    return 0;
}
