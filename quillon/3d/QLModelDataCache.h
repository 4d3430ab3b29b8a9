#pragma once
// quillon::ModelDataCache: what a model file gave, kept for the life of the process so that a
// second model node of the same path skips the file: its vertex buffers, node and material
// records, and the program state of each mesh of the first node. Keyed by the path as given.
#include <map>
#include <memory>
#include <string>

#include "quillon/3d/QLBundle3DData.h"
#include "quillon/3d/QLMeshVertexIndexData.h"
#include "quillon/base/QLVector.h"
#include "quillon/renderer/QLGLProgramState.h"

NS_QL_BEGIN


class ModelDataCache {
public:
    struct Entry {
        Vector<MeshVertexData*> vertexDatas;
        Vector<GLProgramState*> programStates;
        std::unique_ptr<NodeDatas> nodeDatas;
        std::unique_ptr<MaterialDatas> materialDatas;
    };

    static ModelDataCache* getInstance();

    const Entry* find(const std::string& key) const;
    // False, storing nothing, when the path has an entry already.
    bool add(const std::string& key, std::unique_ptr<Entry> entry);
    // Drops every entry. Its buffers belong to the GL context of the engine run that made them:
    // the Director's reset calls this while that context is still current.
    void purge() { _entries.clear(); }

private:
    ModelDataCache() = default;
    std::map<std::string, std::unique_ptr<Entry>> _entries;
};

NS_QL_END
