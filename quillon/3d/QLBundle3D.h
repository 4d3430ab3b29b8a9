#pragma once
// quillon::Bundle3D: opens a model bundle (binary ".q3b" or JSON ".q3t"), remembers its form and
// version, and reads one section at a time into the model records (QLBundle3DData.h). OBJ files
// go through the class operation loadObj, which shares nothing of the container.
//
// A model file is outside input: every count is checked against the bytes left, every write is
// bounded, every index is checked below the vertex count, and a bad file fails its section with
// a "warning: ..." log line; nothing it holds reaches a fatal assertion. Texture names (and the
// material libraries an OBJ file names) are taken only inside the model's folder.
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "quillon/3d/QLBundle3DData.h"
#include "quillon/3d/QLBundleReader.h"
#include "quillon/base/QLData.h"

NS_QL_BEGIN

class Bundle3D {
public:
    struct Reference {
        std::string id;
        unsigned int type = 0;
        unsigned int offset = 0;
    };
    // Section type numbers of the binary reference table.
    enum SectionType : unsigned int {
        Nodes = 2,
        Animations = 3,
        Materials = 16,
        Mesh = 34,
        Skin = 36,
    };

    static Bundle3D* createBundle();
    static void destroyBundle(Bundle3D* bundle);

    Bundle3D();
    Bundle3D(const Bundle3D&) = delete;
    Bundle3D& operator=(const Bundle3D&) = delete;

    virtual void clear();
    // Opens the bundle at path (the extension, in any case, picks the form). Loading the path
    // already loaded answers true without reading again.
    virtual bool load(const std::string& path);
    virtual bool loadSkinData(const std::string& id, SkinData* skindata);
    virtual bool loadAnimationData(const std::string& id, Animation3DData* animationdata);
    virtual bool loadMeshDatas(MeshDatas& meshdatas);
    virtual bool loadNodes(NodeDatas& nodedatas);
    virtual bool loadMaterials(MaterialDatas& materialdatas);
    virtual ~Bundle3D();

    // Reads an OBJ file and its material libraries (only inside the file's folder, or
    // mtlBasePath when given) into the records: one mesh and one node per shape, one part per
    // material group, one material per library material.
    static bool loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas,
                        const std::string& fullPath, const char* mtlBasePath = nullptr);

    // The box of the vertices a part's indices name. Indices must lie below the vertex count
    // (the readers check that first).
    static AABB computePartAabb(const std::vector<float>& vertices, int stride,
                                const std::vector<unsigned short>& indices);
    // True when every index names a vertex of the float list.
    static bool indicesInRange(const std::vector<float>& vertices, int stride,
                               const std::vector<unsigned short>& indices);

    // Name tables of the bundle. A name outside a table is reported (not fatally) and answers
    // the table's "unknown" value: 0, -1 and Usage::Unknown.
    static unsigned int parseGLType(const std::string& str);
    static int parseGLProgramAttribute(const std::string& str);
    static TextureData::Usage parseGLTextureType(const std::string& str);
    // The name joined to the model folder; empty (with a warning) for an absolute name or one
    // with a ".." segment, which would reach outside the folder.
    static std::string joinModelPath(const std::string& modelPath, const std::string& name);

    const std::string& getVersion() const { return _version; }
    const std::string& getPath() const { return _path; }
    bool isBinary() const { return _isBinary; }
    // Seeks the reader to the first reference of that type (and id, when not empty).
    Reference* seekToFirstType(unsigned int type, const std::string& id = "");

protected:
    bool loadJson(const std::string& path);
    bool loadBinary(const std::string& path);

    bool loadMeshDatasBinaryLegacy(MeshDatas& meshdatas);
    bool loadMeshDatasBinary(MeshDatas& meshdatas);
    bool loadMeshDatasJsonLegacy(MeshDatas& meshdatas);
    bool loadMeshDatasJson(MeshDatas& meshdatas);

    bool loadMaterialsBinaryOnePath(MaterialDatas& materialdatas);
    bool loadMaterialsBinaryPathList(MaterialDatas& materialdatas);
    bool loadMaterialsBinary(MaterialDatas& materialdatas);
    bool loadMaterialsJsonBase(MaterialDatas& materialdatas);
    bool loadMaterialsJsonTextureList(MaterialDatas& materialdatas);
    bool loadMaterialsJson(MaterialDatas& materialdatas);

    bool loadSkinDataBinary(SkinData* skindata);
    bool loadSkinDataJson(SkinData* skindata);
    bool buildBoneTree(SkinData* skinData, const rapidjson::Value& node, int depth);

    bool loadNodesBinary(NodeDatas& nodedatas);
    bool loadNodesJson(NodeDatas& nodedatas);
    bool loadNodesFromSkin(NodeDatas& nodedatas);
    NodeData* readNodeBinary(bool& isSkeleton, bool singleSprite, int depth);
    NodeData* readNodeJson(const rapidjson::Value& value, bool singleSprite, int depth);
    // Identity for skinned or single-model nodes of the versions "0.1" to "0.6".
    bool keepsReadTransform(bool skinned, bool singleSprite) const;

    bool loadAnimationDataBinary(const std::string& id, Animation3DData* animationdata);
    bool loadAnimationDataJson(const std::string& id, Animation3DData* animationdata);

    std::string _modelPath;
    std::string _path;
    std::string _version;
    std::unique_ptr<char[]> _jsonBuffer;
    rapidjson::Document _jsonDocument;
    std::unique_ptr<Data> _binaryData;
    BundleReader _reader;
    unsigned int _referenceCount = 0;
    std::vector<Reference> _references;
    bool _isBinary = false;
};

NS_QL_END
