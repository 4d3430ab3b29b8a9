#pragma once
// quillon::PUScriptTranslator: the base of every particle- and material-script translator. A
// translator reads the abstract nodes of one object and builds or fills the runtime objects it
// describes. Script faults are never reported: a check or a read that fails answers false and the
// caller skips that property.
#include <cstdint>
#include <string>
#include <string_view>

#include "quillon/extensions/Particle3D/PU/QLPUAbstractNode.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

class PUScriptCompiler;
class PUPropertyAbstractNode;

class PUScriptTranslator {
public:
    enum ValidationKind : unsigned {
        VK_REAL = 0,
        VK_BOOL = 1,
        VK_UINT = 2,
        VK_INT = 3,
        VK_STRING = 4,
        VK_VECTOR2 = 5,
        VK_VECTOR3 = 6,
        VK_VECTOR4 = 7,
        VK_COLOUR = 8,
        VK_QUATERNION = 9,
    };

    PUScriptTranslator() = default;
    virtual ~PUScriptTranslator() = default;

    virtual void translate(PUScriptCompiler* compiler, PUAbstractNode* node);
    // Offered the children a generic element translator does not take; true when handled.
    virtual bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node);
    virtual bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node);
    virtual bool isParticleSystemTranslator() const { return false; }

    // Scalar readers: an atom only (null is none); the result is written on success alone. A
    // number that is not finite ("nan", "1e400") does not read.
    static bool getFloat(const PUAbstractNode* node, float* result);
    static bool getInt(const PUAbstractNode* node, int* result);
    static bool getUInt(const PUAbstractNode* node, unsigned int* result);
    static bool getBoolean(const PUAbstractNode* node, bool* result);
    static bool getString(const PUAbstractNode* node, std::string* result);

    // Vector readers over values from `i` on; components read before a failing value stay.
    bool getVector2(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end, Vec2* result,
                    int maxEntries = 2) const;
    bool getVector3(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end, Vec3* result,
                    int maxEntries = 3) const;
    bool getVector4(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end, Vec4* result,
                    int maxEntries = 4) const;
    // w first, then x, y, z.
    bool getQuaternion(PUAbstractNodeList::const_iterator i, PUAbstractNodeList::const_iterator end,
                       Quaternion* result, int maxEntries = 4) const;

    bool passValidateProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, const std::string& token,
                              unsigned kind) const;
    bool passValidatePropertyNoValues(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                      const std::string& token) const;
    bool passValidatePropertyNumberOfValues(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                            const std::string& token, uint16_t numberOfValues) const;
    bool passValidatePropertyNumberOfValuesRange(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop,
                                                 const std::string& token, uint16_t minNumberOfValues,
                                                 uint16_t maxNumberOfValues) const;
    bool passValidatePropertyValidReal(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidInt(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidUInt(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidBool(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidVector2(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidVector3(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidVector4(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;
    bool passValidatePropertyValidQuaternion(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop) const;

    // Hooks for children no translator takes: nothing is reported.
    void reportUnexpectedNode(PUScriptCompiler* compiler, PUAbstractNode* node) const;
    void reportUnexpectedProperty(PUScriptCompiler* compiler, PUAbstractNode* node) const;
    // A nested, non-abstract object goes to the translator the translate manager picks for it.
    void processNode(PUScriptCompiler* compiler, PUAbstractNode* node) const;
};

NS_QL_END
