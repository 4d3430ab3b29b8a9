#include "quillon/extensions/Particle3D/PU/QLPUEmitterTypeTranslators.h"

#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUCircleEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPULineEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUMeshSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUPositionEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUTypeTranslatorSupport.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

bool QLPUBoxEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<QLPUBoxEmitter>(node);
    float value = 0;
    if (r.is("box_width", "box_em_width")) {
        if (!r.real(&value)) return false;
        emitter->setBoxWidth(value);
    } else if (r.is("box_height", "box_em_height")) {
        if (!r.real(&value)) return false;
        emitter->setBoxHeight(value);
    } else if (r.is("box_depth", "box_em_depth")) {
        if (!r.real(&value)) return false;
        emitter->setBoxDepth(value);
    } else {
        return false;
    }
    return true;
}
bool QLPUBoxEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUCircleEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUCircleEmitter>(node);
    float value = 0;
    bool flag = false;
    if (r.is("radius", "circle_em_radius")) {
        if (!r.real(&value)) return false;
        emitter->setRadius(value);
    } else if (r.is("step", "circle_em_step")) {
        if (!r.real(&value)) return false;
        emitter->setStep(value);
    } else if (r.is("circle_em_angle")) {
        if (!r.real(&value)) return false;
        emitter->setCircleAngle(value);
    } else if (r.is("emit_random", "circle_em_random")) {
        if (!r.flag(&flag)) return false;
        emitter->setRandom(flag);
    } else if (r.is("normal", "circle_em_normal")) {
        // No count check here: up to three numbers are read and the rest ignored.
        Vec3 normal;
        if (!getVector3(r.prop->values.begin(), r.prop->values.end(), &normal, 3)) return false;
        emitter->setNormal(normal);
    } else {
        return false;
    }
    return true;
}
bool PUCircleEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PULineEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PULineEmitter>(node);
    float value = 0;
    if (r.is("end", "line_em_end")) {
        Vec3 end;
        if (!r.vector3(&end)) return false;
        emitter->setEnd(end);
    } else if (r.is("max_increment", "line_em_max_increment")) {
        if (!r.real(&value)) return false;
        emitter->setMaxIncrement(value);
    } else if (r.is("min_increment", "line_em_min_increment")) {
        if (!r.real(&value)) return false;
        emitter->setMinIncrement(value);
    } else if (r.is("max_deviation", "line_em_max_deviation")) {
        if (!r.real(&value)) return false;
        emitter->setMaxDeviation(value);
    } else {
        return false;
    }
    return true;
}
bool PULineEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUMeshSurfaceEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUMeshSurfaceEmitter>(node);
    std::string word;
    if (r.is("mesh_name", "mesh_surface_mesh_name")) {
        if (!r.word(&word)) return false;
        emitter->setMeshName(word, true);
    } else if (r.is("mesh_surface_distribution")) {
        if (!r.word(&word)) return false;
        if (word == "edge"sv) emitter->setDistribution(4);
        else if (word == "heterogeneous_1"sv) emitter->setDistribution(1);
        else if (word == "heterogeneous_2"sv) emitter->setDistribution(2);
        else if (word == "homogeneous"sv) emitter->setDistribution(0);
        else return false;
    } else if (r.is("mesh_surface_scale")) {
        Vec3 scale;
        if (!r.vector3(&scale)) return false;
        emitter->setScale(scale);
    } else {
        return false;
    }
    return true;
}
bool PUMeshSurfaceEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUPointEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode*) { return false; }
bool PUPointEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUPositionEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUPositionEmitter>(node);
    if (r.is("add_position")) {
        Vec3 position;
        if (!r.vector3(&position)) return false;
        emitter->addPosition(position);
    } else if (r.is("random_position")) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        emitter->setRandomized(flag);
    } else {
        return false;
    }
    return true;
}
bool PUPositionEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUSlaveEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUSlaveEmitter>(node);
    std::string name;
    if (r.is("master_technique_name")) {
        if (!r.word(&name)) return false;
        emitter->setMasterTechniqueName(name);
    } else if (r.is("master_emitter_name")) {
        if (!r.word(&name)) return false;
        emitter->setMasterEmitterName(name);
    } else {
        return false;
    }
    return true;
}
bool PUSlaveEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUSphereSurfaceEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float radius = 0;
    if (!r.is("radius", "sphere_surface_em_radius") || !r.real(&radius)) return false;
    puElementOf<PUSphereSurfaceEmitter>(node)->setRadius(radius);
    return true;
}
bool PUSphereSurfaceEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

NS_QL_END
