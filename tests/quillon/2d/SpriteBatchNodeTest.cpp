// Batch nodes and sprites in batch mode: the atlas in drawing order, growth, removal and
// re-indexing, dirty quads rewritten in batch space, hidden subtrees, and the batch drawn as
// pixels with one draw call.
#include <gtest/gtest.h>

#include <cstring>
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

class BatchTest : public SpriteSceneTest {
protected:
    void SetUp() override {
        SpriteSceneTest::SetUp();
        image("pair.png", 16, 8, "-fill red -draw 'rectangle 0,0 7,7' -fill lime -draw 'rectangle 8,0 15,7'");
        texture = director->getTextureCache()->addImage(path("pair.png"));
        ASSERT_NE(texture, nullptr);
    }
    Sprite* red() { return Sprite::createWithTexture(texture, Rect(0, 0, 8, 8)); }
    Sprite* green() { return Sprite::createWithTexture(texture, Rect(8, 0, 8, 8)); }
    // The sprites of the batch in atlas order, checked against the atlas indices they hold.
    static std::vector<Sprite*> atlasOrder(SpriteBatchNode* batch) {
        const std::vector<Sprite*>& all = batch->getDescendants();
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->getAtlasIndex(), static_cast<ssize_t>(i));
        EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), static_cast<ssize_t>(all.size()));
        return all;
    }
    static ColoredTexturedQuad atlasQuad(SpriteBatchNode* batch, Sprite* sprite) {
        return batch->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()];
    }
    static Vec3 bottomLeft(Sprite* sprite) { return sprite->getQuad().bottomLeft.position; }
    // The sprite's quad, every byte, is the one at its index in the atlas.
    static bool quadIsInAtlas(SpriteBatchNode* batch, Sprite* sprite) {
        const ColoredTexturedQuad own = sprite->getQuad(), drawn = atlasQuad(batch, sprite);
        return memcmp(&own, &drawn, sizeof own) == 0;
    }
    Texture2D* texture = nullptr;
};

}  // namespace

TEST_F(BatchTest, TheAtlasGrowsByAThirdAndKeepsEveryQuad) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
    for (int i = 0; i < 29; ++i) batch->addChild(red());
    LogLines log;
    batch->addChild(green());
    EXPECT_TRUE(log.has("quillon: SpriteBatchNode: resizing TextureAtlas capacity from [29] to [40]."));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40);
    EXPECT_EQ(atlasOrder(batch).size(), 30u);
}

TEST_F(BatchTest, TheAtlasFollowsTheDrawingOrderOfTheTree) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    Sprite* parent = red();
    Sprite* front = green();
    Sprite* behind = green();
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    batch->addChild(parent);
    // Appended as parent, then its children in child order.
    EXPECT_EQ(atlasOrder(batch), (std::vector<Sprite*>{parent, front, behind}));
    batch->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(atlasOrder(batch), (std::vector<Sprite*>{behind, parent, front}));

    // Changing a child's Z through its setter re-sorts the atlas at the next visit.
    Sprite* other = red();
    batch->addChild(other, 5);
    batch->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    other->setLocalZOrder(-5);
    batch->visit(director->getRenderer(), Mat4::IDENTITY, 0);
    EXPECT_EQ(atlasOrder(batch), (std::vector<Sprite*>{other, behind, parent, front}));

    // Removing from the middle lowers every later index and shrinks the atlas by the subtree.
    batch->removeChild(parent, true);
    EXPECT_EQ(atlasOrder(batch), (std::vector<Sprite*>{other}));
    EXPECT_EQ(parent->getAtlasIndex(), -1);
    EXPECT_EQ(front->getBatchNode(), nullptr);
    // A sprite that left is drawn in its own space again.
    EXPECT_EQ(parent->getTextureAtlas(), nullptr);
    EXPECT_EQ(parent->getQuad().topRight.position, Vec3(8, 8, 0));

    batch->removeChild(nullptr, true);
    batch->reorderChild(other, other->getLocalZOrder());
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_TRUE(atlasOrder(batch).empty());
    EXPECT_EQ(other->getBatchNode(), nullptr);
}

TEST_F(BatchTest, DirtyQuadsAreRewrittenInBatchSpaceAndHiddenSubtreesCollapse) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    Sprite* parent = red();
    parent->setPosition(20, 30);
    parent->setPositionZ(3);
    Sprite* child = green();
    child->setPosition(4, 4);
    parent->addChild(child);
    batch->addChild(parent);
    Renderer* renderer = director->getRenderer();
    batch->visit(renderer, Mat4::IDENTITY, 0);
    // Parent centred on (20, 30) with its Z; the child's origin at the parent's bottom left + (4, 4) - (4, 4).
    EXPECT_EQ(atlasQuad(batch, parent).bottomLeft.position, Vec3(16, 26, 3));
    EXPECT_EQ(atlasQuad(batch, child).bottomLeft.position, Vec3(16, 26, 0));
    EXPECT_FALSE(parent->isDirty());

    // Moving the parent marks its subtree once; the next draw folds the move into the child.
    parent->setPosition(30, 30);
    parent->setPosition(40, 30);
    EXPECT_TRUE(child->isDirty());
    batch->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(atlasQuad(batch, child).bottomLeft.position, Vec3(36, 26, 0));

    // An invisible parent collapses with its children and keeps its place.
    const ssize_t index = parent->getAtlasIndex();
    parent->setVisible(false);
    batch->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(parent->getAtlasIndex(), index);
    EXPECT_EQ(atlasQuad(batch, parent).topRight.position, Vec3(0, 0, 0));
    EXPECT_EQ(atlasQuad(batch, child).topRight.position, Vec3(0, 0, 0));
    parent->setVisible(true);
    batch->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(atlasQuad(batch, child).topRight.position, Vec3(44, 34, 0));

    // Colour reaches the atlas at once; flips at the next draw.
    parent->setOpacity(0);
    EXPECT_EQ(atlasQuad(batch, parent).topLeft.color, Color4B(0, 0, 0, 0));
    const Tex2F before = atlasQuad(batch, child).bottomLeft.uv;
    child->setFlippedX(true);
    batch->visit(renderer, Mat4::IDENTITY, 0);
    EXPECT_EQ(atlasQuad(batch, child).bottomRight.uv.u, before.u);
}

TEST_F(BatchTest, BatchesDrawInOneCallAndRefuseForeignChildren) {
    auto* scene = Scene::create();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    for (int i = 0; i < 4; ++i) {
        Sprite* sprite = i % 2 ? green() : red();
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(static_cast<float>(i * 16), 0);
        batch->addChild(sprite);
    }
    Sprite* big = red();
    big->setScale(2);
    big->setPosition(32, 40);
    batch->addChild(big);
    scene->addChild(batch);
    show(scene);
    EXPECT_TRUE(pixelIs(4, 4, kRed));
    EXPECT_TRUE(pixelIs(20, 4, kGreen));
    EXPECT_TRUE(pixelIs(12, 4, kBlack));
    EXPECT_TRUE(pixelIs(22, 46, kBlack));
    EXPECT_TRUE(pixelIs(34, 46, kRed));
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 1);

    // An empty batch queues nothing.
    batch->removeAllChildrenWithCleanup(true);
    step();
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 0);

    EXPECT_THROW(batch->addChild(Node::create()), AssertionRaised);
    EXPECT_THROW(batch->addChild(Sprite::create()), AssertionRaised);
    Sprite* parent = red();
    batch->addChild(parent);
    EXPECT_THROW(parent->addChild(Sprite::create()), AssertionRaised);
    EXPECT_THROW(parent->ignoreAnchorPointForPosition(true), AssertionRaised);
}

TEST_F(BatchTest, InsertedQuadsGrowTheAtlasAndSpritesOutliveTheirBatch) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    Sprite* letter = red();
    letter->setPosition(10, 10);
    batch->insertQuadFromSprite(letter, 29);
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40);
    EXPECT_EQ(atlasQuad(batch, letter).bottomLeft.position, Vec3(6, 6, 0));
    EXPECT_EQ(letter->getBatchNode(), batch);

    // A sprite held elsewhere when its batch goes is drawn on its own again.
    auto* own = SpriteBatchNode::createWithTexture(texture, 0);
    Sprite* kept = green();
    kept->retain();
    own->addChild(kept);
    drain();
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getAtlasIndex(), -1);
    kept->setOpacity(10);  // would write into the freed atlas otherwise
    kept->release();
}

// A batched sprite reports the quad its batch last drew (getQuad, the mesh of getPolygonInfo and
// the transform to the batch), moved or not since: through moves, new texture coordinates,
// colour, flips and a parent's move.
TEST_F(BatchTest, ABatchedSpriteReportsTheQuadItsBatchLastDrew) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    auto draw = [&] { batch->visit(director->getRenderer(), Mat4::IDENTITY, 0); };
    Sprite* sprite = red();
    sprite->setPosition(20, 30);
    batch->addChild(sprite);
    EXPECT_EQ(bottomLeft(sprite), Vec3(0, 0, 0));  // in its own space until the batch draws
    draw();
    EXPECT_EQ(bottomLeft(sprite), Vec3(16, 26, 0));
    EXPECT_TRUE(quadIsInAtlas(batch, sprite));

    sprite->setPosition(50, 30);
    EXPECT_EQ(bottomLeft(sprite), Vec3(16, 26, 0));
    EXPECT_EQ(sprite->getTransformToBatch().m[12], 16);
    draw();
    EXPECT_EQ(bottomLeft(sprite), Vec3(46, 26, 0));
    EXPECT_EQ(sprite->getTransformToBatch().m[12], 46);
    EXPECT_EQ(sprite->getPolygonInfo().triangles.vertices[1].position, Vec3(46, 26, 0));
    EXPECT_TRUE(quadIsInAtlas(batch, sprite));

    // New texture coordinates are the sprite's at once and the atlas's at the next draw.
    sprite->setTextureRect(Rect(8, 0, 8, 8));
    EXPECT_EQ(sprite->getQuad().bottomLeft.uv.u, 0.5f);
    EXPECT_EQ(atlasQuad(batch, sprite).bottomLeft.uv.u, 0.0f);
    EXPECT_EQ(bottomLeft(sprite), Vec3(46, 26, 0));
    draw();
    EXPECT_TRUE(quadIsInAtlas(batch, sprite));

    // A rect of another size: the moves after it place corners of that size about the anchor.
    sprite->setTextureRect(Rect(8, 0, 4, 6));
    draw();
    sprite->setPosition(50, 40);
    draw();
    EXPECT_EQ(bottomLeft(sprite), Vec3(48, 37, 0));
    EXPECT_EQ(sprite->getQuad().topRight.position, Vec3(52, 43, 0));
    EXPECT_TRUE(quadIsInAtlas(batch, sprite));
    sprite->setTextureRect(Rect(8, 0, 8, 8));

    // Colour goes into the atlas at once, beside the corners last drawn.
    sprite->setPosition(60, 30);
    draw();
    sprite->setOpacity(128);
    EXPECT_EQ(atlasQuad(batch, sprite).bottomLeft.position, Vec3(56, 26, 0));
    EXPECT_EQ(atlasQuad(batch, sprite).bottomLeft.color.a, 128);
    EXPECT_TRUE(quadIsInAtlas(batch, sprite));

    // A flip before the next draw mirrors the corners last drawn across the sprite's width.
    sprite->setFlippedX(true);
    EXPECT_EQ(bottomLeft(sprite), Vec3(8 - 56, 26, 0));
    draw();
    EXPECT_EQ(bottomLeft(sprite), Vec3(56, 26, 0));
    EXPECT_TRUE(quadIsInAtlas(batch, sprite));

    // A child's quad goes through its parent's transform to the batch as last drawn.
    Sprite* child = green();
    child->setPosition(4, 4);
    sprite->addChild(child);
    draw();
    EXPECT_EQ(bottomLeft(child), Vec3(56, 26, 0));
    sprite->setPosition(70, 30);
    EXPECT_EQ(bottomLeft(child), Vec3(56, 26, 0));
    draw();
    EXPECT_EQ(bottomLeft(child), Vec3(66, 26, 0));
    EXPECT_TRUE(quadIsInAtlas(batch, child));
}

// Re-sorting, removal and insertion by index move quads within the atlas, and a sprite can
// leave for the scene or another batch: each sprite still reports its own quad. Each move of the
// atlas comes after a second draw, which writes the moved corners into the atlas alone.
TEST_F(BatchTest, ASpriteKeepsItsQuadWhenTheAtlasMovesIt) {
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    Sprite* sprites[3] = {red(), green(), red()};
    for (Sprite* sprite : sprites) batch->addChild(sprite);
    Sprite *a = sprites[0], *b = sprites[1], *c = sprites[2];
    auto moveAndDraw = [](SpriteBatchNode* to, Sprite* const* moved, int count, float x) {
        for (int step = 0; step < 2; ++step) {
            for (int i = 0; i < count; ++i) moved[i]->setPosition(x + static_cast<float>(10 * (i + step)), 10);
            to->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);
        }
    };
    moveAndDraw(batch, sprites, 3, 10);
    c->setLocalZOrder(-1);
    batch->sortAllChildren();
    EXPECT_EQ(atlasOrder(batch), (std::vector<Sprite*>{c, a, b}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bottomLeft(sprites[i]), Vec3(static_cast<float>(16 + 10 * i), 6, 0));
        EXPECT_TRUE(quadIsInAtlas(batch, sprites[i]));
    }

    moveAndDraw(batch, sprites, 3, 30);
    batch->removeChild(c, true);
    EXPECT_EQ(atlasOrder(batch), (std::vector<Sprite*>{a, b}));
    EXPECT_EQ(bottomLeft(c), Vec3(0, 0, 0));
    EXPECT_EQ(bottomLeft(a), Vec3(36, 6, 0));
    EXPECT_EQ(bottomLeft(b), Vec3(46, 6, 0));
    EXPECT_TRUE(quadIsInAtlas(batch, a));
    EXPECT_TRUE(quadIsInAtlas(batch, b));

    // Into the scene, drawn on its own, then into another batch.
    a->retain();  // through the frames' pool drains
    batch->removeChild(a, true);
    auto* scene = Scene::create();
    scene->addChild(a);
    show(scene);
    EXPECT_EQ(bottomLeft(a), Vec3(0, 0, 0));
    scene->removeChild(a, false);
    SpriteBatchNode* other = SpriteBatchNode::createWithTexture(texture, 0);
    other->addChild(a);
    EXPECT_EQ(bottomLeft(a), Vec3(0, 0, 0));
    moveAndDraw(other, &a, 1, 40);

    // A quad inserted by index before a drawn sprite (as labels do) leaves that sprite's quad.
    Sprite* letter = green();
    letter->setPosition(40, 40);
    other->insertQuadFromSprite(letter, 0);
    EXPECT_EQ(bottomLeft(a), Vec3(46, 6, 0));
    EXPECT_EQ(bottomLeft(letter), Vec3(36, 36, 0));
    a->release();
}

// 16-bit indices cap a batch at 16384 sprites: a sprite past them, or one whose subtree would pass
// them, is refused with a line, and the batch goes on drawing what it holds.
TEST_F(BatchTest, ABatchAtItsCapRefusesMoreSprites) {
    const ssize_t cap = TextureAtlas::MAX_QUADS;
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, cap - 1);
    for (ssize_t i = 0; i + 1 < cap; ++i) batch->addChild(red());
    Sprite* pair = red();
    pair->addChild(green());
    LogLines log;
    batch->addChild(pair);
    EXPECT_EQ(pair->getParent(), nullptr);
    Sprite* last = red();
    batch->addChild(last);
    EXPECT_EQ(last->getParent(), batch);
    Sprite* extra = green();
    batch->addChild(extra, 0, "extra");
    EXPECT_EQ(extra->getParent(), nullptr);
    last->addChild(green());
    EXPECT_EQ(last->getChildrenCount(), 0);
    EXPECT_TRUE(log.has("a batch draws at most 16384 sprites")) << log.text();
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), cap);
    EXPECT_EQ(batch->getDescendants().size(), static_cast<size_t>(cap));
    EXPECT_EQ(atlasQuad(batch, last).bottomLeft.position, bottomLeft(last));
}
