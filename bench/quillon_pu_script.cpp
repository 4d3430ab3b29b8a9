// The particle-script compiler and translators: a 2,000-line script of 20 techniques (a
// billboard renderer, two emitters with dynamic attributes, four affectors and an observer
// with two handlers each) compiled from its file and translated into a new system; and the
// second load of the same file, served from the compiler's per-file cache and translated again.
// The anchor builds the same 20 techniques in code through the runtime's setters, the work a
// program does without scripts. Goals: the first load under 5 ms, the second under 0.5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "AnchoredRatios.h"
#include "phone/gl/GLContext.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUColorAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoAffectorEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUGravityAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPULinearForceAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCountObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3DQuadRender.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticleSystem3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUPointEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUScaleAffector.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"
#include "quillon/extensions/Particle3D/PU/QLPUTranslateManager.h"
#include "quillon/extensions/Particle3D/PU/QLPUVortexAffector.h"

using namespace quillon;

namespace {

// Times two ways of loading a generated script against one way of making the same objects by hand;
// each ends in a PUParticleSystem3D with one child per technique, so the times can be set against
// each other. techniqueText and scriptPath put the script on disk once per process, and the two
// script benchmarks read it from there. What create() makes stays in the current autorelease pool,
// so each benchmark drains the pool once per iteration. A change to the script's text needs the
// same change in buildInCode, or the ratio compares unequal work.
constexpr int kTechniques = 20;

// One technique of the benchmark script: 100 lines.
std::string techniqueText(int i) {
    // The index ends every name, so names stay distinct across techniques: i = 3 gives t3, box3
    // and spin3. The DoAffector handler refers to its vortex by that same name.
    const std::string n = std::to_string(i);
    // Each raw string starts with a line break, which ends the line of the name before it:
    // "emitter Box box" + "3" is followed by a new line and the opening brace.
    return "    technique t" + n + R"(
    {
        visual_particle_quota 200
        emitted_emitter_quota 10
        default_particle_width 0.5
        default_particle_height 0.5
        default_particle_depth 0.5
        max_velocity 50
        renderer Billboard
        {
            billboard_type oriented_self
            billboard_origin center
            texture_coords_rows 2
            texture_coords_columns 2
        }
        emitter Box box)" + n + R"(
        {
            position 0 1 0
            direction 0 1 0
            box_width 1
            box_height 0.5
            box_depth 1
            emission_rate 60
            velocity dyn_random
            {
                min 1
                max 2
            }
            time_to_live dyn_random
            {
                min 1
                max 3
            }
            angle 15
            colour 1 0.5 0.2 1
            start_colour_range 1 0 0 1
            end_colour_range 1 1 0 1
        }
        emitter Point point)" + n + R"(
        {
            position 0 0 0
            emission_rate 20
            time_to_live 2
            velocity 3
            angle 40
            mass 2
            texture_coords 1
            keep_local false
        }
        affector LinearForce wind)" + n + R"(
        {
            force_vector 0.5 0 0
            force_application add
            mass_affector 1
        }
        affector Gravity pull)" + n + R"(
        {
            position 0 -5 0
            gravity 2
        }
        affector Colour fade)" + n + R"(
        {
            time_colour 0 1 1 1 1
            time_colour 0.5 1 0.5 0 1
            time_colour 1 0 0 0 0
            colour_operation set
        }
        affector Scale grow)" + n + R"(
        {
            xyz_scale 0.2
            since_start_system false
        }
        affector Vortex spin)" + n + R"(
        {
            rotation_axis 0 1 0
            rotation_speed 1.5
        }
        observer OnCount count)" + n + R"(
        {
            observe_interval 0.1
            count_threshold greater_than 100
            handler DoAffector run)" + n + R"(
            {
                force_affector spin)" + n + R"(
                pre_post false
            }
            handler DoScale shrink)" + n + R"(
            {
                scale_fraction 0.5
                scale_type time_to_live
            }
        }
        keep_local false
        enabled true
        position 0 0 0
        material none
        lod_index 0
        visual_particle_quota 200
        emitted_technique_quota 5
    }
)";
}

// A plain array at namespace scope, because the exit handler takes no arguments and captures
// nothing. The longest path, with a ten-digit process id, is 35 characters plus the terminator, so
// 64 bytes hold it.
char g_scriptPathForExit[64];

const std::string& scriptPath() {
    // The lambda runs on the first call only; later calls get the same string and write nothing.
    // Both callers ask for the path ahead of their timing loop, so generating the file is not
    // measured.
    static const std::string path = [] {
        // The process id keeps two runs at the same time from overwriting or removing each other's
        // script.
        const std::string p = "/tmp/zestrel-bench-pu-" + std::to_string(::getpid()) + ".pu";
        std::snprintf(g_scriptPathForExit, sizeof g_scriptPathForExit, "%s", p.c_str());
        std::string text = "// The benchmark's script\nsystem bench\n{\n    scale 1 1 1\n";
        for (int i = 0; i < kTechniques; ++i) text += techniqueText(i);
        text += "}\n";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before anyone can receive its path.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        // Registered while the static string is still being built, so at exit this handler runs
        // after that string's destructor. It must therefore read the array and not the string.
        std::atexit([] { std::remove(g_scriptPathForExit); });
        return p;
    }();
    return path;
}

// A compiler with an empty cache of its own.
struct BenchScriptCompiler : PUScriptCompiler {};

// Releases the objects gathered in the current pool. Without it the systems of all iterations
// would pile up in memory. No pointer from create() that relies on the pool may be used
// afterwards.
void drainPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }

// One script compiled and translated into a new system; answers the system's child count.
ssize_t compileAndTranslate(const std::string& path) {
    // A new compiler per call means the script is parsed again each time. It outlives the use of
    // the node list below, and its destruction falls inside the caller's timed region.
    BenchScriptCompiler compiler;
    bool first = false;
    const PUAbstractNodeList* nodes = compiler.compile(path, first);
    PUParticleSystem3D* system = PUParticleSystem3D::create();
    PUTranslateManager::getInstance()->translateParticleSystem(system, nodes);
    // The system itself is not handed out: it stays in the pool until the caller drains it. The
    // count only gives the caller a result to keep alive.
    return system->getChildrenCount();
}

void BM_CompileAndTranslate(benchmark::State& state) {
    const std::string& path = scriptPath();
    for (auto _ : state) {
        benchmark::DoNotOptimize(compileAndTranslate(path));
        // Releasing the tree is left out of the time, here and in the other two benchmarks of the
        // ratio, so that they all measure loading or building alone.
        state.PauseTiming();
        drainPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompileAndTranslate)->Unit(benchmark::kMillisecond);

void BM_SecondLoadFromCache(benchmark::State& state) {
    const std::string& path = scriptPath();
    bool first = false;
    // Fills the shared compiler's cache before the loop, so that even the first timed iteration is
    // a second load. A local BenchScriptCompiler would not do, since its cache goes away with it.
    PUScriptCompiler::getInstance()->compile(path, first);
    for (auto _ : state) {
        PUParticleSystem3D* system = PUParticleSystem3D::create();
        system->initSystem(path);
        benchmark::DoNotOptimize(system->getChildrenCount());
        state.PauseTiming();
        drainPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SecondLoadFromCache)->Unit(benchmark::kMillisecond);

// Stands for a plain number in the script, such as emission_rate 60. Each call makes a new object,
// which goes straight to one setter; nothing here keeps or deletes it, so a result should not be
// passed to two setters.
PUDynamicAttribute* fixedBenchValue(float value) {
    auto* attribute = new PUDynamicAttributeFixed();
    attribute->setValue(value);
    return attribute;
}
// Stands for a dyn_random block: min 1 and max 3 under time_to_live become randomBenchValue(1, 3).
PUDynamicAttribute* randomBenchValue(float min, float max) {
    auto* attribute = new PUDynamicAttributeRandom();
    attribute->setMinMax(min, max);
    return attribute;
}

// The anchor: the script's techniques built through the same setters, without a script.
PUParticleSystem3D* buildInCode() {
    PUParticleSystem3D* system = PUParticleSystem3D::create();
    system->setName("bench");
    for (int i = 0; i < kTechniques; ++i) {
        const std::string n = std::to_string(i);
        PUParticleSystem3D* t = PUParticleSystem3D::create();
        system->addChild(t);
        t->setName("t" + n);
        t->setParticleQuota(200);
        t->setEmittedEmitterQuota(10);
        t->setDefaultWidth(0.5f);
        t->setDefaultHeight(0.5f);
        t->setDefaultDepth(0.5f);
        t->setMaxVelocity(50);
        auto* render = PUParticle3DQuadRender::create();
        render->setType(PUParticle3DQuadRender::ORIENTED_SELF);
        render->setOrigin(PUParticle3DQuadRender::CENTER);
        render->setTextureCoordsRows(2);
        render->setTextureCoordsColumns(2);
        t->setRender(render);

        QLPUBoxEmitter* box = QLPUBoxEmitter::create();
        // The type strings, here and below, are the words that follow emitter, affector, observer
        // and handler in the script.
        box->setEmitterType("Box");
        t->addEmitter(box);
        box->setName("box" + n);
        box->setPosition(Vec3(0, 1, 0));
        box->setParticleDirection(Vec3(0, 1, 0));
        box->setBoxWidth(1);
        box->setBoxHeight(0.5f);
        box->setBoxDepth(1);
        box->setDynEmissionRate(fixedBenchValue(60));
        box->setDynVelocity(randomBenchValue(1, 2));
        box->setDynTotalTimeToLive(randomBenchValue(1, 3));
        box->setDynAngle(fixedBenchValue(15));
        box->setParticleColor(Vec4(1, 0.5f, 0.2f, 1));
        box->setParticleColorRangeStart(Vec4(1, 0, 0, 1));
        box->setParticleColorRangeEnd(Vec4(1, 1, 0, 1));
        PUPointEmitter* point = PUPointEmitter::create();
        point->setEmitterType("Point");
        t->addEmitter(point);
        point->setName("point" + n);
        point->setPosition(Vec3(0, 0, 0));
        point->setDynEmissionRate(fixedBenchValue(20));
        point->setDynTotalTimeToLive(fixedBenchValue(2));
        point->setDynVelocity(fixedBenchValue(3));
        point->setDynAngle(fixedBenchValue(40));
        point->setDynParticleMass(fixedBenchValue(2));
        point->setParticleTextureCoords(1);
        point->setKeepLocal(false);

        auto* wind = PULinearForceAffector::create();
        wind->setAffectorType("LinearForce");
        t->addAffector(wind);
        wind->setName("wind" + n);
        wind->setForceVector(Vec3(0.5f, 0, 0));
        wind->setForceApplication(PUBaseForceAffector::FA_ADD);
        wind->setMass(1);
        auto* pull = PUGravityAffector::create();
        pull->setAffectorType("Gravity");
        t->addAffector(pull);
        pull->setName("pull" + n);
        pull->setPosition(Vec3(0, -5, 0));
        pull->setGravity(2);
        auto* fade = PUColorAffector::create();
        fade->setAffectorType("Colour");
        t->addAffector(fade);
        fade->setName("fade" + n);
        // The first number of a time_colour line is the time and the other four are the colour:
        // "0.5 1 0.5 0 1" becomes addColor(0.5f, Vec4(1, 0.5f, 0, 1)).
        fade->addColor(0, Vec4(1, 1, 1, 1));
        fade->addColor(0.5f, Vec4(1, 0.5f, 0, 1));
        fade->addColor(1, Vec4(0, 0, 0, 0));
        fade->setColorOperation(PUColorAffector::CAO_SET);
        auto* grow = PUScaleAffector::create();
        grow->setAffectorType("Scale");
        t->addAffector(grow);
        grow->setName("grow" + n);
        grow->setDynScaleXYZ(fixedBenchValue(0.2f));
        grow->setSinceStartSystem(false);
        auto* spin = PUVortexAffector::create();
        spin->setAffectorType("Vortex");
        t->addAffector(spin);
        spin->setName("spin" + n);
        spin->setRotationVector(Vec3(0, 1, 0));
        spin->setRotationSpeed(fixedBenchValue(1.5f));

        auto* count = PUOnCountObserver::create();
        count->setObserverType("OnCount");
        t->addObserver(count);
        count->setName("count" + n);
        count->setObserveInterval(0.1f);
        // The one script line "count_threshold greater_than 100" takes two calls, the comparison
        // and then the limit.
        count->setCompare(GREATER_THAN);
        count->setThreshold(100);
        auto* run = PUDoAffectorEventHandler::create();
        run->setEventHandlerType("DoAffector");
        count->addEventHandler(run);
        run->setName("run" + n);
        // The link is by name and not by pointer, so this text must equal the name given to the
        // vortex affector of the same technique.
        run->setAffectorName("spin" + n);
        run->setPrePost(false);
        auto* shrink = PUDoScaleEventHandler::create();
        shrink->setEventHandlerType("DoScale");
        count->addEventHandler(shrink);
        shrink->setName("shrink" + n);
        shrink->setScaleFraction(0.5f);
        shrink->setScaleType(PUDoScaleEventHandler::ST_TIME_TO_LIVE);
        t->setKeepLocal(false);
        t->setEnabled(true);
        t->setPosition3D(Vec3(0, 0, 0));
        t->setMaterialName("none");
        // Set a second time on purpose of equality: the script also states visual_particle_quota
        // at both its start and its end.
        t->setParticleQuota(200);
        t->setEmittedSystemQuota(5);
    }
    return system;
}

void BM_BuiltInCode(benchmark::State& state) {
    for (auto _ : state) {
        PUParticleSystem3D* system = buildInCode();
        benchmark::DoNotOptimize(system->getChildrenCount());
        state.PauseTiming();
        drainPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuiltInCode)->Unit(benchmark::kMillisecond);

// One technique of N point emitters, compiled and translated: the time per emitter must stay
// flat as N grows (adding an emitter and releasing the autoreleased objects used to scan lists
// as long as N, which made 80,000 emitters take seconds).
void BM_ManyEmittersInOneTechnique(benchmark::State& state) {
    // The range below gives N = 1000, 4096, 32768 and 64000: both ends, and the powers of 8
    // between them.
    const int emitters = static_cast<int>(state.range(0));
    const std::string path = "/tmp/zestrel-bench-pu-many-" + std::to_string(::getpid()) + ".pu";
    std::string text = "system many\n{\n    technique t\n    {\n";
    for (int i = 0; i < emitters; ++i) text += "        emitter Point e" + std::to_string(i) + "\n        {\n        }\n";
    text += "    }\n}\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compileAndTranslate(path));
        // Drained inside the timed region, unlike in the other benchmarks, because the cost of
        // releasing N emitters is part of what must grow linearly.
        drainPool();
    }
    // Only after the loop, since every iteration compiles from the file again.
    std::remove(path.c_str());
    // Hands N to Complexity(), which fits the measured times to a growth curve; a flat time per
    // emitter shows as linear.
    state.SetComplexityN(emitters);
}
BENCHMARK(BM_ManyEmittersInOneTechnique)->RangeMultiplier(8)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    // The renderers make GL programs: a headless context for both sides.
    const std::shared_ptr<phone::GLContext> gl = phone::GLContext::create();
    // Each entry names the measured benchmark, then its anchor. The strings must match the
    // registered function names, so renaming a benchmark means changing them here too. The context
    // above is held until this call returns.
    return zestrel::bench::runAnchored(
        argc, argv, "particle script of 2,000 lines and 20 techniques, script / built in code (goals: < 5 ms, cached < 0.5 ms)",
        {{"BM_CompileAndTranslate", "BM_BuiltInCode", "compile and translate"},
         {"BM_SecondLoadFromCache", "BM_BuiltInCode", "second load, cached nodes"}});
}
