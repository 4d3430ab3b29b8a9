/*
 * Tests reading and writing of XML property lists to and from JSON values. Parsing covers each
 * element type, the error text for malformed input and the line number in it; writing covers round
 * trips, replacement of an existing file and refusal of values the format cannot hold. The helpers
 * wrap a fragment in a complete document and read a file's raw bytes. Most round trips compare
 * dump() texts, which also shows changes in key order or number kind. Failures are reported
 * through an empty result and an optional error string, not by exceptions.
 */
#include "phone/foundation/PropertyList.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

using phone::Json;
using phone::PropertyList;
using phone::testing::TempDir;

namespace {

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
           "<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PropertyList, ReadsEveryValueTypeKeepingKeyOrder) {
    std::string error;
    auto v = PropertyList::parse(plist(R"(<dict>
  <key>zeta</key><string>跑步 &amp; walk</string>
  <key>alpha</key><integer>-42</integer>
  <!-- a comment between pairs -->
  <key>big</key><integer>18446744073709551615</integer>
  <key>ratio</key><real>0.85</real>
  <key>whole</key><real>3</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2026-12-15T08:30:00Z</date>
  <key>blob</key><data>
    aGVs
    bG8=
  </data>
  <key>empty</key><string/>
  <key>spaced</key><string>  two  spaces  </string>
  <key>list</key><array><integer>1</integer><dict/><array/></array>
</dict>)"), &error);
    ASSERT_TRUE(v) << error;
    std::vector<std::string> keys;
    // The keys are not in alphabetical order in the document, so a map that sorts would put
    // "alpha" first and fail here.
    for (auto it = v->begin(); it != v->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "big", "ratio", "whole", "on", "off", "when", "blob",
                                              "empty", "spaced", "list"}));
    EXPECT_EQ((*v)["zeta"], "跑步 & walk");
    EXPECT_EQ((*v)["alpha"].get<int64_t>(), -42);
    // The largest unsigned 64-bit number, beyond int64_t: the reader has to switch to an unsigned
    // value instead of overflowing.
    EXPECT_EQ((*v)["big"].get<uint64_t>(), 18446744073709551615ull);
    EXPECT_DOUBLE_EQ((*v)["ratio"].get<double>(), 0.85);
    // The element decides the number kind, not the digits: <real>3</real> stays a floating value,
    // so writing it again gives a real.
    EXPECT_TRUE((*v)["whole"].is_number_float());
    EXPECT_EQ((*v)["on"], true);
    EXPECT_EQ((*v)["off"], false);
    // JSON has no date type, so a date stays as its text.
    EXPECT_EQ((*v)["when"], "2026-12-15T08:30:00Z");
    // Data stays as base64 text rather than decoded bytes, with the line breaks and indentation of
    // the element taken out.
    EXPECT_EQ((*v)["blob"], "aGVsbG8=");
    EXPECT_EQ((*v)["empty"], "");
    EXPECT_EQ((*v)["spaced"], "  two  spaces  ");
    EXPECT_EQ((*v)["list"], Json::parse(R"([1, {}, []])"));
}

TEST(PropertyList, TopLevelMayBeAnyValue) {
    EXPECT_EQ(PropertyList::parse(plist("<array><string>a</string></array>")), Json::array({"a"}));
    EXPECT_EQ(PropertyList::parse(plist("<integer>7</integer>")), Json(7));
}

TEST(PropertyList, MalformedInputGivesAClearErrorNotAValue) {
    struct Case {
        std::string text;
        std::string expected;  // a part of the error text
    };
    // Two hundred opening tags without a closing one. The row that uses them asks for no
    // particular wording, just for a failure with some error text.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    // Each row pairs a document with a fragment of the message it must produce, so wording may
    // change around that fragment. 99999999999999999999 is too large even for the unsigned range.
    // In the invalid UTF-8 string the literal is split after \xa3, because a hexadecimal escape
    // would otherwise swallow the "2b" that follows.
    const Case cases[] = {
        {"", "malformed XML"},
        {"<plist><dict><key>a</key></plist>", "malformed XML"},
        {"<root><string>x</string></root>", "not <plist>"},
        {plist(""), "holds no value"},
        {plist("<string>a</string><string>b</string>"), "more than one value"},
        {plist("<dict><key>a</key></dict>"), "\"a\" has no value"},
        {plist("<dict><key>a</key><key>b</key><true/></dict>"), "\"a\" has no value"},
        {plist("<dict><string>x</string></dict>"), "expects <key>"},
        {plist("<integer>12abc</integer>"), "malformed <integer>"},
        {plist("<integer></integer>"), "malformed <integer>"},
        {plist("<integer>99999999999999999999</integer>"), "out of range"},
        {plist("<real>1.5.2</real>"), "malformed <real>"},
        {plist("<date>yesterday</date>"), "malformed <date>"},
        {plist("<data>ab*c</data>"), "malformed base64"},
        {plist("<true>yes</true>"), "must be empty"},
        {plist("<color>red</color>"), "unknown element <color>"},
        {plist("<array>loose text</array>"), "unexpected text"},
        {plist("<string>a<b/></string>"), "unexpected <b>"},
        // What the writer refuses, the reader refuses too (XML cannot carry it).
        {plist("<string>a&#1;b</string>"), "control character 1"},
        {plist("<dict><key>k\x1f</key><true/></dict>"), "control character 31"},
        {plist("<string>a\xa3" "2b</string>"), "not valid UTF-8"},
        {plist("<dict><key>\xc3</key><true/></dict>"), "not valid UTF-8"},
        {plist(deep), ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PropertyList::parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        // Needed beside the search above: where the expected part is empty, the search succeeds in
        // any text, even in an empty error.
        EXPECT_FALSE(error.empty()) << c.text;
    }
    std::string error;
    PropertyList::parse(plist("<dict>\n<key>a</key>\n<integer>x</integer>\n</dict>"), &error);
    EXPECT_NE(error.find("at line 6"), std::string::npos) << error;
    EXPECT_FALSE(PropertyList::parse("<plist><bogus/></plist>"));  // no error out-parameter: no crash
}

TEST(PropertyList, WritesAFileThatReadsBackTheSameValue) {
    TempDir dir;
    // Picks values that are easy to lose on the way: markup characters and quotes, a number above
    // int64_t, a whole real, empty containers and an empty key. An XML reader turns a bare "\r\n"
    // into "\n", so the carriage return survives only if the writer escapes it.
    const Json value = Json::parse(R"({
        "name": "晨跑 <5km> & \"more\"",
        "lines": "a\r\nb\tc",
        "count": -3, "huge": 18446744073709551615, "pace": 0.1, "one": 1.0,
        "flags": [true, false], "nested": {"z": {}, "a": []}, "": "empty key"
    })");
    // The folder "sub" does not exist yet, so writeFile has to create it.
    const std::string path = dir / "sub/out.plist";
    std::string error;
    ASSERT_TRUE(PropertyList::writeFile(path, value, &error)) << error;
    auto back = PropertyList::readFile(path, &error);
    ASSERT_TRUE(back) << error << "\n" << slurp(path);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(back->dump(), value.dump());  // same key order, same number kinds
    EXPECT_TRUE((*back)["one"].is_number_float());

    // Only the finished file is left in the folder: the temporary one was renamed over it.
    ASSERT_TRUE(PropertyList::writeFile(path, Json::array({1}), &error)) << error;
    EXPECT_EQ(PropertyList::readFile(path), Json::array({1}));
    int entries = 0;
    // The cast to void keeps the unused loop variable from raising a warning; the entries are
    // merely counted.
    for (auto& e : std::filesystem::directory_iterator(dir / "sub")) (void)e, ++entries;
    EXPECT_EQ(entries, 1);

    // Checked element by element, because NaN is not equal to itself and a comparison of whole
    // values would fail.
    Json special = Json::array({std::nan(""), HUGE_VAL, -HUGE_VAL});
    ASSERT_TRUE(PropertyList::writeFile(path, special, &error)) << error;
    auto s = PropertyList::readFile(path);
    ASSERT_TRUE(s);
    EXPECT_TRUE(std::isnan((*s)[0].get<double>()));
    EXPECT_EQ((*s)[1].get<double>(), HUGE_VAL);
    EXPECT_EQ((*s)[2].get<double>(), -HUGE_VAL);
}

// tinyxml2 drops a text made only of white space, even in its mode that keeps white space: such
// strings and keys came back empty, both from a written file and from one written elsewhere.
TEST(PropertyList, StringsOfWhiteSpaceOnlyAreKept) {
    TempDir dir;
    // In a raw string the escapes reach the JSON parser untouched, and it turns them into the real
    // white space characters.
    const Json value = Json::parse(R"({"space": " ", "line": "\n", "tab": "\t", "cr": "\r", "mixed": " \r\n\t ",
                                       " ": "a key of one space", "empty": ""})");
    const std::string path = dir / "blank.plist";
    std::string error;
    ASSERT_TRUE(PropertyList::writeFile(path, value, &error)) << error;
    auto back = PropertyList::readFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->dump(), value.dump());

    // As another writer puts them: the white space is the text, its line ends read as XML has them.
    auto other = PropertyList::parse(
        plist("<array><string> </string><string>\r\n</string><string>\t \n</string><string></string>"
              "<string> a </string><!-- <string> </string> --><string><![CDATA[<string> </string>]]></string>"
              "<dict><key> </key><string>v</string></dict></array>"),
        &error);
    ASSERT_TRUE(other) << error;
    // An unescaped "\r\n" reads as "\n" here, whereas the "\r" written by writeFile above comes
    // back unchanged. The <string> inside the comment adds no element, and the one inside CDATA is
    // plain text.
    EXPECT_EQ(other->dump(), Json::parse(R"([" ", "\n", "\t \n", "", " a ", "<string> </string>", {" ": "v"}])").dump());
}

TEST(PropertyList, WriteRefusesWhatAPropertyListCannotHoldAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir / "keep.plist";
    ASSERT_TRUE(PropertyList::writeFile(path, Json{{"v", 1}}));
    // The bytes of the good file, compared after each refusal: a failed write must leave no trace
    // in it.
    const std::string before = slurp(path);

    Json deep = Json::array();
    // Wrapping 150 times gives 151 nested arrays, which is past the depth the writer accepts.
    for (int i = 0; i < 150; ++i) deep = Json::array({deep});
    // Covers null inside an object and on its own, control characters in a value, NUL in a value
    // and in a key, and excessive depth. The strings with NUL are given their length, or they
    // would end before it.
    for (const Json& bad : {Json{{"a", nullptr}}, Json(nullptr), Json{{"bell", "\a"}},
                            Json{{"nul", std::string("a\0b", 3)}}, Json{{std::string("k\0", 2), 1}}, deep}) {
        std::string error;
        // The dump is cut to 40 characters so that the deeply nested value does not flood the
        // message.
        EXPECT_FALSE(PropertyList::writeFile(path, bad, &error)) << bad.dump().substr(0, 40);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(slurp(path), before);
    }

    std::string error;
    // Takes away write permission on the folder, so no new file can be created in it. The mode is
    // restored at the end whether or not the check ran.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    if (::geteuid() != 0) {  // root writes anywhere
        EXPECT_FALSE(PropertyList::writeFile(dir / "new.plist", Json::object(), &error));
        EXPECT_FALSE(error.empty());
    }
    ::chmod(dir.path().c_str(), 0700);
}

TEST(PropertyList, ReadingAMissingFileIsAnError) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(PropertyList::readFile(dir / "none.plist", &error));
    // The message has to name the file, so that a caller can log it as it is.
    EXPECT_NE(error.find("none.plist"), std::string::npos) << error;
}
