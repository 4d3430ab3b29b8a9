// The particle script compiler over any text: lexer, parser and the conversion into abstract
// nodes, through a compiler of its own per input (the shared one caches every file for good).
// The tree it keeps must hang together: each node's parent is the node that holds it, and a
// clone is the same tree. Whatever compiles is then translated, as a particle script into a new
// system and as a material script into the cache (on a headless GL context: the renderers make
// GL programs), and each technique's pools are prepared from what the script asked for.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUMaterialCache.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"
#include "quillon/extensions/Particle3D/PU/QLPUTranslateManager.h"

using namespace quillon;

namespace {

struct FuzzScriptCompiler : PUScriptCompiler {};

// The nodes of a tree in order, as text, checking each one's parent on the way.
std::string puFuzzShape(const PUAbstractNode* node, const PUAbstractNode* parent) {
    FUZZ_CHECK(node->parent == parent);
    std::string out = std::to_string(int(node->type)) + ":" + node->getValue() + "@" + std::to_string(node->line) + "(";
    auto list = [&](const PUAbstractNodeList& nodes) {
        for (const PUAbstractNode* n : nodes) out += puFuzzShape(n, node) + ",";
        out += ";";
    };
    if (node->type == PUAbstractNodeType::Object) {
        const auto* object = dynamic_cast<const PUObjectAbstractNode*>(node);
        FUZZ_CHECK(object);
        out += object->name + ";";
        list(object->values);
        list(object->children);
    } else if (node->type == PUAbstractNodeType::Property) {
        const auto* property = dynamic_cast<const PUPropertyAbstractNode*>(node);
        FUZZ_CHECK(property);
        list(property->values);
    } else {
        FUZZ_CHECK(node->type == PUAbstractNodeType::Atom && dynamic_cast<const PUAtomAbstractNode*>(node));
    }
    return out + ")";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<phone::GLContext> gl = phone::GLContext::create();
    static const std::string path = "/tmp/zestrel-fuzz-pu-" + std::to_string(::getpid()) + ".pu";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    {
        FuzzScriptCompiler compiler;
        bool first = false;
        const PUAbstractNodeList* nodes = compiler.compile(path, first);
        FUZZ_CHECK(first);
        if (nodes) {
            FUZZ_CHECK(!nodes->empty());
            for (const PUAbstractNode* node : *nodes) {
                FUZZ_CHECK(node->file == path);
                PUAbstractNode* copy = node->clone();
                FUZZ_CHECK(puFuzzShape(copy, nullptr) == puFuzzShape(node, nullptr));
                delete copy;
            }
            bool again = true;
            FUZZ_CHECK(compiler.compile(path, again) == nodes && !again);
            PUParticleSystem3D* system = PUParticleSystem3D::create();
            PUTranslateManager::getInstance()->translateParticleSystem(system, nodes);
            // Each technique's pools are built from its quotas and the techniques it emits,
            // within the bounds the translator and the effect's build hold them to. Starting
            // tells the techniques their parent, where their emitters find the techniques they
            // emit.
            system->startParticleSystem();
            // a copy: a ribbon trail's preparation adds its nodes to the system
            const Vector<Node*> techniques = system->getChildren();
            for (Node* child : techniques) {
                auto* technique = dynamic_cast<PUParticleSystem3D*>(child);
                if (!technique) continue;
                technique->prepareSystem();
                FUZZ_CHECK(technique->getParticlePool().getFreeDataList().size() <= PUParticleSystem3D::kMaxParticleQuota);
                // a render's slots are weighed within the effect's bound, one a visual particle at most
                FUZZ_CHECK(technique->getRenderSlots() <= technique->getParticlePool().getFreeDataList().size());
                // each emitter that emits an entity adds a quota to that entity's pool
                const size_t emitters = technique->getEmitters().size();
                for (auto& entry : technique->getEmittedSystemPools())
                    FUZZ_CHECK(entry.second.getFreeDataList().size() <= PUParticleSystem3D::kMaxEmittedSystemQuota * emitters);
                for (auto& entry : technique->getEmittedEmitterPools())
                    FUZZ_CHECK(entry.second.getFreeDataList().size() <= PUParticleSystem3D::kMaxEmittedEmitterQuota * emitters);
                technique->unPrepareSystem();
            }
            FUZZ_CHECK(system->getEffectPoolRecords() <= PUParticleSystem3D::kMaxPoolRecordsPerBuild);
            system->forceStopParticleSystem();
            PUTranslateManager::getInstance()->translateMaterialSystem(PUMaterialCache::getInstance(), nodes);
            PUMaterialCache::getInstance()->removeAllMaterials();
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }
    std::remove(path.c_str());
    return 0;
}
