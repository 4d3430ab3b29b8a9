// Clipping nodes in real frames: children shown only where the stencil draws (or only where it
// does not), nesting by stencil bits, the alpha threshold of each node, and the GL state after.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FrameSceneFixture.h"
#include "SpriteTestSupport.h"
#include "quillon/2d/QLClippingNode.h"
#include "quillon/2d/QLDrawNode.h"
#include "quillon/2d/QLLabelAtlas.h"
#include "quillon/2d/QLLayer.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/base/QLStencilStateManager.h"
#include "quillon/platform/QLImage.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

using namespace quillon;
using quillon::testing::FlatFrameTest;
using quillon::testing::kBlack;
using quillon::testing::kRed;

namespace {

// A node that runs `run` when the renderer reaches its place in the frame.
class GLProbe : public Node {
public:
    static GLProbe* create(std::function<void()> run) {
        auto* probe = new GLProbe();
        probe->init();
        probe->_command._func = std::move(run);
        probe->autorelease();
        return probe;
    }
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        _command.init(_globalZOrder);
        renderer->addCommand(&_command);
    }

private:
    CustomCommand _command;
};

// The GL stencil and depth-write state a clipping node saves and restores.
struct StencilState {
    GLboolean enabled = GL_FALSE, depthWrite = GL_FALSE;
    GLint func = 0, ref = 0, valueMask = 0, fail = 0, depthFail = 0, depthPass = 0, writeMask = 0;
    static StencilState read() {
        StencilState s;
        s.enabled = glIsEnabled(GL_STENCIL_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWrite);
        glGetIntegerv(GL_STENCIL_FUNC, &s.func);
        glGetIntegerv(GL_STENCIL_REF, &s.ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.depthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.depthPass);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
        return s;
    }
    void apply() const {
        enabled ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
        glDepthMask(depthWrite);
        glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
        glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(depthFail), static_cast<GLenum>(depthPass));
        glStencilMask(static_cast<GLuint>(writeMask));
    }
    bool operator==(const StencilState& o) const {
        return enabled == o.enabled && depthWrite == o.depthWrite && func == o.func && ref == o.ref &&
               (valueMask & 0xff) == (o.valueMask & 0xff) && fail == o.fail && depthFail == o.depthFail &&
               depthPass == o.depthPass && (writeMask & 0xff) == (o.writeMask & 0xff);
    }
};

class ClippingTest : public FlatFrameTest {
protected:
    ClippingTest() : FlatFrameTest(40, 40, 30.0) {}

    // A rectangle in points, drawn in a colour that must never reach the frame when used as a stencil.
    static LayerColor* rect(float x, float y, float w, float h, const Color4B& c = Color4B(0, 255, 0, 255)) {
        auto* layer = LayerColor::create(c, w, h);
        layer->setPosition(x, y);
        return layer;
    }
    static ClippingNode* clipper(Node* stencil) {
        auto* clip = ClippingNode::create(stencil);
        clip->addChild(rect(0, 0, 40, 40, Color4B(255, 0, 0, 255)));
        return clip;
    }
    // A label whose first cell ('0') has the given alpha and second cell ('1') is clear.
    static LabelAtlas* alphaCells(uint8_t alpha) {
        std::vector<unsigned char> px(24 * 40 * 4, 0);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 12; ++x) {
                unsigned char* p = &px[static_cast<size_t>((y * 24 + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = alpha;
            }
        }
        auto* image = new Image();
        image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), 24, 40, 8);
        auto* texture = new Texture2D();
        texture->initWithImage(image);
        image->release();
        texture->autorelease();
        LabelAtlas* label = LabelAtlas::create();
        label->initWithString("01", texture, 12, 40, '0');
        return label;
    }
};

}  // namespace

TEST_F(ClippingTest, ChildrenShowOnlyWhereTheStencilDrawsOrOnlyWhereNotWhenInverted) {
    for (bool inverted : {false, true}) {
        auto* scene = Scene::create();
        ClippingNode* clip = clipper(rect(0, 0, 20, 40));  // the left half
        clip->setInverted(inverted);
        scene->addChild(clip);
        show(scene);
        EXPECT_TRUE(pixelIs(10, 20, inverted ? kBlack : kRed)) << inverted;
        EXPECT_TRUE(pixelIs(30, 20, inverted ? kRed : kBlack)) << inverted;
    }
    // The stencil left colour, depth writes and the stencil test as they were.
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(ClippingTest, NestedNodesShowTheIntersectionOfTheirStencils) {
    auto* scene = Scene::create();
    auto* outer = ClippingNode::create(rect(0, 0, 20, 40));  // left half
    ClippingNode* inner = clipper(rect(0, 20, 40, 20));      // top half
    outer->addChild(inner);
    scene->addChild(outer);
    show(scene);
    EXPECT_TRUE(pixelIs(10, 30, kRed));
    EXPECT_TRUE(pixelIs(10, 10, kBlack));
    EXPECT_TRUE(pixelIs(30, 30, kBlack));
    EXPECT_TRUE(pixelIs(30, 10, kBlack));
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
}

TEST_F(ClippingTest, WithoutChildrenNothingDrawsAndWithoutAStencilChildrenDrawUnclipped) {
    auto* scene = Scene::create();
    scene->addChild(ClippingNode::create(rect(0, 0, 40, 40)));  // its stencil is never drawn
    auto* bare = ClippingNode::create();
    bare->addChild(rect(0, 0, 10, 10, Color4B(255, 0, 0, 255)));
    scene->addChild(bare);
    {
        quillon::testing::LogLines log;
        show(scene);
        EXPECT_TRUE(log.has("ClippingNode warning: _stencil is nil."));
    }
    EXPECT_TRUE(pixelIs(30, 30, kBlack));
    EXPECT_TRUE(pixelIs(5, 5, kRed));
}

TEST_F(ClippingTest, EachNodeTestsItsStencilsAlphaAgainstItsOwnThreshold) {
    auto* scene = Scene::create();
    // Threshold 1: the stencil's geometry counts, clear pixels included.
    ClippingNode* whole = clipper(alphaCells(255));
    scene->addChild(whole);
    show(scene);
    EXPECT_TRUE(pixelIs(6, 20, kRed));
    EXPECT_TRUE(pixelIs(18, 20, kRed));
    EXPECT_TRUE(pixelIs(30, 20, kBlack));

    // Two nodes in one pass over a stencil of alpha 64: threshold 0 lets it through, 0.5 does not,
    // whichever is visited last.
    auto* both = Scene::create();
    ClippingNode* low = clipper(alphaCells(64));
    low->setAlphaThreshold(0.0f);
    ClippingNode* high = clipper(alphaCells(64));
    high->setAlphaThreshold(0.5f);
    high->setPosition(0, 20);
    low->setScaleY(0.5f);   // bottom half of the frame
    high->setScaleY(0.5f);  // top half
    both->addChild(low);
    both->addChild(high);
    show(both);
    EXPECT_TRUE(pixelIs(6, 10, kRed));     // low: the first cell passes
    EXPECT_TRUE(pixelIs(18, 10, kBlack));  // low: the clear cell does not
    EXPECT_TRUE(pixelIs(6, 30, kBlack));   // high: 64 is below half
}

TEST_F(ClippingTest, ASpriteStencilAtThresholdZeroClipsToItsOpaquePixelsAndKeepsItsProgram) {
    // The stencil picture: opaque on its left half, clear on its right half.
    std::vector<unsigned char> px(40 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 20; ++x) {
            unsigned char* p = &px[static_cast<size_t>((y * 40 + x) * 4)];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    auto* image = new Image();
    image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), 40, 40, 8);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    Sprite* stencil = Sprite::createWithTexture(texture);
    texture->release();
    stencil->setAnchorPoint(Vec2::ZERO);
    GLProgramState* own = stencil->getGLProgramState();

    auto* scene = Scene::create();
    ClippingNode* clip = clipper(stencil);
    clip->setAlphaThreshold(0);
    scene->addChild(clip);
    show(scene);
    EXPECT_TRUE(pixelIs(10, 20, kRed));
    EXPECT_TRUE(pixelIs(30, 20, kBlack));
    // The alpha test served the stencil's draw only.
    EXPECT_EQ(stencil->getGLProgramState(), own);
}

TEST_F(ClippingTest, CameraMasksReachTheStencil) {
    Node* stencil = rect(0, 0, 10, 10);
    auto* child = Node::create();
    stencil->addChild(child);
    auto* clip = ClippingNode::create(stencil);
    clip->setCameraMask(4, true);
    EXPECT_EQ(stencil->getCameraMask(), 4);
    EXPECT_EQ(child->getCameraMask(), 4);
}

TEST_F(ClippingTest, TheStencilWritesNoDepthAndEveryStencilAndDepthSettingIsGivenBack) {
    // A state unlike the defaults, set right before the clipping node draws.
    StencilState before;
    before.enabled = GL_TRUE;
    before.depthWrite = GL_TRUE;
    before.func = GL_ALWAYS;
    before.ref = 0x80;
    before.valueMask = 0xF0;
    before.fail = GL_KEEP;
    before.depthFail = GL_INCR;
    before.depthPass = GL_INVERT;
    before.writeMask = 0x0F;
    const StencilState initial = StencilState::read();
    StencilState duringStencil, after;

    auto* scene = Scene::create();
    scene->addChild(GLProbe::create([&] { before.apply(); }));
    Node* stencil = rect(0, 0, 20, 40);
    stencil->addChild(GLProbe::create([&] { duringStencil = StencilState::read(); }));
    scene->addChild(clipper(stencil));
    scene->addChild(GLProbe::create([&] {
        after = StencilState::read();
        initial.apply();
    }));
    show(scene);

    EXPECT_EQ(duringStencil.depthWrite, GL_FALSE);
    EXPECT_EQ(duringStencil.writeMask & 0xff, 0x01);  // the first level's bit only
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(pixelIs(10, 20, kRed));
    EXPECT_TRUE(pixelIs(30, 20, kBlack));
    EXPECT_EQ(StencilStateManager::getCurrentLayer(), -1);
}

namespace {

// A white sprite of w x h points, its origin at (x, y).
Sprite* whiteSprite(float x, float y, int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 255);
    auto* image = new Image();
    image->initWithRawData(px.data(), static_cast<ssize_t>(px.size()), w, h, 8);
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(x, y);
    return sprite;
}

// A rectangle drawn by a draw node: a stencil whose reach the clipping node does not know.
DrawNode* drawnRect(float x, float y, float w, float h) {
    auto* node = DrawNode::create();
    const Vec2 corners[4] = {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)};
    node->drawPolygon(corners, 4, Color4F(1, 1, 1, 1), 0, Color4F(1, 1, 1, 1));
    return node;
}

}  // namespace

// Each node's children cover the whole frame, so a stencil bit left set by an earlier sibling
// would let a later sibling's colour into the earlier one's strip.
TEST_F(ClippingTest, SiblingNodesEachShowOnlyInsideTheirOwnStencil) {
    enum class Kind { Sprite, ColourLayer, DrawNode, Mixed };
    for (Kind kind : {Kind::Sprite, Kind::ColourLayer, Kind::DrawNode, Kind::Mixed}) {
        auto* scene = Scene::create();
        const float strips[3] = {0, 15, 30};  // 10 points wide each
        const Color4B colours[3] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)};
        for (int i = 0; i < 3; ++i) {
            Node* stencil = nullptr;
            const Kind k = kind == Kind::Mixed ? (i == 1 ? Kind::DrawNode : Kind::Sprite) : kind;
            if (k == Kind::Sprite) stencil = whiteSprite(strips[i], 0, 10, 40);
            if (k == Kind::ColourLayer) stencil = rect(strips[i], 0, 10, 40);
            if (k == Kind::DrawNode) stencil = drawnRect(strips[i], 0, 10, 40);
            auto* clip = ClippingNode::create(stencil);
            clip->addChild(rect(0, 0, 40, 40, colours[i]));
            scene->addChild(clip);
        }
        show(scene);
        const int k = static_cast<int>(kind);
        EXPECT_TRUE(pixelIs(5, 20, kRed)) << k;
        EXPECT_TRUE(pixelIs(20, 20, kGreen)) << k;
        EXPECT_TRUE(pixelIs(35, 20, kBlue)) << k;
        EXPECT_TRUE(pixelIs(12, 20, kBlack)) << k;
        EXPECT_TRUE(pixelIs(27, 20, kBlack)) << k;
    }
}

TEST_F(ClippingTest, AMovedOrTurnedStencilClipsWhereItIsNowFrameAfterFrame) {
    auto* scene = Scene::create();
    Sprite* first = whiteSprite(0, 0, 10, 40);
    auto* clipFirst = ClippingNode::create(first);
    clipFirst->addChild(rect(0, 0, 40, 40, Color4B(255, 0, 0, 255)));
    Sprite* second = whiteSprite(30, 0, 10, 40);
    auto* clipSecond = ClippingNode::create(second);
    clipSecond->addChild(rect(0, 0, 40, 40, Color4B(0, 255, 0, 255)));
    scene->addChild(clipFirst);
    scene->addChild(clipSecond);
    show(scene);
    EXPECT_TRUE(pixelIs(5, 20, kRed));
    EXPECT_TRUE(pixelIs(35, 20, kGreen));

    // The first strip swaps sides; the second turns a quarter about its middle into a band
    // across the frame (40 x 10 points around y = 20).
    first->setPosition(30, 0);
    second->setAnchorPoint(Vec2(0.5f, 0.5f));
    second->setPosition(20, 20);
    second->setRotation(90);
    step();
    EXPECT_TRUE(pixelIs(35, 30, kRed));
    EXPECT_TRUE(pixelIs(5, 30, kBlack));
    EXPECT_TRUE(pixelIs(5, 20, kGreen));
    EXPECT_TRUE(pixelIs(35, 20, kGreen));
    EXPECT_TRUE(pixelIs(20, 35, kBlack));
    EXPECT_TRUE(pixelIs(20, 5, kBlack));
}

// Each node's clearing step counts as one draw of 4 vertices, whether its quad over the viewport
// is drawn or its bit is known clear already (put back by the sibling before it).
TEST_F(ClippingTest, EachNodesClearingStepCountsAsOneDraw) {
    auto batchesWith = [&](int nodes) {
        auto* scene = Scene::create();
        for (int i = 0; i < nodes; ++i) {
            auto* clip = ClippingNode::create(whiteSprite(static_cast<float>(i * 4), 0, 4, 40));
            clip->addChild(rect(0, 0, 40, 40, Color4B(255, 0, 0, 255)));
            scene->addChild(clip);
        }
        show(scene);
        return director->getRenderer()->getDrawnBatches();
    };
    const ssize_t one = batchesWith(1);
    const ssize_t four = batchesWith(4);
    // Each node: the clearing step, its stencil's draw and its child's.
    EXPECT_EQ(four - one, 3 * 3);
}
