/*
 * Turns one script block into an attribute object in three steps: the block's name picks the
 * class, its properties fill in the settings, and the result is left in the node's context. The
 * kind is fixed before the children are read, and each setting is applied only when it belongs to
 * that kind. A curve needs one more step at the end, since its points are usable only after they
 * have been processed.
 */
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeTranslator.h"

#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeCurved.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeOscillate.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeRandom.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

// The node must be an object node, as the cast is unchecked. Each call makes a new attribute and
// overwrites the member, so the earlier result lives on only through its own node's context.
void PUDynamicAttributeTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    const std::string kind = object->name;
    if (puKeywordIs(kind, KW_DYN_RANDOM)) {
        _dynamicAttribute = new PUDynamicAttributeRandom();
    } else if (puKeywordIs(kind, KW_DYN_CURVED_LINEAR) || puKeywordIs(kind, KW_DYN_CURVED_SPLINE)) {
        // A spline block is read as a linear curve: both kinds give the same attribute.
        _dynamicAttribute = new PUDynamicAttributeCurved();
    } else if (puKeywordIs(kind, KW_DYN_OSCILLATE)) {
        _dynamicAttribute = new PUDynamicAttributeOscillate();
    } else {
        _dynamicAttribute = new PUDynamicAttributeFixed();
    }
    // The static casts below rely on this type: each one is made only after comparing it with the
    // matching DAT_ value.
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
        // The order matters: the value list is read only once the property has passed validation
        // as a real.
        auto real = [&](float* value) {
            return passValidateProperty(compiler, prop, name, VK_REAL) && getFloat(prop->values.front(), value);
        };
        float value = 0;
        if (puKeywordIs(name, KW_MIN) || puKeywordIs(name, KW_MAX)) {
            // The kind is tested inside the branch, so a min or max in a block of another kind is
            // skipped quietly and never reaches the unexpected-property report. The other keywords
            // below work the same way.
            if (type == PUDynamicAttribute::DAT_RANDOM && real(&value)) {
                auto* random = static_cast<PUDynamicAttributeRandom*>(_dynamicAttribute);
                puKeywordIs(name, KW_MIN) ? random->setMin(value) : random->setMax(value);
            }
        } else if (puKeywordIs(name, KW_CONTROL_POINT)) {
            Vec2 point;
            if (type == PUDynamicAttribute::DAT_CURVED && passValidateProperty(compiler, prop, name, VK_VECTOR2) &&
                getVector2(prop->values.begin(), prop->values.end(), &point, 2))
                static_cast<PUDynamicAttributeCurved*>(_dynamicAttribute)->addControlPoint(point.x, point.y);
        } else if (puKeywordIs(name, KW_OSCILLATE_FREQUENCY) || puKeywordIs(name, KW_OSCILLATE_PHASE) || puKeywordIs(name, KW_OSCILLATE_BASE) ||
                   puKeywordIs(name, KW_OSCILLATE_AMPLITUDE)) {
            if (type == PUDynamicAttribute::DAT_OSCILLATE && real(&value)) {
                auto* oscillate = static_cast<PUDynamicAttributeOscillate*>(_dynamicAttribute);
                if (puKeywordIs(name, KW_OSCILLATE_FREQUENCY)) oscillate->setFrequency(value);
                else if (puKeywordIs(name, KW_OSCILLATE_PHASE)) oscillate->setPhase(value);
                else if (puKeywordIs(name, KW_OSCILLATE_BASE)) oscillate->setBase(value);
                else oscillate->setAmplitude(value);
            }
        } else if (puKeywordIs(name, KW_OSCILLATE_TYPE)) {
            std::string word;
            if (type == PUDynamicAttribute::DAT_OSCILLATE && passValidateProperty(compiler, prop, name, VK_STRING) &&
                getString(prop->values.front(), &word)) {
                auto* oscillate = static_cast<PUDynamicAttributeOscillate*>(_dynamicAttribute);
                // Any other word leaves the type as it was, which is sine for a new attribute.
                if (puKeywordIs(word, KW_SINE)) oscillate->setOscillationType(0);
                else if (puKeywordIs(word, KW_SQUARE)) oscillate->setOscillationType(1);
            }
        } else {
            reportUnexpectedProperty(compiler, prop);
        }
    }
    // The curve is evaluated over points in order of x, whatever order the script gave.
    if (type == PUDynamicAttribute::DAT_CURVED)
        static_cast<PUDynamicAttributeCurved*>(_dynamicAttribute)->processControlPoints();
    // The attribute's first reference goes along with this pointer; nothing here releases it.
    object->context = _dynamicAttribute;
}

NS_QL_END
