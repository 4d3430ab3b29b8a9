#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeTranslator.h"

#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeCurved.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeOscillate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

void PUDynamicAttributeTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    const std::string kind = object->name;
    if (kind == "dyn_random") {
        _dynamicAttribute = new PUDynamicAttributeRandom();
    } else if (kind == "dyn_curved_linear" || kind == "dyn_curved_spline") {
        // A spline block is read as a linear curve: both kinds give the same attribute.
        _dynamicAttribute = new PUDynamicAttributeCurved();
    } else if (kind == "dyn_oscillate") {
        _dynamicAttribute = new PUDynamicAttributeOscillate();
    } else {
        _dynamicAttribute = new PUDynamicAttributeFixed();
    }
    const int type = _dynamicAttribute->getType();

    for (PUAbstractNode* child : object->children) {
        if (child->type == PUAbstractNodeType::Object) {
            processNode(compiler, child);
            continue;
        }
        if (child->type != PUAbstractNodeType::Property) {
            reportUnexpectedNode(compiler, child);
            continue;
        }
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        const std::string& name = prop->name;
        auto real = [&](float* value) {
            return passValidateProperty(compiler, prop, name, VK_REAL) && getFloat(*prop->values.front(), value);
        };
        float value = 0;
        if (name == "min" || name == "max") {
            if (type == PUDynamicAttribute::DAT_RANDOM && real(&value)) {
                auto* random = static_cast<PUDynamicAttributeRandom*>(_dynamicAttribute);
                name == "min" ? random->setMin(value) : random->setMax(value);
            }
        } else if (name == "control_point") {
            Vec2 point;
            if (type == PUDynamicAttribute::DAT_CURVED && passValidateProperty(compiler, prop, name, VK_VECTOR2) &&
                getVector2(prop->values.begin(), prop->values.end(), &point, 2))
                static_cast<PUDynamicAttributeCurved*>(_dynamicAttribute)->addControlPoint(point.x, point.y);
        } else if (name == "oscillate_frequency" || name == "oscillate_phase" || name == "oscillate_base" ||
                   name == "oscillate_amplitude") {
            if (type == PUDynamicAttribute::DAT_OSCILLATE && real(&value)) {
                auto* oscillate = static_cast<PUDynamicAttributeOscillate*>(_dynamicAttribute);
                if (name == "oscillate_frequency") oscillate->setFrequency(value);
                else if (name == "oscillate_phase") oscillate->setPhase(value);
                else if (name == "oscillate_base") oscillate->setBase(value);
                else oscillate->setAmplitude(value);
            }
        } else if (name == "oscillate_type") {
            std::string word;
            if (type == PUDynamicAttribute::DAT_OSCILLATE && passValidateProperty(compiler, prop, name, VK_STRING) &&
                getString(*prop->values.front(), &word)) {
                auto* oscillate = static_cast<PUDynamicAttributeOscillate*>(_dynamicAttribute);
                if (word == "sine") oscillate->setOscillationType(0);
                else if (word == "square") oscillate->setOscillationType(1);
            }
        } else {
            reportUnexpectedProperty(compiler, prop);
        }
    }
    // The curve is evaluated over points in order of x, whatever order the script gave.
    if (type == PUDynamicAttribute::DAT_CURVED)
        static_cast<PUDynamicAttributeCurved*>(_dynamicAttribute)->processControlPoints();
    object->context = _dynamicAttribute;
}

NS_QL_END
