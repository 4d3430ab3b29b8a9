// The engine's 3D: loading a 50,000-triangle model (binary bundle, JSON bundle, OBJ) and one
// frame of 100 skinned models of 50 bones each, animated: the actions' update, the visit and
// the renderer's work on the headless ES 2 context. Goal: under 4 ms per frame for the skinned
// instances' update + visit + render. The OBJ load has an anchor: the OBJ library's own loader on
// the file, then the same de-duplication of corners into vertices (a hash map), 16-bit indices
// and the bounds, written the plain way (goal: at most 1.0).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <tiny_obj_loader.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "bench/AnchoredRatios.h"
#include "bench/EngineFrameBench.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/3d/QLAnimate3D.h"
#include "quillon/3d/QLAnimation3D.h"
#include "quillon/3d/QLBundle3D.h"
#include "quillon/3d/QLSprite3D.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLRenderer.h"
#include "tests/quillon/2d/GLFrame.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

// A grid of quads cut at 50,000 triangles, over 25,600 vertices (position, normal, texture coordinate).
TestModel bigModel() {
    TestModel model;
    TestModel::Mesh mesh;
    mesh.attribs = {{3, "VERTEX_ATTRIB_POSITION"}, {3, "VERTEX_ATTRIB_NORMAL"}, {2, "VERTEX_ATTRIB_TEX_COORD"}};
    const int n = 159;
    TestModel::MeshPart part{"grid", {}, std::nullopt};
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            mesh.vertices.insert(mesh.vertices.end(), {x / float(n), y / float(n), 0, 0, 0, 1, x / float(n), y / float(n)});
        }
    }
    int triangles = 0;
    for (int y = 0; y < n && triangles < 50000; ++y) {
        for (int x = 0; x < n && triangles < 50000; ++x) {
            const unsigned a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            part.indices.insert(part.indices.end(), {a, b, d, a, d, c});
            triangles += 2;
        }
    }
    mesh.parts.push_back(part);
    model.meshes.push_back(mesh);
    model.materials.push_back({"m", {}});
    TestModel::Node node;
    node.id = "grid";
    node.parts.push_back({"grid", "m", {}});
    model.nodes.push_back(node);
    return model;
}

std::string bigObj() {
    const TestModel model = bigModel();
    std::ostringstream o;
    const auto& v = model.meshes[0].vertices;
    for (size_t i = 0; i < v.size(); i += 8) o << "v " << v[i] << ' ' << v[i + 1] << ' ' << v[i + 2] << "\n";
    for (size_t i = 0; i < v.size(); i += 8) o << "vt " << v[i + 6] << ' ' << v[i + 7] << "\n";
    o << "vn 0 0 1\n";
    const auto& idx = model.meshes[0].parts[0].indices;
    for (size_t i = 0; i < idx.size(); i += 3) {
        o << "f";
        for (int k = 0; k < 3; ++k) o << ' ' << idx[i + k] + 1 << '/' << idx[i + k] + 1 << "/1";
        o << "\n";
    }
    return o.str();
}

// The walker with a 50-bone chain body: each bone a joint of a column, the walk turning them all.
TestModel manyBoneModel() {
    TestModel model;
    TestModel::Mesh mesh;
    // Textured: the untextured built-in materials have no skinned program, and would draw the
    // figures in their bind pose.
    mesh.attribs = {{3, "VERTEX_ATTRIB_POSITION"}, {3, "VERTEX_ATTRIB_NORMAL"}, {2, "VERTEX_ATTRIB_TEX_COORD"},
                    {4, "VERTEX_ATTRIB_BLEND_WEIGHT"}, {4, "VERTEX_ATTRIB_BLEND_INDEX"}};
    TestModel::MeshPart part{"body", {}, std::nullopt};
    const int bones = 50;
    for (int b = 0; b < bones; ++b) {
        const unsigned base = static_cast<unsigned>(mesh.vertices.size() / 16);
        for (int i = 0; i < 8; ++i) {
            const float x = (i & 1) ? 0.05f : -0.05f, y = b * 0.04f + ((i & 2) ? 0.04f : 0), z = (i & 4) ? 0.05f : -0.05f;
            mesh.vertices.insert(mesh.vertices.end(), {x, y, z, 0, 0, 1, (i & 1) ? 1.f : 0.f, (i & 2) ? 1.f : 0.f, 1, 0, 0, 0, float(b), 0, 0, 0});
        }
        const unsigned quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& q : quads) {
            part.indices.insert(part.indices.end(), {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
        }
    }
    mesh.parts.push_back(part);
    model.meshes.push_back(mesh);
    model.materials.push_back({"plain", {{"diffuse", "bones.png", "DIFFUSE", "CLAMP", "CLAMP"}}});
    TestModel::Node root;
    root.id = "b0";
    root.skeleton = true;
    TestModel::Node* at = &root;
    TestModel::Part skinned{"body", "plain", {}};
    TestModel::Animation sway{"sway", 1.0f, {}};
    for (int b = 0; b < bones; ++b) {
        const std::string name = "b" + std::to_string(b);
        if (b > 0) {
            TestModel::Node child;
            child.id = name;
            Mat4::createTranslation(Vec3(0, 0.04f, 0), &child.transform);
            at->children.push_back(child);
            at = &at->children.back();
        }
        Mat4 inv;
        Mat4::createTranslation(Vec3(0, -0.04f * b, 0), &inv);
        skinned.bones.push_back({name, inv});
        TestModel::BoneKeys keys{name, {}};
        for (int k = 0; k <= 4; ++k) {
            keys.keys.push_back({k / 4.0f, Quaternion(Vec3(0, 0, 1), 0.05f * std::sin(k * 1.5708f)), Vec3(1, 1, 1),
                                 Vec3(0, b ? 0.04f : 0, 0)});
        }
        sway.bones.push_back(keys);
    }
    model.nodes.push_back(root);
    TestModel::Node figure;
    figure.id = "figure";
    figure.parts.push_back(skinned);
    model.nodes.push_back(figure);
    model.animations.push_back(sway);
    return model;
}

// A 256 x 256 frame with depth under the Director, on a clock the benchmark moves.
struct GLSetup {
    GLFrame frame{256, 256};
    double now = 0;
    DisplayLinkDirector* director = zestrel::bench::benchDirector(&now);
    TempFolder folder;

    GLSetup() { frame.install(director); }
    ~GLSetup() {
        director->end();
        director->mainLoop();
    }
};

GLSetup& setup() {
    static GLSetup* s = new GLSetup();
    return *s;
}

void BM_LoadModel(benchmark::State& state) {
    GLSetup& gl = setup();
    const int form = static_cast<int>(state.range(0));
    const TestModel model = bigModel();
    const std::string path = form == 0   ? gl.folder.write("big.q3b", binaryBundle(model))
                             : form == 1 ? gl.folder.write("big.q3t", jsonBundle(model))
                                         : gl.folder.write("big.obj", bigObj());
    state.SetLabel(form == 0 ? "binary bundle" : form == 1 ? "JSON bundle" : "OBJ");
    for (auto _ : state) {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        bool ok = false;
        if (form == 2) {
            ok = Bundle3D::loadObj(meshes, materials, nodes, path);
        } else {
            std::unique_ptr<Bundle3D> bundle(Bundle3D::createBundle());
            ok = bundle->load(path) && bundle->loadMeshDatas(meshes) && bundle->loadMaterials(materials) &&
                 bundle->loadNodes(nodes);
        }
        if (!ok) state.SkipWithError("model did not load");
        benchmark::DoNotOptimize(meshes.meshes.data());
    }
}
BENCHMARK(BM_LoadModel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The anchor of the OBJ load: the library on the file, one vertex per distinct corner through a
// hash map, the triangles' 16-bit indices and the bounds of the positions.
void BM_LoadObjPlain(benchmark::State& state) {
    GLSetup& gl = setup();
    const std::string path = gl.folder.write("big-plain.obj", bigObj());
    struct Corner {
        int v, n, t;
        bool operator==(const Corner& o) const { return v == o.v && n == o.n && t == o.t; }
    };
    struct CornerHash {
        size_t operator()(const Corner& c) const {
            return (size_t(uint32_t(c.v)) * 73856093u) ^ (size_t(uint32_t(c.n)) * 19349663u) ^
                   (size_t(uint32_t(c.t)) * 83492791u);
        }
    };
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warn, err;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, path.c_str(), nullptr, true, false)) {
            state.SkipWithError("model did not load");
            break;
        }
        for (const tinyobj::shape_t& shape : shapes) {
            std::unordered_map<Corner, unsigned short, CornerHash> vertexOf;
            vertexOf.reserve(shape.mesh.indices.size());
            std::vector<float> vertices;
            std::vector<unsigned short> indices;
            indices.reserve(shape.mesh.indices.size());
            float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
            for (const tinyobj::index_t& c : shape.mesh.indices) {
                auto [it, added] = vertexOf.emplace(Corner{c.vertex_index, c.normal_index, c.texcoord_index},
                                                    static_cast<unsigned short>(vertexOf.size()));
                if (added) {
                    const float* p = &attrib.vertices[size_t(c.vertex_index) * 3];
                    const float* n = &attrib.normals[size_t(c.normal_index) * 3];
                    const float* t = &attrib.texcoords[size_t(c.texcoord_index) * 2];
                    vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2], t[0], t[1]});
                }
                indices.push_back(it->second);
            }
            for (unsigned short i : indices) {
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], vertices[size_t(i) * 8 + k]);
                    hi[k] = std::max(hi[k], vertices[size_t(i) * 8 + k]);
                }
            }
            state.counters["vertices"] = static_cast<double>(vertices.size() / 8);
            state.counters["indices"] = static_cast<double>(indices.size());
            benchmark::DoNotOptimize(vertices.data());
            benchmark::DoNotOptimize(indices.data());
            benchmark::DoNotOptimize(lo);
            benchmark::DoNotOptimize(hi);
        }
    }
}
BENCHMARK(BM_LoadObjPlain)->Unit(benchmark::kMillisecond);

void BM_SkinnedInstancesFrame(benchmark::State& state) {
    GLSetup& gl = setup();
    // One orange pixel is the figures' texture.
    static const char kBonesPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\x70\x20\xe1\x3f\x00\x07\xc4\x03\x10\x65\xbd\xee\x00\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    gl.folder.write("bones.png", std::string(kBonesPng, sizeof kBonesPng - 1));
    const std::string path = gl.folder.write("bones.q3b", binaryBundle(manyBoneModel()));
    Scene* scene = Scene::create();
    Camera* camera = Camera::createPerspective(60, 1, 0.1f, 100);
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 1, 12));
    camera->lookAt(Vec3(0, 1, 0));
    scene->addChild(camera);
    Animation3D* animation = Animation3D::create(path, "sway");
    for (int i = 0; i < 100; ++i) {
        Sprite3D* sprite = Sprite3D::create(path);
        if (!sprite || !animation) {
            state.SkipWithError("model did not load");
            return;
        }
        sprite->setPosition3D(Vec3((i % 10) - 4.5f, (i / 10) * 0.25f - 1, -(i / 10)));
        sprite->setCameraMask(static_cast<unsigned short>(CameraFlag::USER1));
        auto* action = Animate3D::create(animation);
        action->setQuality(Animate3D::Quality::HIGH);
        sprite->runAction(RepeatForever::create(action));
        scene->addChild(sprite);
    }
    // Google Benchmark calls this more than once: later calls replace the scene of the first.
    if (gl.director->getRunningScene())
        gl.director->replaceScene(scene);
    else
        gl.director->runWithScene(scene);
    auto* loop = static_cast<DisplayLinkDirector*>(gl.director);
    gl.now += 1 / 60.0;
    loop->mainLoop();
    for (auto _ : state) {
        gl.now += 1 / 60.0;
        loop->mainLoop();
    }
    glFinish();
    state.counters["draw_calls"] = static_cast<double>(gl.director->getRenderer()->getDrawnBatches());
}
BENCHMARK(BM_SkinnedInstancesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    zestrel::bench::keepFreedMemory();
    return zestrel::bench::runAnchored(argc, argv, "engine 3D / the plain way",
                                       {{"BM_LoadModel/2", "BM_LoadObjPlain", "OBJ load, 50,000 triangles"}});
}
