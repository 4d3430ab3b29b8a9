// Model nodes drawn as pixels: a textured, lit cube from both bundle forms and from OBJ, depth,
// culling, the lit/unlit switch, the cache, and the faults a model file could cause.
#include <gtest/gtest.h>

#include "quillon/2d/QLLight.h"
#include "quillon/3d/QLAttachNode.h"
#include "quillon/3d/QLMeshSkin.h"
#include "quillon/3d/QLMeshVertexIndexData.h"
#include "quillon/3d/QLSkeleton3D.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/3d/QLSprite3DMaterial.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"
#include "tests/quillon/3d/ModelFrameFixture.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class Sprite3DTest : public ModelFrameTest {
protected:
    std::string cubeFile(const std::string& name, const std::string& texture, bool binary) {
        const TestModel model = cubeModel(texture);
        return folder.write(name + (binary ? ".q3b" : ".q3t"), binary ? binaryBundle(model) : jsonBundle(model));
    }
};

class Sprite3DFormTest : public Sprite3DTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Sprite3DFormTest, TexturedCubeDrawsLitWithDepth) {
    writeImage("green.png", 0x00FF00FF);
    writeImage("red.png", 0xFF0000FF);
    Sprite3D* front = Sprite3D::create(cubeFile("front", "red.png", GetParam()));
    Sprite3D* back = Sprite3D::create(cubeFile("back", "green.png", GetParam()));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(front->getName(), "box");  // one root node: its parts are the model node's meshes
    ASSERT_EQ(front->getMeshCount(), 1);
    front->setRotation3D(Vec3(20, 30, 0));
    back->setPosition3D(Vec3(0.6f, 0.4f, -2));
    show(back);
    show(front);
    step();
    if (getenv("QL3D_FRAMES")) writeFrame(std::string(getenv("QL3D_FRAMES")) + "/cubes.png");
    // The red cube in front hides the green one behind it; beside it the green one shows.
    const uint32_t centre = frame->pixel(32, 32);
    EXPECT_GT(channel(centre, 24), 150) << std::hex << centre;
    EXPECT_LT(channel(centre, 16), 40) << std::hex << centre;
    const uint32_t behind = frame->pixel(44, 42);
    EXPECT_GT(channel(behind, 16), 100) << std::hex << behind;
    EXPECT_TRUE(near(frame->pixel(2, 2), 0x000000FF));
    EXPECT_FALSE(front->areMaterialsLit());

    // A light that reaches the model switches it to lit materials: a face turned away darkens.
    auto* light = DirectionLight::create(Vec3(0, 0, -1), Color3B(255, 255, 255));
    scene->addChild(light);
    step();
    EXPECT_TRUE(front->areMaterialsLit());
    auto* material = dynamic_cast<Sprite3DMaterial*>(front->getMesh()->getMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getMaterialType(), Sprite3DMaterial::MaterialType::Diffuse);
    const uint32_t lit = frame->pixel(32, 32);
    EXPECT_GT(channel(lit, 24), 60);
    writeFrame(folder.file("lit.png"));
    if (getenv("QL3D_FRAMES")) writeFrame(std::string(getenv("QL3D_FRAMES")) + "/cube-lit.png");

    // A light mask sharing no bit with the light keeps the model unlit.
    front->setLightMask(0);
    step();
    EXPECT_FALSE(front->areMaterialsLit());
}

INSTANTIATE_TEST_SUITE_P(BothForms, Sprite3DFormTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Json"; });

// The built-ins are picked at the first draw: a model under a light builds its lit program
// only, and one whose mesh is asked for before any draw has a material at once, with the
// culling and depth test a mesh's first material gets.
TEST_F(Sprite3DTest, BuiltInMaterialsArePickedAtTheFirstDraw) {
    GLProgramCache* programs = GLProgramCache::getInstance();
    const std::string path = cubeFile("cube", "none.png", true);
    scene->addChild(DirectionLight::create(Vec3(0, 0, -1), Color3B(255, 255, 255)));
    Sprite3D* lit = Sprite3D::create(path);
    ASSERT_NE(lit, nullptr);
    show(lit);
    step();
    ASSERT_TRUE(lit->areMaterialsLit());
    const size_t built = programs->size();
    // The unlit textured program was not built for it: asking for it now builds it.
    programs->getGLProgram("Shader3DPositionTexture");
    EXPECT_EQ(programs->size(), built + 1);

    Sprite3D* asked = Sprite3D::create(path);
    ASSERT_NE(asked, nullptr);
    Mesh* mesh = asked->getMesh();
    ASSERT_NE(mesh, nullptr);
    Material* material = mesh->getMaterial();
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->getStateBlock(), nullptr);
    EXPECT_TRUE(material->getStateBlock()->isCullFace());
    EXPECT_TRUE(material->getStateBlock()->isDepthTest());
    show(asked);
    step();
    EXPECT_TRUE(asked->areMaterialsLit());
}

TEST_F(Sprite3DTest, ObjModelWithMaterialsDraws) {
    writeImage("blue.png", 0x0000FFFF);
    folder.write("quad.mtl", "newmtl paint\nmap_Kd blue.png\n");
    const std::string obj = folder.write("quad.obj",
                                         "mtllib quad.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\no quad\nusemtl paint\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
    Sprite3D* sprite = Sprite3D::create(obj);
    ASSERT_NE(sprite, nullptr);
    show(sprite);
    step();
    const uint32_t centre = frame->pixel(32, 32);
    EXPECT_GT(channel(centre, 8), 200) << std::hex << centre;
    EXPECT_LT(channel(centre, 24), 40) << std::hex << centre;
}

TEST_F(Sprite3DTest, BoxCullingAndBoundsFollowTheNode) {
    Sprite3D* cube = Sprite3D::create(cubeFile("cube", "none.png", true));
    ASSERT_NE(cube, nullptr);
    show(cube);
    step();
    Renderer* renderer = director->getRenderer();
    const ssize_t drawnInside = renderer->getDrawnBatches();
    EXPECT_GE(drawnInside, 1);
    EXPECT_FLOAT_EQ(cube->getAABB()._max.x, 0.5f);

    cube->setPosition3D(Vec3(50, 0, 0));
    EXPECT_FLOAT_EQ(cube->getAABB()._max.x, 50.5f);
    step();
    EXPECT_EQ(renderer->getDrawnBatches(), drawnInside - 1);  // outside the frustum: not queued

    // A model node with a child is never culled.
    cube->addChild(Node::create());
    step();
    EXPECT_EQ(renderer->getDrawnBatches(), drawnInside);

    // Without meshes the box stays empty and the bounding rectangle has negative size.
    Sprite3D* empty = Sprite3D::create();
    EXPECT_LT(empty->getBoundingBox().size.width, 0);
}

TEST_F(Sprite3DTest, CullingTheCallerSetIsNotUndoneByTheLightingSwitch) {
    Sprite3D* cube = Sprite3D::create(cubeFile("cube", "none.png", false));
    ASSERT_NE(cube, nullptr);
    show(cube);
    step();
    cube->setCullFaceEnabled(false);
    cube->setCullFace(GL_FRONT);
    scene->addChild(DirectionLight::create(Vec3(0, 0, -1), Color3B(255, 255, 255)));
    step();
    ASSERT_TRUE(cube->areMaterialsLit());
    RenderState::StateBlock* block = cube->getMesh()->getMaterial()->getStateBlock();
    EXPECT_FALSE(block->isCullFace());
    EXPECT_EQ(block->getCullFaceSide(), static_cast<GLenum>(GL_FRONT));
    cube->getMesh()->setTexture(static_cast<Texture2D*>(nullptr));
    cube->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_FALSE(block->isCullFace());
    EXPECT_TRUE(block->isDepthTest());
}

TEST_F(Sprite3DTest, SecondNodeOfAPathBuildsFromTheCache) {
    const std::string path = cubeFile("shared", "none.png", true);
    Sprite3D* first = Sprite3D::create(path);
    ASSERT_NE(first, nullptr);
    std::remove(path.c_str());  // the second must not need the file
    Sprite3D* second = Sprite3D::create(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getMeshVertexDatas().at(0), second->getMeshVertexDatas().at(0));
    EXPECT_NE(first->getMesh()->getGLProgramState(), second->getMesh()->getGLProgramState());
    // A missing texture gives the shared placeholder, opaque red.
    EXPECT_EQ(first->getMesh()->getTexture(), Mesh::getDummyTexture());
}

TEST_F(Sprite3DTest, PartsWithoutMeshDataOrWithTooManyBonesAreSkipped) {
    TestModel model = cubeModel("none.png");
    TestModel::Node stray;
    stray.id = "stray";
    stray.parts.push_back({"nothing", "skin", {}});
    model.nodes.push_back(stray);
    TestModel::Node skeleton;
    skeleton.id = "b0";
    skeleton.skeleton = true;
    TestModel::Node* parent = &skeleton;
    TestModel::Node many;
    many.id = "many";
    TestModel::Part part{"cube", "skin", {}};
    for (int i = 0; i < 61; ++i) {
        part.bones.push_back({"b" + std::to_string(i), Mat4()});
        if (i > 0) {
            TestModel::Node bone;
            bone.id = "b" + std::to_string(i);
            parent->children.push_back(bone);
            parent = &parent->children.back();
        }
    }
    many.parts.push_back(part);
    model.nodes.push_back(many);
    model.nodes.push_back(skeleton);
    ::testing::internal::CaptureStdout();
    Sprite3D* sprite = Sprite3D::create(folder.write("odd.q3b", binaryBundle(model)));
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(log.find("model part 'nothing' of node 'stray' has no mesh data and is skipped"), std::string::npos);
    EXPECT_NE(log.find("61 bones, the skinned shaders take 60"), std::string::npos);
    EXPECT_EQ(sprite->getMeshCount(), 0);  // three roots: only child model nodes, of which one was made
    EXPECT_NE(sprite->getChildByName("box"), nullptr);
    EXPECT_EQ(sprite->getChildByName("stray"), nullptr);
}

TEST_F(Sprite3DTest, CreateRefusesShortPathsAndUnknownFiles) {
    // A short name is reported and answered with null, as a file that does not load is.
    for (const char* shortPath : {"a.b", "", "x"}) {
        SCOPED_TRACE(shortPath);
        reports.clear();
        EXPECT_EQ(Sprite3D::create(shortPath), nullptr);
        EXPECT_EQ(reports, std::vector<std::string>{"invalid filename for Sprite3D"});
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Sprite3D::create(folder.file("missing.q3b")), nullptr);
    EXPECT_EQ(Sprite3D::create(folder.write("cube.txt", "x")), nullptr);
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
