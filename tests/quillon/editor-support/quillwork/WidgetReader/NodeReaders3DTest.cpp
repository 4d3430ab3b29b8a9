// The 3D node readers: plain 3D nodes, models, lights, 3D particles, the 3D scene root with its
// sky box, and user cameras: their XML paths' values and defaults, and their tables turned into
// nodes on the headless GL context.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <cmath>
#include <fstream>

#include "phone/foundation/AppFolders.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLCameraBackgroundBrush.h"
#include "quillon/2d/QLLight.h"
#include "quillon/2d/QLActionManager.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/QLQwbSerializer.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLGameNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLLight3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNode3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLParticle3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLSprite3DReader.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLUserCameraReader.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLRenderState.h"
#include "tests/quillon/2d/FrameSceneFixture.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"

namespace quillwork::testing {
namespace {

// Drives the readers through two steps: XML text is parsed and written as a FlatBuffers table into
// the fixture's one builder, and that table then goes back to the reader, which makes or fills a
// node from it. Because the builder is shared, a conversion discards the table before it, so a
// test finishes with one table before asking for the next. Tables built by hand in the same
// builder cover input that the XML cases do not give. Some state lives outside the fixture, such
// as the scene's sky box slot and the serializer's sprite sheet list, and is cleared around its
// use.
const char* const kFaces = "<LeftImage Path=\"scenes/sky_left.png\"/><RightImage Path=\"scenes/sky_right.png\"/>"
                           "<UpImage Path=\"scenes/sky_up.png\"/><DownImage Path=\"scenes/sky_down.png\"/>"
                           "<ForwardImage Path=\"scenes/sky_front.png\"/><BackImage Path=\"scenes/sky_back.png\"/>";

// Holds the parser, the builder and a temporary folder for one test. Pointers returned by the
// helpers point into the builder's buffer, so they live only as long as that buffer is left alone.
class NodeReaders3DTest : public quillon::testing::FrameSceneTest {
protected:
    NodeReaders3DTest() : FrameSceneTest(64, 64, 10.0) {}
    // The resource folders have to be in place before the base class starts its scene, so the
    // order here matters. The temporary folder comes first among the roots, which lets a test add
    // its own model file beside the built resources.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/ql-readers3d-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        phone::AppFolders::setBundleRoots({dir, std::string(ZESTREL_BINARY_DIR) + "/resources",
                                           std::string(ZESTREL_SOURCE_DIR) + "/resources"});
        // The shared FileUtils is dropped after the roots change and made anew at once, so the
        // instance the tests use is created with the new roots already set.
        quillon::FileUtils::destroyInstance();
        quillon::FileUtils::getInstance();
        // A fatal failure inside the base SetUp only returns from that function. The macro checks
        // for it and leaves this SetUp too, so the steps below do not run on a half-built scene.
        ASSERT_NO_FATAL_FAILURE(FrameSceneTest::SetUp());
        // The brush sits in a static slot of the reader, not in the fixture. A test that expects a
        // camera to have no scene sky box depends on the slot being empty at the start.
        GameNode3DReader::clearSkyBoxBrush();
    }
    // GoogleTest calls this even when SetUp failed part way. Materials and the record of loaded
    // material folders are dropped together: they are static state that would otherwise carry over
    // into the next test in the process.
    void TearDown() override {
        GameNode3DReader::clearSkyBoxBrush();
        quillon::PUMaterialCache::getInstance()->removeAllMaterials();
        quillon::PUParticleSystem3D::forgetLoadedMaterialFolders();
        FrameSceneTest::TearDown();
        quillon::FileUtils::destroyInstance();
        // The name stays empty when mkdtemp failed, and then there is no folder to remove.
        if (!dir.empty()) phone::AppFolders::removeItem(dir);
    }
    // Converts one XML element and returns the finished table as T. The result points into the
    // builder, so the next call, or a Clear, makes it invalid; copy out what is needed before
    // converting again. T is not checked against what the reader wrote: GetRoot only reinterprets
    // the bytes, so the caller must name the matching type.
    template <typename T>
    const T* fromXml(NodeReaderProtocol* reader, const std::string& xmlText) {
        document.Parse(xmlText.c_str());
        // An ASSERT macro contains a plain return and would not compile in a function with a
        // result, hence EXPECT. The text is printed so that a failure in a loop shows which input
        // was malformed.
        EXPECT_FALSE(document.Error()) << xmlText;
        // A finished builder has to be cleared before another table can be started in it.
        builder.Clear();
        builder.Finish(reader->buildOptionsFromXml(document.RootElement(), &builder));
        return flatbuffers::GetRoot<T>(builder.GetBufferPointer());
    }
    // The same root without its concrete type, which is the form the readers take. It refers to
    // whatever was finished last in the builder.
    const flatbuffers::Table* table() const { return flatbuffers::GetRoot<flatbuffers::Table>(builder.GetBufferPointer()); }
    // Goes the whole way from XML to node. A null result means either that the reader made nothing
    // or that it made a node of another type than N, since the cast gives null for both.
    template <typename N>
    N* fromElement(NodeReaderProtocol* reader, const std::string& xmlText) {
        fromXml<flatbuffers::Table>(reader, xmlText);
        return dynamic_cast<N*>(reader->createNodeFromOptions(table()));
    }
    // FlatBuffers returns null for a struct that was not stored. The value -9 on each axis is
    // expected by no test here, so a missing struct fails the comparison instead of crashing it.
    static quillon::Vec3 vec(const qwb::Float3Struct* v) { return v ? quillon::Vec3(v->x(), v->y(), v->z()) : quillon::Vec3(-9, -9, -9); }

    std::string dir;
    tinyxml2::XMLDocument document;
    flatbuffers::FlatBufferBuilder builder;
};

// Converts an empty element for the defaults, then a filled one for the values. The first table is
// gone once the second is built, which is why the common options are fetched again from the new
// one.
TEST_F(NodeReaders3DTest, node3DTableFromXml) {
    const auto* bare = fromXml<qwb::Node3DOptions>(Node3DReader::getInstance(), "<Node3D/>");
    EXPECT_EQ(vec(bare->position3D()), quillon::Vec3(0, 0, 0));
    EXPECT_EQ(vec(bare->rotation3D()), quillon::Vec3(0, 0, 0));
    // Without a "Scale3D" child the node keeps scale 1 (a scale of 0 would hide it).
    EXPECT_EQ(vec(bare->scale3D()), quillon::Vec3(1, 1, 1));
    EXPECT_EQ(bare->cameraFlagMode(), 0);
    const qwb::NodeOptions* common = bare->nodeOptions();
    // Fatal on purpose: the checks below read through this pointer.
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->name()->str(), "");
    EXPECT_TRUE(common->visible());
    EXPECT_EQ(common->alpha(), 255);
    EXPECT_EQ(common->scale()->x(), 1.0f);
    EXPECT_EQ(common->anchorPoint()->x(), 0.0f);
    ASSERT_NE(common->layoutComponent(), nullptr);
    // An absent callback name is left out of the table and reads as null, unlike the node's name,
    // which is stored as an empty string.
    EXPECT_EQ(common->callBackName(), nullptr);

    const auto* set = fromXml<qwb::Node3DOptions>(
        Node3DReader::getInstance(),
        "<Node3D Name=\"n\" ActionTag=\"9\" Tag=\"4\" Alpha=\"300\" VisibleForFrame=\"true\" UserData=\"u\" "
        "CameraFlagMode=\"6\" RotationSkewX=\"5\" ZOrder=\"3\"><Position3D X=\"2\"/><Rotation3D Z=\"30\" X=\"10\"/>"
        "<Scale3D X=\"2\" Y=\"3\" Z=\"4\"/><CColor R=\"10\" G=\"20\" B=\"30\"/><Size X=\"5\" Y=\"5\"/></Node3D>");
    // Only X is given for the position, so Y and Z fall back to 0. The rotation shows the same for
    // Y, and that the order of the attributes does not matter.
    EXPECT_EQ(vec(set->position3D()), quillon::Vec3(2, 0, 0));
    EXPECT_EQ(vec(set->rotation3D()), quillon::Vec3(10, 0, 30));
    EXPECT_EQ(vec(set->scale3D()), quillon::Vec3(2, 3, 4));
    EXPECT_EQ(set->cameraFlagMode(), 6);
    common = set->nodeOptions();
    EXPECT_EQ(common->name()->str(), "n");
    EXPECT_EQ(common->actionTag(), 9);
    EXPECT_EQ(common->tag(), 4);
    // Alpha keeps only its low byte and is not clamped: 300 is 256 + 44, so 44 is stored and not
    // 255.
    EXPECT_EQ(common->alpha(), 300 & 0xFF);
    EXPECT_FALSE(common->visible());  // only "True" is true
    EXPECT_EQ(common->customProperty()->str(), "u");
    // The plain node options repeat the 3D values: position X comes from Position3D and scale Y
    // from Scale3D, as the element has no 2D counterparts.
    EXPECT_EQ(common->position()->x(), 2.0f);
    EXPECT_EQ(common->scale()->y(), 3.0f);
    EXPECT_EQ(common->color()->r(), 10);
    // CColor has no alpha attribute here, and a missing one counts as opaque.
    EXPECT_EQ(common->color()->a(), 255);
    // Not 3D sources: skew, Z order and size stay at zero.
    EXPECT_EQ(common->rotationSkew()->x(), 0.0f);
    EXPECT_EQ(common->zOrder(), 0);
    EXPECT_EQ(common->size()->x(), 0.0f);
}

// Uses applyOptions on an existing node first, because only then can a child be present when the
// mask is set; the second half lets the reader make the node itself.
TEST_F(NodeReaders3DTest, a3DNodeIsPlacedInSpaceWithItsCameraMaskOnItsChildren) {
    fromXml<flatbuffers::Table>(
        Node3DReader::getInstance(),
        "<Node3D Name=\"n\" CameraFlagMode=\"65540\"><Position3D X=\"1\" Y=\"2\" Z=\"3\"/><Rotation3D Y=\"90\"/>"
        "<Scale3D X=\"2\" Y=\"2\" Z=\"5\"/></Node3D>");
    quillon::Node* node = quillon::Node::create();
    quillon::Node* child = quillon::Node::create();
    // The child is added before the options are applied, so the mask check below shows that the
    // value is passed down to children the node already has.
    node->addChild(child);
    Node3DReader::getInstance()->applyOptions(node, table());
    EXPECT_EQ(node->getName(), "n");
    EXPECT_EQ(node->getPosition3D(), quillon::Vec3(1, 2, 3));
    EXPECT_NEAR(node->getRotation3D().y, 90, 1e-3);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleZ(), 5.0f);
    // 65540 is 65536 + 4; the part above 16 bits is cut off and 4 is left.
    EXPECT_EQ(node->getCameraMask(), 4);  // the low 16 bits
    EXPECT_EQ(child->getCameraMask(), 4);

    quillon::Node* plain = fromElement<quillon::Node>(Node3DReader::getInstance(), "<Node3D Name=\"p\"/>");
    ASSERT_NE(plain, nullptr);
    // The default scale of 1 has to survive the whole way into the node, on Z as well as on X.
    EXPECT_EQ(plain->getScaleX(), 1.0f);
    EXPECT_EQ(plain->getScaleZ(), 1.0f);
    EXPECT_EQ(plain->getCameraMask(), 0);
}

TEST_F(NodeReaders3DTest, modelTablesAndModels) {
    // A light name gives the bit of its number, so LIGHT12 is 1 << 12 = 4096. The last three cases
    // are just past the range, in lower case, and with a trailing letter; each gives 0 and not a
    // neighbouring light.
    struct Case {
        const char* attributes;
        int lightFlag;
    } flags[] = {{"", 0}, {"LightFlag=\"LIGHT0\"", 1}, {"LightFlag=\"LIGHT12\"", 4096},
                 {"LightFlag=\"LIGHT13\"", 0}, {"LightFlag=\"light3\"", 0}, {"LightFlag=\"LIGHT3x\"", 0}};
    for (const Case& c : flags) {
        const auto* options =
            fromXml<qwb::Sprite3DOptions>(Sprite3DReader::getInstance(), std::string("<Sprite3D ") + c.attributes + "/>");
        EXPECT_EQ(options->lightFlag(), c.lightFlag) << c.attributes;
        ASSERT_NE(options->node3DOptions(), nullptr);
    }
    // For a model file "Normal" is stored as 1 and the other two as 0. Images use the same words
    // the other way round, as the scene root's faces show, so the two mappings must not be merged.
    struct TypeCase {
        const char* type;
        int resourceType;
    } types[] = {{"Normal", 1}, {"Default", 0}, {"MarkedSubImage", 0}};
    for (const TypeCase& c : types) {
        const auto* options = fromXml<qwb::Sprite3DOptions>(
            Sprite3DReader::getInstance(),
            std::string("<Sprite3D><FileData Type=\"") + c.type + "\" Path=\"m.obj\" Plist=\"p\"/></Sprite3D>");
        EXPECT_EQ(options->fileData()->resourceType(), c.resourceType) << c.type;
        // The sheet name in the XML is "p", yet an empty string is stored: a model file carries no
        // sprite sheet.
        EXPECT_EQ(options->fileData()->plistFile()->str(), "") << c.type;
    }

    auto* cube = fromElement<quillon::Sprite3D>(
        Sprite3DReader::getInstance(),
        "<Sprite3D Name=\"box\" IsFlipped=\"True\" RunAction3D=\"True\" Alpha=\"128\"><CColor R=\"200\" G=\"100\" B=\"50\"/>"
        "<Position3D X=\"1\" Y=\"2\" Z=\"3\"/><Scale3D X=\"1\" Y=\"1\" Z=\"1\"/>"
        "<FileData Type=\"Default\" Path=\"scenes/cube.obj\"/></Sprite3D>");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getName(), "box");
    EXPECT_EQ(cube->getMeshCount(), 1);
    EXPECT_EQ(cube->getPosition3D(), quillon::Vec3(1, 2, 3));
    // The table holds 0 when no light is named, but the node gets 1. Passing the 0 on would leave
    // the model with no light in its mask.
    EXPECT_EQ(cube->getLightMask(), 1u);  // no flag: the first light
    EXPECT_EQ(cube->getOpacity(), 128);
    EXPECT_EQ(cube->getColor(), quillon::Color3B(200, 100, 50));
    // IsFlipped ends up in the mesh material's state block, so this is where the flag can be
    // observed: culling is on and the culled side is set explicitly.
    quillon::RenderState::StateBlock* state = cube->getMesh()->getMaterial()->getStateBlock();
    EXPECT_TRUE(state->isCullFace());
    EXPECT_EQ(state->getCullFaceSide(), static_cast<GLenum>(0x0404));
    // A model without an animation runs none.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(cube), 0);

    // An animated model runs its animation for ever.
    quillon::testing::TestModel walker = quillon::testing::walkerModel();
    // Only the model file is written to the folder, without images, so its material must not name
    // a texture.
    walker.materials[0].textures.clear();
    // The folder is the first bundle root, so the bare file name in the XML below is enough to
    // find it.
    quillon::testing::writeFile(dir + "/walker.q3t", quillon::testing::jsonBundle(walker));
    auto* animated = fromElement<quillon::Sprite3D>(
        Sprite3DReader::getInstance(),
        "<Sprite3D RunAction3D=\"True\" LightFlag=\"LIGHT2\"><FileData Path=\"walker.q3t\"/></Sprite3D>");
    ASSERT_NE(animated, nullptr);
    EXPECT_GT(animated->getMeshCount(), 0);
    // LIGHT2 is 1 << 2 = 4. A named light replaces the fallback of 1 and is not added to it, which
    // would give 5.
    EXPECT_EQ(animated->getLightMask(), 4u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActionsInTarget(animated), 1);

    // Missing or outside the resources: an empty model node with its options.
    for (const char* path : {"scenes/none.obj", "../resources/scenes/cube.obj"}) {
        // Joined to a root called "resources", the second path leads back to the cube that loaded
        // above. Zero meshes therefore means the path was refused, not that the file was absent.
        auto* empty = fromElement<quillon::Sprite3D>(
            Sprite3DReader::getInstance(),
            std::string("<Sprite3D Name=\"e\" RunAction3D=\"True\"><FileData Path=\"") + path + "\"/></Sprite3D>");
        ASSERT_NE(empty, nullptr) << path;
        EXPECT_EQ(empty->getMeshCount(), 0) << path;
        EXPECT_EQ(empty->getName(), "e") << path;
    }
}

// The reader does not return the light itself but a container node with the light as its only
// child, so the checks go through getChildren. The table's own defaults are tested first, then the
// lights made from them.
TEST_F(NodeReaders3DTest, lightTablesAndLights) {
    const auto* bare = fromXml<qwb::Light3DOptions>(Light3DReader::getInstance(), "<Light3D/>");
    EXPECT_TRUE(bare->enable());
    EXPECT_EQ(bare->type(), 0);
    EXPECT_EQ(bare->flag(), 0);
    EXPECT_EQ(bare->intensity(), 1.0f);
    EXPECT_EQ(bare->range(), 5.0f);
    EXPECT_EQ(bare->outerAngle(), 30.0f);
    // Still the table of the empty element above, as nothing has been built since.
    auto* container = dynamic_cast<quillon::Node*>(Light3DReader::getInstance()->createNodeFromOptions(table()));
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->getChildrenCount(), 1);
    auto* sun = dynamic_cast<quillon::DirectionLight*>(container->getChildren().at(0));
    ASSERT_NE(sun, nullptr);
    // With no rotation given, the light made by default points along positive Z. The distance is
    // compared with a tolerance so that rounding in the direction does not matter.
    EXPECT_NEAR(sun->getDirection().distance(quillon::Vec3(0, 0, 1)), 0, 1e-5);
    EXPECT_EQ(sun->getColor(), quillon::Color3B(255, 255, 255));
    EXPECT_TRUE(sun->isEnabled());
    EXPECT_EQ(static_cast<int>(sun->getLightFlag()), 0);

    // Expected results per element. Enable is true when the attribute is absent, but a present
    // value must be exactly "True", so "true" in the spot case switches the light off.
    struct Case {
        const char* attributes;
        quillon::LightType type;
        int flag;
        bool enabled;
        float intensity;
    } cases[] = {
        {"Type=\"POINT\" Flag=\"LIGHT3\" Intensity=\"0.5\" Range=\"9\"", quillon::LightType::POINT, 8, true, 0.5f},
        {"Type=\"SPOT\" OuterAngle=\"60\" Enable=\"true\"", quillon::LightType::SPOT, 0, false, 1},
        {"Type=\"AMBIENT\" Enable=\"True\" Flag=\"LIGHT12\"", quillon::LightType::AMBIENT, 4096, true, 1},
        // A negative intensity is no light at all rather than a broken contract.
        {"Type=\"DIRECTIONAL\" Intensity=\"-2\"", quillon::LightType::DIRECTIONAL, 0, true, 0},
    };
    for (const Case& c : cases) {
        quillon::Node* node =
            fromElement<quillon::Node>(Light3DReader::getInstance(), std::string("<Light3D ") + c.attributes + "/>");
        ASSERT_NE(node, nullptr) << c.attributes;
        ASSERT_EQ(node->getChildrenCount(), 1) << c.attributes;
        auto* light = dynamic_cast<quillon::BaseLight*>(node->getChildren().at(0));
        ASSERT_NE(light, nullptr) << c.attributes;
        EXPECT_EQ(light->getLightType(), c.type) << c.attributes;
        EXPECT_EQ(static_cast<int>(light->getLightFlag()), c.flag) << c.attributes;
        EXPECT_EQ(light->isEnabled(), c.enabled) << c.attributes;
        EXPECT_FLOAT_EQ(light->getIntensity(), c.intensity) << c.attributes;
        // The casts pick the checks that suit the light's class. Only the point case gives a
        // range, 9; the spot case has none and falls back to 5.
        if (auto* point = dynamic_cast<quillon::PointLight*>(light)) {
            EXPECT_EQ(point->getRange(), 9.0f);
        }
        if (auto* spot = dynamic_cast<quillon::SpotLight*>(light)) {
            // The XML angle is the full cone in degrees and the light holds half of it in radians:
            // 60 / 2 = 30 degrees, which is about 0.5236.
            EXPECT_NEAR(spot->getOuterAngle(), 0.5236f, 1e-4);
            EXPECT_EQ(spot->getInnerAngle(), 0.0f);
            EXPECT_EQ(spot->getRange(), 5.0f);
        }
    }

    // The container carries the 3D options; an unknown type gives it no light.
    builder.Clear();
    // The inner table is written completely before its parent is started, as FlatBuffers does not
    // allow tables to be nested while being built.
    auto node3D = qwb::CreateNode3DOptions(builder, qwb::CreateNodeOptionsDirect(builder, "odd"));
    builder.Finish(qwb::CreateLight3DOptions(builder, node3D, true, 7));
    quillon::Node* odd = Light3DReader::getInstance()->createNodeFromOptions(table());
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getName(), "odd");
    // The container is still returned, so one bad light does not make its whole node disappear.
    EXPECT_EQ(odd->getChildrenCount(), 0);
}

TEST_F(NodeReaders3DTest, particleSystemsStartWithOrWithoutTheirScript) {
    EXPECT_EQ(fromXml<qwb::Particle3DOptions>(Particle3DReader::getInstance(),
                                              "<Particle3D><FileData Type=\"Normal\" Path=\"a.pu\"/></Particle3D>")
                  ->fileData()
                  ->resourceType(),
              1);
    auto* sparks = fromElement<quillon::PUParticleSystem3D>(
        Particle3DReader::getInstance(),
        "<Particle3D Name=\"sparks\"><Position3D X=\"1\"/><FileData Path=\"scenes/particles3d/scripts/sparks.pu\"/>"
        "</Particle3D>");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getName(), "sparks");
    EXPECT_EQ(sparks->getPosition3D(), quillon::Vec3(1, 0, 0));
    // The child count is what tells a loaded script from a failed one, because the state is
    // Running in both.
    EXPECT_EQ(sparks->getChildrenCount(), 1);  // its technique
    EXPECT_EQ(sparks->getState(), quillon::ParticleSystem3D::State::Running);

    // A missing script, and one reached by leaving the root and coming back in. Both still give a
    // started system, only without a technique, so callers need no null check for a bad path.
    for (const char* path : {"scenes/particles3d/scripts/none.pu", "../resources/scenes/particles3d/scripts/sparks.pu"}) {
        auto* empty = fromElement<quillon::PUParticleSystem3D>(
            Particle3DReader::getInstance(), std::string("<Particle3D><FileData Path=\"") + path + "\"/></Particle3D>");
        ASSERT_NE(empty, nullptr) << path;
        EXPECT_EQ(empty->getChildrenCount(), 0) << path;
        EXPECT_EQ(empty->getState(), quillon::ParticleSystem3D::State::Running) << path;
    }
}

TEST_F(NodeReaders3DTest, sceneRootTables) {
    // Enabled needs "True" and no SkyBoxValid of "False"; the second and third case swap the
    // attributes to show that their order has no say. The mask is 1 when absent, but text that is
    // no number gives 0.
    struct Case {
        const char* attributes;
        bool enabled;
        int mask;
    } cases[] = {
        {"SkyBoxEnabled=\"True\"", true, 1},
        {"SkyBoxEnabled=\"True\" SkyBoxValid=\"False\"", false, 1},
        {"SkyBoxValid=\"False\" SkyBoxEnabled=\"True\"", false, 1},
        {"SkyBoxEnabled=\"true\" skyBoxMask=\"x\"", false, 0},
        {"skyBoxMask=\"6\"", false, 6},
    };
    for (const Case& c : cases) {
        const auto* options =
            fromXml<qwb::GameNode3DOptions>(GameNode3DReader::getInstance(), std::string("<GameNode3D ") + c.attributes + "/>");
        EXPECT_EQ(options->skyBoxEnabled(), c.enabled) << c.attributes;
        EXPECT_EQ(options->skyBoxMask(), c.mask) << c.attributes;
        // The face table exists even when the element names no image, and the strings below are
        // empty rather than null.
        ASSERT_NE(options->backImage(), nullptr);
        EXPECT_EQ(options->name()->str(), "");
        EXPECT_EQ(options->userData()->str(), "");
        EXPECT_EQ(options->frameEvent()->str(), "");
    }
    // The serializer is a singleton that gathers sheet names over conversions. It is emptied first
    // so that the exact list can be compared, and again afterwards so that nothing is left for
    // later tests.
    QwbSerializer* serializer = QwbSerializer::getInstance();
    serializer->clearSpriteSheets();
    const auto* faces = fromXml<qwb::GameNode3DOptions>(
        GameNode3DReader::getInstance(),
        "<GameNode3D Name=\"w\" UseDefaultLight=\"True\"><UpImage Type=\"MarkedSubImage\" Path=\"u\" Plist=\"sky.plist\"/>"
        "<DownImage Type=\"Normal\" Path=\"d\" Plist=\"no.plist\"/></GameNode3D>");
    EXPECT_EQ(faces->upImage()->resourceType(), 1);
    EXPECT_EQ(faces->downImage()->resourceType(), 0);
    EXPECT_TRUE(faces->useDefaultLight());
    // Only the face stored as a sheet frame adds its sheet. The "Normal" face names a plist as
    // well, but that one is not listed.
    EXPECT_EQ(serializer->spriteSheetNames(&builder), std::vector<std::string>{"sky.plist"});
    serializer->clearSpriteSheets();
}

// The order of the steps carries the test: the root fills the static slot, cameras made afterwards
// read it, and a later root empties it. A camera's brush therefore depends on which root was read
// last before it.
TEST_F(NodeReaders3DTest, theSceneRootMakesTheSkyBoxOnlyFromSixFacesAndCamerasTakeIt) {
    quillon::Node* root = fromElement<quillon::Node>(
        GameNode3DReader::getInstance(),
        std::string("<GameNode3D Name=\"world\" UserData=\"u\" SkyBoxEnabled=\"True\">") + kFaces + "</GameNode3D>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "world");
    // User data has no place on a plain node, so it is kept in an attached component, found by its
    // fixed name.
    auto* extension = dynamic_cast<ComExtensionData*>(root->getComponent(ComExtensionData::COMPONENT_NAME));
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(extension->getCustomProperty(), "u");
    quillon::CameraBackgroundSkyBoxBrush* sky = GameNode3DReader::getSkyBoxBrush();
    ASSERT_NE(sky, nullptr);

    // A camera without a sky box of its own takes the scene's; one with six faces its own.
    auto* taking = fromElement<quillon::Camera>(UserCameraReader::getInstance(), "<UserCamera/>");
    ASSERT_NE(taking, nullptr);
    // The very same brush object is expected, not an equal one, so the camera shares the scene's
    // brush.
    EXPECT_EQ(taking->getBackgroundBrush(), sky);
    auto* own = fromElement<quillon::Camera>(UserCameraReader::getInstance(),
                                             std::string("<UserCamera SkyBoxEnabled=\"True\">") + kFaces + "</UserCamera>");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->getBackgroundBrush(), nullptr);
    EXPECT_NE(own->getBackgroundBrush(), sky);
    EXPECT_EQ(own->getBackgroundBrush()->getBrushType(), quillon::CameraBackgroundBrush::BrushType::SKYBOX);
    // One face missing: the scene's sky box again.
    auto* incomplete = fromElement<quillon::Camera>(
        UserCameraReader::getInstance(),
        std::string("<UserCamera SkyBoxEnabled=\"True\">") + kFaces + "<BackImage Path=\"scenes/none.png\"/></UserCamera>");
    // The face list already holds a good BackImage; the later element of the same name replaces
    // it, which leaves five usable faces.
    ASSERT_NE(incomplete, nullptr);
    EXPECT_EQ(incomplete->getBackgroundBrush(), sky);

    // A second root with five faces clears the slot; a camera then keeps the brush it was made with.
    const std::string five = std::string("<GameNode3D SkyBoxEnabled=\"True\">") + kFaces +
                             "<LeftImage Path=\"../resources/scenes/sky_left.png\"/></GameNode3D>";
    // The appended LeftImage again replaces the good one. Its file exists, but the path leaves the
    // resources and is refused, so this root has only five faces.
    ASSERT_NE(fromElement<quillon::Node>(GameNode3DReader::getInstance(), five), nullptr);
    EXPECT_EQ(GameNode3DReader::getSkyBoxBrush(), nullptr);
    auto* plain = fromElement<quillon::Camera>(UserCameraReader::getInstance(), "<UserCamera/>");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->getBackgroundBrush(), nullptr);
    EXPECT_NE(plain->getBackgroundBrush()->getBrushType(), quillon::CameraBackgroundBrush::BrushType::SKYBOX);
    // The first root's brush lives on with the cameras that hold it.
    EXPECT_EQ(taking->getBackgroundBrush()->getBrushType(), quillon::CameraBackgroundBrush::BrushType::SKYBOX);
}

TEST_F(NodeReaders3DTest, userCameraTablesFromXml) {
    const auto* bare = fromXml<qwb::UserCameraOptions>(UserCameraReader::getInstance(), "<UserCamera/>");
    EXPECT_EQ(bare->fov(), 60.0f);
    EXPECT_EQ(bare->clipNear(), 1.0f);
    EXPECT_EQ(bare->clipFar(), 1000.0f);
    EXPECT_EQ(bare->cameraFlag(), 0);
    EXPECT_FALSE(bare->skyBoxEnabled());
    ASSERT_NE(bare->node3DOptions(), nullptr);
    // Each of the six faces is stored as a table with an empty path, so code that reads a camera
    // table finds no null face.
    for (const qwb::ResourceData* face : {bare->leftImage(), bare->rightImage(), bare->upImage(), bare->downImage(),
                                          bare->forwardImage(), bare->backImage()}) {
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->path()->str(), "");
        EXPECT_EQ(face->resourceType(), 0);
    }
    // Every field is in the table, the defaults too.
    EXPECT_TRUE(reinterpret_cast<const flatbuffers::Table*>(bare)->CheckField(qwb::UserCameraOptions::VT_FOV));

    // A name gives a bit, so USER3 is 1 << 3 = 8, and a number in CameraFlagData wins over it
    // whichever comes first. A number of 0 counts as not given. An unknown name gives 0, and the
    // second mode attribute does not stand in for it.
    struct Case {
        const char* attributes;
        int flag;
    } flags[] = {
        {"UserCameraFlagMode=\"USER3\"", 8},
        {"UserCameraFlagMode=\"USER3\" CameraFlagData=\"5\"", 5},
        {"CameraFlagData=\"5\" UserCameraFlagMode=\"USER3\"", 5},
        {"UserCameraFlagMode=\"USER3\" CameraFlagData=\"0\"", 8},
        {"UserCameraFlagMode=\"USER9\" UserCameraFlagMode2=\"USER1\"", 0},
        {"UserCameraFlagMode=\"DEFAULT\"", 1},
    };
    for (const Case& c : flags) {
        EXPECT_EQ(fromXml<qwb::UserCameraOptions>(UserCameraReader::getInstance(),
                                                  std::string("<UserCamera ") + c.attributes + "/>")
                      ->cameraFlag(),
                  c.flag)
            << c.attributes;
    }
    EXPECT_FALSE(fromXml<qwb::UserCameraOptions>(UserCameraReader::getInstance(),
                                                 "<UserCamera SkyBoxEnabled=\"True\" SkyBoxValid=\"False\"/>")
                     ->skyBoxEnabled());
    // Defaults apply only to what is absent as a whole. A field of view that is no number becomes
    // 0 and not 60, and a ClipPlane without Y gives a far plane of 0 and not 1000.
    const auto* clip = fromXml<qwb::UserCameraOptions>(UserCameraReader::getInstance(),
                                                       "<UserCamera Fov=\"x\"><ClipPlane X=\"0.5\"/></UserCamera>");
    EXPECT_EQ(clip->fov(), 0.0f);
    EXPECT_EQ(clip->clipNear(), 0.5f);
    EXPECT_EQ(clip->clipFar(), 0.0f);

    QwbSerializer* serializer = QwbSerializer::getInstance();
    serializer->clearSpriteSheets();
    // The returned table is not needed; the call is made for the sheet names it leaves with the
    // serializer.
    fromXml<qwb::UserCameraOptions>(UserCameraReader::getInstance(),
                                    "<UserCamera><LeftImage Type=\"PlistSubImage\" Plist=\"a.plist\"/>"
                                    "<RightImage Type=\"Normal\" Plist=\"b.plist\"/></UserCamera>");
    EXPECT_EQ(serializer->spriteSheetNames(&builder), std::vector<std::string>{"a.plist"});
    serializer->clearSpriteSheets();
}

TEST_F(NodeReaders3DTest, userCamerasFromTables) {
    auto* camera = fromElement<quillon::Camera>(UserCameraReader::getInstance(), "<UserCamera/>");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getType(), quillon::Camera::Type::PERSPECTIVE);
    EXPECT_EQ(camera->getNearPlane(), 1.0f);
    EXPECT_EQ(camera->getFarPlane(), 1000.0f);
    EXPECT_EQ(static_cast<int>(camera->getCameraFlag()), 0);
    // Kept as the reference for a camera without any sky box: SetUp emptied the scene's slot, so
    // this is what a camera has from its creation.
    quillon::CameraBackgroundBrush* createdWith = camera->getBackgroundBrush();

    // Two separate settings with similar names: CameraFlagData sets which camera this is, while
    // CameraFlagMode is the mask of the node, like on other 3D nodes. Here they end up as 1 and 2.
    auto* placed = fromElement<quillon::Camera>(
        UserCameraReader::getInstance(),
        "<UserCamera Name=\"eye\" CameraFlagData=\"65537\" CameraFlagMode=\"2\"><Position3D X=\"1\" Y=\"2\" Z=\"9\"/>"
        "<ClipPlane X=\"0.1\" Y=\"50\"/></UserCamera>");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getName(), "eye");
    EXPECT_EQ(static_cast<int>(placed->getCameraFlag()), 1);  // the low 16 bits
    EXPECT_EQ(placed->getPosition3D(), quillon::Vec3(1, 2, 9));
    EXPECT_EQ(placed->getCameraMask(), 2);
    EXPECT_EQ(placed->getFarPlane(), 50.0f);
    // Brushes are compared by type, with a null brush counted as NONE, because each camera may
    // have a brush object of its own.
    EXPECT_EQ(placed->getBackgroundBrush() ? placed->getBackgroundBrush()->getBrushType() : quillon::CameraBackgroundBrush::BrushType::NONE,
              createdWith ? createdWith->getBrushType() : quillon::CameraBackgroundBrush::BrushType::NONE);

    // Equal clip planes make no camera.
    EXPECT_EQ(fromElement<quillon::Camera>(UserCameraReader::getInstance(), "<UserCamera><ClipPlane/></UserCamera>"), nullptr);

    // A table without 3D options still makes a camera.
    builder.Clear();
    // An offset of 0 leaves the 3D options out of the table, so the reader sees null there. The
    // last argument is the camera flag checked below.
    builder.Finish(qwb::CreateUserCameraOptions(builder, 0, 45, 1, 10, 4));
    auto* bare = dynamic_cast<quillon::Camera*>(UserCameraReader::getInstance()->createNodeFromOptions(builder.GetBufferPointer() ? table() : nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(static_cast<int>(bare->getCameraFlag()), 4);
}

}  // namespace
}  // namespace quillwork::testing
