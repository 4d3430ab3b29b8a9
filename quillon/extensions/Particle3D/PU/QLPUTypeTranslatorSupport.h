#pragma once
// What the per-type translators share: reading one property's value in the kind its keyword
// wants (validate, then read, then the caller sets), the element a child belongs to, and the
// dynamic-attribute blocks. Every reader answers false and leaves its result when the property
// does not fit.
#include <functional>
#include <string>
#include <string_view>

#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeFixed.h"
#include "quillon/extensions/Particle3D/PU/QLPUDynamicAttributeTranslator.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

NS_QL_BEGIN

struct PUPropertyReading {
    PUPropertyReading(const PUScriptTranslator& translator, PUScriptCompiler* compiler, PUAbstractNode* node)
        : t(translator), compiler(compiler), prop(static_cast<PUPropertyAbstractNode*>(node)) {}

    const std::string& name() const { return prop->name; }
    // The property's name against words of the keyword table.
    bool is(PUKeyword keyword) const { return puKeywordIs(prop->name, keyword); }
    bool is(PUKeyword a, PUKeyword b) const { return puKeywordIs(prop->name, a) || puKeywordIs(prop->name, b); }
    bool valid(unsigned kind) const { return t.passValidateProperty(compiler, prop, prop->name, kind); }

    bool real(float* v) const {
        float value = 0;
        if (!valid(PUScriptTranslator::VK_REAL) || !PUScriptTranslator::getFloat(prop->values.front(), &value))
            return false;
        *v = value;
        return true;
    }
    bool flag(bool* v) const {
        return valid(PUScriptTranslator::VK_BOOL) && PUScriptTranslator::getBoolean(prop->values.front(), v);
    }
    bool uint(unsigned* v) const {
        unsigned value = 0;
        if (!valid(PUScriptTranslator::VK_UINT) || !PUScriptTranslator::getUInt(prop->values.front(), &value))
            return false;
        *v = value;
        return true;
    }
    bool word(std::string* v) const {
        std::string value;
        if (!valid(PUScriptTranslator::VK_STRING) || !PUScriptTranslator::getString(prop->values.front(), &value))
            return false;
        *v = value;
        return true;
    }
    bool vector3(Vec3* v) const {
        Vec3 value;
        if (!valid(PUScriptTranslator::VK_VECTOR3) || !t.getVector3(prop->values.begin(), prop->values.end(), &value, 3))
            return false;
        *v = value;
        return true;
    }

    const PUScriptTranslator& t;
    PUScriptCompiler* compiler;
    PUPropertyAbstractNode* prop;
};

// The element a child node belongs to: what the element translator left in the parent's context.
template <typename T>
T* puElementOf(PUAbstractNode* child) {
    return static_cast<T*>(child->parent->context);
}

inline PUDynamicAttributeFixed* puFixedAttribute(float value) {
    auto* attribute = new PUDynamicAttributeFixed();
    attribute->setValue(value);
    return attribute;
}

// Builds the attribute a dynamic-attribute block describes; the caller takes it over.
inline PUDynamicAttribute* puTranslateDynamicAttribute(PUScriptCompiler* compiler, PUAbstractNode* block) {
    PUDynamicAttributeTranslator translator;
    translator.translate(compiler, block);
    return static_cast<PUDynamicAttribute*>(block->context);
}

inline const std::string& puObjectClassOf(PUAbstractNode* node) {
    return static_cast<PUObjectAbstractNode*>(node)->objectClass;
}

// "less_than" 0, "greater_than" 2, "equals" 1; -1 for any other word.
inline int puComparisonOf(std::string_view word) {
    if (puKeywordIs(word, KW_LESS_THAN)) return 0;
    if (puKeywordIs(word, KW_GREATER_THAN)) return 2;
    if (puKeywordIs(word, KW_EQUALS)) return 1;
    return -1;
}

// A comparison word, then a number: at most two values. A known word sets the comparison even
// when the number then fails; a lone value has no number to read and is refused.
template <typename Number>
bool puReadComparison(const PUPropertyReading& r, const std::function<void(int)>& setCompare,
                      const std::function<void(Number)>& setThreshold) {
    std::string word;
    if (!r.t.passValidatePropertyNumberOfValues(r.compiler, r.prop, r.prop->name, 2) || r.prop->values.empty() ||
        !PUScriptTranslator::getString(r.prop->values.front(), &word))
        return false;
    const int compare = puComparisonOf(word);
    if (compare >= 0) setCompare(compare);
    if (r.prop->values.size() < 2) return false;
    Number number = 0;
    bool read = false;
    if constexpr (std::is_same_v<Number, unsigned>) {
        read = PUScriptTranslator::getUInt(r.prop->values[1], &number);
    } else {
        read = PUScriptTranslator::getFloat(r.prop->values[1], &number);
    }
    if (!read) return false;
    setThreshold(number);
    return true;
}

NS_QL_END
