#pragma once
// Script tests: a script text written to a file of its own (the shared compiler keeps every file
// it read for good) and loaded into a new particle system, its techniques, and material scripts
// loaded into the cache (emptied after each test).
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "tests/quillon/3d/ModelFilesTestSupport.h"
#include "tests/quillon/extensions/Particle3D/PU/PUTestSupport.h"

namespace quillon::testing {

class PUScriptTest : public PUTest {
protected:
    void TearDown() override {
        PUMaterialCache::getInstance()->removeAllMaterials();
        PUTest::TearDown();
    }
    // A file of its own for the text, under `folder` (default: the folder itself).
    std::string scriptFile(const std::string& text, const std::string& folder = "", const std::string& ext = ".pu") {
        return files.write(folder + "s" + std::to_string(++count) + ext, text);
    }
    PUParticleSystem3D* load(const std::string& text) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        loaded = system->initSystem(scriptFile(text));
        return system;
    }
    void loadMaterials(const std::string& text) {
        PUMaterialCache::getInstance()->loadMaterials(scriptFile(text, "", ".material"));
    }
    // The script's one technique: "system s { technique t { <body> } }". A ";" in the body
    // ends a line, so that one line of a test can hold several statements.
    PUParticleSystem3D* loadTechnique(std::string body) {
        for (char& c : body)
            if (c == ';') c = '\n';
        PUParticleSystem3D* system = load("system s {\n technique t {\n" + body + "\n }\n}\n");
        return techniqueOf(system, 0);
    }
    static PUParticleSystem3D* techniqueOf(PUParticleSystem3D* system, size_t index) {
        const auto& children = system->getChildren();
        return static_cast<ssize_t>(index) < children.size()
                   ? dynamic_cast<PUParticleSystem3D*>(children.at(static_cast<ssize_t>(index)))
                   : nullptr;
    }

    TempFolder files;
    ResourceFolderScope resources{files.path()};
    int count = 0;
    bool loaded = false;
};

}  // namespace quillon::testing
