/*
 * Applies the script properties that belong to a single emitter type. Each translateChildProperty
 * that accepts properties wraps the node in a reading helper, fetches the emitter, matches the
 * keyword, reads the value and only then calls the setter. The result tells the caller whether the
 * property was taken: false covers an unknown keyword as well as a value that cannot be read, and
 * in both cases no setter has run. Nested objects are refused by every translator here. The
 * translators have no fields of their own, so one instance can serve many emitters.
 */
#include "quillon/extensions/Particle3D/PU/QLPUEmitterTypeTranslators.h"

#include "quillon/extensions/Particle3D/PU/QLPUBoxEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUCircleEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPULineEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUMeshSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUPositionEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSlaveEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUSphereSurfaceEmitter.h"
#include "quillon/extensions/Particle3D/PU/QLPUTypeTranslatorSupport.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

// The three sizes are independent properties, so a script may give any subset in any order, and a
// size that is left out causes no setter call.
bool QLPUBoxEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<QLPUBoxEmitter>(node);
    float value = 0;
    // Where two keywords are passed, either one selects the branch, so a short and a longer word
    // set the same property.
    if (r.is(KW_BOX_WIDTH, KW_BOX_EM_WIDTH)) {
        // Returning before the setter keeps a failed reading from replacing the emitter's width
        // with the 0 that value starts from.
        if (!r.real(&value)) return false;
        emitter->setBoxWidth(value);
    } else if (r.is(KW_BOX_HEIGHT, KW_BOX_EM_HEIGHT)) {
        if (!r.real(&value)) return false;
        emitter->setBoxHeight(value);
    } else if (r.is(KW_BOX_DEPTH, KW_BOX_EM_DEPTH)) {
        if (!r.real(&value)) return false;
        emitter->setBoxDepth(value);
    } else {
        return false;
    }
    return true;
}
// No box property opens a nested object, so there is nothing to translate and the object is
// reported as not handled.
bool QLPUBoxEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

// Radius, step and angle share one float and the random switch has its own bool; each call handles
// one property, so the locals never carry a value from one property to the next.
bool PUCircleEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUCircleEmitter>(node);
    float value = 0;
    bool flag = false;
    if (r.is(KW_RADIUS, KW_CIRCLE_EM_RADIUS)) {
        if (!r.real(&value)) return false;
        emitter->setRadius(value);
    } else if (r.is(KW_STEP, KW_CIRCLE_EM_STEP)) {
        if (!r.real(&value)) return false;
        emitter->setStep(value);
    } else if (r.is(KW_CIRCLE_EM_ANGLE)) {
        // The angle goes to the emitter just as it was read, with no conversion between units
        // here.
        if (!r.real(&value)) return false;
        emitter->setCircleAngle(value);
    } else if (r.is(KW_EMIT_RANDOM, KW_CIRCLE_EM_RANDOM)) {
        if (!r.flag(&flag)) return false;
        emitter->setRandom(flag);
    } else if (r.is(KW_NORMAL, KW_CIRCLE_EM_NORMAL)) {
        // No count check here: up to three numbers are read and the rest ignored.
        Vec3 normal;
        // Reads the value list directly instead of through the helper's vector3, which the line's
        // end and the mesh's scale use, so only getVector3 decides whether this property fails.
        if (!getVector3(r.prop->values.begin(), r.prop->values.end(), &normal, 3)) return false;
        emitter->setNormal(normal);
    } else {
        return false;
    }
    return true;
}
bool PUCircleEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

// The two increments are set separately and are not compared here, since either may come first in
// the script.
bool PULineEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PULineEmitter>(node);
    float value = 0;
    // The end has to be read as a whole vector: when that fails, the setter is not called and the
    // earlier end stays.
    if (r.is(KW_END, KW_LINE_EM_END)) {
        Vec3 end;
        if (!r.vector3(&end)) return false;
        emitter->setEnd(end);
    } else if (r.is(KW_MAX_INCREMENT, KW_LINE_EM_MAX_INCREMENT)) {
        if (!r.real(&value)) return false;
        emitter->setMaxIncrement(value);
    } else if (r.is(KW_MIN_INCREMENT, KW_LINE_EM_MIN_INCREMENT)) {
        if (!r.real(&value)) return false;
        emitter->setMinIncrement(value);
    } else if (r.is(KW_MAX_DEVIATION, KW_LINE_EM_MAX_DEVIATION)) {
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
    if (r.is(KW_MESH_NAME, KW_MESH_SURFACE_MESH_NAME)) {
        if (!r.word(&word)) return false;
        emitter->setMeshName(word, true);
    } else if (r.is(KW_MESH_SURFACE_DISTRIBUTION)) {
        if (!r.word(&word)) return false;
        // The words stand for the emitter's distribution numbers: edge is 4, the two heterogeneous
        // words are 1 and 2, and homogeneous is 0. No word here gives 3. Any other word makes the
        // property fail and leaves the distribution as it was.
        if (puKeywordIs(word, KW_EDGE)) emitter->setDistribution(4);
        else if (puKeywordIs(word, KW_HETEROGENEOUS_1)) emitter->setDistribution(1);
        else if (puKeywordIs(word, KW_HETEROGENEOUS_2)) emitter->setDistribution(2);
        else if (puKeywordIs(word, KW_HOMOGENEOUS)) emitter->setDistribution(0);
        else return false;
    } else if (r.is(KW_MESH_SURFACE_SCALE)) {
        Vec3 scale;
        if (!r.vector3(&scale)) return false;
        emitter->setScale(scale);
    } else {
        return false;
    }
    return true;
}
bool PUMeshSurfaceEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

// The point type has no properties of its own, yet the translator must exist so that the manager
// can return one for the type; it refuses whatever it is given.
bool PUPointEmitterTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode*) { return false; }
bool PUPointEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUPositionEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUPositionEmitter>(node);
    if (r.is(KW_ADD_POSITION)) {
        Vec3 position;
        if (!r.vector3(&position)) return false;
        // Each such property makes one addPosition call, so three of them in a script add three
        // positions, in script order.
        emitter->addPosition(position);
    } else if (r.is(KW_RANDOM_POSITION)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        emitter->setRandomized(flag);
    } else {
        return false;
    }
    return true;
}
bool PUPositionEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

// Takes the names of the master technique and the master emitter as words. Nothing is looked up
// here, so a name that matches nothing still counts as translated.
bool PUSlaveEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* emitter = puElementOf<PUSlaveEmitter>(node);
    std::string name;
    if (r.is(KW_MASTER_TECHNIQUE_NAME)) {
        if (!r.word(&name)) return false;
        emitter->setMasterTechniqueName(name);
    } else if (r.is(KW_MASTER_EMITTER_NAME)) {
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
    // Both refusals share one line, and the order matters: the number is read only after the
    // keyword has matched, so another property's values are never taken for a radius.
    if (!r.is(KW_RADIUS, KW_SPHERE_SURFACE_EM_RADIUS) || !r.real(&radius)) return false;
    puElementOf<PUSphereSurfaceEmitter>(node)->setRadius(radius);
    return true;
}
bool PUSphereSurfaceEmitterTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

NS_QL_END
