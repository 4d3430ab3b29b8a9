/*
 * Reads abstract nodes as numbers, flags, texts and vectors, checks a property's values against an
 * expected kind, and hands an object node to the translator that the manager picks for it. The get
 * functions accept atoms and return false for other nodes; the vector ones call getFloat for each
 * component. Most kinds are checked by running these readers on throwaway variables, so a value
 * that passes can be read again in the same way.
 */
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUTranslateManager.h"

NS_QL_BEGIN

void PUScriptTranslator::translate(PUScriptCompiler*, PUAbstractNode*) {}

bool PUScriptTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode*) { return false; }

bool PUScriptTranslator::translateChildObject(PUScriptCompiler*, PUAbstractNode*) { return false; }

namespace {
// Numbers are read as the C library's "%f", "%d" and "%u" scans read them (leading blanks
// skipped, the first character that cannot go on ends the number, a negative unsigned wraps),
// through the strto* family, which does the same without the cost of a formatted scan.
const std::string* atomText(const PUAbstractNode* node) {
    // The type test is what makes the cast valid. The returned pointer refers into the node and
    // must not outlive it.
    if (!node || node->type != PUAbstractNodeType::Atom) return nullptr;
    return &static_cast<const PUAtomAbstractNode*>(node)->value;
}

// Writes the result only on success, so a default the caller put there survives bad text.
template <typename T, typename Parse>
bool parseAtom(const PUAbstractNode* node, T* result, Parse parse) {
    const std::string* text = atomText(node);
    if (!text) return false;
    const char* start = text->c_str();
    char* end = nullptr;
    const auto parsed = parse(start, &end);
    // No byte was used, so the text does not start with a number. What follows a number is
    // ignored: "12px" reads as 12.
    if (end == start) return false;
    // "nan", "inf" and numbers past the float's range ("1e400") would poison every sum they
    // reach: they are refused like text that is no number.
    if constexpr (std::is_floating_point_v<decltype(parsed)>) {
        if (!std::isfinite(parsed)) return false;
    }
    *result = static_cast<T>(parsed);
    return true;
}

// D is the number of components and maxEntries a cap on how many are read. With D = 3 and a cap of
// 3, "1 2" fails; with a cap of 2 it succeeds and the third component is left as it was. Values
// beyond the cap are not looked at.
template <size_t D, typename Store>
bool readFloats(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end, int maxEntries,
                Store store) {
    int n = 0;
    while (i != end && n < maxEntries) {
        float value = 0;
        // Components before a bad one are already stored: "1 x 3" sets the first and then fails.
        if (!PUScriptTranslator::getFloat(*i, &value)) return false;
        store(n, value);
        ++i;
        ++n;
    }
    return n >= static_cast<int>(D) || n == maxEntries;
}
}  // namespace

bool PUScriptTranslator::getFloat(const PUAbstractNode* node, float* result) {
    // strtof takes its decimal point from the current C locale, so "0.5" reads as 0 where that is
    // a comma.
    return parseAtom(node, result, [](const char* s, char** end) { return std::strtof(s, end); });
}

bool PUScriptTranslator::getInt(const PUAbstractNode* node, int* result) {
    // Base 10 is fixed: "010" is ten, and "0x10" stops at the x and gives 0.
    return parseAtom(node, result, [](const char* s, char** end) { return std::strtol(s, end, 10); });
}

bool PUScriptTranslator::getUInt(const PUAbstractNode* node, unsigned int* result) {
    // "-1" becomes the largest unsigned long, and the cast to unsigned int keeps its low bits:
    // 4294967295 where int has 32 bits.
    return parseAtom(node, result, [](const char* s, char** end) { return std::strtoul(s, end, 10); });
}

bool PUScriptTranslator::getBoolean(const PUAbstractNode* node, bool* result) {
    // The return value says that an atom was read, the result whether its text is exactly "true":
    // "True" and "1" both give false with success.
    const std::string* text = atomText(node);
    if (!text) return false;
    *result = *text == "true";
    return true;
}

bool PUScriptTranslator::getString(const PUAbstractNode* node, std::string* result) {
    const std::string* text = atomText(node);
    if (!text) return false;
    *result = *text;
    return true;
}

bool PUScriptTranslator::getVector2(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end,
                                    Vec2* result, int maxEntries) const {
    return readFloats<2>(i, end, maxEntries, [result](int n, float v) { (n == 0 ? result->x : result->y) = v; });
}

bool PUScriptTranslator::getVector3(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end,
                                    Vec3* result, int maxEntries) const {
    return readFloats<3>(i, end, maxEntries, [result](int n, float v) {
        if (n == 0) result->x = v;
        else if (n == 1) result->y = v;
        else if (n == 2) result->z = v;
    });
}

bool PUScriptTranslator::getVector4(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end,
                                    Vec4* result, int maxEntries) const {
    return readFloats<4>(i, end, maxEntries, [result](int n, float v) {
        if (n == 0) result->x = v;
        else if (n == 1) result->y = v;
        else if (n == 2) result->z = v;
        else if (n == 3) result->w = v;
    });
}

bool PUScriptTranslator::getQuaternion(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end,
                                       Quaternion* result, int maxEntries) const {
    // The script gives w first: "1 0 0 0" is w = 1 with x, y and z at 0, the identity rotation.
    return readFloats<4>(i, end, maxEntries, [result](int n, float v) {
        if (n == 0) result->w = v;
        else if (n == 1) result->x = v;
        else if (n == 2) result->y = v;
        else if (n == 3) result->z = v;
    });
}

bool PUScriptTranslator::passValidateProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                              const std::string& token, unsigned kind) const {
    // Must come first: the single-value checks below call front(), which is undefined on an empty
    // list.
    if (!passValidatePropertyNoValues(compiler, prop, token)) return false;
    switch (kind) {
    case VK_REAL:
        // At least one value from the test above and at most one here make exactly one.
        return passValidatePropertyNumberOfValues(compiler, prop, token, 1) && passValidatePropertyValidReal(compiler, prop);
    case VK_BOOL:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 1) && passValidatePropertyValidBool(compiler, prop);
    case VK_UINT:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 1) && passValidatePropertyValidUInt(compiler, prop);
    case VK_INT:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 1) && passValidatePropertyValidInt(compiler, prop);
    case VK_STRING:
        // An atom's text is a string as it stands, so the count is all that is checked.
        return passValidatePropertyNumberOfValues(compiler, prop, token, 1);
    case VK_VECTOR2:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 2) &&
               passValidatePropertyValidVector2(compiler, prop);
    case VK_VECTOR3:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 3) &&
               passValidatePropertyValidVector3(compiler, prop);
    case VK_VECTOR4:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 4) &&
               passValidatePropertyValidVector4(compiler, prop);
    case VK_COLOUR:
        // Three or four values pass; whether they are numbers is not tested here, so the later
        // read must have its own result checked.
        return passValidatePropertyNumberOfValuesRange(compiler, prop, token, 3, 4);
    case VK_QUATERNION:
        return passValidatePropertyNumberOfValues(compiler, prop, token, 4) &&
               passValidatePropertyValidQuaternion(compiler, prop);
    default:
        // Other kinds need one value or more, with no upper limit.
        return true;
    }
}

bool PUScriptTranslator::passValidatePropertyNoValues(PUScriptCompiler*, PUPropertyAbstractNode* prop,
                                                      const std::string&) const {
    return !prop->values.empty();
}

bool PUScriptTranslator::passValidatePropertyNumberOfValues(PUScriptCompiler*, PUPropertyAbstractNode* prop,
                                                            const std::string&, uint16_t numberOfValues) const {
    // An upper limit, not an exact count: two values pass here for VK_VECTOR3, and getVector3 then
    // refuses them because it reads 2 of 3.
    return prop->values.size() <= numberOfValues;
}

bool PUScriptTranslator::passValidatePropertyNumberOfValuesRange(PUScriptCompiler*, PUPropertyAbstractNode* prop,
                                                                 const std::string&, uint16_t minNumberOfValues,
                                                                 uint16_t maxNumberOfValues) const {
    return prop->values.size() >= minNumberOfValues && prop->values.size() <= maxNumberOfValues;
}

bool PUScriptTranslator::passValidatePropertyValidReal(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    float value = 0;
    return getFloat(prop->values.front(), &value);
}

bool PUScriptTranslator::passValidatePropertyValidInt(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    int value = 0;
    return getInt(prop->values.front(), &value);
}

bool PUScriptTranslator::passValidatePropertyValidUInt(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    unsigned int value = 0;
    return getUInt(prop->values.front(), &value);
}

bool PUScriptTranslator::passValidatePropertyValidBool(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    bool value = false;
    return getBoolean(prop->values.front(), &value);
}

bool PUScriptTranslator::passValidatePropertyValidVector2(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    Vec2 value;
    // The cap equals the number of components, so both must be there and both must be finite
    // numbers.
    return getVector2(prop->values.begin(), prop->values.end(), &value, 2);
}

bool PUScriptTranslator::passValidatePropertyValidVector3(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    Vec3 value;
    return getVector3(prop->values.begin(), prop->values.end(), &value, 3);
}

bool PUScriptTranslator::passValidatePropertyValidVector4(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    Vec4 value;
    return getVector4(prop->values.begin(), prop->values.end(), &value, 4);
}

bool PUScriptTranslator::passValidatePropertyValidQuaternion(PUScriptCompiler*, PUPropertyAbstractNode* prop) const {
    Quaternion value;
    return getQuaternion(prop->values.begin(), prop->values.end(), &value, 4);
}

void PUScriptTranslator::reportUnexpectedNode(PUScriptCompiler*, PUAbstractNode*) const {}

void PUScriptTranslator::reportUnexpectedProperty(PUScriptCompiler*, PUAbstractNode*) const {}

void PUScriptTranslator::processNode(PUScriptCompiler* compiler, PUAbstractNode* node) const {
    // Null, atoms and properties are passed over silently, and the test also makes the cast below
    // valid.
    if (!node || node->type != PUAbstractNodeType::Object) return;
    if (static_cast<PUObjectAbstractNode*>(node)->abstract) return;
    // Without a translator for this node nothing is done, and its children are not visited from
    // here.
    if (PUScriptTranslator* translator = PUTranslateManager::getInstance()->getTranslator(node))
        translator->translate(compiler, node);
}

NS_QL_END
