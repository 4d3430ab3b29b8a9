// The model bundle: container, reader, and the mesh, material, node, skin and animation
// sections in both forms, with the checks that keep a bad file from reaching past its data.
#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <cmath>
#include <sstream>

#include "quillon/3d/QLBundle3D.h"
#include "quillon/base/QLMacros.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"
#include "tests/quillon/base/LogTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// Reports from model contents must not be fatal: the hook records them and lets the load go on.
class BundleTest : public ::testing::Test {
protected:
    // A fatal report is thrown, which ends the test as a failure; the others are kept in order for
    // the test to compare.
    void SetUp() override {
        setAssertionHook([this](const AssertionInfo& info) {
            if (info.fatal) throw std::runtime_error(info.message ? info.message : "assertion");
            reports.push_back(info.message ? info.message : "");
        });
    }
    // The hook holds a pointer to this fixture, so it must go before the fixture does.
    void TearDown() override { setAssertionHook(nullptr); }

    // Writes the bytes to the temporary folder and loads them from there; the extension in the
    // name selects the binary or the JSON reader. Null means the container itself was refused. A
    // bad section shows only later, when it is loaded, which is why callers assert on this first.
    std::unique_ptr<Bundle3D> open(const std::string& name, const std::string& bytes) {
        std::unique_ptr<Bundle3D> bundle(Bundle3D::createBundle());
        if (!bundle->load(folder.write(name, bytes))) return nullptr;
        return bundle;
    }

    TempFolder folder;
    std::vector<std::string> reports;
};

TEST_F(BundleTest, ReaderCountsOnlyWholeElementsAndRefusesSeeksOutsideTheData) {
    // Six bytes: a little-endian 1 and two bytes that are too few for another uint32.
    char bytes[6] = {1, 0, 0, 0, 7, 7};
    BundleReader reader;
    reader.init(bytes, 6);
    uint32_t value = 0;
    EXPECT_TRUE(reader.readValue(&value));
    EXPECT_EQ(value, 1u);
    {
        LogLines log;
        // Two bytes left: a cut-off uint32 is a failed read, not a partly stale value.
        EXPECT_EQ(reader.read(&value, 4, 1), 0);
        EXPECT_NE(log.text().find("warning: bundle reader out of range"), std::string::npos);
    }
    // Origins follow fseek: 0 is the start, 2 the end. With six bytes, -1 and 7 from the start and
    // -7 from the end (position -1) all fall outside, while -4 from the end lands on 2.
    EXPECT_FALSE(reader.seek(-1, 0));
    EXPECT_FALSE(reader.seek(7, 0));
    EXPECT_FALSE(reader.seek(-7, 2));
    EXPECT_TRUE(reader.seek(-4, 2));
    EXPECT_EQ(reader.tell(), 2);

    char lying[8] = {10, 0, 0, 0, 'a', 'b', 'c', 'd'};  // a string of 10 bytes with 4 left
    reader.init(lying, 8);
    EXPECT_EQ(reader.readString(), "");
}

TEST_F(BundleTest, ContainerChecksExtensionIdentifierAndReferenceTable) {
    LogLines log;
    // One bundle takes all the loads of this test in turn, so the good files further down also
    // show that a refused load leaves it usable.
    std::unique_ptr<Bundle3D> bundle(Bundle3D::createBundle());
    EXPECT_FALSE(bundle->load(""));
    EXPECT_FALSE(bundle->load(folder.write("model.q3bx", "x")));
    // The lengths are given because the headers contain zero bytes, at which a plain C string
    // would end.
    EXPECT_FALSE(bundle->load(folder.write("bad.q3b", std::string("Q3BX\0\5", 6))));
    // The file stops right after the header, with no room for the reference count.
    EXPECT_FALSE(bundle->load(folder.write("short.q3b", std::string("Q3B\0\0\5", 6))));
    // A reference count far beyond what the file can hold is refused before any table is made.
    EXPECT_FALSE(bundle->load(folder.write("huge.q3b", Bytes().raw(std::string("Q3B\0\0\7", 6)).u32(0x40000000).data())));
    // The count of one is believable, but the entry has an empty id, so the failure names
    // reference 0 and not the table size.
    EXPECT_FALSE(bundle->load(folder.write("noid.q3b", Bytes().raw(std::string("Q3B\0\0\7", 6)).u32(1).str("").u32(2).u32(0).data())));
    // Read once for all the refused loads: the checks show that each message appeared, not which
    // file caused it.
    const std::string text = log.text();
    EXPECT_NE(text.find("is invalid file formate"), std::string::npos);
    EXPECT_NE(text.find("warning: Invalid identifier: "), std::string::npos);
    EXPECT_NE(text.find("warning: Failed to read ref table size '"), std::string::npos);
    EXPECT_NE(text.find("warning: Failed to read ref number 0 for bundle '"), std::string::npos);

    TestModel model = cubeModel();
    // Must come back as this text; read as a number it would turn into 1.1.
    model.version = "1.10";
    // The upper-case extension is accepted as well.
    EXPECT_TRUE(bundle->load(folder.write("CUBE.Q3B", binaryBundle(model))));
    EXPECT_EQ(bundle->getVersion(), "1.10");
    EXPECT_TRUE(bundle->isBinary());
    EXPECT_NE(bundle->seekToFirstType(Bundle3D::Mesh), nullptr);
    EXPECT_EQ(bundle->seekToFirstType(Bundle3D::Skin), nullptr);

    // A version given as an array is no failure: the file loads and reports "1.2".
    EXPECT_TRUE(bundle->load(folder.write("array.q3t", "{\"version\":[0,1]}")));
    EXPECT_EQ(bundle->getVersion(), "1.2");
    // JSON that breaks off is refused at load, before any section is asked for.
    EXPECT_FALSE(bundle->load(folder.write("broken.q3t", "{\"version\":")));
}

// The same model in both forms reads into the same records.
class BundleFormTest : public BundleTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the binary form and false for JSON.
    std::unique_ptr<Bundle3D> openModel(const TestModel& model) {
        return GetParam() ? open("model.q3b", binaryBundle(model)) : open("model.q3t", jsonBundle(model));
    }
    // Makes the folder before the model is written into it. A model one level down tells texture
    // paths resolved against the model's folder from paths resolved against the temporary one.
    std::unique_ptr<Bundle3D> openModelIn(const std::string& sub, const TestModel& model) {
        std::system(("mkdir -p '" + folder.file(sub) + "'").c_str());
        return GetParam() ? open(sub + "/model.q3b", binaryBundle(model)) : open(sub + "/model.q3t", jsonBundle(model));
    }
};

TEST_P(BundleFormTest, MeshesMaterialsAndNodesRoundTrip) {
    TestModel model = cubeModel("tex/cube.png");
    TestModel::Node root;
    root.id = "root";
    Mat4::createTranslation(Vec3(1, 2, 3), &root.transform);
    TestModel::Node child;
    child.id = "child";
    // A part names its mesh part and its material; the third member, its bones, stays empty here.
    child.parts.push_back({"cube", "skin", {}});
    root.children.push_back(child);
    model.nodes.push_back(root);
    auto bundle = openModelIn("models", model);
    ASSERT_TRUE(bundle);

    MeshDatas meshes;
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    ASSERT_EQ(meshes.meshes.size(), 1u);
    const MeshData& mesh = *meshes.meshes[0];
    ASSERT_EQ(mesh.attributes.size(), 3u);
    // 6 is also what usage 3, the normal of an old bundle, is turned into in the old-bundle test.
    EXPECT_EQ(mesh.attributes[1].attribute, 6);
    EXPECT_EQ(mesh.attributes[2].byteSize, 8);
    EXPECT_EQ(mesh.attributes[0].type, static_cast<uint32_t>(GL_FLOAT));
    // Eight floats a vertex: three, three and two for the three attributes, the last of them 8
    // bytes. Four vertices for each of six faces make 24, and two triangles a face make the 36
    // indices below.
    EXPECT_EQ(mesh.vertices.size(), 24u * 8);
    ASSERT_EQ(mesh.partIds, std::vector<std::string>{"cube"});
    EXPECT_EQ(mesh.partIndices[0].size(), 36u);
    EXPECT_FLOAT_EQ(mesh.partAabbs[0]._max.x, 0.5f);

    MaterialDatas materials;
    ASSERT_TRUE(bundle->loadMaterials(materials));
    const MaterialData* skin = materials.getMaterialData("skin");
    ASSERT_NE(skin, nullptr);
    const TextureData* diffuse = skin->getTextureData(TextureData::Usage::Diffuse);
    ASSERT_NE(diffuse, nullptr);
    // The file says "tex/cube.png"; the loader puts the model's own folder in front.
    EXPECT_EQ(diffuse->filename, folder.file("models/tex/cube.png"));
    EXPECT_EQ(diffuse->wrapModeU, static_cast<GLenum>(GL_CLAMP_TO_EDGE));

    NodeDatas nodes;
    ASSERT_TRUE(bundle->loadNodes(nodes));
    // The cube model brings its own node "box"; the root added above follows it, with its child
    // nested and not listed here.
    ASSERT_EQ(nodes.nodes.size(), 2u);
    EXPECT_EQ(nodes.nodes[0]->id, "box");
    EXPECT_EQ(nodes.nodes[0]->parts[0]->meshPartId, "cube");
    EXPECT_FLOAT_EQ(nodes.nodes[1]->transform.m[13], 2.0f);  // version 0.9 keeps the file's matrix
    ASSERT_EQ(nodes.nodes[1]->children.size(), 1u);
    EXPECT_EQ(nodes.nodes[1]->children[0]->id, "child");
}

TEST_P(BundleFormTest, SkeletonRootsAndBonesOfParts) {
    TestModel model = walkerModel();
    auto bundle = openModel(model);
    ASSERT_TRUE(bundle);
    NodeDatas nodes;
    ASSERT_TRUE(bundle->loadNodes(nodes));
    // Bones go to their own list, so the hips are not among the ordinary nodes checked below.
    ASSERT_EQ(nodes.skeleton.size(), 1u);
    EXPECT_EQ(nodes.skeleton[0]->id, "hips");
    EXPECT_EQ(nodes.skeleton[0]->children.size(), 2u);
    ASSERT_EQ(nodes.nodes.size(), 1u);
    const ModelData& part = *nodes.nodes[0]->parts[0];
    EXPECT_EQ(part.bones, (std::vector<std::string>{"hips", "left", "right"}));
    // One matrix for each bone, matched by position in the two lists.
    EXPECT_EQ(part.invBindPose.size(), 3u);

    Animation3DData animation;
    ASSERT_TRUE(bundle->loadAnimationData("walk", &animation));
    EXPECT_FLOAT_EQ(animation.length, 1.0f);
    // operator[] makes an empty entry for a bone that is absent, so a lost track shows as size 0
    // and the assertion stops the test before key 2 is read.
    ASSERT_EQ(animation.rotationKeys["left"].size(), 5u);
    EXPECT_FLOAT_EQ(animation.rotationKeys["left"][2].time, 0.5f);
    EXPECT_EQ(animation.translationKeys["right"].size(), 5u);
    // An empty name is accepted and finds an animation without naming it.
    EXPECT_TRUE(bundle->loadAnimationData("", &animation));
    EXPECT_FALSE(bundle->loadAnimationData("run", &animation));
    // The failed search also cleared what the load before it had filled in, so no old keys pass
    // for the animation asked for.
    EXPECT_TRUE(animation.rotationKeys.empty());
}

TEST_P(BundleFormTest, IndicesBeyondTheVerticesFailTheMeshSection) {
    TestModel model = cubeModel();
    model.meshes[0].parts[0].indices.push_back(24);  // 24 vertices: indices 0..23
    auto bundle = openModel(model);
    ASSERT_TRUE(bundle);
    LogLines log;
    MeshDatas meshes;
    EXPECT_FALSE(bundle->loadMeshDatas(meshes));
    // The section fails as a whole; the mesh whose index was bad is not left behind.
    EXPECT_TRUE(meshes.meshes.empty());
    EXPECT_NE(log.text().find("index out of range"), std::string::npos);
}

TEST_P(BundleFormTest, BadNodesFailTheSectionInsteadOfReadingOn) {
    TestModel model = cubeModel();
    TestModel::Node broken;
    broken.id = "broken";
    broken.parts.push_back({"cube", "", {}});
    // Placed first, with the cube's good node after it: the failure must not be skipped over in
    // favour of the next node.
    model.nodes.insert(model.nodes.begin(), broken);
    auto bundle = openModel(model);
    ASSERT_TRUE(bundle);
    LogLines log;
    NodeDatas nodes;
    EXPECT_FALSE(bundle->loadNodes(nodes));
    EXPECT_NE(log.text().find("Node broken part is missing meshPartId or materialId"), std::string::npos);

    TestModel noNodes = cubeModel();
    // A model without a nodes section opens, but loading its nodes reports failure and not an
    // empty success.
    noNodes.writeNodes = false;
    auto without = openModel(noNodes);
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->loadNodes(nodes));
}

// One name climbs out of the folder, one is absolute and one stays inside. The first two come back
// empty while the material section still loads, so a bad name costs the model its texture and
// nothing more.
TEST_P(BundleFormTest, TextureNamesStayInsideTheModelFolder) {
    TestModel model = cubeModel("../../etc/secret.png");
    model.materials[0].textures.push_back({"abs", "/etc/passwd", "NORMAL", "REPEAT", "REPEAT"});
    // Two dots within a file name are no step to the parent folder, so this one must be kept.
    model.materials[0].textures.push_back({"ok", "maps/bump..png", "NORMAL", "REPEAT", "REPEAT"});
    auto bundle = openModelIn("m", model);
    ASSERT_TRUE(bundle);
    LogLines log;
    MaterialDatas materials;
    ASSERT_TRUE(bundle->loadMaterials(materials));
    const auto& textures = materials.materials[0].textures;
    EXPECT_EQ(textures[0].filename, "");
    EXPECT_EQ(textures[1].filename, "");
    EXPECT_EQ(textures[2].filename, folder.file("m/maps/bump..png"));
    EXPECT_NE(log.text().find("outside the model folder"), std::string::npos);
}

// The generator turns the parameter into the test's suffix, so a failure shows which form it came
// from.
INSTANTIATE_TEST_SUITE_P(BothForms, BundleFormTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Binary" : "Json"; });

// Each section announces more elements than follow it, apart from one that names an attribute
// outside the table. The container around it is sound, so opening succeeds and the refusal has to
// come from the section's own loader.
TEST_F(BundleTest, BinaryCountsLargerThanTheDataAreRefused) {
    struct Case {
        const char* name;
        std::string section;
        uint32_t type;
    };
    // The counts are chosen by their size in bytes as well: 0x3FFFFFFF floats of four bytes are
    // 0xFFFFFFFC bytes and 0x7FFFFFFF indices of two are 0xFFFFFFFE, both just within 32 bits and
    // far past the data. The fields before each count are well formed, so that the reader gets as
    // far as the count.
    const Case cases[] = {
        {"mesh count", Bytes().u32(0xFFFFFFFF).data(), 34},
        {"float count", Bytes().u32(1).u32(1).u32(3).str("GL_FLOAT").str("VERTEX_ATTRIB_POSITION").u32(0x3FFFFFFF).data(), 34},
        {"index count", Bytes().u32(1).u32(1).u32(3).str("GL_FLOAT").str("VERTEX_ATTRIB_POSITION").u32(3)
                            .f32(0).f32(0).f32(0).u32(1).str("p").u32(0x7FFFFFFF).data(), 34},
        {"unknown attribute", Bytes().u32(1).u32(1).u32(3).str("GL_FLOAT").str("VERTEX_ATTRIB_COLOUR").u32(3)
                                  .f32(0).f32(0).f32(0).u32(0).data(), 34},
        {"node count", Bytes().u32(0x10000000).data(), 2},
        {"key count", Bytes().str("walk").f32(1).u32(1).str("bone").u32(0x7FFFFFFF).data(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestModel model;
        // The animation is asked for as "walk" below, so its reference carries that name; under
        // another one the load could fail for want of a match and never reach the key count.
        model.raw.push_back({c.type == 3 ? "walkanimation" : "section", c.type, c.section});
        auto bundle = open("raw.q3b", binaryBundle(model));
        ASSERT_TRUE(bundle);
        LogLines log;
        // The type number given to the section decides which loader is tried: 34 meshes, 2 nodes,
        // and otherwise the animation.
        if (c.type == 34) {
            MeshDatas meshes;
            EXPECT_FALSE(bundle->loadMeshDatas(meshes));
            EXPECT_TRUE(meshes.meshes.empty());
        } else if (c.type == 2) {
            NodeDatas nodes;
            EXPECT_FALSE(bundle->loadNodes(nodes));
        } else {
            Animation3DData animation;
            EXPECT_FALSE(bundle->loadAnimationData("walk", &animation));
        }
        // Failing is not enough: each case has to leave a warning too.
        EXPECT_NE(log.text().find("warning: "), std::string::npos);
    }
    // Names outside the tables are reported without stopping.
    EXPECT_EQ(reports, std::vector<std::string>{"Wrong Attribute type"});
}

TEST_F(BundleTest, OldBundlesBuildTheirTreeFromTheSkinWithParallelPassiveLists) {
    // Skin: bones "hand" (deforming); root "arm" (passive); links hand<-wrist (wrist first named
    // as a parent, passive, its own link later), wrist<-arm.
    Mat4 wristRest, handRest, armRest;
    // Each rest transform has its own height (wrist 1, hand 2, arm 3), so element 13 of a matrix
    // tells below whose it is.
    Mat4::createTranslation(Vec3(0, 1, 0), &wristRest);
    Mat4::createTranslation(Vec3(0, 2, 0), &handRest);
    Mat4::createTranslation(Vec3(0, 3, 0), &armRest);
    Bytes skin;
    // First the mesh's name and a matrix, then the count of deforming bones and the one bone with
    // its matrix.
    skin.str("skin").mat(Mat4()).u32(1).str("hand").mat(Mat4());
    // The root with its rest transform, then the number of links. Each link names the child, its
    // parent and the child's rest transform.
    skin.str("arm").mat(armRest).u32(2);
    skin.str("hand").str("wrist").mat(handRest);
    skin.str("wrist").str("arm").mat(wristRest);
    TestModel model;
    model.raw.push_back({"skin", 36, skin.data()});
    // Version 0.2 reads a legacy mesh: one attribute of usage 3 (normal) after the position.
    Bytes mesh;
    // Two attributes, as pairs of usage and size: 0 with three floats and 3 with three floats. The
    // 6 is the number of floats that follow, which makes a single vertex, and the one index after
    // them is 0.
    mesh.u32(2).u32(0).u32(3).u32(3).u32(3).u32(6);
    for (int i = 0; i < 6; ++i) mesh.f32(static_cast<float>(i));
    mesh.u32(1).u16(0);
    model.raw.push_back({"mesh", 34, mesh.data()});
    Bytes material;
    material.u32(1).str("skin.png");
    model.raw.push_back({"mat", 16, material.data()});
    model.version = "0.2";
    auto bundle = open("old.q3b", binaryBundle(model));
    ASSERT_TRUE(bundle);

    SkinData skinData;
    ASSERT_TRUE(bundle->loadSkinData("", &skinData));
    // The root comes first, then the wrist. The hand deforms the mesh and is therefore not
    // passive.
    EXPECT_EQ(skinData.passiveBoneNames, (std::vector<std::string>{"arm", "wrist"}));
    ASSERT_EQ(skinData.passiveBoneRestTransforms.size(), 2u);
    // The wrist was listed when the hand's link named it as a parent. Its place must hold 1 from
    // its own link and not the hand's 2, or the names and the transforms would no longer match by
    // position.
    EXPECT_FLOAT_EQ(skinData.passiveBoneRestTransforms[1].m[13], 1.0f);  // wrist's own record
    // Bones are numbered with the deforming ones first and the passive ones after them: hand 0,
    // arm 1, wrist 2.
    EXPECT_EQ(skinData.rootBoneIndex, 1);

    NodeDatas nodes;
    // This bundle has no node section; the tree arm, wrist, hand is put together from the skin's
    // links.
    ASSERT_TRUE(bundle->loadNodes(nodes));
    ASSERT_EQ(nodes.skeleton.size(), 1u);
    const NodeData* arm = nodes.skeleton[0];
    EXPECT_EQ(arm->id, "arm");
    ASSERT_EQ(arm->children.size(), 1u);
    EXPECT_EQ(arm->children[0]->id, "wrist");
    EXPECT_FLOAT_EQ(arm->children[0]->transform.m[13], 1.0f);
    EXPECT_EQ(arm->children[0]->children[0]->id, "hand");
    // The part lists only the deforming bone, though all three are in the skeleton.
    EXPECT_EQ(nodes.nodes[0]->parts[0]->bones, std::vector<std::string>{"hand"});

    MeshDatas meshes;
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    EXPECT_EQ(meshes.meshes[0]->attributes[1].attribute, 6);
    MaterialDatas materials;
    ASSERT_TRUE(bundle->loadMaterials(materials));
    EXPECT_EQ(materials.materials[0].textures[0].filename, folder.file("skin.png"));
}

// The JSON itself is well formed in each case, so the bundle opens and only the named section
// fails. The faults are of two kinds: lists longer or shorter than the record they fill, and
// values of another type where an array is expected.
TEST_F(BundleTest, JsonFaultsFailTheirSectionWithoutWritingPastTheRecords) {
    struct Case {
        const char* name;
        std::string json;
        int section;  // 0 meshes, 1 nodes, 2 skin, 3 animation
    };
    // The numbers: six vertex values where vertexsize says 3, 17 values for a matrix of 16, and
    // three for a rotation that needs four.
    const Case cases[] = {
        {"legacy vertices longer than vertexsize",
         R"({"version":"0.2","mesh":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"VERTEX_ATTRIB_POSITION"}],
             "body":[{"vertexsize":3,"vertices":[0,0,0,1,1,1],"indexnum":1,"indices":[0]}]}]})", 0},
        {"transform of 17 numbers",
         R"({"version":"0.9","nodes":[{"id":"n","skeleton":false,"transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1,5]}]})", 1},
        {"skin that is not an array", R"({"version":"1.2","skin":{"bones":[]}})", 2},
        {"rotation of three numbers",
         R"({"version":"0.9","animations":[{"id":"a","length":1,"bones":[{"boneId":"b","keyframes":[{"keytime":0,"rotation":[0,0,0]}]}]}]})", 3},
        {"meshes that is not an array", R"({"version":"0.9","meshes":7})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = open("case.q3t", c.json);
        ASSERT_TRUE(bundle);
        LogLines log;
        MeshDatas meshes;
        NodeDatas nodes;
        SkinData skin;
        Animation3DData animation;
        // Only the faulty section is loaded, so its failure cannot come from another one.
        switch (c.section) {
        case 0: EXPECT_FALSE(bundle->loadMeshDatas(meshes)); break;
        case 1: EXPECT_FALSE(bundle->loadNodes(nodes)); break;
        case 2: EXPECT_FALSE(bundle->loadSkinData("", &skin)); break;
        default: EXPECT_FALSE(bundle->loadAnimationData("a", &animation)); break;
        }
    }
    // Of the five faults only the skin's goes through the assertion hook; the others are told by
    // the return value alone.
    EXPECT_EQ(reports, std::vector<std::string>{"skin data is not an array"});
}

TEST_F(BundleTest, ObjShapesGroupTrianglesByMaterialAndNameTexturesInTheFolder) {
    // Written before the OBJ file is loaded, since the OBJ names it. The order gives the material
    // ids: red 0, blue 1, green 2.
    folder.write("scene.mtl", "newmtl red\nmap_Kd paint.png\nnewmtl blue\nnewmtl green\nmap_Kd ../x.png\n");
    // The first shape has a triangle without a material, then a blue and a red one, with no
    // normals. The second has a green and a red triangle with normals. In both, the order in the
    // file differs from the order of the material ids, so the sorting shows.
    const std::string path = folder.write("scene.obj",
                                          "mtllib scene.mtl\n"
                                          "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\n"
                                          "vn 0 0 1\n"
                                          "o first\nf 1 2 3\nusemtl blue\nf 1 2 3\nusemtl red\nf 1 3 4\n"
                                          "o second\nusemtl green\nf 1//1 3//1 4//1\nusemtl red\nf 2//1 3//1 5//1\n");
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, path));
    ASSERT_EQ(materials.materials.size(), 3u);
    EXPECT_EQ(materials.materials[0].id, "0");
    EXPECT_EQ(materials.materials[0].textures[0].filename, folder.file("paint.png"));
    // Blue has no texture in the file, yet it still gets a texture record, with an empty name.
    EXPECT_EQ(materials.materials[1].textures[0].filename, "");
    EXPECT_EQ(materials.materials[2].textures[0].filename, "");  // "../x.png" is refused

    ASSERT_EQ(meshes.meshes.size(), 2u);
    ASSERT_EQ(nodes.nodes.size(), 2u);
    const MeshData& first = *meshes.meshes[0];
    EXPECT_EQ(first.getVertexStride(), 12);  // positions only
    // Part ids run on through the file: this shape takes 0 to 2 and the next one goes on with 3.
    EXPECT_EQ(first.partIds, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(nodes.nodes[0]->id, "first");
    ASSERT_EQ(nodes.nodes[0]->parts.size(), 3u);
    // The part without a material comes ahead of the numbered ones.
    EXPECT_EQ(nodes.nodes[0]->parts[0]->materialId, "");   // the triangle without material
    EXPECT_EQ(nodes.nodes[0]->parts[1]->materialId, "0");  // red (0) before blue (1)
    EXPECT_EQ(nodes.nodes[0]->parts[2]->materialId, "1");

    const MeshData& second = *meshes.meshes[1];
    EXPECT_EQ(second.getVertexStride(), 24);  // positions and normals
    EXPECT_EQ(second.partIds, (std::vector<std::string>{"3", "4"}));
    ASSERT_EQ(nodes.nodes[1]->parts.size(), 2u);
    EXPECT_EQ(nodes.nodes[1]->parts[0]->meshPartId, "3");
    // Red (0) was sorted ahead of green (2), so green is the second part although its triangle
    // comes first in the file.
    EXPECT_EQ(nodes.nodes[1]->parts[1]->materialId, "2");
    // Green uses corners 1, 3, 4 and red 2, 3, 5. Corner 3 has the same normal in both, so the
    // parts share its vertex and five remain of six.
    EXPECT_EQ(second.getVertexCount(), 5);
    EXPECT_TRUE(Bundle3D::indicesInRange(second.vertices, 24, second.partIndices[1]));
    // Each box covers only the vertices its own indices name: red's triangle 2 3 5, green's 1 3 4.
    EXPECT_FLOAT_EQ(second.partAabbs[0]._min.x, 1.0f);
    EXPECT_FLOAT_EQ(second.partAabbs[1]._min.x, 0.0f);
}

TEST_F(BundleTest, ObjShapesOfOneMaterialBoxOnlyTheirOwnCorners) {
    // Positions shared by the file, each shape of one material (or none): a box is that shape's
    // corners only, not the file's positions, and a corner used twice counts once.
    const std::string path = folder.write("two.obj",
                                          "v -5 -5 -5\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 3 4 2\nv 9 9 9\n"
                                          "o left\nf 2 3 4\nf 2 4 3\n"
                                          "o right\nf 3 5 4\n");
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, path));
    ASSERT_EQ(meshes.meshes.size(), 2u);
    // Worked out by hand from the file. The left shape uses positions 2, 3 and 4 twice, the second
    // time wound the other way: six indices on three vertices. The right one uses 3, 5 and 4,
    // hence the box from (1,0,0) to (3,4,2). Positions 1 and 6, at -5 and 9, are named by no face
    // and would stretch a box taken over the whole file.
    const struct {
        Vec3 min, max;
        size_t indices, vertices;
    } expected[] = {{Vec3(0, 0, 0), Vec3(1, 1, 0), 6, 3}, {Vec3(1, 0, 0), Vec3(3, 4, 2), 3, 3}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const MeshData& mesh = *meshes.meshes[i];
        // Neither shape names a material, so each is a single part with a single box.
        ASSERT_EQ(mesh.partAabbs.size(), 1u);
        EXPECT_EQ(mesh.partAabbs[0]._min, expected[i].min);
        EXPECT_EQ(mesh.partAabbs[0]._max, expected[i].max);
        EXPECT_EQ(mesh.partIndices[0].size(), expected[i].indices);
        EXPECT_EQ(static_cast<size_t>(mesh.getVertexCount()), expected[i].vertices);
        EXPECT_TRUE(Bundle3D::indicesInRange(mesh.vertices, mesh.getVertexStride(), mesh.partIndices[0]));
    }
}

TEST_F(BundleTest, ObjCornersOutnumberingThePositionsEachKeepTheirOwnVertex) {
    // A cube with a normal per face: 8 positions, 24 distinct corners, 36 corners in all.
    std::string obj;
    // The bits of i are the coordinates: bit 0 is x, bit 1 is y and bit 2 is z, so i = 5 writes "1
    // 0 1".
    for (int i = 0; i < 8; ++i)
        obj += "v " + std::to_string(i & 1) + " " + std::to_string((i >> 1) & 1) + " " + std::to_string(i >> 2) + "\n";
    obj += "vn -1 0 0\nvn 1 0 0\nvn 0 -1 0\nvn 0 1 0\nvn 0 0 -1\nvn 0 0 1\n";
    // Positions count from 1 and go round each face. Row f lies on the side that normal f + 1
    // points to: the first row holds 1, 5, 7, 3, the four positions with x = 0.
    const int faces[6][4] = {{1, 5, 7, 3}, {2, 4, 8, 6}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 3, 4, 2}, {5, 6, 8, 7}};
    for (int f = 0; f < 6; ++f) {
        const std::string n = "//" + std::to_string(f + 1);
        const int* q = faces[f];
        // Each face is cut by hand into two triangles that share its first and third corner.
        // "1//1" gives a position and a normal and leaves the texture coordinate out.
        obj += "f " + std::to_string(q[0]) + n + " " + std::to_string(q[1]) + n + " " + std::to_string(q[2]) + n + "\n";
        obj += "f " + std::to_string(q[0]) + n + " " + std::to_string(q[2]) + n + " " + std::to_string(q[3]) + n + "\n";
    }
    const std::string path = folder.write("cube.obj", obj);
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, path));
    ASSERT_EQ(meshes.meshes.size(), 1u);
    const MeshData& mesh = *meshes.meshes[0];
    ASSERT_EQ(mesh.getVertexStride(), 24);
    // Each of the 8 positions is used by three faces with three different normals, so 8 × 3
    // vertices are needed. Merging by position alone would leave 8 and spoil the normals.
    EXPECT_EQ(mesh.getVertexCount(), 24);
    ASSERT_EQ(mesh.partIndices.size(), 1u);
    const MeshData::IndexArray& indices = mesh.partIndices[0];
    ASSERT_EQ(indices.size(), 36u);
    // Every triangle's corners carry its face's normal, and each face's two triangles share
    // exactly the two vertices of their common edge.
    for (size_t t = 0; t < 12; ++t) {
        // Holds because the triangles keep the order of the file, two for each face: 0 and 1
        // belong to face 0, 10 and 11 to face 5.
        const int face = static_cast<int>(t / 2);
        const Vec3 normal(face == 0 ? -1.f : face == 1 ? 1.f : 0.f, face == 2 ? -1.f : face == 3 ? 1.f : 0.f,
                          face == 4 ? -1.f : face == 5 ? 1.f : 0.f);
        for (size_t k = 0; k < 3; ++k) {
            // A vertex is six floats, the position and then the normal, so index 4 starts at float
            // 24 and its normal at float 27.
            const float* v = &mesh.vertices[indices[3 * t + k] * 6u];
            EXPECT_EQ(Vec3(v[3], v[4], v[5]), normal) << "triangle " << t;
        }
    }
    for (size_t f = 0; f < 6; ++f) {
        // Six indices to a face, written as corners 0 1 2 and 0 2 3. Places 0 and 3 must name the
        // same vertex, and so must 2 and 4, while 1 and 5 are the two corners not shared.
        EXPECT_EQ(indices[6 * f], indices[6 * f + 3]);
        EXPECT_EQ(indices[6 * f + 2], indices[6 * f + 4]);
        EXPECT_NE(indices[6 * f + 1], indices[6 * f + 5]);
    }
}

// The triangles of every mesh part, as the positions of their corners, in the parts' order.
std::vector<Vec3> objTriangleCorners(const MeshDatas& meshes) {
    std::vector<Vec3> corners;
    for (const MeshData* mesh : meshes.meshes) {
        // The stride comes in bytes and is turned into floats for stepping through the array.
        const size_t stride = static_cast<size_t>(mesh->getVertexStride()) / sizeof(float);
        for (const auto& part : mesh->partIndices) {
            for (unsigned short index : part) {
                // Positions are gathered and not indices, because the loader numbers its vertices
                // in its own way and only the corners can be compared with what the library
                // returns.
                const float* p = mesh->vertices.data() + index * stride;
                corners.emplace_back(p[0], p[1], p[2]);
            }
        }
    }
    return corners;
}

// Faces of up to 255 corners are triangulated by the OBJ library as they always were, a concave
// one included; a larger face, whose ear clipping would take time in the square of its corners
// (40,000 took seconds), is cut into a fan: its first corner with each two neighbours after it.
TEST_F(BundleTest, ObjFacesOfManyCornersAreCutIntoFansAndSmallerOnesLeftToTheLibrary) {
    // A star of `n` points around the origin, alternately far and near: concave, so ear clipping
    // does not make a fan of it.
    auto star = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            const double r = i % 2 ? 10.0 : 4.0, a = 2 * M_PI * i / n;
            text += "v " + std::to_string(r * std::cos(a)) + " " + std::to_string(r * std::sin(a)) + " 0\n";
        }
        return text;
    };
    auto face = [](int first, int n, const char* between) {
        std::string text = "f";
        // The separator goes before each number, so it also parts the first one from the "f".
        for (int i = 0; i < n; ++i) text += between + std::to_string(first + i);
        return text;
    };
    // 255 corners is the largest face still left to the library; the quad and the triangle after
    // it show that the faces around it are left alone too.
    const std::string small = star(300) + face(1, 255, " ") + "\n" + face(1, 4, " ") + "\nf 5 6 7\n";
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    LogLines smallLog;
    ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, folder.write("small.obj", small)));
    EXPECT_EQ(smallLog.text().find("cut into fans"), std::string::npos) << smallLog.text();
    {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> libraryMaterials;
        std::string warn, err;
        std::istringstream in(small);
        // The last two arguments turn triangulation on and the fallback to default vertex colours
        // off. The library's own result is then the expected one.
        ASSERT_TRUE(tinyobj::LoadObj(&attrib, &shapes, &libraryMaterials, &warn, &err, &in, nullptr, true, false));
        std::vector<Vec3> expected;
        for (const tinyobj::shape_t& shape : shapes) {
            for (const tinyobj::index_t& c : shape.mesh.indices) {
                // The library keeps positions as one flat array of x, y, z.
                const float* p = attrib.vertices.data() + static_cast<size_t>(c.vertex_index) * 3;
                expected.emplace_back(p[0], p[1], p[2]);
            }
        }
        EXPECT_EQ(objTriangleCorners(meshes), expected);
        // The star is no fan: some of its triangles leave out its first corner.
        const Vec3 first(attrib.vertices[0], attrib.vertices[1], attrib.vertices[2]);
        int withFirst = 0;
        // The 255-corner face comes first in the file and gives 255 - 2 = 253 triangles. In a fan
        // all of them would touch the first corner, so a lower count proves that no fan was made.
        for (size_t t = 0; t < 253; ++t) {
            withFirst += expected[3 * t] == first || expected[3 * t + 1] == first || expected[3 * t + 2] == first;
        }
        EXPECT_LT(withFirst, 253);
    }

    // Two large faces among small ones, with the separators and line endings the library takes.
    const int n = 40000;
    // 256 corners is the smallest face to be cut. Leading blanks, tabs, a CRLF and a lone CR stand
    // between the faces, so that a face is still recognised and counted correctly around each of
    // them.
    const std::string large = star(n) + "  " + face(1, n, " \t") + "\r\nf 1 2 3\r" + face(1, 256, "\t") + "\nf 1 2 3 4\n";
    LogLines largeLog;
    // The containers still hold the small model from above; the exact count below only comes out
    // if the loader empties them first.
    ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, folder.write("large.obj", large)));
    const std::string logged = largeLog.text();
    EXPECT_NE(logged.find("large.obj: 2 faces of more than 255 corners are cut into fans of triangles"),
              std::string::npos) << logged;
    const std::vector<Vec3> corners = objTriangleCorners(meshes);
    // A face of n corners gives n - 2 triangles: 39,998 for the star, 1 for the triangle, 254 for
    // the face of 256 and 2 for the quad. That is 40,255 triangles or 120,765 corners.
    ASSERT_EQ(corners.size(), size_t(3 * ((n - 2) + 1 + 254 + 2)));
    auto position = [&](int i) {  // vertex i (from 1) of the file
        // Goes through the same text form as the file did, with six decimals, and back to float.
        // Only so can the positions be compared exactly.
        const double r = (i - 1) % 2 ? 10.0 : 4.0, a = 2 * M_PI * (i - 1) / n;
        return Vec3(std::stof(std::to_string(r * std::cos(a))), std::stof(std::to_string(r * std::sin(a))), 0);
    };
    // Triangle k of the fan is made of corners 1, k + 1 and k + 2: the first is 1 2 3 and the
    // last, k = 39,998, is 1 39,999 40,000. Asserting stops at the first wrong one and does not
    // report thousands.
    for (int k = 1; k + 1 < n; ++k) {
        const size_t at = static_cast<size_t>(3 * (k - 1));
        ASSERT_EQ(corners[at], position(1)) << k;
        ASSERT_EQ(corners[at + 1], position(k + 1)) << k;
        ASSERT_EQ(corners[at + 2], position(k + 2)) << k;
    }
}

TEST_F(BundleTest, ObjRefusesMaterialLibrariesOutsideItsFolderAndMissingFiles) {
    std::system(("mkdir -p '" + folder.file("sub") + "'").c_str());
    // The library file does exist, one folder above the model, so an empty material list below
    // cannot be put down to a missing file.
    folder.write("secret.mtl", "newmtl s\nmap_Kd s.png\n");
    const std::string path = folder.write("sub/model.obj", "mtllib ../secret.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    {
        LogLines log;
        // The return value is left open here; what counts is that no material came from outside
        // the folder.
        Bundle3D::loadObj(meshes, materials, nodes, path);
        EXPECT_TRUE(materials.materials.empty());
    }
    LogLines log;
    // Stands for a mesh left from an earlier load. A load that fails must still empty the
    // container, so the caller does not take old meshes for the new model.
    meshes.meshes.push_back(new MeshData());
    EXPECT_FALSE(Bundle3D::loadObj(meshes, materials, nodes, folder.file("missing.obj")));
    EXPECT_TRUE(meshes.meshes.empty());
    EXPECT_NE(log.text().find("warning: load " + folder.file("missing.obj") + " file error: "), std::string::npos);
}

}  // namespace
