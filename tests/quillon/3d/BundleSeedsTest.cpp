// The bundle reader over its seed files (the test models in both forms) cut at every length and
// with bytes changed: every section either loads or fails, never reads past the data (run under
// the sanitizer build) and never reaches a fatal assertion.
#include <gtest/gtest.h>

#include <random>

#include "quillon/3d/QLBundle3D.h"
#include "quillon/base/QLMacros.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class BundleSeedsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAssertionHook([](const AssertionInfo& info) {
            if (info.fatal) throw std::runtime_error(info.message ? info.message : "assertion");
        });
    }
    void TearDown() override { setAssertionHook(nullptr); }

    // Loads every section of the bytes; true when all of them loaded.
    bool readAll(const std::string& name, const std::string& bytes) {
        const std::string path = folder.write(name, bytes);
        std::unique_ptr<Bundle3D> bundle(Bundle3D::createBundle());
        if (!bundle->load(path)) return false;
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        SkinData skin;
        Animation3DData animation;
        bool all = bundle->loadMeshDatas(meshes);
        all = bundle->loadMaterials(materials) && all;
        all = bundle->loadNodes(nodes) && all;
        bundle->loadSkinData("", &skin);
        bundle->loadAnimationData("", &animation);
        for (const MeshData* mesh : meshes.meshes) {
            for (const auto& part : mesh->partIndices) {
                EXPECT_TRUE(Bundle3D::indicesInRange(mesh->vertices, mesh->getVertexStride(), part));
            }
        }
        return all;
    }

    TempFolder folder;
};

TEST_F(BundleSeedsTest, CutAndChangedSeedsNeverReadOutsideTheirData) {
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"cube.q3b", binaryBundle(cubeModel())},
        {"walker.q3b", binaryBundle(walkerModel())},
        {"cube.q3t", jsonBundle(cubeModel())},
        {"walker.q3t", jsonBundle(walkerModel())},
    };
    ::testing::internal::CaptureStdout();
    std::mt19937 random(7);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.first);
        EXPECT_TRUE(readAll(seed.first, seed.second));
        for (size_t cut = 0; cut < seed.second.size(); cut += (seed.second.size() > 4000 ? 7 : 1)) {
            readAll(seed.first, seed.second.substr(0, cut));
        }
        for (int i = 0; i < 400; ++i) {
            std::string changed = seed.second;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                const size_t at = random() % changed.size();
                changed[at] = static_cast<char>(random() % 3 == 0 ? 0xFF : random() % 256);
            }
            readAll(seed.first, changed);
        }
    }
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
