// Guard for the sprite fast paths: a frame of awkward sprites (signed zeros, zero and negative
// scales, anchors at the corners, turned and skewed ones, children, hidden and flipped ones,
// depth), drawn in a batch node and auto-batched, written out byte for byte when
// QL_QUAD_DUMP names a file, so two builds can be compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// The renderer's CPU-side batch array, read after the frame: a derived type may name the
// protected member, and the pointer to it reads any renderer without a cast.
struct QuadBitsPeek : Renderer {
    static const ColoredTexturedVertex* verts(Renderer* r) { return r->*(&QuadBitsPeek::_triVertices); }
};

class QuadBitsTest : public SpriteSceneTest {
protected:
    void SetUp() override {
        SpriteSceneTest::SetUp();
        image("bits.png", 16, 8, "-fill red -draw 'rectangle 0,0 7,7' -fill lime -draw 'rectangle 8,0 15,7'");
        texture = director->getTextureCache()->addImage(path("bits.png"));
        ASSERT_NE(texture, nullptr);
    }
    void TearDown() override {
        if (out) std::fclose(out);
        SpriteSceneTest::TearDown();
    }
    void dump(const void* bytes, size_t size) {
        if (out) std::fwrite(bytes, 1, size, out);
    }
    // The awkward sprites, i varied, under `parent`.
    std::vector<Sprite*> populate(Node* parent) {
        std::vector<Sprite*> all;
        const float xs[] = {-0.0f, 0.0f, 3.5f, 31.25f, -7.0f, 100.0f, 1e-30f, 63.0f};
        const float scales[] = {1.0f, 0.125f, -1.0f, 0.0f, 2.0f, -0.0f};
        const Vec2 anchors[] = {Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 1), Vec2(0.25f, 0.75f)};
        for (int i = 0; i < 48; ++i) {
            Sprite* s = Sprite::createWithTexture(texture, Rect(i % 2 ? 8.0f : 0.0f, 0, 8, 8));
            s->setAnchorPoint(anchors[i % 4]);
            s->setScale(scales[i % 6], scales[(i / 6) % 6]);
            s->setPosition(xs[i % 8], xs[(i / 8 + 3) % 8]);
            if (i % 11 == 5) s->setRotation(30.0f);
            if (i % 13 == 7) s->setSkewX(10.0f);
            if (i % 9 == 4) s->setPositionZ(-0.0f);
            if (i % 9 == 8) s->setPositionZ(2.0f);
            if (i % 10 == 3) s->setFlippedX(true);
            if (i % 17 == 16) s->setVisible(false);
            parent->addChild(s, i % 3 - 1);
            all.push_back(s);
            if (i % 7 == 6) {
                Sprite* c = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
                c->setPosition(-0.0f, 4.0f);
                c->setScale(i % 2 ? 1.0f : -0.5f);
                s->addChild(c);
                all.push_back(c);
            }
        }
        return all;
    }
    void move(const std::vector<Sprite*>& all, float by) {
        for (size_t i = 0; i < all.size(); ++i) {
            Sprite* s = all[i];
            if (i % 5 == 0) continue;  // some stay
            s->setPosition(s->getPosition().x + by, s->getPosition().y == 0 ? -0.0f : s->getPosition().y);
        }
    }
    void dumpSprites(const std::vector<Sprite*>& all, bool batched) {
        for (Sprite* s : all) {
            const ColoredTexturedQuad q = s->getQuad();
            dump(&q, sizeof q);
            dump(s->getNodeToParentTransform().m, sizeof(float) * 16);
            if (batched) {
                dump(s->getTransformToBatch().m, sizeof(float) * 16);
                const ssize_t index = s->getAtlasIndex();
                dump(&index, sizeof index);
            } else {
                dump(s->getModelViewTransform().m, sizeof(float) * 16);
                const bool inside = s->isInsideBounds();
                dump(&inside, 1);
            }
        }
    }
    Texture2D* texture = nullptr;
    FILE* out = nullptr;
};

}  // namespace

TEST_F(QuadBitsTest, BatchedAndAutoBatchedQuadsOfAwkwardSprites) {
    if (const char* name = std::getenv("QL_QUAD_DUMP")) out = std::fopen(name, "wb");
    auto* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    batch->setPosition(1.5f, -0.0f);
    scene->addChild(batch);
    auto* plain = Node::create();
    scene->addChild(plain);
    const std::vector<Sprite*> batched = populate(batch);
    const std::vector<Sprite*> alone = populate(plain);
    show(scene);
    for (int f = 0; f < 3; ++f) {
        move(batched, 0.75f * static_cast<float>(f + 1));
        move(alone, 0.75f * static_cast<float>(f + 1));
        if (f == 1) {
            batched[3]->setLocalZOrder(5);
            alone[3]->setLocalZOrder(5);
        }
        step();
        TextureAtlas* atlas = batch->getTextureAtlas();
        dump(atlas->getQuads(), sizeof(ColoredTexturedQuad) * static_cast<size_t>(atlas->getTotalQuads()));
        dumpSprites(batched, true);
        dumpSprites(alone, false);
        // The quads the renderer filled for the plain sprites (those it drew).
        size_t drawn = 0;
        for (Sprite* s : alone) drawn += s->isVisible() && s->isInsideBounds() ? 4 : 0;
        dump(QuadBitsPeek::verts(director->getRenderer()), sizeof(ColoredTexturedVertex) * drawn);
        // Every batched sprite reports the quad its batch drew.
        for (Sprite* s : batched) {
            const ColoredTexturedQuad own = s->getQuad();
            EXPECT_EQ(memcmp(&own, &atlas->getQuads()[s->getAtlasIndex()], sizeof own), 0);
        }
    }
}

// A batched sprite turned and then unturned again, or skewed and unskewed, or given a new depth
// or scale, between moves: each frame its transform to the batch is its node transform, every
// element, and its quad the one in the atlas, placed by that transform.
TEST_F(QuadBitsTest, ABatchChildTurnedAndUnturnedAgainReportsItsNodeTransform) {
    auto* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    scene->addChild(batch);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
        batch->addChild(s);
        sprites.push_back(s);
    }
    show(scene);
    for (int f = 0; f < 6; ++f) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->setPosition(10.0f + static_cast<float>(f + 10 * static_cast<int>(i)), 20.0f);
        }
        if (f == 1) {
            sprites[0]->setRotation(30.0f);
            sprites[1]->setSkewX(15.0f);
            sprites[2]->setScale(2.0f);
        }
        if (f == 3) {
            sprites[0]->setRotation(0.0f);
            sprites[1]->setSkewX(0.0f);
        }
        // Depth and scale moved between plain moves: the transform to the batch takes them.
        if (f == 4) {
            sprites[2]->setPositionZ(1.5f);
            sprites[1]->setScaleY(0.5f);
        }
        if (f == 5) sprites[2]->setScaleZ(3.0f);
        step();
        for (Sprite* s : sprites) {
            EXPECT_EQ(memcmp(s->getTransformToBatch().m, s->getNodeToParentTransform().m, sizeof(float) * 16), 0)
                << "frame " << f;
            const ColoredTexturedQuad own = s->getQuad();
            EXPECT_EQ(memcmp(&own, &batch->getTextureAtlas()->getQuads()[s->getAtlasIndex()], sizeof own), 0);
        }
        if (f >= 3) {
            // Unturned again, 8 x 8 about its centre.
            const float x = 10.0f + static_cast<float>(f);
            EXPECT_EQ(sprites[0]->getQuad().bottomLeft.position, Vec3(x - 4, 16, 0)) << "frame " << f;
            EXPECT_EQ(sprites[0]->getQuad().topRight.position, Vec3(x + 4, 24, 0)) << "frame " << f;
        }
    }
}
