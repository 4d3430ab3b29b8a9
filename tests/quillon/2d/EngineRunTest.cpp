// The boundary between two engine runs, each in a GL context of its own: a GL object a run leaves
// behind (kept past the Director's end) neither draws in the next run nor, when it goes there,
// deletes the next run's objects that carry the same GL names.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLSpriteBatchNode.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTextureCache.h"
#include "tests/quillon/base/LogTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class EngineRunTest : public SpriteSceneTest {
protected:
    // A batch of one sprite of the picture's colour, in the middle of the frame's left or right half.
    SpriteBatchNode* batchOf(const std::string& picture, float x) {
        Texture2D* texture = director->getTextureCache()->addImage(path(picture));
        if (!texture) return nullptr;
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x, 32);
        batch->addChild(sprite);
        return batch;
    }
    // The Director's end, then a new run in a new context, as the game map's next opening.
    void nextRun() {
        director->end();
        static_cast<DisplayLinkDirector*>(director)->mainLoop();
        frame.reset();
        frame = std::make_unique<GLFrame>(frameWidth, frameHeight);
        ASSERT_TRUE(frame->complete());
        FileUtils::getInstance();
        director = Director::getInstance();
        clockFrom(director, &now);
        frame->install(director);
        director->setProjection(Director::Projection::_2D);
        director->setClearColor(Color4F(0, 0, 0, 1));
    }
};

}  // namespace

TEST_F(EngineRunTest, AnAtlasKeptFromAnEndedRunDrawsNothingAndGoesWithoutTouchingTheNextRun) {
    image("red.png", 16, 16, "-fill red -draw 'rectangle 0,0 15,15'");
    image("lime.png", 16, 16, "-fill lime -draw 'rectangle 0,0 15,15'");
    SpriteBatchNode* first = batchOf("red.png", 16);
    ASSERT_NE(first, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(first);
    show(scene);
    ASSERT_TRUE(pixelIs(16, 32, 0xFF0000FF));
    // Kept past the end (the atlas holds its texture): GL objects, without the nodes that held them.
    TextureAtlas* kept = first->getTextureAtlas();
    kept->retain();

    ASSERT_NO_FATAL_FAILURE(nextRun());
    LogLines log;
    SpriteBatchNode* fresh = batchOf("lime.png", 48);
    ASSERT_NE(fresh, nullptr);
    Scene* second = Scene::create();
    second->addChild(fresh);
    show(second);
    ASSERT_TRUE(pixelIs(48, 32, 0x00FF00FF));
    kept->drawQuads();
    kept->release();  // its buffers and texture carry the names of the new batch's
    step(2);
    EXPECT_TRUE(pixelIs(48, 32, 0x00FF00FF)) << "the new batch keeps its buffers and texture";
    EXPECT_TRUE(pixelIs(16, 32, 0x000000FF)) << "the kept atlas drew nothing";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(log.has("OpenGL error")) << log.text();
}
