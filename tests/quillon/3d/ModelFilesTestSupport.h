/*
 * A test fills a TestModel by hand or takes one from cubeModel or walkerModel, changes what it
 * wants to exercise, and passes it to binaryBundle or jsonBundle. Both return the complete file as
 * a string, which TempFolder::write puts on disk and answers with the path to load. Neither writer
 * checks the model, so a dangling id or an odd count reaches the file as described. The binary
 * layout also depends on the version string, while the JSON form only records it.
 */
#pragma once
// Writes model files for the 3D tests: bundles in both forms (binary and JSON) from one model
// description, and OBJ/MTL text. Raw sections let a test put any bytes under a reference.
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "quillon/math/QLMat4.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec3.h"

namespace quillon::testing {

// The records refer to one another by string: a node's Part names a MeshPart and a Material by id,
// and a Bone names a Node. Nothing here resolves those names, so a renamed id has to be changed
// wherever it is used.
struct TestModel {
    struct Attrib {
        int size;
        std::string name;  // "VERTEX_ATTRIB_POSITION", ...
        std::string type = "GL_FLOAT";
    };
    struct MeshPart {
        std::string id;
        // The binary form keeps only the low 16 bits of an index, so 65536 would be stored as 0.
        // The JSON form writes the number in full.
        std::vector<unsigned> indices;
        std::optional<std::vector<float>> box;  // six floats; the binary form writes zeros without one
    };
    struct Mesh {
        std::vector<Attrib> attribs;
        std::vector<float> vertices;
        std::vector<MeshPart> parts;
    };
    struct Texture {
        std::string id, filename, usage = "DIFFUSE", wrapU = "REPEAT", wrapV = "REPEAT";
    };
    struct Material {
        std::string id;
        std::vector<Texture> textures;
    };
    struct Bone {
        std::string node;
        Mat4 invBindPose;
    };
    struct Part {
        std::string meshPartId, materialId;
        std::vector<Bone> bones;
    };
    struct Node {
        std::string id;
        // The binary form stores this flag for each node, the JSON form only for the root nodes.
        bool skeleton = false;
        Mat4 transform;
        std::vector<Part> parts;
        std::vector<Node> children;
    };
    // An unset channel is left out of the JSON and of the flagged binary keys. Version "0.3" has
    // no way to leave it out and stores a default value instead.
    struct Key {
        float time;
        std::optional<Quaternion> rotation;
        std::optional<Vec3> scale;
        std::optional<Vec3> translation;
    };
    struct BoneKeys {
        std::string bone;
        std::vector<Key> keys;
    };
    struct Animation {
        std::string id;
        float length;
        std::vector<BoneKeys> bones;
    };
    // A raw section of type 34, 16 or 2 suppresses the generated meshes, materials or nodes. With
    // other types, animations of type 3 included, it is added beside the generated ones.
    struct RawSection {
        std::string id;
        uint32_t type;
        std::string bytes;
    };

    std::string version = "0.9";
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Node> nodes;
    std::vector<Animation> animations;
    std::vector<RawSection> raw;  // binary only: extra sections, or replacements by type
    // When false, the nodes section or JSON key is missing altogether, which differs from an empty
    // node list: that one is still written, with a count of zero.
    bool writeNodes = true;
};

// An append-only buffer whose writers return the object, so a chain of calls reads in file order.
// Numbers are copied as they lie in memory, so the file takes the byte order of the machine
// running the test.
class Bytes {
public:
    Bytes& u8(uint8_t v) { _s.push_back(static_cast<char>(v)); return *this; }
    Bytes& u32(uint32_t v) { return put(&v, 4); }
    Bytes& u16(uint16_t v) { return put(&v, 2); }
    Bytes& f32(float v) { return put(&v, 4); }
    // The length comes first as 32 bits and no terminator follows, so "ab" takes 4 + 2 = 6 bytes.
    Bytes& str(const std::string& s) { u32(static_cast<uint32_t>(s.size())); _s += s; return *this; }
    Bytes& mat(const Mat4& m) { for (float f : m.m) f32(f); return *this; }
    Bytes& raw(const std::string& s) { _s += s; return *this; }
    const std::string& data() const { return _s; }
    size_t size() const { return _s.size(); }

private:
    Bytes& put(const void* p, size_t n) { _s.append(static_cast<const char*>(p), n); return *this; }
    std::string _s;
};

// Writes a subtree depth first, each node's own data before its children. The child count is
// written even when it is zero, because it is the only thing that marks where a node ends.
inline void writeBinaryNode(Bytes& b, const TestModel::Node& node) {
    b.str(node.id).u8(node.skeleton ? 1 : 0).mat(node.transform).u32(static_cast<uint32_t>(node.parts.size()));
    for (const auto& part : node.parts) {
        b.str(part.meshPartId).str(part.materialId).u32(static_cast<uint32_t>(part.bones.size()));
        for (const auto& bone : part.bones) b.str(bone.node).mat(bone.invBindPose);
        b.u32(0);  // no UV mappings
    }
    b.u32(static_cast<uint32_t>(node.children.size()));
    for (const auto& child : node.children) writeBinaryNode(b, child);
}

// The binary bundle of the model (versions "0.3" and later).
inline std::string binaryBundle(const TestModel& model) {
    std::vector<TestModel::RawSection> sections;
    // The versions are compared as strings. Mesh parts carry no box in these three, and six more
    // floats each in the others.
    const bool noBoxes = model.version == "0.3" || model.version == "0.4" || model.version == "0.5";
    const bool flaggedKeys = model.version != "0.3";
    auto replaced = [&](uint32_t type) {
        for (const auto& r : model.raw) if (r.type == type) return true;
        return false;
    };
    if (!model.meshes.empty() && !replaced(34)) {
        Bytes b;
        b.u32(static_cast<uint32_t>(model.meshes.size()));
        for (const auto& mesh : model.meshes) {
            b.u32(static_cast<uint32_t>(mesh.attribs.size()));
            for (const auto& a : mesh.attribs) b.u32(a.size).str(a.type).str(a.name);
            // This counts floats, not vertices: a mesh of 24 vertices with 8 floats each writes
            // 192.
            b.u32(static_cast<uint32_t>(mesh.vertices.size()));
            for (float f : mesh.vertices) b.f32(f);
            b.u32(static_cast<uint32_t>(mesh.parts.size()));
            for (const auto& part : mesh.parts) {
                b.str(part.id).u32(static_cast<uint32_t>(part.indices.size()));
                for (unsigned i : part.indices) b.u16(static_cast<uint16_t>(i));
                if (!noBoxes) {
                    // A box that is set must hold at least six floats, since exactly six are read
                    // here whatever its size.
                    for (int k = 0; k < 6; ++k) b.f32(part.box ? (*part.box)[k] : 0.0f);
                }
            }
        }
        sections.push_back({"meshes", 34, b.data()});
    }
    if (!replaced(16)) {
        Bytes b;
        b.u32(static_cast<uint32_t>(model.materials.size()));
        for (const auto& m : model.materials) {
            b.str(m.id);
            // TestModel has no fields for these 14 floats, so each material gets the same filler
            // to keep the strings after them in place.
            for (int k = 0; k < 14; ++k) b.f32(1.0f);
            b.u32(static_cast<uint32_t>(m.textures.size()));
            for (const auto& t : m.textures) {
                b.str(t.id).str(t.filename);
                for (int k = 0; k < 4; ++k) b.f32(0.0f);
                b.str(t.usage).str(t.wrapU).str(t.wrapV);
            }
        }
        sections.push_back({"materials", 16, b.data()});
    }
    if (model.writeNodes && !replaced(2)) {
        Bytes b;
        b.u32(static_cast<uint32_t>(model.nodes.size()));
        for (const auto& n : model.nodes) writeBinaryNode(b, n);
        sections.push_back({"nodes", 2, b.data()});
    }
    // Each animation gets a section of its own, so several may share type 3 and differ by id:
    // "walk" is stored as "walkanimation".
    for (const auto& anim : model.animations) {
        Bytes b;
        b.str(anim.id).f32(anim.length).u32(static_cast<uint32_t>(anim.bones.size()));
        for (const auto& bone : anim.bones) {
            b.str(bone.bone).u32(static_cast<uint32_t>(bone.keys.size()));
            for (const auto& k : bone.keys) {
                b.f32(k.time);
                // A "0.3" key has a fixed size of 11 floats: the time, then four for rotation and
                // three each for scale and translation.
                if (!flaggedKeys) {
                    const Quaternion q = k.rotation.value_or(Quaternion());
                    const Vec3 s = k.scale.value_or(Vec3(1, 1, 1)), t = k.translation.value_or(Vec3());
                    b.f32(q.x).f32(q.y).f32(q.z).f32(q.w).f32(s.x).f32(s.y).f32(s.z).f32(t.x).f32(t.y).f32(t.z);
                    continue;
                }
                // The flag byte tells which values follow, in the order of the bits. Rotation with
                // translation gives 1 | 4 = 5, followed by 4 + 3 floats.
                b.u8(static_cast<uint8_t>((k.rotation ? 1 : 0) | (k.scale ? 2 : 0) | (k.translation ? 4 : 0)));
                if (k.rotation) b.f32(k.rotation->x).f32(k.rotation->y).f32(k.rotation->z).f32(k.rotation->w);
                if (k.scale) b.f32(k.scale->x).f32(k.scale->y).f32(k.scale->z);
                if (k.translation) b.f32(k.translation->x).f32(k.translation->y).f32(k.translation->z);
            }
        }
        sections.push_back({anim.id + "animation", 3, b.data()});
    }
    for (const auto& r : model.raw) sections.push_back(r);

    // The offsets count from the start of the file, so the size of the whole table must be known
    // before its first entry is written. The fixed part takes 10 bytes and each entry 12 plus its
    // id. With "meshes", "materials" and "nodes" that is 10 + 18 + 21 + 17 = 66, where the first
    // section begins.
    size_t header = 4 + 2 + 4;
    for (const auto& s : sections) header += 4 + s.id.size() + 8;
    int major = 0, minor = 0;
    std::sscanf(model.version.c_str(), "%d.%d", &major, &minor);
    Bytes out;
    // The length is given because the literal contains a zero byte; without it the string would
    // end after three characters and shift everything behind it.
    out.raw(std::string("Q3B\0", 4)).u8(static_cast<uint8_t>(major)).u8(static_cast<uint8_t>(minor));
    out.u32(static_cast<uint32_t>(sections.size()));
    size_t offset = header;
    for (const auto& s : sections) {
        out.str(s.id).u32(s.type).u32(static_cast<uint32_t>(offset));
        offset += s.bytes.size();
    }
    // The bodies must follow in the same order as the table entries, since the offsets were summed
    // up in that order.
    for (const auto& s : sections) out.raw(s.bytes);
    return out.data();
}

inline std::string jsonFloats(const float* f, size_t n) {
    std::ostringstream o;
    // Nine significant digits are enough for a float to come back from text with exactly the same
    // value.
    o.precision(9);
    o << "[";
    for (size_t i = 0; i < n; ++i) o << (i ? "," : "") << f[i];
    o << "]";
    return o.str();
}

// Parts, bones and children are left out when empty instead of being written as empty arrays.
// Strings go in without JSON escaping, so ids must not contain quotes or backslashes.
inline std::string jsonNode(const TestModel::Node& node, bool root) {
    std::ostringstream o;
    o << "{\"id\":\"" << node.id << "\",";
    if (root) o << "\"skeleton\":" << (node.skeleton ? "true" : "false") << ",";
    o << "\"transform\":" << jsonFloats(node.transform.m, 16);
    if (!node.parts.empty()) {
        o << ",\"parts\":[";
        for (size_t i = 0; i < node.parts.size(); ++i) {
            const auto& p = node.parts[i];
            o << (i ? "," : "") << "{\"meshpartid\":\"" << p.meshPartId << "\",\"materialid\":\"" << p.materialId
              << "\"";
            if (!p.bones.empty()) {
                o << ",\"bones\":[";
                for (size_t k = 0; k < p.bones.size(); ++k) {
                    o << (k ? "," : "") << "{\"node\":\"" << p.bones[k].node
                      << "\",\"transform\":" << jsonFloats(p.bones[k].invBindPose.m, 16) << "}";
                }
                o << "]";
            }
            o << "}";
        }
        o << "]";
    }
    if (!node.children.empty()) {
        o << ",\"children\":[";
        for (size_t i = 0; i < node.children.size(); ++i) o << (i ? "," : "") << jsonNode(node.children[i], false);
        o << "]";
    }
    o << "}";
    return o.str();
}

// The JSON bundle of the model (versions other than "1.2" and "0.2").
inline std::string jsonBundle(const TestModel& model) {
    std::ostringstream o;
    o << "{\"version\":\"" << model.version << "\",\"meshes\":[";
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const auto& mesh = model.meshes[m];
        o << (m ? "," : "") << "{\"attributes\":[";
        for (size_t i = 0; i < mesh.attribs.size(); ++i) {
            o << (i ? "," : "") << "{\"size\":" << mesh.attribs[i].size << ",\"type\":\"" << mesh.attribs[i].type
              << "\",\"attribute\":\"" << mesh.attribs[i].name << "\"}";
        }
        o << "],\"vertices\":" << jsonFloats(mesh.vertices.data(), mesh.vertices.size()) << ",\"parts\":[";
        for (size_t p = 0; p < mesh.parts.size(); ++p) {
            const auto& part = mesh.parts[p];
            o << (p ? "," : "") << "{\"id\":\"" << part.id << "\",\"indices\":[";
            for (size_t i = 0; i < part.indices.size(); ++i) o << (i ? "," : "") << part.indices[i];
            o << "]";
            // A part without a box has no "aabb" key at all, and unlike in the binary form the
            // version makes no difference.
            if (part.box) o << ",\"aabb\":" << jsonFloats(part.box->data(), part.box->size());
            o << "}";
        }
        o << "]}";
    }
    o << "],\"materials\":[";
    for (size_t m = 0; m < model.materials.size(); ++m) {
        const auto& mat = model.materials[m];
        o << (m ? "," : "") << "{\"id\":\"" << mat.id << "\",\"textures\":[";
        for (size_t t = 0; t < mat.textures.size(); ++t) {
            const auto& tex = mat.textures[t];
            o << (t ? "," : "") << "{\"id\":\"" << tex.id << "\",\"filename\":\"" << tex.filename << "\",\"type\":\""
              << tex.usage << "\",\"wrapModeU\":\"" << tex.wrapU << "\",\"wrapModeV\":\"" << tex.wrapV << "\"}";
        }
        o << "]}";
    }
    o << "]";
    if (model.writeNodes) {
        o << ",\"nodes\":[";
        for (size_t n = 0; n < model.nodes.size(); ++n) o << (n ? "," : "") << jsonNode(model.nodes[n], true);
        o << "]";
    }
    o << ",\"animations\":[";
    for (size_t a = 0; a < model.animations.size(); ++a) {
        const auto& anim = model.animations[a];
        o << (a ? "," : "") << "{\"id\":\"" << anim.id << "\",\"length\":" << anim.length << ",\"bones\":[";
        for (size_t b = 0; b < anim.bones.size(); ++b) {
            o << (b ? "," : "") << "{\"boneId\":\"" << anim.bones[b].bone << "\",\"keyframes\":[";
            for (size_t k = 0; k < anim.bones[b].keys.size(); ++k) {
                const auto& key = anim.bones[b].keys[k];
                o << (k ? "," : "") << "{\"keytime\":" << key.time;
                if (key.rotation) {
                    // The copy fixes the order as x, y, z, w, the same as in the binary keys.
                    const float q[4] = {key.rotation->x, key.rotation->y, key.rotation->z, key.rotation->w};
                    o << ",\"rotation\":" << jsonFloats(q, 4);
                }
                if (key.scale) o << ",\"scale\":" << jsonFloats(&key.scale->x, 3);
                if (key.translation) o << ",\"translation\":" << jsonFloats(&key.translation->x, 3);
                o << "}";
            }
            o << "]}";
        }
        o << "]}";
    }
    o << "]}";
    return o.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps zero bytes and line ends as they are. An existing file is replaced, and
    // the stream closes on return, so the path can be read at once.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace quillon::testing

namespace quillon::testing {

// A fresh folder for one test's files, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        char templ[] = "/tmp/ql3d-XXXXXX";
        // mkdtemp fills in the X's inside the array itself, so it has to be a writable local copy
        // and not a pointer to the literal.
        _path = mkdtemp(templ);
        // The trailing slash lets file() simply append the name.
        _path += "/";
    }
    ~TempFolder() { std::system(("rm -rf '" + _path + "'").c_str()); }
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }
    // The returned path is valid only while this object lives. A name with a subfolder needs that
    // folder to exist already, as opening a file does not create it.
    std::string write(const std::string& name, const std::string& bytes) const {
        writeFile(file(name), bytes);
        return file(name);
    }

private:
    std::string _path;
};

// A unit cube around the origin: 24 vertices of position, normal and texture coordinate, one
// part "cube" of 12 triangles, one material "skin" with a diffuse texture, one node "box".
inline TestModel cubeModel(const std::string& texture = "cube.png") {
    TestModel model;
    TestModel::Mesh mesh;
    // The layout adds up to 3 + 3 + 2 = 8 floats, and the three insertions per corner below must
    // match it in order and number.
    mesh.attribs = {{3, "VERTEX_ATTRIB_POSITION"}, {3, "VERTEX_ATTRIB_NORMAL"}, {2, "VERTEX_ATTRIB_TEX_COORD"}};
    // n is the outward normal, and u and v span the face. In each row u cross v equals n, so the
    // triangles run counterclockwise seen from outside.
    struct Face { float n[3], u[3], v[3]; };
    const Face faces[6] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                           {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    TestModel::MeshPart part{"cube", {}, std::vector<float>{-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k) {
                // For the first face, corner (-1, -1) gives 0.5 * (-1, -1, 1) = (-0.5, -0.5, 0.5).
                mesh.vertices.push_back(0.5f * (face.n[k] + c[0] * face.u[k] + c[1] * face.v[k]));
            }
            mesh.vertices.insert(mesh.vertices.end(), {face.n[0], face.n[1], face.n[2]});
            mesh.vertices.insert(mesh.vertices.end(), {(c[0] + 1) / 2, (c[1] + 1) / 2});
        }
        // Faces share no vertices because their normals differ. Face 2 starts at vertex 8 and
        // gives the triangles 8, 9, 10 and 8, 10, 11.
        const unsigned base = static_cast<unsigned>(f * 4);
        part.indices.insert(part.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.parts.push_back(part);
    model.meshes.push_back(mesh);
    model.materials.push_back({"skin", {{"diffuse", texture, "DIFFUSE", "CLAMP", "CLAMP"}}});
    TestModel::Node node;
    node.id = "box";
    node.parts.push_back({"cube", "skin", {}});
    model.nodes.push_back(node);
    return model;
}

// A skinned figure of three bones standing on the origin: "hips" at the origin with the legs
// "left" and "right" as its children, 1.2 units tall. The body is a box above the hips (bone 0),
// each leg a box below it weighted to its bone; textured with `texture`. "walk" swings the legs
// about x.
inline TestModel walkerModel(const std::string& texture = "walker.png") {
    TestModel model;
    TestModel::Mesh mesh;
    mesh.attribs = {{3, "VERTEX_ATTRIB_POSITION"},
                    {3, "VERTEX_ATTRIB_NORMAL"},
                    {2, "VERTEX_ATTRIB_TEX_COORD"},
                    {4, "VERTEX_ATTRIB_BLEND_WEIGHT"},
                    {4, "VERTEX_ATTRIB_BLEND_INDEX"}};
    // The part has no box, so the binary form stores six zeros and the JSON form omits it.
    TestModel::MeshPart part{"body", {}, std::nullopt};
    auto box = [&](float x0, float y0, float z0, float x1, float y1, float z1, float bone) {
        // The 16 is the sum of the attribute sizes above, 3 + 3 + 2 + 4 + 4, and must change along
        // with them.
        const unsigned base = static_cast<unsigned>(mesh.vertices.size() / 16);
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. So i = 5 is
            // (x1, y0, z1).
            const float x = (i & 1) ? x1 : x0, y = (i & 2) ? y1 : y0, z = (i & 4) ? z1 : z0;
            // The normal points away from the box's centre, the texture takes the corner.
            const float nx = x - (x0 + x1) / 2, ny = y - (y0 + y1) / 2, nz = z - (z0 + z1) / 2;
            // The length is zero only for a box without any extent. The body's half extents 0.3,
            // 0.3 and 0.15 give 0.45.
            const float n = std::sqrt(nx * nx + ny * ny + nz * nz);
            // The last eight floats are the blend weights and indices: full weight on one bone,
            // with the other three slots unused.
            mesh.vertices.insert(mesh.vertices.end(), {x, y, z, nx / n, ny / n, nz / n, float(i & 1), float((i >> 1) & 1),
                                                       1, 0, 0, 0, bone, 0, 0, 0});
        }
        // Each row walks round one side of the box, so splitting it along the diagonal from its
        // first to its third corner gives two triangles that cover it.
        const unsigned quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& q : quads) {
            part.indices.insert(part.indices.end(),
                                {base + q[0], base + q[1], base + q[2], base + q[0], base + q[2], base + q[3]});
        }
    };
    box(-0.3f, 0.0f, -0.15f, 0.3f, 0.6f, 0.15f, 0);    // body above the hips
    box(-0.25f, -0.6f, -0.1f, -0.05f, 0.0f, 0.1f, 1);  // left leg
    box(0.05f, -0.6f, -0.1f, 0.25f, 0.0f, 0.1f, 2);    // right leg
    mesh.parts.push_back(part);
    model.meshes.push_back(mesh);
    model.materials.push_back({"plain", {{"diffuse", texture, "DIFFUSE", "CLAMP", "CLAMP"}}});

    TestModel::Node skeleton;
    skeleton.id = "hips";
    skeleton.skeleton = true;
    TestModel::Node left, right;
    left.id = "left";
    right.id = "right";
    // The children are copied, so their ids must be set before this line.
    skeleton.children = {left, right};
    model.nodes.push_back(skeleton);

    TestModel::Node figure;
    figure.id = "figure";
    // The order of this list gives the blend indices their meaning: 0 is hips, 1 left and 2 right,
    // matching the last argument of the box calls. The names must equal the skeleton's node ids.
    figure.parts.push_back({"body", "plain", {{"hips", Mat4()}, {"left", Mat4()}, {"right", Mat4()}}});
    model.nodes.push_back(figure);

    TestModel::Animation walk{"walk", 1.0f, {}};
    const float swing = 0.5f;
    for (int side = 0; side < 2; ++side) {
        TestModel::BoneKeys keys{side == 0 ? "left" : "right", {}};
        // Five keys at 0, 0.25, 0.5, 0.75 and 1 swing the left leg through about 0, 0.5, 0, -0.5
        // and 0 radians, and the right leg the opposite way. The last key falls on the animation's
        // length and repeats the first pose, so a loop closes without a jump.
        for (int k = 0; k <= 4; ++k) {
            const float t = k / 4.0f;
            const float angle = swing * std::sin(t * 6.2831853f) * (side == 0 ? 1.0f : -1.0f);
            keys.keys.push_back({t, Quaternion(Vec3(1, 0, 0), angle), Vec3(1, 1, 1), Vec3(0, 0, 0)});
        }
        walk.bones.push_back(keys);
    }
    model.animations.push_back(walk);
    return model;
}

}  // namespace quillon::testing
