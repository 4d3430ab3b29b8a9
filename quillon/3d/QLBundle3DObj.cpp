// Bundle3D::loadObj: the OBJ library's result turned into the model records.
#include <tiny_obj_loader.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdint>
#include <istream>
#include <map>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "quillon/3d/QLBundle3D.h"
#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

namespace bundle3d_obj {

// The file's bytes read in place by the parser's stream, without a copy into a string.
class DataStreamBuffer : public std::streambuf {
public:
    explicit DataStreamBuffer(const Data& data)
        : DataStreamBuffer(reinterpret_cast<char*>(data.getBytes()), static_cast<size_t>(data.getSize())) {}
    DataStreamBuffer(char* begin, size_t size) { setg(begin, begin, begin + size); }
};

// The library triangulates a face by ear clipping, in time the square of its corners (a face of
// 40,000 corners took seconds). Faces of up to this many corners, those of real models, are left
// to it and come out as they always have; a larger face is cut into a fan of triangles before it
// reads the text. (255 is also the most corners its face records can count.)
constexpr size_t kMaxEarClippedCorners = 255;

// `text` with every face of more than kMaxEarClippedCorners corners written as the triangles of a
// fan (its first corner with each two neighbours after it) into `out`; false, and `out` left
// empty, when no face is that large. Lines and corners are split as the library splits them:
// lines end at "\n", "\r\n" or "\r", and stop being read at a zero byte; a face is a line whose
// first word is "f", its corners the words after it.
bool fanLargeFaces(const char* text, size_t size, std::string* out, size_t* fanned) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // "f", a blank, then more than kMaxEarClippedCorners words parted by blanks: a line shorter
    // than this is no large face, and a file of real faces has none this long. The guard then
    // only looks for the last line end in each stretch of this many bytes, with the C library's
    // wide backward scan, and reads word by word only a line that has no end in it.
    constexpr size_t kShortestLargeFace = 2 + (kMaxEarClippedCorners + 1) + kMaxEarClippedCorners;
    const bool returns = std::memchr(text, '\r', size) != nullptr;
    auto hasLineEnd = [&](size_t from, size_t* last) {
        const void* feed = memrchr(text + from, '\n', kShortestLargeFace);
        const void* ret = returns ? memrchr(text + from, '\r', kShortestLargeFace) : nullptr;
        if (!feed && !ret) return false;
        const size_t f = feed ? static_cast<size_t>(static_cast<const char*>(feed) - text) : 0;
        const size_t r = ret ? static_cast<size_t>(static_cast<const char*>(ret) - text) : 0;
        *last = std::max(f, r);
        return true;
    };
    std::vector<std::pair<size_t, size_t>> corners;  // [begin, end) of each corner's word
    size_t copied = 0;                                // bytes of `text` that `out` holds
    *fanned = 0;
    for (size_t start = 0, last = 0; size - start >= kShortestLargeFace;) {
        if (hasLineEnd(start, &last)) {
            start = last + 1;
            continue;
        }
        size_t end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
        const char* zero = static_cast<const char*>(std::memchr(text + start, '\0', end - start));
        const size_t stop = zero ? static_cast<size_t>(zero - text) : end;
        size_t at = start;
        while (at < stop && isBlank(text[at])) ++at;
        if (stop - at >= 2 && text[at] == 'f' && isBlank(text[at + 1])) {
            corners.clear();
            for (at += 2; at < stop;) {
                while (at < stop && isBlank(text[at])) ++at;
                const size_t word = at;
                while (at < stop && !isBlank(text[at])) ++at;
                if (at > word) corners.emplace_back(word, at);
            }
            if (corners.size() > kMaxEarClippedCorners) {
                out->append(text + copied, start - copied);
                auto corner = [&](size_t k) { out->append(text + corners[k].first, corners[k].second - corners[k].first); };
                for (size_t k = 1; k + 1 < corners.size(); ++k) {
                    out->append(k > 1 ? "\nf " : "f ");
                    corner(0);
                    out->push_back(' ');
                    corner(k);
                    out->push_back(' ');
                    corner(k + 1);
                }
                copied = end;  // the line's own ending follows with the rest
                ++*fanned;
            }
        }
        start = end;
        if (start < size) start += text[start] == '\r' && start + 1 < size && text[start + 1] == '\n' ? 2 : 1;
    }
    if (*fanned == 0) return false;
    out->append(text + copied, size - copied);
    return true;
}

// One vertex per distinct (position, normal, texture coordinate) corner: an open-addressing table
// kept at most half full, so that the look-up is one probe or a few. It starts at the size the
// shape's positions suggest and doubles as corners come: a table for the most a shape may hold
// (65,536 vertices) would be megabytes written on every load.
class CornerVertexTable {
public:
    explicit CornerVertexTable(size_t expected) { resize(expected); }
    // The vertex of the corner; a new one numbered `next` when the corner is new (`added` set).
    unsigned int find(int v, int n, int t, unsigned int next, bool* added) {
        for (size_t i = hash(v, n, t) & _mask;; i = (i + 1) & _mask) {
            Slot& s = _slots[i];
            if (s.v == INT_MIN) {
                // Only a new corner can fill the table: grow it then, and find the new slot.
                if (2 * (_used + 1) > _slots.size()) {
                    resize(_slots.size());
                    return find(v, n, t, next, added);
                }
                s = Slot{v, n, t, next};
                ++_used;
                *added = true;
                return next;
            }
            if (s.v == v && s.n == n && s.t == t) {
                *added = false;
                return s.vertex;
            }
        }
    }

private:
    struct Slot {
        int v, n, t;
        unsigned int vertex;
    };
    static size_t hash(int v, int n, int t) {
        uint32_t h = static_cast<uint32_t>(v) * 0x9E3779B1u ^ static_cast<uint32_t>(n) * 0x85EBCA77u ^
                     static_cast<uint32_t>(t) * 0xC2B2AE3Du;
        return h ^ (h >> 15);
    }
    // A table of at least 2 x `entries` slots, holding what the old one held.
    void resize(size_t entries) {
        size_t capacity = 16;
        while (capacity < 2 * entries) capacity <<= 1;
        std::vector<Slot> old(capacity, Slot{INT_MIN, 0, 0, 0});
        old.swap(_slots);
        _mask = capacity - 1;
        for (const Slot& s : old) {
            if (s.v == INT_MIN) continue;
            size_t i = hash(s.v, s.n, s.t) & _mask;
            while (_slots[i].v != INT_MIN) i = (i + 1) & _mask;
            _slots[i] = s;
        }
    }

    std::vector<Slot> _slots;
    size_t _mask = 0;
    size_t _used = 0;
};

// Opens the material libraries an OBJ file names, through the file utilities and only inside
// the base folder: an absolute name or one with a ".." segment is refused.
class FolderMaterialReader : public tinyobj::MaterialReader {
public:
    explicit FolderMaterialReader(std::string baseDir) : _baseDir(std::move(baseDir)) {}
    bool operator()(const std::string& matId, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* matMap, std::string* warn, std::string* err) override {
        if (Bundle3D::joinModelPath(_baseDir, matId).empty()) {
            if (err) *err += "material library '" + matId + "' is outside the model folder\n";
            return false;
        }
        const Data text = FileUtils::getInstance()->getDataFromFile(_baseDir + matId);
        if (text.isNull()) {
            if (warn) *warn += "material library '" + matId + "' not found\n";
            return false;
        }
        DataStreamBuffer buffer(text);
        std::istream stream(&buffer);
        tinyobj::LoadMtl(matMap, materials, &stream, warn, err);
        return true;
    }

private:
    std::string _baseDir;
};

}  // namespace bundle3d_obj

bool Bundle3D::loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas,
                       const std::string& fullPath, const char* mtlBasePath) {
    meshdatas.resetData();
    materialdatas.resetData();
    nodedatas.resetData();

    std::string mtlPath;
    if (mtlBasePath) {
        mtlPath = mtlBasePath;
    } else {
        const size_t sep = fullPath.find_last_of("\\/");
        if (sep != std::string::npos) mtlPath = fullPath.substr(0, sep + 1);
    }

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    const Data text = FileUtils::getInstance()->getDataFromFile(fullPath);
    bool ok = false;
    if (text.isNull()) {
        err = "Cannot open file [" + fullPath + "]";
    } else {
        char* begin = reinterpret_cast<char*>(text.getBytes());
        size_t length = static_cast<size_t>(text.getSize());
        std::string fanText;
        size_t fanned = 0;
        if (bundle3d_obj::fanLargeFaces(begin, length, &fanText, &fanned)) {
            log("load %s: %zu faces of more than %zu corners are cut into fans of triangles", fullPath.c_str(), fanned,
                bundle3d_obj::kMaxEarClippedCorners);
            begin = &fanText[0];
            length = fanText.size();
        }
        bundle3d_obj::DataStreamBuffer buffer(begin, length);
        std::istream stream(&buffer);
        bundle3d_obj::FolderMaterialReader materialReader(mtlPath);
        ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &materialReader, true, false);
    }
    if (!ok || !err.empty()) {
        if (err.empty()) err = "parse failed";
        log("warning: load %s file error: %s", fullPath.c_str(), err.c_str());
        return false;
    }

    const size_t slash = fullPath.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);

    for (size_t i = 0; i < materials.size(); ++i) {
        TextureData texture;
        texture.filename = joinModelPath(dir, materials[i].diffuse_texname);
        texture.type = TextureData::Usage::Diffuse;
        texture.wrapModeU = GL_CLAMP_TO_EDGE;
        texture.wrapModeV = GL_CLAMP_TO_EDGE;
        MaterialData material;
        material.id = std::to_string(i);
        material.textures.push_back(texture);
        materialdatas.materials.push_back(material);
    }

    auto fail = [&](const char* why) {
        log("warning: load %s file error: %s", fullPath.c_str(), why);
        meshdatas.resetData();
        materialdatas.resetData();
        nodedatas.resetData();
        return false;
    };

    int partCounter = 0;
    for (const tinyobj::shape_t& shape : shapes) {
        const std::vector<tinyobj::index_t>& corners = shape.mesh.indices;
        // A shape has normals (texture coordinates) only when every corner names one.
        bool hasNormals = !corners.empty(), hasTexcoords = !corners.empty();
        // Indices as unsigned numbers: a negative one is then past every count.
        const size_t positionCount = attrib.vertices.size() / 3, normalCount = attrib.normals.size() / 3,
                     texcoordCount = attrib.texcoords.size() / 2;
        bool positionsInRange = true;
        for (const tinyobj::index_t& c : corners) {
            positionsInRange &= static_cast<uint32_t>(c.vertex_index) < positionCount;
            hasNormals &= static_cast<uint32_t>(c.normal_index) < normalCount;
            hasTexcoords &= static_cast<uint32_t>(c.texcoord_index) < texcoordCount;
        }
        if (!positionsInRange) return fail("vertex index out of range");

        auto* meshData = new MeshData();
        meshdatas.meshes.push_back(meshData);
        meshData->attributes.push_back({3, GL_FLOAT, 0, 12});
        if (hasNormals) meshData->attributes.push_back({3, GL_FLOAT, 6, 12});
        if (hasTexcoords) meshData->attributes.push_back({2, GL_FLOAT, 2, 8});

        // One vertex per distinct (position, normal, texture coordinate) corner.
        // Most models have about one vertex per position: the table and the vertex array start
        // there and grow when the corners say otherwise.
        const size_t expected = std::min({corners.size(), attrib.vertices.size() / 3 + 1, size_t{65536}});
        bundle3d_obj::CornerVertexTable vertexOf(expected);
        const size_t floatsPerVertex = 3 + (hasNormals ? 3 : 0) + (hasTexcoords ? 2 : 0);
        std::vector<float>& vertices = meshData->vertices;
        vertices.resize(expected * floatsPerVertex);

        // Most shapes are of one material for every corner: then the corners' vertices are that
        // part's indices as they come, and the part's box is the box of the vertices made, taken
        // as each is made (the order of first use, which the indices' walk would also follow).
        const size_t faces = std::min(shape.mesh.material_ids.size(), corners.size() / 3);
        const std::vector<int>& materialIds = shape.mesh.material_ids;
        const bool onePart = faces > 0 && faces * 3 == corners.size() &&
                             std::all_of(materialIds.begin(), materialIds.begin() + faces,
                                         [&](int id) { return id == materialIds[0]; });
        std::vector<unsigned int> cornerVertex;
        MeshData::IndexArray onePartIndices;
        if (onePart) {
            onePartIndices.resize(corners.size());
        } else {
            cornerVertex.resize(corners.size());
        }
        AABB madeBox;
        Vec3 low = madeBox._min, high = madeBox._max;
        unsigned int vertexCount = 0;
        size_t filled = 0;  // floats of `vertices` written
        for (size_t k = 0; k < corners.size(); ++k) {
            const tinyobj::index_t& c = corners[k];
            bool added = false;
            const unsigned int vertex = vertexOf.find(c.vertex_index, hasNormals ? c.normal_index : -1,
                                                      hasTexcoords ? c.texcoord_index : -1, vertexCount, &added);
            if (added) {
                if (vertexCount >= 65536) return fail("a shape has more than 65536 vertices");
                ++vertexCount;
                if (filled + floatsPerVertex > vertices.size()) {
                    vertices.resize(std::max(2 * vertices.size(), filled + floatsPerVertex));
                }
                float* out = vertices.data() + filled;
                filled += floatsPerVertex;
                const float* p = attrib.vertices.data() + static_cast<size_t>(c.vertex_index) * 3;
                out[0] = p[0];
                out[1] = p[1];
                out[2] = p[2];
                // As AABB::includePoints takes a point.
                low.x = p[0] < low.x ? p[0] : low.x;
                low.y = p[1] < low.y ? p[1] : low.y;
                low.z = p[2] < low.z ? p[2] : low.z;
                high.x = p[0] > high.x ? p[0] : high.x;
                high.y = p[1] > high.y ? p[1] : high.y;
                high.z = p[2] > high.z ? p[2] : high.z;
                out += 3;
                if (hasNormals) {
                    const float* n = attrib.normals.data() + static_cast<size_t>(c.normal_index) * 3;
                    out[0] = n[0];
                    out[1] = n[1];
                    out[2] = n[2];
                    out += 3;
                }
                if (hasTexcoords) {
                    const float* t = attrib.texcoords.data() + static_cast<size_t>(c.texcoord_index) * 2;
                    out[0] = t[0];
                    out[1] = t[1];
                }
            }
            if (onePart) {
                onePartIndices[k] = static_cast<unsigned short>(vertex);
            } else {
                cornerVertex[k] = vertex;
            }
        }
        vertices.resize(filled);
        madeBox.set(low, high);

        std::map<int, MeshData::IndexArray> groups;
        if (onePart) {
            int first = materialIds[0];
            if (first < -1 || first >= static_cast<int>(materials.size())) first = -1;
            groups[first] = std::move(onePartIndices);
        } else {
            for (size_t t = 0; t < faces; ++t) {
                int materialId = materialIds[t];
                if (materialId < -1 || materialId >= static_cast<int>(materials.size())) materialId = -1;
                MeshData::IndexArray& group = groups[materialId];
                for (size_t k = 0; k < 3; ++k) group.push_back(static_cast<unsigned short>(cornerVertex[t * 3 + k]));
            }
        }

        auto* node = new NodeData();
        nodedatas.nodes.push_back(node);
        node->id = shape.name;
        const int stride = meshData->getVertexStride();
        for (auto& group : groups) {
            const std::string partId = std::to_string(partCounter++);
            meshData->partAabbs.push_back(onePart ? madeBox : computePartAabb(meshData->vertices, stride, group.second));
            meshData->partIndices.push_back(std::move(group.second));
            meshData->partIds.push_back(partId);
            auto* part = new ModelData();
            part->meshPartId = partId;
            part->materialId = group.first == -1 ? std::string() : std::to_string(group.first);
            node->parts.push_back(part);
        }
    }
    return true;
}

NS_QL_END
