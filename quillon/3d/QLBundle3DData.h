#pragma once
// The plain records a 3D model file is read into: meshes, materials, node trees, the skin and
// bone animations. The bundle reader and the OBJ loader fill them, the model node builds from
// them. Holders own what they point to.
#include <GLES2/gl2.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quillon/3d/QLAABB.h"
#include "quillon/base/QLMacros.h"
#include "quillon/math/QLMat4.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec3.h"

NS_QL_BEGIN

// One attribute of an interleaved vertex layout.
struct MeshVertexAttrib {
    int32_t size = 0;      // number of components
    uint32_t type = 0;     // GL component type (GL_FLOAT)
    int32_t attribute = 0; // engine vertex-attribute index, 0 position ... 10 binormal
    int32_t byteSize = 0;  // bytes of the attribute in one vertex (size x 4: always floats)
};

// One mesh: interleaved float vertices shared by several parts, each a list of 16-bit indices.
struct MeshData {
    using IndexArray = std::vector<unsigned short>;

    std::vector<float> vertices;
    int32_t vertexFloatCount = 0;  // total float count, where the reader sets it
    std::vector<IndexArray> partIndices;
    std::vector<std::string> partIds;
    std::vector<AABB> partAabbs;
    int32_t partCount = 0;         // number of index lists read, where the reader sets it
    std::vector<MeshVertexAttrib> attributes;
    int32_t attributeCount = 0;

    // Bytes per vertex: the sum of the attributes' byte sizes.
    int32_t getVertexStride() const;
    // Vertices the float list holds (0 without a layout).
    int32_t getVertexCount() const;
    void resetData();
    MeshData() = default;
    ~MeshData() { resetData(); }
};

struct MeshDatas {
    std::vector<MeshData*> meshes;

    void resetData();
    MeshDatas() = default;
    MeshDatas(const MeshDatas&) = delete;
    MeshDatas& operator=(const MeshDatas&) = delete;
    ~MeshDatas() { resetData(); }
};

struct TextureData {
    enum class Usage : int32_t {
        Unknown = 0,
        None = 1,
        Diffuse = 2,
        Emissive = 3,
        Ambient = 4,
        Specular = 5,
        Shininess = 6,
        Normal = 7,
        Bump = 8,
        Transparency = 9,
        Reflection = 10,
    };
    std::string id;
    std::string filename;
    Usage type = Usage::Unknown;
    // The older layouts carry no wrap modes; clamping is what they are drawn with.
    GLenum wrapModeU = GL_CLAMP_TO_EDGE;
    GLenum wrapModeV = GL_CLAMP_TO_EDGE;
};

struct MaterialData {
    std::vector<TextureData> textures;
    std::string id;

    // The first entry of that usage, or null.
    const TextureData* getTextureData(TextureData::Usage type) const;
};

struct MaterialDatas {
    std::vector<MaterialData> materials;

    void resetData() { materials.clear(); }
    // The first material of that id, or null.
    const MaterialData* getMaterialData(const std::string& materialId) const;
};

// One part of a node: which mesh part is drawn with which material, and the bones deforming it.
struct ModelData {
    std::string meshPartId;
    std::string materialId;
    std::vector<std::string> bones;
    std::vector<Mat4> invBindPose;

    ModelData() = default;
    ModelData(const ModelData&) = delete;
    ModelData& operator=(const ModelData&) = delete;
    virtual ~ModelData() { resetData(); }
    virtual void resetData() {
        bones.clear();
        invBindPose.clear();
    }
};

// One node of a model's node tree; deleting it deletes its subtree.
struct NodeData {
    std::string id;
    Mat4 transform;
    std::vector<ModelData*> parts;
    std::vector<NodeData*> children;

    NodeData() = default;
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;
    virtual ~NodeData() { resetData(); }
    virtual void resetData();
};

struct NodeDatas {
    std::vector<NodeData*> skeleton;  // roots of bone trees
    std::vector<NodeData*> nodes;     // roots of the drawable trees

    NodeDatas() = default;
    NodeDatas(const NodeDatas&) = delete;
    NodeDatas& operator=(const NodeDatas&) = delete;
    virtual ~NodeDatas() { resetData(); }
    void resetData();
};

// A skin: deforming bones first (indices 0..D-1, the palette order), then passive bones
// (D..D+P-1). passiveBoneNames and passiveBoneRestTransforms always have the same length.
struct SkinData {
    std::vector<std::string> deformBoneNames;
    std::vector<std::string> passiveBoneNames;
    std::vector<Mat4> inverseBindPoses;
    std::vector<Mat4> deformBoneRestTransforms;
    std::vector<Mat4> passiveBoneRestTransforms;
    std::map<int, std::vector<int>> boneChildren;
    int rootBoneIndex = -1;

    void resetData();
    // Appends the name unless present.
    void addDeformBoneName(const std::string& name);
    // Appends the name with an identity rest transform unless present, so the two passive lists
    // stay parallel; setPassiveBoneRestTransform gives it its own when its record arrives.
    void addPassiveBoneName(const std::string& name);
    void setPassiveBoneRestTransform(const std::string& name, const Mat4& transform);
    int getDeformBoneIndex(const std::string& name) const;
    int getBoneIndex(const std::string& name) const;
    int getBoneCount() const { return static_cast<int>(deformBoneNames.size() + passiveBoneNames.size()); }
};

struct Animation3DData {
    struct Vec3Keyframe {
        Vec3Keyframe() = default;
        Vec3Keyframe(float t, const Vec3& v) : time(t), value(v) {}
        float time = 0;
        Vec3 value;
    };
    struct QuatKeyframe {
        QuatKeyframe() = default;
        QuatKeyframe(float t, const Quaternion& q) : time(t), value(q) {}
        float time = 0;
        Quaternion value;
    };

    std::map<std::string, std::vector<Vec3Keyframe>> translationKeys;
    std::map<std::string, std::vector<QuatKeyframe>> rotationKeys;
    std::map<std::string, std::vector<Vec3Keyframe>> scaleKeys;
    float length = 0;

    void resetData() {
        length = 0;
        translationKeys.clear();
        rotationKeys.clear();
        scaleKeys.clear();
    }
};

NS_QL_END
