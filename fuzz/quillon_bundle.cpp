// The 3D bundle reader over any bytes, in both forms: the first byte picks the JSON text form
// (odd) or the binary form (even), the rest is the file. Every section is read; a mesh part that
// loaded must index inside its own vertices.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/3d/QLBundle3D.h"

using namespace quillon;

namespace {

std::string bundleFuzzPath(bool json) {
    return "/tmp/zestrel-fuzz-bundle-" + std::to_string(::getpid()) + (json ? ".q3t" : ".q3b");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool json = data[0] & 1;
    const std::string path = bundleFuzzPath(json);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    std::unique_ptr<Bundle3D> bundle(Bundle3D::createBundle());
    if (bundle->load(path)) {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        SkinData skin;
        Animation3DData animation;
        if (bundle->loadMeshDatas(meshes)) {
            for (const MeshData* mesh : meshes.meshes)
                for (const auto& part : mesh->partIndices)
                    FUZZ_CHECK(Bundle3D::indicesInRange(mesh->vertices, mesh->getVertexStride(), part));
        }
        bundle->loadMaterials(materials);
        bundle->loadNodes(nodes);
        bundle->loadSkinData("", &skin);
        bundle->loadAnimationData("", &animation);
    }
    std::remove(path.c_str());
    return 0;
}
