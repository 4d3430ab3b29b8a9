// The OBJ reader over any text, with the material library it names: the input up to its first
// zero byte is the model, the rest is "m.mtl" beside it. A mesh part that loaded must index
// inside its own vertices, and a library name that is a folder ("mtllib .") is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "quillon/3d/QLBundle3D.h"

using namespace quillon;

namespace {

std::string objFuzzFolder() {
    const std::string folder = "/tmp/zestrel-fuzz-obj-" + std::to_string(::getpid()) + "/";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

void writeObjFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = objFuzzFolder();
    const uint8_t* split = std::find(data, data + size, uint8_t(0));
    const size_t objSize = static_cast<size_t>(split - data);
    writeObjFuzzFile(folder + "model.obj", data, objSize);
    if (objSize < size) {
        writeObjFuzzFile(folder + "m.mtl", split + 1, size - objSize - 1);
    } else {
        std::remove((folder + "m.mtl").c_str());
    }

    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    if (Bundle3D::loadObj(meshes, materials, nodes, folder + "model.obj", nullptr)) {
        for (const MeshData* mesh : meshes.meshes)
            for (const auto& part : mesh->partIndices)
                FUZZ_CHECK(Bundle3D::indicesInRange(mesh->vertices, mesh->getVertexStride(), part));
    }
    return 0;
}
