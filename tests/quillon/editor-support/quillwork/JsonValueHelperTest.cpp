/*
 * Checks the JSON getters on small parsed documents, with members and array elements that are
 * present, absent, null, out of range or of another type. Each test parses one document and reads
 * it through the shared helper, which is expected to fall back on the caller's default or a null
 * value when it cannot give what was asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "quillon/editor-support/quillwork/QLJsonValueHelper.h"

using quillwork::JsonValueHelper;

namespace {

// A rapidjson document cannot be copied, so it is moved out to the caller, which must keep it
// while it uses values read from it.
rapidjson::Document parseJsonHelperDoc(const char* text) {
    rapidjson::Document d;
    d.Parse(text);
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

}  // namespace

TEST(JsonValueHelperTest, MemberGettersGiveTheValueOrTheDefault) {
    auto* h = JsonValueHelper::getInstance();
    EXPECT_EQ(h, JsonValueHelper::getInstance());
    auto d = parseJsonHelperDoc(
        R"({"a":5,"n":null,"i":2,"f":0.25,"no":false,"s":"","t":"x","e":[],"arr":[1,2]})");
    EXPECT_EQ(h->getIntMember(d, "a", 0), 5);
    EXPECT_EQ(h->getIntMember(d, "b", 7), 7);
    // An absent key and one that holds null both give the default.
    EXPECT_EQ(h->getIntMember(d, "n", 9), 9);
    EXPECT_FLOAT_EQ(h->getFloatMember(d, "i", 0), 2.0f);
    EXPECT_FLOAT_EQ(h->getFloatMember(d, "f", 0), 0.25f);
    // The default is true, so false can only have come from the document.
    EXPECT_FALSE(h->getBoolMember(d, "no", true));
    EXPECT_EQ(h->getStringMember(d, "missing", nullptr), nullptr);
    // A null default tells a missing string from an empty one.
    ASSERT_NE(h->getStringMember(d, "s", nullptr), nullptr);
    EXPECT_STREQ(h->getStringMember(d, "s", nullptr), "");
    EXPECT_STREQ(h->getStringMember(d, "t", "d"), "x");
    EXPECT_EQ(h->getArrayMemberCount(d, "e", 4), 0);
    EXPECT_EQ(h->getArrayMemberCount(d, "arr", 4), 2);
    EXPECT_EQ(h->getArrayMemberCount(d, "none", 4), 4);

    rapidjson::Value null;
    // A null value has no members to search, and rapidjson's own lookup would assert on it; the
    // helper gives the default.
    EXPECT_EQ(h->getIntMember(null, "a", 3), 3);
    EXPECT_FALSE(h->hasMember(null, "a"));
    // `hasMember` counts a member that holds null, so `isNotNull` is needed to tell whether there
    // is a value.
    EXPECT_TRUE(h->hasMember(d, "n"));
    EXPECT_FALSE(h->isNotNull(h->getMemberValue(d, "n")));
    EXPECT_TRUE(h->isNotNull(h->getMemberValue(d, "a")));
}

TEST(JsonValueHelperTest, ArrayElementsAndBounds) {
    auto* h = JsonValueHelper::getInstance();
    auto d = parseJsonHelperDoc(R"({"v":[1,null,3],"s":["p","q"],"two":[0,1],"o":{}})");
    // Index 1 exists but holds null, which counts as no value.
    EXPECT_FLOAT_EQ(h->getFloatFromMemberArray(d, "v", 1, -1), -1);
    EXPECT_FLOAT_EQ(h->getFloatFromMemberArray(d, "v", 2, -1), 3);
    EXPECT_STREQ(h->getStringFromMemberArray(d, "s", 1, nullptr), "q");
    EXPECT_EQ(h->getMemberArrayItem(d, "s", 0).GetString(), std::string("p"));
    // Equal addresses show that both return the element itself, not a copy.
    EXPECT_EQ(&h->getMemberArrayItem(d, "s", 0), &h->getMemberArrayObject(d, "s", 0));

    const auto& two = h->getMemberValue(d, "two");
    struct Case { int index; bool present; };
    // With two elements, 1 is the last valid index and 2 the first beyond it.
    for (Case c : {Case{1, true}, Case{2, false}, Case{-1, false}}) {
        EXPECT_EQ(h->hasArrayItem(two, c.index), c.present) << c.index;
    }
    EXPECT_FALSE(h->hasArrayItem(h->getMemberValue(d, "o"), 0));
    EXPECT_TRUE(h->getArrayItem(two, 5).IsNull());
}

// Values of another type than the getter reads, keys the operations do not test for, indices
// outside an array and lookups in non-objects all give the default or a null value.
TEST(JsonValueHelperTest, WrongTypesAndMissingKeysGiveDefaults) {
    auto* h = JsonValueHelper::getInstance();
    auto d = parseJsonHelperDoc(
        R"({"frac":2.5,"big":4294967296,"num":1,"flag":1,"text":"7","arr":[1,"x"],"obj":{}})");
    // 2.5 is not cut down to 2, and 4294967296, which is 2 to the power 32, does not wrap to 0;
    // neither fits an int, so the default comes back.
    EXPECT_EQ(h->getIntMember(d, "frac", -1), -1);
    EXPECT_EQ(h->getIntMember(d, "big", -1), -1);
    EXPECT_EQ(h->getIntMember(d, "text", -1), -1);
    EXPECT_FLOAT_EQ(h->getFloatMember(d, "text", -1), -1);
    EXPECT_TRUE(h->getBoolMember(d, "flag", true));
    EXPECT_STREQ(h->getStringMember(d, "num", "def"), "def");
    // An object is not counted as an empty array: 6 comes back, not 0.
    EXPECT_EQ(h->getArrayMemberCount(d, "obj", 6), 6);
    EXPECT_FLOAT_EQ(h->getFloatFromMemberArray(d, "missing", 0, -2), -2);
    EXPECT_FLOAT_EQ(h->getFloatFromMemberArray(d, "arr", 9, -2), -2);
    EXPECT_FLOAT_EQ(h->getFloatFromMemberArray(d, "arr", 1, -2), -2);
    EXPECT_STREQ(h->getStringFromMemberArray(d, "arr", 0, "z"), "z");
    EXPECT_TRUE(h->getMemberArrayItem(d, "missing", 0).IsNull());
    EXPECT_TRUE(h->getMemberValue(d, "missing").IsNull());
    // A key looked up in an array or a number.
    EXPECT_EQ(h->getIntMember(h->getMemberValue(d, "arr"), "a", 8), 8);
    EXPECT_FALSE(h->hasMember(h->getMemberValue(d, "num"), "a"));
    EXPECT_TRUE(h->getMemberValue(h->getMemberValue(d, "num"), "a").IsNull());
}
