// The engine's 3D: loading a 50,000-triangle model (binary bundle, JSON bundle, OBJ) and one
// frame of 100 skinned models of 50 bones each, animated: the actions' update, the visit and
// the renderer's work on the headless ES 2 context, every frame finished with glFinish as a
// presented frame would be (the software rasteriser would otherwise gather frames until its scene
// is full). Goal: under 4 ms per frame, at most 1.3 x the anchor: one hand-written GLES 2 program
// drawing the same mesh with the same skinning and the same animation's bone matrices, computed
// by plain code (CPU time is the main thread's, where Mesa's vertex stage and binning run). The
// OBJ load has an anchor: the OBJ library's own loader on the file, then the same de-duplication
// of corners into vertices (a hash map), 16-bit indices and the bounds, written the plain way
// (goal: at most 1.0).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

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
    // 160 x 160 vertices leave 159 x 159 quads between them, which would be 50,562 triangles, so
    // the index loops below have to stop early. The vertex count stays under 65,536, which 16-bit
    // indices need.
    const int n = 159;
    TestModel::MeshPart part{"grid", {}, std::nullopt};
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            // Eight floats per vertex in the order of the attributes above; bigObj() relies on
            // this stride and on the texture coordinate standing at floats 6 and 7.
            mesh.vertices.insert(mesh.vertices.end(), {x / float(n), y / float(n), 0, 0, 0, 1, x / float(n), y / float(n)});
        }
    }
    int triangles = 0;
    // Both loops test the count, so the cut falls in the middle of a row: 157 full rows give
    // 24,963 quads and the next row adds 37, which makes 25,000 quads or exactly 50,000 triangles.
    // The vertices past the cut stay in the mesh with no triangle using them.
    for (int y = 0; y < n && triangles < 50000; ++y) {
        for (int x = 0; x < n && triangles < 50000; ++x) {
            // Corners of the quad at (x, y): a and b lie on this row, c and d one row of n + 1
            // vertices further on. The first quad is 0, 1, 160, 161 and gives the triangles 0 1
            // 161 and 0 161 160, both wound the same way.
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
    // The node ties the mesh part to its material by name, so "grid" and "m" must match the ids
    // given above.
    node.parts.push_back({"grid", "m", {}});
    model.nodes.push_back(node);
    return model;
}

// Writes the grid of bigModel() as OBJ text, so that the three forms of the load benchmark read
// the same triangles. Positions and texture coordinates go out as separate lists in vertex order,
// which lets one number index both, and the single normal is shared by every corner.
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
        // OBJ counts from 1, hence the + 1 on each index: the first triangle 0 1 161 becomes "f
        // 1/1/1 2/2/1 162/162/1". A loader that makes vertices only from the corners it meets ends
        // with 25,318 of them (158 rows of 160, and 38 of the next), not the 25,600 of the
        // bundles.
        for (int k = 0; k < 3; ++k) o << ' ' << idx[i + k] + 1 << '/' << idx[i + k] + 1 << "/1";
        o << "\n";
    }
    return o.str();
}

// The walker with a 50-bone chain body: each bone a joint of a column, the walk turning them all.
TestModel manyBoneModel() {
    // Builds the figure as 50 stacked boxes, one to a bone, 0.04 high each and so 2 units tall
    // together: 400 vertices and 600 triangles. The engine's benchmark writes it to a bundle and
    // PlainSkinnedWorld reads it directly, so a change here alters both sides of the comparison.
    TestModel model;
    TestModel::Mesh mesh;
    // Textured: the untextured built-in materials have no skinned program, and would draw the
    // figures in their bind pose.
    mesh.attribs = {{3, "VERTEX_ATTRIB_POSITION"}, {3, "VERTEX_ATTRIB_NORMAL"}, {2, "VERTEX_ATTRIB_TEX_COORD"},
                    {4, "VERTEX_ATTRIB_BLEND_WEIGHT"}, {4, "VERTEX_ATTRIB_BLEND_INDEX"}};
    TestModel::MeshPart part{"body", {}, std::nullopt};
    const int bones = 50;
    for (int b = 0; b < bones; ++b) {
        // A vertex is 16 floats (3 + 3 + 2 + 4 + 4), so this is the number of vertices so far, 8 *
        // b, and the offset of this box's corners in the shared index list.
        const unsigned base = static_cast<unsigned>(mesh.vertices.size() / 16);
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: bit 0 the side in x, bit 1 the top or bottom, bit 2
            // the side in z. Corner 5 is binary 101, so it lies at x = 0.05, at the bottom of the
            // box and at z = 0.05.
            const float x = (i & 1) ? 0.05f : -0.05f, y = b * 0.04f + ((i & 2) ? 0.04f : 0), z = (i & 4) ? 0.05f : -0.05f;
            // The last eight floats are four weights and four bone indices. The whole weight is on
            // bone b, so each box moves rigidly with its own bone and the shader's tests for a
            // second, third and fourth weight stop at the first of them.
            mesh.vertices.insert(mesh.vertices.end(), {x, y, z, 0, 0, 1, (i & 1) ? 1.f : 0.f, (i & 2) ? 1.f : 0.f, 1, 0, 0, 0, float(b), 0, 0, 0});
        }
        const unsigned quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& q : quads) {
            // Each face is split along the diagonal from its first to its third corner, which
            // gives 36 indices a box and 1,800 for the figure.
            part.indices.insert(part.indices.end(), {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
        }
    }
    mesh.parts.push_back(part);
    model.meshes.push_back(mesh);
    // The texture is named by file only; the frame benchmark writes "bones.png" into the same
    // folder as the bundle before it loads the model.
    model.materials.push_back({"plain", {{"diffuse", "bones.png", "DIFFUSE", "CLAMP", "CLAMP"}}});
    TestModel::Node root;
    root.id = "b0";
    root.skeleton = true;
    // Points at the end of the chain while it grows. Each node gets a single child, and nothing is
    // added to a child list once the pointer has moved into it, so no reallocation can leave it
    // dangling.
    TestModel::Node* at = &root;
    TestModel::Part skinned{"body", "plain", {}};
    TestModel::Animation sway{"sway", 1.0f, {}};
    for (int b = 0; b < bones; ++b) {
        const std::string name = "b" + std::to_string(b);
        if (b > 0) {
            TestModel::Node child;
            child.id = name;
            // A joint sits 0.04 above its parent, the height of one box, so in the bind pose joint
            // b is at the bottom of box b.
            Mat4::createTranslation(Vec3(0, 0.04f, 0), &child.transform);
            at->children.push_back(child);
            at = &at->children.back();
        }
        Mat4 inv;
        // Undoes the whole chain down to this bone: joint 10 stands 0.4 up in the bind pose, so
        // its inverse moves by -0.4. With the bones at rest the two cancel and the mesh keeps its
        // shape.
        Mat4::createTranslation(Vec3(0, -0.04f * b, 0), &inv);
        skinned.bones.push_back({name, inv});
        TestModel::BoneKeys keys{name, {}};
        for (int k = 0; k <= 4; ++k) {
            // The five keys stand at 0, 0.25, 0.5, 0.75 and 1 with angles of about 0, 0.05, 0,
            // -0.05 and 0 radians, so the end meets the start and the loop has no jump. The turns
            // add up along the chain: at a quarter of the way the last bone has turned by 50 x
            // 0.05 = 2.5 radians. The translation repeats the joint's 0.04 offset, because pose()
            // builds a bone's local matrix from the keys alone and would otherwise put every joint
            // at one point.
            keys.keys.push_back({k / 4.0f, Quaternion(Vec3(0, 0, 1), 0.05f * std::sin(k * 1.5708f)), Vec3(1, 1, 1),
                                 Vec3(0, b ? 0.04f : 0, 0)});
        }
        sway.bones.push_back(keys);
    }
    // This copies the root, so it must come after the loop that hangs the children on it. The
    // skeleton is node 0 and the figure node 1, an order PlainSkinnedWorld relies on when it reads
    // the bones from nodes[1].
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
    // The Director is given the address of this object's own clock, so the object must stay where
    // it is. A benchmark adds 1/60 s to it before each main loop.
    DisplayLinkDirector* director = zestrel::bench::benchDirector(&now);
    TempFolder folder;

    GLSetup() { frame.install(director); }
    ~GLSetup() {
        director->end();
        director->mainLoop();
    }
};

GLSetup& setup() {
    // Built on the first call and kept until the process ends: the benchmarks share one context,
    // one Director and one folder, and GL objects made by one call of a benchmark are still valid
    // in the next.
    static GLSetup* s = new GLSetup();
    return *s;
}

void BM_LoadModel(benchmark::State& state) {
    GLSetup& gl = setup();
    const int form = static_cast<int>(state.range(0));
    const TestModel model = bigModel();
    // The file is written once, before the timed loop. Each iteration then starts from empty
    // containers, so what is measured is reading and parsing with no result carried over from the
    // last load.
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
            // The file has to be loaded before its parts can be asked for, and the chain stops at
            // the first step that fails. The OBJ form needs no bundle object, as one static call
            // fills all three containers.
            ok = bundle->load(path) && bundle->loadMeshDatas(meshes) && bundle->loadMaterials(materials) &&
                 bundle->loadNodes(nodes);
        }
        if (!ok) state.SkipWithError("model did not load");
        benchmark::DoNotOptimize(meshes.meshes.data());
    }
}
BENCHMARK(BM_LoadModel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The anchor of the OBJ load: the library on the file, one vertex per distinct corner through an
// open-addressing table (linear probing, sized once to twice the most vertices 16-bit indices
// can number, or twice the corners when fewer), the triangles' 16-bit indices, and the bounds
// taken from each distinct vertex as it is made.
void BM_LoadObjPlain(benchmark::State& state) {
    GLSetup& gl = setup();
    const std::string path = gl.folder.write("big-plain.obj", bigObj());
    // One distinct corner: its position, normal and texture coordinate indices, and the vertex
    // made for it. A v of -1 marks an empty slot; an index from the file is 0 or more once the
    // library has resolved it.
    struct Slot {
        int v, n, t;
        unsigned short vertex;
    };
    // Kept outside the loop so that its memory is reused; assign() below empties it for each
    // shape.
    std::vector<Slot> table;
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
            // The size must be a power of two for the mask to work. The grid's 150,000 corners are
            // capped at 65,536, and doubling from 16 reaches 131,072 slots. At most half of them
            // can ever fill, so a probe for a new corner finds an empty slot and ends.
            size_t slots = 16;
            while (slots < 2 * std::min(shape.mesh.indices.size(), size_t{65536})) slots <<= 1;
            const size_t mask = slots - 1;
            table.assign(slots, Slot{-1, 0, 0, 0});
            std::vector<float> vertices;
            vertices.reserve(std::min(shape.mesh.indices.size(), size_t{65536}) * 8);
            std::vector<unsigned short> indices;
            indices.reserve(shape.mesh.indices.size());
            float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
            unsigned int next = 0;
            for (const tinyobj::index_t& c : shape.mesh.indices) {
                const uint32_t h = uint32_t(c.vertex_index) * 0x9E3779B1u ^ uint32_t(c.normal_index) * 0x85EBCA77u ^
                                   uint32_t(c.texcoord_index) * 0xC2B2AE3Du;
                // The mask keeps only the low bits, so the high ones are folded down first to have
                // a say in the slot. Corners that still collide are told apart by the comparison
                // of all three indices in the probe.
                size_t i = (h ^ (h >> 15)) & mask;
                while (table[i].v >= 0 &&
                       !(table[i].v == c.vertex_index && table[i].n == c.normal_index && table[i].t == c.texcoord_index))
                    i = (i + 1) & mask;
                if (table[i].v < 0) {
                    // Numbers 0 to 65,535 fit the 16-bit index. One more would wrap round to 0 and
                    // draw the wrong vertex, so the run stops here before the cast.
                    if (next == 65536) {
                        state.SkipWithError("more vertices than 16-bit indices reach");
                        return;
                    }
                    table[i] = Slot{c.vertex_index, c.normal_index, c.texcoord_index, static_cast<unsigned short>(next++)};
                    // Positions and normals are three floats an entry, texture coordinates two.
                    // bigObj() gives every corner all three indices, which these look-ups need.
                    const float* p = &attrib.vertices[size_t(c.vertex_index) * 3];
                    const float* n = &attrib.normals[size_t(c.normal_index) * 3];
                    const float* t = &attrib.texcoords[size_t(c.texcoord_index) * 2];
                    vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2], t[0], t[1]});
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = std::min(lo[k], p[k]);
                        hi[k] = std::max(hi[k], p[k]);
                    }
                }
                // The slot now holds this corner whether it was just made or found, so a repeated
                // corner adds an index and no vertex.
                indices.push_back(table[i].vertex);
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
    // The length is passed because the picture's bytes contain zeros, at which a plain C string
    // would end; the - 1 drops the terminator the literal adds.
    gl.folder.write("bones.png", std::string(kBonesPng, sizeof kBonesPng - 1));
    const std::string path = gl.folder.write("bones.q3b", binaryBundle(manyBoneModel()));
    Scene* scene = Scene::create();
    Camera* camera = Camera::createPerspective(60, 1, 0.1f, 100);
    // The camera's flag and the mask set on each sprite below must agree, as they pair this camera
    // with the figures.
    camera->setCameraFlag(CameraFlag::USER1);
    camera->setPosition3D(Vec3(0, 1, 12));
    camera->lookAt(Vec3(0, 1, 0));
    scene->addChild(camera);
    // One animation is shared by all hundred actions; each sprite gets an action of its own, since
    // that is what runs on it.
    Animation3D* animation = Animation3D::create(path, "sway");
    for (int i = 0; i < 100; ++i) {
        Sprite3D* sprite = Sprite3D::create(path);
        if (!sprite || !animation) {
            state.SkipWithError("model did not load");
            return;
        }
        // Ten rows of ten, each row 0.25 higher and 1 further back than the one before. Figure 37
        // is column 7 of row 3 and stands at (2.5, -0.25, -3). The hand-written anchor repeats
        // this formula, so the two have to change together.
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
    // One frame runs untimed, so that entering the new scene and other first-frame work stay out
    // of the measurement.
    gl.now += 1 / 60.0;
    loop->mainLoop();
    glFinish();
    double cpu = 0;
    for (auto _ : state) {
        // The main thread's time is summed by hand around the whole frame, with glFinish inside it
        // so that drawing still pending is paid for by the frame that asked for it.
        const double start = zestrel::bench::threadSeconds();
        gl.now += 1 / 60.0;
        loop->mainLoop();
        glFinish();
        cpu += zestrel::bench::threadSeconds() - start;
    }
    state.counters["draw_calls"] = static_cast<double>(gl.director->getRenderer()->getDrawnBatches());
    // The sum is divided by the number of iterations: 0.4 s over 100 frames is reported as 0.004.
    // The benchmark's own time is wall-clock, because of UseRealTime below.
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SkinnedInstancesFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the skinned frame's anchor: one hand-written GLES 2 program on the same context, the same
// mesh in one vertex and one index buffer, the same skinning in its vertex shader over a palette of
// the same size; each frame every figure's 50 bone matrices come from the same keys (translation
// and scale interpolated, rotation slerped), chained down the bones and times the inverse bind
// poses, and each figure is one palette upload, one matrix upload and one draw.

const char* kSkinnedVertexShader =
    "attribute vec3 a_position; attribute vec2 a_texCoord; attribute vec4 a_blendWeight; attribute vec4 a_blendIndex;"
    "uniform mat4 u_mvp; uniform vec4 u_matrixPalette[180]; varying vec2 v_texCoord;"
    "void main() {"
    "  float w = a_blendWeight[0]; int j = int(a_blendIndex[0]) * 3;"
    "  vec4 r1 = u_matrixPalette[j] * w, r2 = u_matrixPalette[j + 1] * w, r3 = u_matrixPalette[j + 2] * w;"
    "  w = a_blendWeight[1];"
    "  if (w > 0.0) {"
    "    j = int(a_blendIndex[1]) * 3;"
    "    r1 += u_matrixPalette[j] * w; r2 += u_matrixPalette[j + 1] * w; r3 += u_matrixPalette[j + 2] * w;"
    "    w = a_blendWeight[2];"
    "    if (w > 0.0) {"
    "      j = int(a_blendIndex[2]) * 3;"
    "      r1 += u_matrixPalette[j] * w; r2 += u_matrixPalette[j + 1] * w; r3 += u_matrixPalette[j + 2] * w;"
    "      w = a_blendWeight[3];"
    "      if (w > 0.0) {"
    "        j = int(a_blendIndex[3]) * 3;"
    "        r1 += u_matrixPalette[j] * w; r2 += u_matrixPalette[j + 1] * w; r3 += u_matrixPalette[j + 2] * w;"
    "      }"
    "    }"
    "  }"
    "  vec4 p = vec4(a_position, 1.0);"
    "  gl_Position = u_mvp * vec4(dot(p, r1), dot(p, r2), dot(p, r3), 1.0);"
    "  v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);"
    "}";
// The colour is set to white once, so the multiplication leaves the texture's colour as it is.
const char* kSkinnedFragmentShader =
    "precision mediump float; uniform sampler2D u_texture; uniform vec4 u_color; varying vec2 v_texCoord;"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_color; }";

// Holds the anchor's GL objects, keys and matrices. The constructor needs the context current and
// does all that stays the same between frames; frame() then advances each figure, has pose() fill
// the palette and draws. The palette and the world matrices are scratch space shared by all
// figures, so a palette must be uploaded before the next pose() overwrites it.
struct PlainSkinnedWorld {
    static constexpr int kFigures = 100, kBones = 50, kFloats = 16;
    struct Keys {
        std::vector<float> times;
        std::vector<Vec3> translations, scales;
        std::vector<Quaternion> rotations;
    };
    std::vector<Keys> bones;
    std::vector<Mat4> inverseBindPoses;
    std::vector<Mat4> mvps;  // the figures' model-view-projection matrices
    std::vector<float> elapsed;
    std::vector<Mat4> world;
    std::vector<Vec4> palette;
    float duration = 1;
    GLsizei indexCount = 0;
    GLuint program = 0, vbo = 0, ibo = 0, texture = 0;
    GLint mvp = -1, paletteAt = -1;

    PlainSkinnedWorld() {
        const TestModel model = manyBoneModel();
        const TestModel::Animation& sway = model.animations[0];
        duration = sway.length;
        for (const TestModel::BoneKeys& keys : sway.bones) {
            Keys k;
            for (const TestModel::Key& key : keys.keys) {
                k.times.push_back(key.time);
                // The three values of a key are optional in the model and are read here without a
                // test; manyBoneModel() sets them all on each key.
                k.translations.push_back(*key.translation);
                k.rotations.push_back(*key.rotation);
                k.scales.push_back(*key.scale);
            }
            bones.push_back(std::move(k));
        }
        for (const TestModel::Bone& bone : model.nodes[1].parts[0].bones) inverseBindPoses.push_back(bone.invBindPose);
        // Same lens, place and target as the engine's camera in BM_SkinnedInstancesFrame. It joins
        // no scene: only its matrix is wanted, and as neither camera nor figures move, each
        // figure's product is computed once.
        Camera* camera = Camera::createPerspective(60, 1, 0.1f, 100);
        camera->setPosition3D(Vec3(0, 1, 12));
        camera->lookAt(Vec3(0, 1, 0));
        const Mat4 viewProjection = camera->getViewProjectionMatrix();
        for (int i = 0; i < kFigures; ++i) {
            Mat4 at;
            Mat4::createTranslation(Vec3((i % 10) - 4.5f, (i / 10) * 0.25f - 1, -(i / 10)), &at);
            mvps.push_back(viewProjection * at);
        }
        elapsed.assign(kFigures, 0);
        world.resize(kBones);
        // Three rows a bone make 150 vectors, within the 180 the shader declares.
        palette.resize(kBones * 3);

        const TestModel::Mesh& mesh = model.meshes[0];
        // The model's indices are narrowed to 16 bits for glDrawElements; the highest is 399, so
        // nothing is lost.
        std::vector<uint16_t> indices(mesh.parts[0].indices.begin(), mesh.parts[0].indices.end());
        indexCount = static_cast<GLsizei>(indices.size());
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(float), mesh.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
        const uint8_t orange[4] = {255, 140, 0, 255};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, orange);
        // The default minifying filter reads mipmaps. This texture has none and would count as
        // incomplete, so the filter has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kSkinnedVertexShader));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kSkinnedFragmentShader));
        // Attribute places take effect only at the next link, so they are bound before it. frame()
        // relies on the numbers 0 to 3.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_texCoord");
        glBindAttribLocation(program, 2, "a_blendWeight");
        glBindAttribLocation(program, 3, "a_blendIndex");
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "u_mvp");
        paletteAt = glGetUniformLocation(program, "u_matrixPalette");
        // glUniform calls act on the program in use, so it is selected first. The values stay with
        // the program, which is why the texture unit and colour are not sent again each frame.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        glUniform4f(glGetUniformLocation(program, "u_color"), 1, 1, 1, 1);
    }
    static GLuint compile(GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    // The key interval holding t and the fraction along it; the first or last key outside them.
    static int interval(const std::vector<float>& times, float t, float* along) {
        // Needs at least two keys in rising order of time, since pose() reads both the returned
        // key and the one after it.
        const int last = static_cast<int>(times.size()) - 1;
        if (t <= times[0]) {
            *along = 0;
            return 0;
        }
        if (t >= times[last]) {
            *along = 1;
            // At or past the end, the last interval is returned with a fraction of 1, not the last
            // key itself, so that key i + 1 still exists. With five keys this is interval 3, which
            // yields key 4.
            return last - 1;
        }
        // The checks above leave t strictly between the first and last key, so the scan ends in
        // range. For t = 0.6 over quarter-second keys it stops at k = 2, and the fraction is 0.1 /
        // 0.25 = 0.4.
        int k = 0;
        while (t > times[k + 1]) ++k;
        *along = (t - times[k]) / (times[k + 1] - times[k]);
        return k;
    }
    void pose(float t) {
        for (int b = 0; b < kBones; ++b) {
            const Keys& k = bones[b];
            float along = 0;
            const int i = interval(k.times, t, &along);
            const Vec3 translation = k.translations[i] + (k.translations[i + 1] - k.translations[i]) * along;
            const Vec3 scale = k.scales[i] + (k.scales[i + 1] - k.scales[i]) * along;
            Quaternion rotation;
            Quaternion::slerp(k.rotations[i], k.rotations[i + 1], along, &rotation);
            Mat4 local;
            Mat4::createTranslation(translation, &local);
            local.rotate(rotation);
            local.scale(scale);
            // A bone's matrix builds on that of the bone before it, which must already be this
            // frame's. This works because the bones are listed from the root upwards in a single
            // chain.
            world[b] = b == 0 ? local : world[b - 1] * local;
            // The inverse bind pose takes a vertex from the mesh's space into the bone's, and the
            // world matrix carries it to where the bone now is.
            const Mat4 m = world[b] * inverseBindPoses[b];
            // The matrix is stored by columns, so elements 0, 4, 8 and 12 form its first row. The
            // fourth row of such a transform is 0 0 0 1 and is not sent; the shader writes the 1
            // itself. Bone 2 fills entries 6 to 8, matching the shader's index times 3.
            palette[3 * b].set(m.m[0], m.m[4], m.m[8], m.m[12]);
            palette[3 * b + 1].set(m.m[1], m.m[5], m.m[9], m.m[13]);
            palette[3 * b + 2].set(m.m[2], m.m[6], m.m[10], m.m[14]);
        }
    }
    void frame(float dt) {
        glViewport(0, 0, 256, 256);
        glEnable(GL_DEPTH_TEST);
        // glClear obeys the depth mask, so writing must be on before the clear below or the last
        // frame's depth would remain.
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        const GLsizei stride = kFloats * sizeof(float);
        // With a vertex buffer bound, these pointers are byte offsets into it, so the binding must
        // come first. Of the 64 bytes a vertex takes, texture coordinates begin at 24, weights at
        // 32 and bone indices at 48; the normal at 12 is skipped because the shader has no use for
        // it.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(8 * sizeof(float)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, (void*)(12 * sizeof(float)));
        for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
        for (int i = 0; i < kFigures; ++i) {
            elapsed[i] += dt;
            // One subtraction is enough while a step is shorter than the animation, here 1/60 s
            // against 1 s. It keeps the remainder, so the motion does not drift at each turn of
            // the loop.
            if (elapsed[i] >= duration) elapsed[i] -= duration;
            // Key times run from 0 to 1 whatever the length, so the elapsed time is scaled to that
            // range.
            pose(elapsed[i] / duration);
            glUniformMatrix4fv(mvp, 1, GL_FALSE, mvps[i].m);
            glUniform4fv(paletteAt, 3 * kBones, &palette[0].x);
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
};

void BM_SkinnedHandWritten(benchmark::State& state) {
    GLSetup& gl = setup();
    // The anchor draws into the same 256 x 256 frame as the engine, so it is bound here without
    // the Director's help.
    gl.frame.bind();
    GL::resetStateCache();  // the hand-written frame sets GL state behind the engine's cache
    // Made once, after the frame is bound, and reused when the benchmark is called again;
    // compiling and uploading are never in the timed loop.
    static PlainSkinnedWorld* world = new PlainSkinnedWorld();
    world->frame(1 / 60.0f);
    double cpu = 0;
    for (auto _ : state) {
        const double start = zestrel::bench::threadSeconds();
        world->frame(1 / 60.0f);
        cpu += zestrel::bench::threadSeconds() - start;
    }
    // The four arrays were left enabled by frame(). They are switched off and the cache is reset
    // once more, so that an engine frame run after this one does not rely on state recorded before
    // these raw GL calls.
    for (int a = 0; a < 4; ++a) glDisableVertexAttribArray(a);
    GL::resetStateCache();
    state.counters[zestrel::bench::kCpuCounter] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SkinnedHandWritten)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    zestrel::bench::keepFreedMemory();
    // Each entry names an engine benchmark, its anchor and a label for the pair. The "/2" is the
    // suffix that Arg(2) gives, which selects the OBJ form of BM_LoadModel; a renamed benchmark or
    // a changed argument has to be followed here.
    return zestrel::bench::runAnchored(argc, argv, "engine 3D / the plain way",
                                       {{"BM_LoadModel/2", "BM_LoadObjPlain", "OBJ load, 50,000 triangles"},
                                        {"BM_SkinnedInstancesFrame", "BM_SkinnedHandWritten",
                                         "skinned frame, 100 x 50 bones"}});
}
