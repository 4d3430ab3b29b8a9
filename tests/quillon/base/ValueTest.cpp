/*
 * Pins down how Value converts between its types, and how it copies, moves and prints what it
 * holds. Conversions give a neutral result instead of failing, and reading a container as a scalar
 * is also reported through the assertion hook that RecordingAssertions listens to. Copies are
 * deep, while moves pass on the heap object and leave the source as None.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "quillon/base/QLValue.h"
#include "tests/quillon/math/MathTestSupport.h"

using quillon::Value;
using quillon::ValueMap;
using quillon::ValueMapIntKey;
using quillon::ValueVector;
using quillon::test::RecordingAssertions;

TEST(Value, TextConversionsFollowTheFixedRules) {
    struct Case { const char* text; bool asBool; int asInt; };
    // Only the exact texts "0" and "false" read as false here; the empty string, "FALSE" and "0.0"
    // are true. As integers, leading blanks are skipped and digits count up to the first other
    // character.
    const Case cases[] = {
        {"", true, 0}, {"FALSE", true, 0}, {"0.0", true, 0}, {"no", true, 0},
        {"0", false, 0}, {"false", false, 0}, {"12abc", true, 12}, {"abc", true, 0},
        {" 7", true, 7}, {"-3", true, -3},
    };
    for (const Case& c : cases) {
        const Value v(c.text);
        EXPECT_EQ(v.asBool(), c.asBool) << '"' << c.text << '"';
        EXPECT_EQ(v.asInt(), c.asInt) << '"' << c.text << '"';
    }
    // Text is cut after seven decimals before parsing, for double as well: rounding would give
    // 3.1415927.
    EXPECT_FLOAT_EQ(Value("3.14159265358979").asFloat(), 3.1415926f);
    EXPECT_DOUBLE_EQ(Value("3.14159265358979").asDouble(), 3.1415926);
    EXPECT_DOUBLE_EQ(Value("abc").asDouble(), 0.0);
}

TEST(Value, ScalarConversionsAndStringForms) {
    // Fractions are dropped towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Value(-2.9f).asInt(), -2);
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_FLOAT_EQ(Value(false).asFloat(), 0);
    EXPECT_FALSE(Value(0.0).asBool());
    EXPECT_TRUE(Value(0.5f).asBool());
    EXPECT_EQ(Value(static_cast<unsigned char>(200)).asInt(), 200);

    struct Case { Value v; const char* text; };
    // Floats print seven decimals and doubles sixteen. A byte prints as the character it encodes,
    // so 65 gives "A", although asInt reads a byte as its number.
    const Case cases[] = {
        {Value(1.5f), "1.5000000"},
        {Value(1.5), "1.5000000000000000"},
        {Value(-3), "-3"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(static_cast<unsigned char>(65)), "A"},
        {Value(), ""},
        {Value(1234567.0f), "1234567.0000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.asString(), c.text);
    }
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value().asInt(), 0);
    EXPECT_FALSE(Value().asBool());
}

TEST(Value, NumbersBeyondAnIntSaturateWhenReadAsInt) {
    struct Case { Value v; int asInt; };
    // Out-of-range numbers stop at the nearest int limit, and NaN, which has no nearest limit,
    // gives 0. Text follows the same rule: "-4294967296" is -2^32, whose low 32 bits are zero, so
    // plain truncation would give 0 instead of INT_MIN.
    const Case cases[] = {
        {Value(1e30), INT_MAX}, {Value(-1e30), INT_MIN}, {Value(3e38f), INT_MAX},
        {Value(std::nan("")), 0}, {Value(2147483647.5), INT_MAX}, {Value(-2147483648.0), INT_MIN},
        {Value("99999999999999999999"), INT_MAX}, {Value("-4294967296"), INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.asInt(), c.asInt) << c.v.asString();
}

TEST(Value, NullTextIsAnEmptyStringNotNone) {
    // The cast selects the constructor for text, so the type is STRING even though there is
    // nothing to copy.
    const Value v(static_cast<const char*>(nullptr));
    EXPECT_EQ(v.getType(), Value::Type::STRING);
    EXPECT_EQ(v.asString(), "");
}

TEST(Value, CopyAssignmentReusesSameTypedStorageAndCopiesDeeply) {
    Value target("old");
    Value source("new text");
    // Taken before the assignment: if the two shared storage, writing the new text into target
    // would change this one as well.
    const Value before = target;
    target = source;
    EXPECT_EQ(target.asString(), "new text");
    EXPECT_EQ(before.asString(), "old");

    Value str("x");
    str = Value();
    EXPECT_TRUE(str.isNull());

    ValueVector inner{Value(1), Value("two")};
    Value original{ValueVector{Value(inner), Value(3)}};
    Value copy = original;
    // The change is made two levels down, where a copy of only the outer vector would still share
    // the inner one with the original.
    copy.asValueVector()[0].asValueVector()[1] = Value("changed");
    EXPECT_EQ(original.asValueVector()[0].asValueVector()[1].asString(), "two");
}

TEST(Value, MoveHandsTheHeapObjectOverAndLeavesNone) {
    Value source{ValueMap{{"k", Value(5)}}};
    // The address of the map is the evidence: it stays the same through both moves, so the entries
    // were handed over and not copied.
    const ValueMap* held = &source.asValueMap();
    Value target(std::move(source));
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(&target.asValueMap(), held);

    Value assigned(7);
    assigned = std::move(target);
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(&assigned.asValueMap(), held);

    ValueMap entries{{"a", Value(1)}};
    Value fromMap(std::move(entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(fromMap.asValueMap().at("a").asInt(), 1);
}

TEST(Value, AssigningAValueFromItsOwnChildIsSafe) {
    Value tree{ValueVector{Value(ValueVector{Value("leaf")}), Value(2)}};
    // The source lives inside the storage this assignment replaces, so its content must be taken
    // before the old vector is freed.
    tree = tree.asValueVector()[0];
    ASSERT_EQ(tree.getType(), Value::Type::VECTOR);
    EXPECT_EQ(tree.asValueVector()[0].asString(), "leaf");

    Value moved{ValueVector{Value("only")}};
    moved = std::move(moved.asValueVector()[0]);
    EXPECT_EQ(moved.asString(), "only");
}

TEST(Value, ContainersReadAsScalarsOrWrongContainersAreReportedAndNeutral) {
    RecordingAssertions reports;
    const Value vec{ValueVector{Value(1)}};
    EXPECT_EQ(vec.asInt(), 0);
    EXPECT_EQ(reports.lastMessage(), "Only base type (bool, string, float, double, int) could be converted");
    EXPECT_FLOAT_EQ(vec.asFloat(), 0);
    EXPECT_DOUBLE_EQ(vec.asDouble(), 0);
    EXPECT_FALSE(vec.asBool());
    EXPECT_EQ(vec.asString(), "");
    // One report for each of the five scalar reads above.
    EXPECT_EQ(reports.count(), 5);

    Value number(3);
    // A wrong container type yields an empty container to work with, and the number itself is left
    // as it was.
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_EQ(reports.lastMessage(), "The value type isn't Type::MAP");
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_EQ(reports.lastMessage(), "The value type isn't Type::VECTOR");
    EXPECT_TRUE(number.asIntKeyMap().empty());
    EXPECT_EQ(reports.lastMessage(), "The value type isn't Type::INT_KEY_MAP");
    EXPECT_EQ(number.asInt(), 3);
}

TEST(Value, DescriptionIndentsNestedContainers) {
    EXPECT_EQ(Value(5).getDescription(), "\n5\n");
    EXPECT_EQ(Value(ValueVector{}).getDescription(), "\n[\n]\n");
    const Value nested{ValueVector{Value(1), Value(ValueVector{Value(2)})}};
    // Each level adds one tab. A nested container starts on a new line after its index, while a
    // scalar stays on the same line.
    EXPECT_EQ(nested.getDescription(), "\n[\n\t0: 1\n\t1: \n\t[\n\t\t0: 2\n\t]\n]\n");
    const Value map{ValueMap{{"key", Value("v")}}};
    EXPECT_EQ(map.getDescription(), "\n{\n\tkey: v\n}\n");
    const Value intMap{ValueMapIntKey{{-4, Value(true)}}};
    EXPECT_EQ(intMap.getDescription(), "\n{\n\t-4: true\n}\n");
}
