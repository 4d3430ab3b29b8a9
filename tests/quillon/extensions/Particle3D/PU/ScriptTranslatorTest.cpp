// The translator base: the scalar and vector readers over atoms, the validation kinds, and
// processNode's hand-over to the translate manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptTranslator.h"

namespace quillon {
namespace {

// The caller owns the atom. Used as a temporary, as in atom("1.5abc").get(), it lives until the
// end of the full expression, which is long enough for the reader it is passed to.
std::unique_ptr<PUAtomAbstractNode> atom(const std::string& text) {
    auto node = std::make_unique<PUAtomAbstractNode>(nullptr);
    node->value = text;
    return node;
}

// A property "p" with the given values (owned by it).
std::unique_ptr<PUPropertyAbstractNode> property(const std::vector<std::string>& values) {
    auto prop = std::make_unique<PUPropertyAbstractNode>(nullptr);
    prop->name = "p";
    // release() gives up the unique_ptr's hold on the atom, which would otherwise be freed at the
    // end of this statement and leave a dangling pointer in the list.
    for (const std::string& v : values) prop->values.push_back(atom(v).release());
    return prop;
}

TEST(ScriptTranslatorTest, ScalarReadersScanAtomsAndLeaveTheResultOnFailure) {
    float f = -7;
    // A number at the start of the atom is enough: reading stops at the "a", and the rest does not
    // make it fail.
    EXPECT_TRUE(PUScriptTranslator::getFloat(atom("1.5abc").get(), &f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_TRUE(PUScriptTranslator::getFloat(atom("   2").get(), &f));
    EXPECT_FLOAT_EQ(f, 2);
    // Set back to a value neither text could give, so that a write by a failing read would show.
    f = -7;
    EXPECT_FALSE(PUScriptTranslator::getFloat(atom("abc").get(), &f));
    EXPECT_FALSE(PUScriptTranslator::getFloat(atom("").get(), &f));
    EXPECT_FLOAT_EQ(f, -7);

    int i = 0;
    // The integer reader stops at the point, so 3.7 gives 3 by cutting off, not by rounding.
    EXPECT_TRUE(PUScriptTranslator::getInt(atom("3.7").get(), &i));
    EXPECT_EQ(i, 3);
    unsigned u = 0;
    // A minus sign is accepted and the value wraps around: -1 becomes 2^32 - 1 = 4294967295. A
    // caller that uses the result as a count has to expect such sizes.
    EXPECT_TRUE(PUScriptTranslator::getUInt(atom("-1").get(), &u));
    EXPECT_EQ(u, 4294967295u);

    // Any atom reads successfully as a boolean, but just the exact, lower-case "true" gives true.
    // The return value thus says nothing about whether the word was a sensible one. Starting from
    // true shows that false is really written.
    for (const char* text : {"True", "1", "yes", "false"}) {
        bool b = true;
        EXPECT_TRUE(PUScriptTranslator::getBoolean(atom(text).get(), &b)) << text;
        EXPECT_FALSE(b) << text;
    }
    bool b = false;
    EXPECT_TRUE(PUScriptTranslator::getBoolean(atom("true").get(), &b));
    EXPECT_TRUE(b);

    // not an atom: nothing is read
    auto prop = property({"true"});
    PUObjectAbstractNode object(nullptr);
    // Each variable starts with something a successful read would change; the property even holds
    // "true", which must not be picked up through it.
    b = false;
    f = 4;
    std::string s = "kept";
    EXPECT_FALSE(PUScriptTranslator::getBoolean(prop.get(), &b));
    EXPECT_FALSE(PUScriptTranslator::getFloat(&object, &f));
    EXPECT_FALSE(PUScriptTranslator::getString(prop.get(), &s));
    EXPECT_FALSE(b);
    EXPECT_EQ(f, 4);
    EXPECT_EQ(s, "kept");
}

TEST(ScriptTranslatorTest, VectorReadersStopAtTheMaximumOrTheFirstNonNumber) {
    PUScriptTranslator t;
    // The last argument limits how many values are read, so the fourth is ignored and the call
    // still succeeds.
    auto four = property({"1", "2", "3", "4"});
    Vec3 v(9, 9, 9);
    EXPECT_TRUE(t.getVector3(four->values.begin(), four->values.end(), &v, 3));
    EXPECT_EQ(v, Vec3(1, 2, 3));

    auto two = property({"1", "2"});
    v = Vec3(9, 9, 9);
    // Components are written as they are read. Two values return false but have already replaced x
    // and y, and z keeps its 9. Unlike the scalar readers, a failed vector read can leave a
    // half-changed result, so callers have to test the return value.
    EXPECT_FALSE(t.getVector3(two->values.begin(), two->values.end(), &v, 3));
    EXPECT_EQ(v, Vec3(1, 2, 9));

    auto bad = property({"1", "x", "3"});
    v = Vec3(9, 9, 9);
    // Reading ends at "x"; the valid "3" behind it is not moved up into y or z.
    EXPECT_FALSE(t.getVector3(bad->values.begin(), bad->values.end(), &v, 3));
    EXPECT_EQ(v, Vec3(1, 9, 9));

    // The first value goes to w, so "1 0 0 0" is the identity rotation. Starting from four fives
    // shows that all the components are written.
    auto identity = property({"1", "0", "0", "0"});
    Quaternion q(5, 5, 5, 5);
    EXPECT_TRUE(t.getQuaternion(identity->values.begin(), identity->values.end(), &q, 4));
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
}

TEST(ScriptTranslatorTest, ValidationKindsCheckTheCountThenTheValue) {
    PUScriptTranslator t;
    struct Case {
        unsigned kind;
        std::vector<std::string> values;
        bool passes;
    };
    // Colours are checked by count alone: three or four values pass, even "a b c", while two or
    // five fail. VK_BOOL accepts "yes" because the boolean reader takes any atom, although it
    // would read it as false. Vectors need their full count and numbers throughout, so "1 2 3 x"
    // fails as a VK_VECTOR4. Kind 42 passes with three plain words, yet an empty list fails there
    // too.
    const Case cases[] = {
        {PUScriptTranslator::VK_REAL, {}, false},
        {PUScriptTranslator::VK_REAL, {"1", "2"}, false},
        {PUScriptTranslator::VK_REAL, {"x"}, false},
        {PUScriptTranslator::VK_REAL, {"1"}, true},
        {PUScriptTranslator::VK_BOOL, {"yes"}, true},
        {PUScriptTranslator::VK_UINT, {"w"}, false},
        {PUScriptTranslator::VK_INT, {"-3"}, true},
        {PUScriptTranslator::VK_STRING, {"a", "b"}, false},
        {PUScriptTranslator::VK_STRING, {"a"}, true},
        {PUScriptTranslator::VK_VECTOR2, {"1", "2"}, true},
        {PUScriptTranslator::VK_VECTOR3, {"1", "2"}, false},
        {PUScriptTranslator::VK_VECTOR3, {"1", "2", "3"}, true},
        {PUScriptTranslator::VK_VECTOR4, {"1", "2", "3", "x"}, false},
        {PUScriptTranslator::VK_COLOUR, {"1", "2"}, false},
        {PUScriptTranslator::VK_COLOUR, {"a", "b", "c"}, true},
        {PUScriptTranslator::VK_COLOUR, {"1", "2", "3", "4"}, true},
        {PUScriptTranslator::VK_COLOUR, {"1", "2", "3", "4", "5"}, false},
        {PUScriptTranslator::VK_QUATERNION, {"1", "0", "0", "0"}, true},
        {42, {"anything", "at", "all"}, true},
        {42, {}, false},
    };
    for (const Case& c : cases) {
        auto prop = property(c.values);
        EXPECT_EQ(t.passValidateProperty(nullptr, prop.get(), "p", c.kind), c.passes)
            << "kind " << c.kind << " with " << c.values.size() << " values";
    }
}

TEST(ScriptTranslatorTest, ProcessNodeTranslatesOnlyObjectsTheManagerKnows) {
    PUScriptTranslator t;
    // a "system" object is known wherever it stands; marked abstract it is left alone
    PUObjectAbstractNode system(nullptr);
    // Class and name are both filled in, which leaves the abstract flag as the reason for passing
    // this object over. A context that is still null afterwards is the sign that no translator
    // took it up.
    system.objectClass = "system";
    system.name = "named";
    system.abstract = true;
    t.processNode(nullptr, &system);
    EXPECT_EQ(system.context, nullptr);
    // a technique without a parent and a property are no work for any translator
    PUObjectAbstractNode technique(nullptr);
    technique.objectClass = "technique";
    t.processNode(nullptr, &technique);
    EXPECT_EQ(technique.context, nullptr);
    auto prop = property({"1"});
    t.processNode(nullptr, prop.get());
    EXPECT_EQ(prop->context, nullptr);
}

}  // namespace
}  // namespace quillon
