// quillon-demo: runs a demo scene headless for N frames on a fixed time step and writes every
// frame as a PNG. The scene's sprites come from a sheet the demo draws and writes beside the
// frames (demo-sheet.png and .plist): gems in a batch node, an animated face and two progress
// timers.
//   quillon-demo [--frames N] [--size WxH] [--out DIR] [--stats]
// --stats shows the engine's statistics (frame rate, draw calls, vertices) bottom left.
// --scene text shows the text scene instead: a label of each kind, a text field, a small tile
// map and a particle effect. --scene widgets shows the widget scene: a list in a scroll view and
// a page view with its dots. --scene particles3d shows 3D particle effects loaded from a script: a
// fire, a circling smoke trail and beams. --scene armature shows the walking figure, a puff of
// dust at each step. --scene editor shows the editor scene of resources/scenes as the build
// converted it, with its timeline, and the widget scene beside it.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "phone/foundation/AppFolders.h"
#include "phone/gl/GLContext.h"
#include "phone/graphics/GraphicsContext.h"
#include "phone/graphics/Image.h"
#include "phone/graphics/Path.h"
#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLActionProgressTimer.h"
#include "quillon/2d/QLAnimate.h"
#include "quillon/2d/QLAnimation.h"
#include "quillon/2d/QLAnimationCache.h"
#include "quillon/2d/QLDrawNode.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLProgressTimer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/2d/QLSpriteFrame.h"
#include "quillon/2d/QLSpriteFrameCache.h"
#include "quillon/base/QLDirector.h"
#include "tests/quillon/2d/GLFrame.h"

#include "Demo3D.h"
#include "DemoArmature.h"
#include "DemoEditor3D.h"
#include "DemoEditorScene.h"
#include "DemoAssets.h"
#include "DemoParticles.h"
#include "DemoText.h"
#include "DemoWidgets.h"

using namespace quillon;

namespace {

// The demo's sprite sheet, drawn at start-up: a gem, four frames of a chomping face, an energy
// orb and a bar, packed into one image with its plist (layout 2) beside it.
std::string makeSheet(const std::string& dir) {
    using phone::Color;
    using phone::Path;
    using phone::Point;
    phone::GraphicsContext g(phone::Size(256, 128), 1.0, false);
    struct Entry {
        std::string name;
        phone::Rect rect;
    };
    std::vector<Entry> entries;

    const phone::Rect gem(0, 0, 24, 24);
    Path diamond;
    diamond.moveTo(Point(12, 0));
    diamond.lineTo(Point(24, 10));
    diamond.lineTo(Point(12, 24));
    diamond.lineTo(Point(0, 10));
    diamond.close();
    g.setFillColor(Color(0.3, 0.85, 1.0));
    g.fillPath(diamond);
    g.setFillColor(Color(1, 1, 1, 0.7));
    g.fillRect(phone::Rect(9, 4, 6, 4));
    entries.push_back({"gem.png", gem});

    // The face's mouth opens 0, 25, 50 and 25 degrees each way.
    const double openings[] = {0.02, 0.44, 0.87, 0.44};
    for (int i = 0; i < 4; ++i) {
        const phone::Rect cell(32 + i * 36, 0, 32, 32);
        const Point centre(cell.origin.x + 16, cell.origin.y + 16);
        Path face;
        face.moveTo(centre);
        face.addArc(centre, 15, openings[i], 2 * 3.14159265 - openings[i], true);
        face.close();
        g.setFillColor(Color(1.0, 0.85, 0.1));
        g.fillPath(face);
        g.setFillColor(Color(0.1, 0.1, 0.1));
        g.fillEllipse(phone::Rect(centre.x + 1, centre.y - 10, 5, 5));
        entries.push_back({"chomp-" + std::to_string(i) + ".png", cell});
    }

    const phone::Rect orb(0, 40, 56, 56);
    g.setFillColor(Color(0.2, 0.9, 0.4));
    g.fillEllipse(orb);
    g.setFillColor(Color(0.6, 1.0, 0.7));
    g.fillEllipse(phone::Rect(orb.origin.x + 12, orb.origin.y + 12, 32, 32));
    entries.push_back({"energy.png", orb});

    const phone::Rect bar(64, 48, 120, 14);
    g.setFillColor(Color(1.0, 0.5, 0.15));
    g.fillPath(Path::roundedRect(bar, 7));
    entries.push_back({"bar.png", bar});

    g.makeImage()->writeToFile(dir + "/demo-sheet.png");
    std::string frames;
    for (const Entry& e : entries) {
        char rect[96], size[48];
        snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", int(e.rect.origin.x), int(e.rect.origin.y),
                 int(e.rect.size.width), int(e.rect.size.height));
        snprintf(size, sizeof size, "{%d,%d}", int(e.rect.size.width), int(e.rect.size.height));
        frames += "<key>" + e.name + "</key><dict><key>frame</key><string>" + rect +
                  "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>" + size + "</string></dict>";
    }
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>demo-sheet.png</string></dict></dict></plist>\n";
    const std::string path = dir + "/demo-sheet.plist";
    FILE* file = fopen(path.c_str(), "w");
    if (!file) return std::string();
    fwrite(plist.data(), 1, plist.size(), file);
    fclose(file);
    return path;
}

// Sprites from the sheet: gems bobbing in one batch node, the chomping face crossing the screen,
// and the energy orb and the bar filling as progress timers.
void addSheetSprites(Scene* scene, const Size& size) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* gemFrame = demoAsset(frames->getSpriteFrameByName("gem.png"), "the sprite sheet's gem");
    if (!gemFrame) return;
    SpriteBatchNode* gems = SpriteBatchNode::createWithTexture(gemFrame->getTexture());
    for (int i = 0; i < 7; ++i) {
        Sprite* gem = Sprite::createWithSpriteFrameName("gem.png");
        gem->setPosition(size.width * (i + 1) / 8, size.height / 8 + size.height / 12);
        const float lift = (i % 2) ? 6.0f : -6.0f;
        gem->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(0.5f, Vec2(0, lift))),
                                                              EaseSineInOut::create(MoveBy::create(0.5f, Vec2(0, -lift))),
                                                              nullptr)));
        gems->addChild(gem);
    }
    scene->addChild(gems);

    Vector<SpriteFrame*> chomp;
    for (int i = 0; i < 4; ++i) {
        SpriteFrame* cell = demoAsset(frames->getSpriteFrameByName("chomp-" + std::to_string(i) + ".png"), "the sprite sheet's face");
        if (!cell) return;
        chomp.pushBack(cell);
    }
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(chomp, 0.1f), "chomp");
    Sprite* face = Sprite::createWithSpriteFrameName("chomp-0.png");
    face->setPosition(-20, size.height * 0.45f);
    face->runAction(RepeatForever::create(Animate::create(AnimationCache::getInstance()->getAnimation("chomp"))));
    face->runAction(RepeatForever::create(Sequence::create(MoveTo::create(3, Vec2(size.width + 20, size.height * 0.45f)),
                                                           CallFunc::create([face, size] {
                                                               face->setPosition(-20, size.height * 0.45f);
                                                           }),
                                                           nullptr)));
    scene->addChild(face);

    auto fill = [](ProgressTimer* timer, float seconds) {
        timer->runAction(RepeatForever::create(Sequence::create(
            ProgressTo::create(seconds, 100), CallFunc::create([timer] { timer->setPercentage(0); }), nullptr)));
    };
    ProgressTimer* energy = ProgressTimer::create(Sprite::createWithSpriteFrameName("energy.png"));
    energy->setPosition(size.width - 40, size.height - 40);
    energy->setPercentage(5);
    fill(energy, 2);
    scene->addChild(energy);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPosition(70, size.height - 20);
    bar->setPercentage(5);
    fill(bar, 1.5f);
    scene->addChild(bar);
}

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
    addSheetSprites(scene, size);
    return scene;
}

bool parseSize(const char* text, int* w, int* h) { return sscanf(text, "%dx%d", w, h) == 2 && *w > 0 && *h > 0; }

}  // namespace

int main(int argc, char** argv) {
    int frames = 60, width = 320, height = 240;
    std::string out = "quillon-demo-frames";
    bool stats = false;
    std::string sceneName = "default";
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
        } else if (!strcmp(argv[i], "--scene") && i + 1 < argc) {
            sceneName = argv[++i];
            if (sceneName != "default" && sceneName != "text" && sceneName != "widgets" && sceneName != "particles3d" &&
                sceneName != "armature" && sceneName != "editor") {
                fprintf(stderr, "quillon-demo: unknown scene '%s' (default, text, widgets, particles3d, armature or editor)\n",
                        sceneName.c_str());
                return 2;
            }
        } else {
            fprintf(stderr, "usage: quillon-demo [--frames N] [--size WxH] [--out DIR] [--stats] [--scene default|text|widgets|particles3d|armature|editor]\n");
            return 2;
        }
    }
    if (frames <= 0) {
        fprintf(stderr, "quillon-demo: --frames must be positive\n");
        return 2;
    }
    mkdir(out.c_str(), 0755);
    // The files written here are looked up again through the search paths, which know nothing of
    // the working folder: the folder is made absolute first.
    if (char* real = realpath(out.c_str(), nullptr)) {
        out = real;
        free(real);
    } else {
        fprintf(stderr, "quillon-demo: cannot make the folder %s\n", out.c_str());
        return 1;
    }
#ifdef ZESTREL_BINARY_DIR
    // Run from the build tree: the engine's images (the page dots) are in its generated resources.
    if (!std::getenv("ZESTREL_BUNDLE_ROOT"))
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
#endif

    quillon::testing::GLFrame frame(width, height);
    if (!frame.complete()) {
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
    frame.install(director);
    const Size size(static_cast<float>(width), static_cast<float>(height));
    director->setDisplayStats(stats);
    const std::string sheet = makeSheet(out);
    if (sheet.empty()) {
        fprintf(stderr, "quillon-demo: cannot write the sprite sheet into %s\n", out.c_str());
        return 1;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    Scene* scene = nullptr;
    if (sceneName == "text") {
        scene = makeTextDemoScene(size, out);
    } else if (sceneName == "widgets") {
        scene = makeWidgetDemoScene(size, out);
    } else if (sceneName == "particles3d") {
        scene = makeParticleDemoScene(size, out);
    } else if (sceneName == "armature") {
        scene = makeArmatureDemoScene(size, out);
    } else if (sceneName == "editor") {
        scene = makeEditorDemoScene(size);
        // Behind it, the 3D editor scene loaded from its file.
        addEditor3DScene(scene);
    } else {
        scene = makeDemoScene(size);
        addModelDemo(scene, size, out);
    }
    if (!scene || demoAssetMissing()) return 1;
    director->runWithScene(scene);
    auto* loop = static_cast<DisplayLinkDirector*>(director);
    for (int i = 0; i < frames; ++i) {
        now += 1 / 60.0;
        loop->mainLoop();
        frame.bind();
        phone::ImagePtr image = phone::GLContext::readFramebuffer(width, height);
        char name[64];
        snprintf(name, sizeof name, "/frame-%04d.png", i);
        image->writeToFile(out + name);
    }
    director->end();
    loop->mainLoop();
    printf("quillon-demo: %d frames of %dx%d written to %s\n", frames, width, height, out.c_str());
    return 0;
}
