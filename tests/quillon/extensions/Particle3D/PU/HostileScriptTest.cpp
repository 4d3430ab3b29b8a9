// Scripts written to hurt: nesting past any stack, quotas that would size allocations past
// memory, numbers that are not finite, scripts that build nothing, and the slave particles of a
// master technique that goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DModelRender.h"
#include "quillon/extensions/Particle3D/PU/QLPURender.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveBehaviour.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"
#include "tests/quillon/extensions/Particle3D/PU/PUScriptTestSupport.h"

using namespace quillon;
using namespace quillon::testing;

namespace {

class PUHostileScriptTest : public PUScriptTest {
protected:
    static size_t lines(const std::string& log) {
        size_t n = 0;
        for (char c : log) n += c == '\n';
        return n;
    }
    static std::string nested(unsigned depth) {
        std::string text = "system deep {\n";
        for (unsigned i = 0; i < depth; ++i) text += "technique t {\n";
        for (unsigned i = 0; i < depth; ++i) text += "}\n";
        return text + "}\n";
    }
};

TEST_F(PUHostileScriptTest, BlocksNestedPastTheLimitRefuseTheScriptWithOneLine) {
    // far deeper than any stack holds a frame per block
    const std::string deep = scriptFile(nested(100000));
    bool first = false;
    std::string log = capturedParticleLog([&] { EXPECT_EQ(PUScriptCompiler::getInstance()->compile(deep, first), nullptr); });
    EXPECT_TRUE(first);
    EXPECT_EQ(lines(log), 1u) << log;
    // the system's block is the first, so the one past the limit opens on line limit + 1
    EXPECT_NE(log.find(deep + " line " + std::to_string(PUScriptCompiler::kMaxBlockDepth + 1) + ": blocks nest deeper than 64"),
              std::string::npos)
        << log;

    // the same, never closed, and through a particle system: refused, nothing built
    std::string open = "system open {\n";
    for (int i = 0; i < 100000; ++i) open += "a {\n";
    PUParticleSystem3D* system = nullptr;
    log = capturedParticleLog([&] { system = load(open); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(lines(log), 1u) << log;
    EXPECT_EQ(system->getChildren().size(), 0);

    // at the limit a script still compiles and its techniques are built
    PUParticleSystem3D* atLimit = load(nested(PUScriptCompiler::kMaxBlockDepth - 1));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(atLimit->getName(), "deep");
    EXPECT_EQ(atLimit->getChildren().size(), 1);
}

TEST_F(PUHostileScriptTest, QuotasAreCutAtTheirBoundsAndThePoolsStayWithinMemory) {
    struct Case {
        const char* keyword;
        unsigned bound;
        unsigned (*read)(PUParticleSystem3D*);
    };
    const Case cases[] = {
        {"visual_particle_quota", PUParticleSystem3D::kMaxParticleQuota,
         [](PUParticleSystem3D* t) { return t->getParticleQuota(); }},
        {"emitted_emitter_quota", PUParticleSystem3D::kMaxEmittedEmitterQuota,
         [](PUParticleSystem3D* t) { return t->getEmittedEmitterQuota(); }},
        {"emitted_technique_quota", PUParticleSystem3D::kMaxEmittedSystemQuota,
         [](PUParticleSystem3D* t) { return t->getEmittedSystemQuota(); }},
    };
    for (const Case& c : cases) {
        for (const char* value : {"-1", "4294967295", "99999999"}) {
            PUParticleSystem3D* t = nullptr;
            const std::string log = capturedParticleLog([&] { t = loadTechnique(std::string(c.keyword) + " " + value); });
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(c.read(t), c.bound) << c.keyword << " " << value;
            EXPECT_EQ(lines(log), 1u) << log;
            EXPECT_NE(log.find("line 3: " + std::string(c.keyword)), std::string::npos) << log;
        }
        // a real quota is kept as written, without a word
        PUParticleSystem3D* t = nullptr;
        const std::string log = capturedParticleLog([&] { t = loadTechnique(std::string(c.keyword) + " 300"); });
        EXPECT_EQ(c.read(t), 300u);
        EXPECT_EQ(log, "");
    }

    // each technique at its bound, emitting the next: preparing them makes no more particle
    // records than one preparation may, and says where it cut
    PUParticleSystem3D* system = load(R"(
system chain {
    technique a {
        visual_particle_quota -1
        emitted_technique_quota -1
        emitter Point {
            emits technique_particle b
        }
    }
    technique b {
        visual_particle_quota -1
        emitted_technique_quota -1
        emitter Point {
            emits technique_particle c
        }
    }
    technique c {
        visual_particle_quota -1
        emitter Point {
        }
    }
}
)");
    ASSERT_TRUE(loaded);
    PUParticleSystem3D* a = techniqueOf(system, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getEmitters().size(), 1u);
    system->startParticleSystem();  // the techniques learn their parent, where they find b and c
    const std::string log = capturedParticleLog([&] { a->prepareSystem(); });
    size_t records = a->getParticlePool().getFreeDataList().size();
    for (auto& entry : a->getEmittedSystemPools()) {
        records += entry.second.getFreeDataList().size();
        for (Particle3D* p : entry.second.getFreeDataList()) {
            auto* b = static_cast<PUParticleSystem3D*>(static_cast<PUParticle3D*>(p)->carriedObject);
            records += b->getParticlePool().getFreeDataList().size();
            for (auto& inner : b->getEmittedSystemPools()) records += inner.second.getFreeDataList().size();
        }
    }
    EXPECT_LE(records, PUParticleSystem3D::kMaxPoolRecordsPerBuild);
    EXPECT_EQ(lines(log), 1u) << log.substr(0, 400);
    EXPECT_NE(log.find("the effect already holds 200000 particles"), std::string::npos) << log.substr(0, 400);
}

TEST_F(PUHostileScriptTest, NumbersThatAreNotFiniteDoNotRead) {
    for (const char* text : {"1e400", "-1e400", "nan", "NAN", "inf", "-infinity"}) {
        PUAtomAbstractNode atom(nullptr);
        atom.value = text;
        float f = 7;
        EXPECT_FALSE(PUScriptTranslator::getFloat(&atom, &f)) << text;
        EXPECT_EQ(f, 7) << text;
    }
    PUAtomAbstractNode atom(nullptr);
    atom.value = "1e-400";  // below the smallest float: zero, which is a number
    float f = 7;
    EXPECT_TRUE(PUScriptTranslator::getFloat(&atom, &f));
    EXPECT_EQ(f, 0);
    EXPECT_FALSE(PUScriptTranslator::getFloat(nullptr, &f));

    // through a script: the property keeps its default, the vector is not applied
    PUParticleSystem3D* t = loadTechnique("default_particle_width nan ; default_particle_height 1e400 ; position 1 inf 2");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getDefaultWidth(), 50);
    EXPECT_EQ(t->getDefaultHeight(), 50);
    EXPECT_EQ(t->getPosition3D(), Vec3(0, 0, 0));
}

TEST_F(PUHostileScriptTest, AScriptThatBuildsNoSystemSaysWhereAndAnswersFalse) {
    struct Case {
        const char* text;
        const char* said;  // after the file's name
    };
    const Case cases[] = {
        {"// only a comment\n", ": the script holds nothing to read"},
        {"\n\nsystem {\n technique t { }\n}\n", " line 3: 'system' is not a named particle system; nothing was built"},
        {"fire\nsystem {\n}\n", " line 1: 'fire' is not a named particle system; nothing was built"},
        {"hello world\n", " line 1: 'hello' is not a named particle system; nothing was built"},
    };
    for (const Case& c : cases) {
        const std::string file = scriptFile(c.text);
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        bool ok = true;
        const std::string log = capturedParticleLog([&] { ok = system->initSystem(file); });
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(log, file + c.said + "\n") << c.text;
    }
    // a named system loads, also the second time from the compiler's cache
    const std::string file = scriptFile("system fire {\n}\n");
    for (int i = 0; i < 2; ++i) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        EXPECT_TRUE(system->initSystem(file));
        EXPECT_EQ(system->getName(), "fire");
    }
}

TEST_F(PUHostileScriptTest, NamesFromMaterialsAndRenderersStayInsideTheResourceFolders) {
    std::filesystem::create_directories(files.file("fx/scripts"));
    std::filesystem::create_directories(files.file("fx/textures"));
    files.write("fx/textures/in.png", "");
    files.write("fx/cube.obj", "");
    loadMaterials(R"(
material climbs { technique { pass { texture_unit { texture ../../../x.png } } } }
material inside { technique { pass { texture_unit { texture in.png } } } }
material bare { technique { pass { lighting off } } }
)");
    auto textureOf = [&](const char* material, const char* renderer, std::string* log) {
        const std::string script = scriptFile(std::string("system s {\n technique t {\n  material ") + material +
                                                  "\n  renderer " + renderer + "\n }\n}\n",
                                              "fx/scripts/");
        PURender* render = nullptr;
        *log = "";
        *log = capturedParticleLog([&] {
            PUParticleSystem3D* system = PUParticleSystem3D::create();
            EXPECT_TRUE(system->initSystem(script));
            render = static_cast<PURender*>(techniqueOf(system, 0)->getRender());
        });
        return render;
    };
    // a model renderer: it needs no GL program to be made
    const char* kModel = "Entity {\n mesh_name fx/cube.obj\n }";
    std::string log;
    auto texture = [](PURender* render) {
        auto* entity = dynamic_cast<PUParticle3DModelRender*>(render);
        return entity ? entity->getTextureFile() : std::string("no renderer");
    };
    PURender* render = textureOf("climbs", kModel, &log);
    EXPECT_EQ(texture(render), "");
    EXPECT_EQ(lines(log), 1u) << log;
    EXPECT_NE(log.find("'../../../x.png' leaves the resource folders"), std::string::npos) << log;

    render = textureOf("inside", kModel, &log);
    EXPECT_EQ(texture(render), files.file("fx/textures/in.png"));
    EXPECT_EQ(log, "");
    // a material without a texture: no texture, and nothing to say about it
    render = textureOf("bare", kModel, &log);
    EXPECT_EQ(texture(render), "");
    EXPECT_EQ(log, "");

    // a mesh name is looked up in the resource folders too: one that climbs out makes no renderer
    EXPECT_EQ(textureOf("bare", "Entity {\n mesh_name ../../../../etc/cube.obj\n }", &log), nullptr);
    EXPECT_EQ(lines(log), 1u) << log;
    EXPECT_NE(log.find("leaves the resource folders"), std::string::npos) << log;
    auto* model = dynamic_cast<PUParticle3DModelRender*>(textureOf("bare", "Entity {\n mesh_name fx/cube.obj\n }", &log));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getModelFile(), files.file("fx/cube.obj"));
}

TEST_F(PUHostileScriptTest, SlavesLetGoOfTheirMastersParticlesWhenTheMasterTechniqueGoes) {
    PUParticleSystem3D* effect = PUParticleSystem3D::create();
    effect->retain();
    PUParticleSystem3D* master = technique(10, 20, 5, 2);
    master->setName("master");
    PUParticleSystem3D* other = technique(10, 20, 5, 2);
    other->setName("other");
    PUParticleSystem3D* slaves = PUParticleSystem3D::create();
    slaves->setParticleQuota(10);
    auto addSlave = [&](const char* masterName) {
        PUSlaveEmitter* slave = PUSlaveEmitter::create();
        slave->setMasterTechniqueName(masterName);
        slaves->addEmitter(slave);
    };
    addSlave("master");
    addSlave("other");
    slaves->addBehaviourTemplate(PUSlaveBehaviour::create());
    effect->addChild(master);
    effect->addChild(other);
    effect->addChild(slaves);
    effect->startParticleSystem();
    slaves->update(0.1f);
    master->update(0.1f);
    other->update(0.1f);
    auto mastersOf = [&] {
        std::vector<PUParticle3D*> out;
        for (PUParticle3D* p : active(slaves->getParticlePool()))
            out.push_back(static_cast<PUSlaveBehaviour*>(p->behaviours[0])->masterParticle);
        return out;
    };
    ASSERT_EQ(mastersOf().size(), 4u);
    const std::vector<PUParticle3D*> ofOther = active(other->getParticlePool());

    effect->removeChild(master, true);
    PoolManager::getInstance()->getCurrentPool()->clear();  // the master technique is gone
    // the slaves of the gone master follow nothing; those of the other keep theirs
    size_t none = 0;
    for (PUParticle3D* m : mastersOf()) {
        if (!m) ++none;
        else EXPECT_NE(std::find(ofOther.begin(), ofOther.end(), m), ofOther.end());
    }
    EXPECT_EQ(none, 2u);
    slaves->update(0.1f);  // reads no freed particle
    effect->release();
}

}  // namespace
