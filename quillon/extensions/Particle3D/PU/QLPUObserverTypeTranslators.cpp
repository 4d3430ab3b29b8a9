/*
 * Reads the properties that belong to a single observer or event handler type and passes them to
 * that element's setters. A property method compares the name with its keywords, reads the value
 * and calls a setter only after the read has succeeded. It returns true when the property was
 * consumed; false covers both a foreign name and a value that failed, and for observers
 * PUObserverTranslator reports either as an unexpected property. No translator here takes nested
 * objects, so these go back to the caller.
 */
#include "quillon/extensions/Particle3D/PU/QLPUObserverTypeTranslators.h"

#include "quillon/extensions/Particle3D/PU/QLPUDoAffectorEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoEnableComponentEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoPlacementParticleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUDoScaleEventHandler.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnCountObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnEventFlagObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnPositionObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnRandomObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnTimeObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUOnVelocityObserver.h"
#include "quillon/extensions/Particle3D/PU/QLPUTypeTranslatorSupport.h"

NS_QL_BEGIN

using namespace std::string_view_literals;

namespace {
// Shared body of the refusing methods. The unnamed parameters let it ignore both arguments, and
// false tells the caller to deal with the node itself.
bool noElementChild(PUScriptCompiler*, PUAbstractNode*) { return false; }
}  // namespace

// Defines both methods of a translator whose type has no properties of its own. The class must
// declare both, since the macro expands to out-of-class definitions.
#define QL_PU_READS_NOTHING(Name)                                                                             \
    bool Name::translateChildProperty(PUScriptCompiler* c, PUAbstractNode* n) { return noElementChild(c, n); } \
    bool Name::translateChildObject(PUScriptCompiler* c, PUAbstractNode* n) { return noElementChild(c, n); }
// Defines the object method only, for translators that write translateChildProperty() by hand;
// using both macros for one class would define the method twice.
#define QL_PU_NO_ELEMENT_OBJECT(Name) \
    bool Name::translateChildObject(PUScriptCompiler* c, PUAbstractNode* n) { return noElementChild(c, n); }

// For the observers among these, a script can still set the shared properties, such as the
// interval, because PUObserverTranslator reads those before it asks the type's translator.
QL_PU_READS_NOTHING(PUOnClearObserverTranslator)
QL_PU_READS_NOTHING(PUOnCollisionObserverTranslator)
QL_PU_READS_NOTHING(PUOnEmissionObserverTranslator)
QL_PU_READS_NOTHING(PUOnExpireObserverTranslator)
QL_PU_READS_NOTHING(PUOnQuotaObserverTranslator)
QL_PU_READS_NOTHING(PUDoExpireEventHandlerTranslator)
QL_PU_READS_NOTHING(PUDoFreezeEventHandlerTranslator)
QL_PU_READS_NOTHING(PUDoStopSystemEventHandlerTranslator)
QL_PU_READS_NOTHING(PUSlaveBehaviourTranslator)

bool PUOnCountObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    // The name is checked before the element is fetched or a value read, so a foreign property is
    // turned down without touching the observer.
    if (!r.is(KW_COUNT_THRESHOLD)) return false;
    // The type fits because PUObserverManager pairs this translator with PUOnCountObserver under
    // the same name; the other observer translators rely on the same pairing.
    auto* observer = puElementOf<PUOnCountObserver>(node);
    // The property carries a comparison and a threshold, each delivered through its own callback.
    // The operator comes as an int and is cast to the enum here; the threshold is unsigned because
    // it is held against a count.
    return puReadComparison<unsigned>(
        r, [observer](int c) { observer->setCompare(static_cast<PUComparisonOperator>(c)); },
        [observer](unsigned t) { observer->setThreshold(t); });
}
QL_PU_NO_ELEMENT_OBJECT(PUOnCountObserverTranslator)

bool PUOnVelocityObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    if (!r.is(KW_VELOCITY_THRESHOLD)) return false;
    auto* observer = puElementOf<PUOnVelocityObserver>(node);
    // Same form as the count threshold, but read as a float, so fractions are kept.
    return puReadComparison<float>(
        r, [observer](int c) { observer->setCompare(static_cast<PUComparisonOperator>(c)); },
        [observer](float t) { observer->setThreshold(t); });
}
QL_PU_NO_ELEMENT_OBJECT(PUOnVelocityObserverTranslator)

bool PUOnRandomObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    float threshold = 0;
    // The order matters: || stops at a name that does not match, so the value is read only for
    // this keyword. The initial 0 never reaches the observer, as a failed read returns first.
    if (!r.is(KW_RANDOM_THRESHOLD) || !r.real(&threshold)) return false;
    puElementOf<PUOnRandomObserver>(node)->setThreshold(threshold);
    return true;
}
QL_PU_NO_ELEMENT_OBJECT(PUOnRandomObserverTranslator)

bool PUOnEventFlagObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    unsigned flag = 0;
    // Read as an unsigned integer, again only after the name has matched; on failure the observer
    // keeps its flag.
    if (!r.is(KW_EVENT_FLAG) || !r.uint(&flag)) return false;
    puElementOf<PUOnEventFlagObserver>(node)->setEventFlag(flag);
    return true;
}
QL_PU_NO_ELEMENT_OBJECT(PUOnEventFlagObserverTranslator)

bool PUOnPositionObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* observer = puElementOf<PUOnPositionObserver>(node);
    using Compare = void (PUOnPositionObserver::*)(PUComparisonOperator);
    using Threshold = void (PUOnPositionObserver::*)(float);
    // The branches choose a pair of setters for one axis, so that the reading below is written
    // once. For KW_POSITION_Y these are setComparePositionY and setPositionYThreshold. Both
    // pointers are set together, and the last branch returns, so neither is null when it is
    // called.
    Compare compare = nullptr;
    Threshold threshold = nullptr;
    if (r.is(KW_POSITION_X)) {
        compare = &PUOnPositionObserver::setComparePositionX;
        threshold = &PUOnPositionObserver::setPositionXThreshold;
    } else if (r.is(KW_POSITION_Y)) {
        compare = &PUOnPositionObserver::setComparePositionY;
        threshold = &PUOnPositionObserver::setPositionYThreshold;
    } else if (r.is(KW_POSITION_Z)) {
        compare = &PUOnPositionObserver::setComparePositionZ;
        threshold = &PUOnPositionObserver::setPositionZThreshold;
    } else {
        return false;
    }
    // The lambdas capture the observer and the chosen setters by value; ->* then calls the setter
    // on that observer. Each axis is a separate property, so a script can set conditions on
    // several axes of one observer.
    return puReadComparison<float>(
        r, [=](int c) { (observer->*compare)(static_cast<PUComparisonOperator>(c)); },
        [=](float t) { (observer->*threshold)(t); });
}
QL_PU_NO_ELEMENT_OBJECT(PUOnPositionObserverTranslator)

bool PUOnTimeObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* observer = puElementOf<PUOnTimeObserver>(node);
    // The result of the comparison reading is returned as it is, so a malformed value does not
    // fall through to the next keyword.
    if (r.is(KW_ON_TIME)) {
        return puReadComparison<float>(
            r, [observer](int c) { observer->setCompare(static_cast<PUComparisonOperator>(c)); },
            [observer](float t) { observer->setThreshold(t); });
    }
    if (r.is(KW_SINCE_START_SYSTEM)) {
        bool flag = false;
        // A value that is no boolean leaves the setting as it was and refuses the property.
        if (!r.flag(&flag)) return false;
        observer->setSinceStartSystem(flag);
        return true;
    }
    return false;
}
QL_PU_NO_ELEMENT_OBJECT(PUOnTimeObserverTranslator)

bool PUDoAffectorEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* handler = puElementOf<PUDoAffectorEventHandler>(node);
    // The affector is stored by name only; nothing here checks that an affector of that name
    // exists.
    if (r.is(KW_FORCE_AFFECTOR)) {
        std::string name;
        if (!r.word(&name)) return false;
        handler->setAffectorName(name);
        return true;
    }
    // Independent of the affector name: the two properties may come in either order, and leaving
    // one out keeps the handler's own default for it.
    if (r.is(KW_PRE_POST)) {
        bool flag = false;
        if (!r.flag(&flag)) return false;
        handler->setPrePost(flag);
        return true;
    }
    return false;
}
QL_PU_NO_ELEMENT_OBJECT(PUDoAffectorEventHandlerTranslator)

bool PUDoEnableComponentEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler,
                                                                       PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    // Expects three values in a fixed order: the kind of component, its name and the state to
    // switch it to.
    if (!r.is(KW_ENABLE_COMPONENT)) return false;
    auto* handler = puElementOf<PUDoEnableComponentEventHandler>(node);
    const PUAbstractNodeList& values = r.prop->values;
    // Value by value: what was set before a failing value stays set.
    if (!passValidatePropertyNumberOfValues(compiler, r.prop, r.name(), 3) || values.empty()) return false;
    std::string word;
    if (!getString(values[0], &word)) return false;
    // A word that matches none of the four kinds is not refused: the component type stays as it
    // was and reading goes on with the name.
    if (puKeywordIs(word, KW_EMITTER_COMPONENT)) handler->setComponentType(CT_EMITTER);
    else if (puKeywordIs(word, KW_AFFECTOR_COMPONENT)) handler->setComponentType(CT_AFFECTOR);
    else if (puKeywordIs(word, KW_OBSERVER_COMPONENT)) handler->setComponentType(CT_OBSERVER);
    else if (puKeywordIs(word, KW_TECHNIQUE_COMPONENT)) handler->setComponentType(CT_TECHNIQUE);
    std::string name;
    // The size is tested before each index, so values[1] and values[2] are touched only if
    // present.
    if (values.size() < 2 || !getString(values[1], &name)) return false;
    handler->setComponentName(name);
    bool enabled = false;
    // If the third value is no boolean, the kind and the name have already been stored, yet the
    // property counts as not consumed.
    if (values.size() < 3 || !getBoolean(values[2], &enabled)) return false;
    handler->setEnableComponent(enabled);
    return true;
}
QL_PU_NO_ELEMENT_OBJECT(PUDoEnableComponentEventHandlerTranslator)

bool PUDoPlacementParticleEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler,
                                                                         PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* handler = puElementOf<PUDoPlacementParticleEventHandler>(node);
    // Names the emitter as text; as with the affector name above, it is not looked up here.
    if (r.is(KW_FORCE_EMITTER)) {
        std::string name;
        if (!r.word(&name)) return false;
        handler->setForceEmitterName(name);
        return true;
    }
    // The count is read as an unsigned integer and passed on without a limit of its own.
    if (r.is(KW_NUMBER_OF_PARTICLES)) {
        unsigned count = 0;
        if (!r.uint(&count)) return false;
        handler->setNumberOfParticles(count);
        return true;
    }
    using Inherit = void (PUDoPlacementParticleEventHandler::*)(bool);
    // Ties a keyword to the setter it switches. The setters share one signature, a single bool,
    // which is what lets them sit in one table.
    struct InheritKeyword {
        PUKeyword keyword;
        Inherit setter;
    };
    // Static, so the table is built once and not for each property. A further inherit property
    // needs only a row here.
    static const InheritKeyword kInherits[] = {
        {KW_INHERIT_POSITION, &PUDoPlacementParticleEventHandler::setInheritPosition},
        {KW_INHERIT_DIRECTION, &PUDoPlacementParticleEventHandler::setInheritDirection},
        {KW_INHERIT_ORIENTATION, &PUDoPlacementParticleEventHandler::setInheritOrientation},
        {KW_INHERIT_TIME_TO_LIVE, &PUDoPlacementParticleEventHandler::setInheritTimeToLive},
        {KW_INHERIT_MASS, &PUDoPlacementParticleEventHandler::setInheritMass},
        {KW_INHERIT_TEXTURE_COORD, &PUDoPlacementParticleEventHandler::setInheritTextureCoordinate},
        {KW_INHERIT_COLOUR, &PUDoPlacementParticleEventHandler::setInheritColour},
        {KW_INHERIT_WIDTH, &PUDoPlacementParticleEventHandler::setInheritParticleWidth},
        {KW_INHERIT_HEIGHT, &PUDoPlacementParticleEventHandler::setInheritParticleHeight},
        {KW_INHERIT_DEPTH, &PUDoPlacementParticleEventHandler::setInheritParticleDepth},
    };
    // Tries the rows in order and stops at the first match. For KW_INHERIT_MASS the first four
    // rows are passed over, the fifth reads the flag, and setInheritMass is called with it.
    for (const InheritKeyword& inherit : kInherits) {
        if (!r.is(inherit.keyword)) continue;
        bool flag = false;
        // A failed read ends the search, since no other row could match the same name.
        if (!r.flag(&flag)) return false;
        (handler->*inherit.setter)(flag);
        return true;
    }
    return false;
}
QL_PU_NO_ELEMENT_OBJECT(PUDoPlacementParticleEventHandlerTranslator)

bool PUDoScaleEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    PUPropertyReading r(*this, compiler, node);
    auto* handler = puElementOf<PUDoScaleEventHandler>(node);
    // The fraction is taken as written, with no range check or clamping here.
    if (r.is(KW_SCALE_FRACTION)) {
        float fraction = 0;
        if (!r.real(&fraction)) return false;
        handler->setScaleFraction(fraction);
        return true;
    }
    if (r.is(KW_SCALE_TYPE)) {
        std::string word;
        if (!r.word(&word)) return false;
        // Each scale type is accepted under two keywords, a plain one and one with the ST prefix.
        // Any other word returns false and leaves the handler's scale type unchanged, unlike the
        // component kinds above, where an unknown word is passed over.
        if (puKeywordIs(word, KW_TIME_TO_LIVE) || puKeywordIs(word, KW_ST_TIME_TO_LIVE)) handler->setScaleType(PUDoScaleEventHandler::ST_TIME_TO_LIVE);
        else if (puKeywordIs(word, KW_VELOCITY) || puKeywordIs(word, KW_ST_VELOCITY)) handler->setScaleType(PUDoScaleEventHandler::ST_VELOCITY);
        else return false;
        return true;
    }
    return false;
}
QL_PU_NO_ELEMENT_OBJECT(PUDoScaleEventHandlerTranslator)

NS_QL_END
