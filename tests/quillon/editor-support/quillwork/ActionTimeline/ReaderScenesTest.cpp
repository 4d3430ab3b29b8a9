// The editor scenes of resources/scenes for each node-reader family, converted from their XML at
// build time: 2D particles and a tile map, sounds, an armature, bones and skeletons, and a 3D
// scene with its sky box, camera, lights, model and particles. Each is loaded by the scene loader,
// checked field by field and drawn on the headless context.
#include <gtest/gtest.h>

#include <cstdlib>

#include "phone/foundation/AppFolders.h"
#include "phone/gl/GLContext.h"
#include "phone/graphics/Image.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLCameraBackgroundBrush.h"
#include "quillon/2d/QLLight.h"
#include "quillon/2d/QLParticleSystemQuad.h"
#include "quillon/2d/QLScene.h"
#include "quillon/2d/QLSprite.h"
#include "quillon/2d/QLTMXTiledMap.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBoneNode.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLSkeletonNode.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLArmature.h"
#include "quillon/editor-support/quillwork/QLArmatureAnimation.h"
#include "quillon/editor-support/quillwork/QLArmatureDataManager.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameNode3DReader.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/platform/QLFileUtils.h"
#include "tests/quillon/2d/FrameSceneFixture.h"

namespace quillwork::testing {
namespace {

using quillon::QWLoader;

// Loads converted scene files through QWLoader::createNode, checks the node tree that comes back,
// then shows it in a scene and looks at the pixels drawn. The fixture points file lookup at the
// build's resources before the base set-up, and empties the armature and particle material caches
// after each test, so a test does not start with what another loaded. The 2D tests that draw call
// flat() first, because their pixel checks count scene units as pixels on a black ground. Moving
// content is stepped a fixed number of frames before it is measured.
class ReaderScenesTest : public quillon::testing::FrameSceneTest {
protected:
    ReaderScenesTest() : FrameSceneTest(320, 240, 100.0) {}
    // The order matters: the bundle roots are set first, then the file utilities are destroyed and
    // made anew, so the instance the tests use is created with the roots already in place.
    void SetUp() override {
        // The generated resources alone: the build puts everything the scenes name there.
        phone::AppFolders::setBundleRoots({std::string(ZESTREL_BINARY_DIR) + "/resources"});
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        // A fatal failure inside the base set-up returns only from that function; the macro makes
        // this one stop as well.
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
    }
    // Runs after each test, also those that loaded no armature or particles. The armature data is
    // named by its full path, which the file utilities resolve, so it must be removed before they
    // are destroyed in the last step. The caches are emptied while the base fixture is still up.
    void TearDown() override {
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(
            quillon::FileUtils::getInstance()->fullPathForFilename("armature/walker.json"));
        quillon::PUMaterialCache::getInstance()->removeAllMaterials();
        // The cached materials and the record of the folders they came from are dropped together,
        // so the next test starts with neither.
        quillon::PUParticleSystem3D::forgetLoadedMaterialFolders();
        FrameSceneTest::TearDown();
        quillon::FileUtils::destroyInstance();
    }
    // The 2D projection lets a node's position be used as a pixel position, and the opaque black
    // clear colour is what litPixels counts against. The 3D scene is drawn without this call.
    void flat() {
        director->setProjection(quillon::Director::Projection::_2D);
        director->setClearColor(quillon::Color4F(0, 0, 0, 1));
    }
    // With ZESTREL_TEST_FRAMES set, the frame is written there as NAME.png to be looked at.
    void keep(const std::string& name) {
        const char* folder = std::getenv("ZESTREL_TEST_FRAMES");
        if (!folder) return;
        // The framebuffer read takes what is bound, so the test's own frame is bound first.
        frame->bind();
        phone::GLContext::readFramebuffer(frameWidth, frameHeight)->writeToFile(std::string(folder) + "/" + name + ".png");
    }
    // How many pixels of the box (x, y, w, h) are not black.
    int litPixels(int x0, int y0, int w, int h) const {
        int lit = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                // A pixel is packed as red, green, blue, alpha from the high byte down. The mask
                // drops alpha, so opaque black, 0x000000FF, gives 0 and is not counted, while
                // 0x010000FF is.
                if ((frame->pixel(x, y) & 0xFFFFFF00u) != 0) ++lit;
            }
        }
        return lit;
    }
    // Gives -1 both when the node has no such component and when it is of another type, since
    // dynamic_cast of null is null. That differs from the tags checked here: 21, 31 and 41.
    static int actionTagOf(quillon::Node* node) {
        auto* data = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::COMPONENT_NAME));
        return data ? data->getActionTag() : -1;
    }
};

TEST_F(ReaderScenesTest, particlesAndATileMap) {
    flat();
    quillon::Node* root = QWLoader::createNode("scenes/nodes2d.qwb");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 3);
    auto* ground = dynamic_cast<quillon::TMXTiledMap*>(root->getChildByName("ground"));
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getPosition(), quillon::Vec2(96, 24));
    EXPECT_TRUE(ground->getContentSize().equals(quillon::Size(128, 64)));  // the map's, not the editor's
    EXPECT_EQ(ground->getTag(), 2);
    EXPECT_EQ(actionTagOf(ground), 21);
    auto* sparks = dynamic_cast<quillon::ParticleSystemQuad*>(root->getChildByName("sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getPosition(), quillon::Vec2(160, 150));
    EXPECT_EQ(sparks->getBlendFunc().src, 770u);
    EXPECT_EQ(sparks->getBlendFunc().dst, 771u);
    EXPECT_EQ(sparks->getPositionType(), quillon::ParticleSystem::PositionType::EMITTER);
    EXPECT_EQ(sparks->getTotalParticles(), 120);
    // This child is expected to keep its place in the tree and its position although it is no
    // particle system, which is why the root counts three children.
    quillon::Node* missing = root->getChildByName("missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(dynamic_cast<quillon::ParticleSystem*>(missing), nullptr);
    EXPECT_EQ(missing->getPosition(), quillon::Vec2(10, 20));

    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(root);
    show(scene);
    // The emitter needs some frames to send out particles before they can be counted.
    for (int i = 0; i < 40; ++i) step();
    keep("nodes2d");
    // The top row of tiles, first kind then second, and the sparks above the emitter.
    EXPECT_TRUE(pixelIs(110, 80, 0x30A040FF));
    // The map covers x 96 to 224 and y 24 to 88, with y counted from the bottom. The point 32 to
    // the right of the first falls on the next tile, (110, 40) on a lower row, and (60, 80) left
    // of the map.
    EXPECT_TRUE(pixelIs(142, 80, 0xC09030FF));
    EXPECT_TRUE(pixelIs(110, 40, 0xC09030FF));
    EXPECT_TRUE(pixelIs(60, 80, 0x000000FF));
    // The box runs from x 130 to 189 and starts at the emitter's own height, 150. The map ends at
    // 88, so no tile can add to the count.
    EXPECT_GT(litPixels(130, 150, 60, 60), 30);
}

// Nothing is drawn here, only the tree is read. Each component is looked up on its node under the
// same name as the node.
TEST_F(ReaderScenesTest, soundsAreNodesWithTheirComponents) {
    quillon::Node* root = QWLoader::createNode("scenes/audio.qwb");
    ASSERT_NE(root, nullptr);
    quillon::Node* theme = root->getChildByName("theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->getPosition(), quillon::Vec2(20, 30));
    auto* music = dynamic_cast<ComAudio*>(theme->getComponent("theme"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getFile(), "sounds/theme.ogg");
    EXPECT_TRUE(music->isLoop());
    // Loading the scene sets the file and the loop flag but must not start the music.
    EXPECT_FALSE(music->startedTheBackgroundMusic());
    auto* click = dynamic_cast<ComAudio*>(root->getChildByName("click")->getComponent("click"));
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->getFile(), "sounds/click.wav");
    EXPECT_FALSE(click->isLoop());
}

TEST_F(ReaderScenesTest, armaturesWalkAndPose) {
    flat();
    quillon::Node* root = QWLoader::createNode("scenes/armature.qwb");
    ASSERT_NE(root, nullptr);
    auto* walker = dynamic_cast<Armature*>(root->getChildByName("walker"));
    auto* idler = dynamic_cast<Armature*>(root->getChildByName("idler"));
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(idler, nullptr);
    EXPECT_EQ(walker->getPosition(), quillon::Vec2(50, 30));
    EXPECT_EQ(actionTagOf(walker), 31);
    EXPECT_NE(walker->getBone("head"), nullptr);
    EXPECT_EQ(walker->getAnimation()->getCurrentMovementID(), "walk");
    EXPECT_TRUE(walker->getAnimation()->isPlaying());
    EXPECT_EQ(idler->getAnimation()->getCurrentMovementID(), "idle");
    // One figure plays and the other is paused in its movement; the comparison of frames below
    // rests on this difference.
    EXPECT_TRUE(idler->getAnimation()->isPause());

    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(root);
    show(scene);
    keep("armature-0");
    // A copy of the pixels, so the steps that follow cannot change it.
    const std::vector<uint8_t> first = frame->pixels();
    // Two boxes of 40 by 90 pixels, one around the walker at x 50 and one further right for the
    // idler, show that both figures are drawn.
    EXPECT_GT(litPixels(30, 20, 40, 90), 200);
    EXPECT_GT(litPixels(95, 20, 40, 90), 200);
    for (int i = 0; i < 15; ++i) step();
    keep("armature-15");
    // The walker has moved its limbs; the posed figure has not (above its feet, where the dust of
    // its steps comes and goes).
    const std::vector<uint8_t> later = frame->pixels();
    int walkerChanged = 0, idlerChanged = 0;
    for (int y = 45; y < 160; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Four bytes per pixel, rows from the bottom: with a width of 320, (50, 60) starts at
            // byte (60 * 320 + 50) * 4 = 77000. Only the three colour bytes are compared.
            const size_t at = (static_cast<size_t>(y) * frameWidth + x) * 4;
            const bool changed = first[at] != later[at] || first[at + 1] != later[at + 1] || first[at + 2] != later[at + 2];
            // The conditional yields one of the two counters itself, so the increment lands on it.
            // Column 82 lies in the gap between the two figures' boxes, which end at 69 and begin
            // at 95.
            if (changed) ++(x < 82 ? walkerChanged : idlerChanged);
        }
    }
    EXPECT_GT(walkerChanged, 20);
    EXPECT_EQ(idlerChanged, 0);
}

// The caches are emptied only in TearDown, so the second and third pass meet the armature data
// left by the first, after its scene has been drained. The figure must still be drawn then.
TEST_F(ReaderScenesTest, anArmatureSceneLoadedAgainStillShowsItsPictures) {
    flat();
    for (int pass = 0; pass < 3; ++pass) {
        quillon::Node* root = QWLoader::createNode("scenes/armature.qwb");
        ASSERT_NE(root, nullptr);
        quillon::Scene* scene = quillon::Scene::create();
        scene->addChild(root);
        show(scene);
        EXPECT_GT(litPixels(30, 20, 40, 90), 200) << pass;
        drain();
    }
}

TEST_F(ReaderScenesTest, aSkeletonWithItsBonesAndSkin) {
    flat();
    quillon::Node* root = QWLoader::createNode("scenes/bones.qwb");
    ASSERT_NE(root, nullptr);
    auto* skeleton = dynamic_cast<timeline::SkeletonNode*>(root->getChildByName("skeleton"));
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getPosition(), quillon::Vec2(40, 80));
    // Bones at any depth are counted: lower hangs under upper, not directly under the skeleton.
    EXPECT_EQ(skeleton->getAllSubBonesMap().size(), 2u);
    timeline::BoneNode* upper = skeleton->getBoneNode("upper");
    timeline::BoneNode* lower = skeleton->getBoneNode("lower");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->getDebugDrawLength(), 60.0f);
    EXPECT_EQ(upper->getBlendFunc().src, 770u);
    EXPECT_EQ(upper->getBlendFunc().dst, 771u);
    EXPECT_EQ(actionTagOf(upper), 41);
    EXPECT_EQ(lower->getParent(), upper);
    // The position is relative to upper, so lower begins 60 along it, which is upper's own drawn
    // length.
    EXPECT_EQ(lower->getPosition(), quillon::Vec2(60, 0));
    EXPECT_EQ(lower->getRotationSkewX(), -30.0f);
    EXPECT_EQ(lower->getDebugDrawLength(), 40.0f);
    EXPECT_EQ(lower->getRootSkeletonNode(), skeleton);
    auto* hand = dynamic_cast<quillon::Sprite*>(lower->getChildByName("hand"));
    ASSERT_NE(hand, nullptr);

    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(root);
    show(scene);
    keep("bones");
    // The hand, 40 along the lower bone turned up by 30 degrees: (40 + 60 + 34.6, 80 + 20).
    EXPECT_TRUE(pixelIs(135, 100, 0xF0D020FF));
    // Were the lower bone not turned, the hand would sit at 40 + 60 + 40 = 140, 80, close to this
    // point, so it has to be dark.
    EXPECT_TRUE(pixelIs(135, 80, 0x000000FF, 40));
}

TEST_F(ReaderScenesTest, a3DSceneWithItsSkyBoxCameraLightsModelAndParticles) {
    quillon::Node* world = QWLoader::createNode("scenes/scene3d.qwb");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->getName(), "world");
    EXPECT_EQ(dynamic_cast<ComExtensionData*>(world->getComponent(ComExtensionData::COMPONENT_NAME))->getCustomProperty(),
              "sky");
    // The camera took the root's sky box; the slot is empty again once the load is over, so no
    // later scene's camera meets this one's sky.
    auto* eye = dynamic_cast<quillon::Camera*>(world->getChildByName("eye"));
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(eye->getBackgroundBrush(), nullptr);
    EXPECT_EQ(eye->getBackgroundBrush()->getBrushType(), quillon::CameraBackgroundBrush::BrushType::SKYBOX);
    EXPECT_EQ(GameNode3DReader::getSkyBoxBrush(), nullptr);
    EXPECT_EQ(eye->getCameraFlag(), quillon::CameraFlag::USER1);
    EXPECT_EQ(eye->getPosition3D(), quillon::Vec3(0, 1, 6));
    EXPECT_NEAR(eye->getNearPlane(), 0.1f, 1e-6);
    EXPECT_EQ(eye->getFarPlane(), 100.0f);

    quillon::Node* sunNode = world->getChildByName("sun");
    ASSERT_NE(sunNode, nullptr);
    // The light is not the named node itself but its only child; the fill light is reached the
    // same way.
    ASSERT_EQ(sunNode->getChildrenCount(), 1);
    auto* sun = dynamic_cast<quillon::DirectionLight*>(sunNode->getChildren().at(0));
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->getIntensity(), 0.9f);
    EXPECT_EQ(sun->getLightFlag(), quillon::LightFlag::LIGHT0);
    auto* fill = dynamic_cast<quillon::AmbientLight*>(world->getChildByName("fill")->getChildren().at(0));
    ASSERT_NE(fill, nullptr);

    quillon::Node* stage = world->getChildByName("stage");
    ASSERT_NE(stage, nullptr);
    auto* box = dynamic_cast<quillon::Sprite3D*>(stage->getChildByName("box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMeshCount(), 1);
    EXPECT_EQ(box->getLightMask(), 1u);
    EXPECT_EQ(box->getCameraMask(), 2);
    EXPECT_EQ(box->getScaleZ(), 1.4f);
    EXPECT_EQ(box->getColor(), quillon::Color3B(230, 120, 60));
    auto* sparks = dynamic_cast<quillon::PUParticleSystem3D*>(stage->getChildByName("sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getState(), quillon::ParticleSystem3D::State::Running);
    EXPECT_EQ(sparks->getCameraMask(), 2);

    quillon::Scene* scene = quillon::Scene::create();
    scene->addChild(world);
    show(scene);
    for (int i = 0; i < 40; ++i) step();
    keep("scene3d");
    // Sky at the top corners, the ground face of the sky below, the lit orange cube on the left
    // and the sparks on the right.
    const uint32_t sky = frame->pixel(4, 236);
    EXPECT_GT(sky & 0xFF00u, 0x6000u) << std::hex << sky;  // blue
    const uint32_t cube = frame->pixel(110, 120);
    // The model's colour is 230, 120, 60, a gap of 170 between red and blue. Asking for only 40
    // leaves room for the lighting to darken it.
    EXPECT_GT((cube >> 24) & 0xFF, ((cube >> 8) & 0xFF) + 40) << std::hex << cube;  // more red than blue
    EXPECT_GT(litPixels(200, 90, 60, 90), 20);
}

}  // namespace
}  // namespace quillwork::testing
