// Property lists: XML and binary reading into values, XML writing. Lists written by Python's
// plistlib stand in for files made elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "PlatformTestSupport.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/apple/QLPropertyList.h"

using namespace quillon;
using namespace platform_test;

namespace {

// Puts a plistlib writer on top of the platform fixture. Lists land in the bundle folder, so tests
// can read them by bare name through the file utilities.
class PropertyLists : public PlatformTest {
protected:
    // Writes `expr` (a Python expression) with plistlib in the given format; returns the path.
    std::string makePlist(const std::string& name, const std::string& expr, bool binary) {
        const std::string path = bundle + "/" + name;
        const std::string script = root + "/make.py";
        // `expr` is pasted in as Python source and evaluated there, while the target path travels
        // as an argument. make.py is overwritten by each call, which works because run() waits for
        // Python to finish.
        writeFile(script, "import plistlib, datetime, sys\nobj = " + expr +
                              "\nwith open(sys.argv[1], 'wb') as f:\n    plistlib.dump(obj, f, fmt=plistlib." +
                              (binary ? "FMT_BINARY" : "FMT_XML") + ")\n");
        // An ASSERT cannot be used in a function that returns a value, so a failed script is
        // recorded and the test goes on. run() hides Python's own message, hence the expression in
        // the output.
        EXPECT_TRUE(run("python3 " + script + " " + path)) << expr;
        return path;
    }
};

// Twelve entries, covering the kinds of value the readers meet. 'big' is above 2^32 and 'huge' is
// -(2^53 + 1), the first size of integer a double cannot hold.
const char* kMixed =
    "{'s': 'text', 'i': 42, 'neg': -7, 'big': 5000000000, 'huge': -9007199254740993, 'r': 2.5, 't': True, "
    "'f': False, 'cn': '\u8dd1\u6b65', 'nested': {'a': [1, 'two', 3.0]}, 'date': datetime.datetime(2020, 1, 1), "
    "'data': b'xyz'}";

}  // namespace

TEST_F(PropertyLists, XmlAndBinaryListsReadToTheSameValues) {
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        makePlist(binary ? "mixed.bplist" : "mixed.plist", kMixed, binary);
        ValueMap m = fu->getValueMapFromFile(binary ? "mixed.bplist" : "mixed.plist");
        // Checked before the lookups below, since operator[] adds a key that is missing. For the
        // same reason the two absent keys are tested with count().
        EXPECT_EQ(m.size(), 10u);  // date and data are left out
        EXPECT_EQ(m["s"].getType(), Value::Type::STRING);
        EXPECT_EQ(m["s"].asString(), "text");
        EXPECT_EQ(m["i"].getType(), Value::Type::INTEGER);
        EXPECT_EQ(m["i"].asInt(), 42);
        EXPECT_EQ(m["neg"].asInt(), -7);
        // Integers beyond 32 bits keep every bit.
        EXPECT_EQ(m["big"].asString(), "5000000000");
        // Passing through a double would turn the last digit from 3 into 2.
        EXPECT_EQ(m["huge"].asString(), "-9007199254740993");
        EXPECT_DOUBLE_EQ(m["big"].asDouble(), 5e9);
        EXPECT_EQ(m["r"].getType(), Value::Type::DOUBLE);
        EXPECT_DOUBLE_EQ(m["r"].asDouble(), 2.5);
        EXPECT_EQ(m["t"].getType(), Value::Type::BOOLEAN);
        EXPECT_TRUE(m["t"].asBool());
        EXPECT_FALSE(m["f"].asBool());
        // The UTF-8 bytes of the two characters. plistlib stores such text as UTF-16 in a binary
        // list and as UTF-8 in XML, so the binary reader has to convert it.
        EXPECT_EQ(m["cn"].asString(), "\xe8\xb7\x91\xe6\xad\xa5");
        const ValueVector& a = m["nested"].asValueMap().at("a").asValueVector();
        ASSERT_EQ(a.size(), 3u);
        EXPECT_EQ(a[0].getType(), Value::Type::INTEGER);
        EXPECT_EQ(a[1].asString(), "two");
        // 3.0 has no fraction but stays a real, because the stored type decides and not the
        // number.
        EXPECT_EQ(a[2].getType(), Value::Type::DOUBLE);
        EXPECT_FALSE(m.count("date"));
        EXPECT_FALSE(m.count("data"));
    }
}

TEST_F(PropertyLists, RootKindDecidesWhichReaderAnswers) {
    const std::string path = makePlist("list.plist", "[1, 'x', 1.5, True, {}, []]", false);
    EXPECT_TRUE(fu->getValueMapFromFile("list.plist").empty());
    const std::string bytes = readFile(path);
    EXPECT_TRUE(fu->getValueMapFromData(bytes.data(), int(bytes.size())).empty());
    // The pointer is good here; the length of 0 alone makes the result empty.
    EXPECT_TRUE(fu->getValueMapFromData(bytes.data(), 0).empty());
    ValueVector v = fu->getValueVectorFromFile("list.plist");
    // The expected kinds, in list order. 1 and True must stay apart, and the empty {} and [] must
    // keep their kind although they hold nothing.
    const Value::Type types[] = {Value::Type::INTEGER, Value::Type::STRING, Value::Type::DOUBLE,
                                 Value::Type::BOOLEAN, Value::Type::MAP, Value::Type::VECTOR};
    ASSERT_EQ(v.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v[i].getType(), types[i]) << i;

    // No name or format goes with the data, so binary and XML have to be told apart by the bytes
    // themselves.
    const std::string dict = readFile(makePlist("d.plist", "{'k': 'v'}", true));
    EXPECT_EQ(fu->getValueMapFromData(dict.data(), int(dict.size())).at("k").asString(), "v");
}

TEST_F(PropertyLists, MalformedAndTruncatedListsGiveNothing) {
    const std::string bin = readFile(makePlist("m.bplist", kMixed, true));
    const std::string xml = readFile(makePlist("m.plist", kMixed, false));
    for (const std::string& full : {bin, xml}) {
        // 7 stops inside the 8-byte mark "bplist00" and 8 right after it. Dropping 12 bytes leaves
        // a binary list without its full 32-byte trailer, and ends the XML inside the closing dict
        // tag.
        for (size_t cut : {size_t(0), size_t(7), size_t(8), full.size() / 2, full.size() - 12}) {
            const std::string part = full.substr(0, cut);
            EXPECT_TRUE(fu->getValueMapFromData(part.data(), int(part.size())).empty()) << cut;
        }
    }
    // Garbage in the binary trailer (offsets out of range) is refused, not followed.
    std::string bad = bin;
    // The trailer's last eight bytes give the position of the offset table, big-endian. All ones
    // is 2^64 - 1, so a bounds check that first adds a size to it would wrap round to a small
    // number.
    for (size_t i = bad.size() - 8; i < bad.size(); ++i) bad[i] = char(0xFF);
    EXPECT_TRUE(fu->getValueMapFromData(bad.data(), int(bad.size())).empty());
    writeFile(bundle + "/junk.plist", "not a list at all");
    EXPECT_TRUE(fu->getValueMapFromFile("junk.plist").empty());
}

TEST_F(PropertyLists, WrittenListsReadBackAndFailuresAreReported) {
    ValueMap inner;
    inner["n"] = Value(1);
    ValueVector vec{Value("a"), Value(true), Value(3.25)};
    ValueMap m;
    // 0.5 and 3.25 are exact in binary, so the values can be compared after the trip. A float
    // returns as DOUBLE, since the format has a single kind of real.
    m["float"] = Value(0.5f);
    m["byte"] = Value(static_cast<unsigned char>(3));
    m["none"] = Value();
    m["text"] = Value("<a & b>");
    m["map"] = Value(inner);
    m["vec"] = Value(vec);
    m["int"] = Value(-12);
    const std::string path = root + "/out.plist";
    ASSERT_TRUE(fu->writeToFile(m, path));
    ValueMap back = fu->getValueMapFromFile(path);
    // Seven entries went in. The byte and the empty value are dropped without making the write
    // fail, so a true result does not mean that every entry was stored.
    EXPECT_EQ(back.size(), 5u);
    EXPECT_EQ(back["float"].getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(back["float"].asDouble(), 0.5);
    EXPECT_FALSE(back.count("byte"));
    EXPECT_FALSE(back.count("none"));
    EXPECT_EQ(back["text"].asString(), "<a & b>");
    EXPECT_EQ(back["map"].asValueMap().at("n").asInt(), 1);
    EXPECT_EQ(back["vec"].asValueVector().size(), 3u);
    EXPECT_EQ(back["int"].asInt(), -12);

    // Another reader of the format reads the file too.
    EXPECT_TRUE(run("python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                    "sys.exit(0 if d['int']==-12 and d['vec'][2]==3.25 else 1)\" " + path));

    // Reading an empty map back would look the same as a failed read, so the file's text is
    // searched instead.
    ASSERT_TRUE(fu->writeValueMapToFile(ValueMap(), root + "/empty.plist"));
    EXPECT_NE(readFile(root + "/empty.plist").find("<dict/>"), std::string::npos);
    ASSERT_TRUE(fu->writeValueVectorToFile(vec, root + "/vec.plist"));
    EXPECT_EQ(fu->getValueVectorFromFile(root + "/vec.plist").size(), 3u);

    // A write into a missing folder fails and creates nothing.
    EXPECT_FALSE(fu->writeValueMapToFile(m, root + "/missing/out.plist"));
    EXPECT_FALSE(exists(root + "/missing"));
}

TEST_F(PropertyLists, OldAsciiListsReadAsStrings) {
    writeFile(bundle + "/old.plist",
              "// frames\n{ name = \"hero \\\"one\\\"\"; size = 12; list = (a, \"b c\", ( ) , {x=1;},); "
              "blob = <0fbd77 1c>; /* note */ cn = \"\\U8dd1\"; }\n");
    ValueMap m = fu->getValueMapFromFile("old.plist");
    // Five keys are written and four come back: the data blob is left out, as in the other
    // formats.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m["name"].asString(), "hero \"one\"");
    // The old format has no numbers, so a bare 12 is a string and asInt() converts it on request.
    EXPECT_EQ(m["size"].getType(), Value::Type::STRING);
    EXPECT_EQ(m["size"].asInt(), 12);
    const ValueVector& list = m["list"].asValueVector();
    // The comma after the last element adds no fifth, empty one.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].asString(), "b c");
    EXPECT_EQ(list[3].asValueMap().at("x").asString(), "1");
    EXPECT_EQ(m["cn"].asString(), "\xe8\xb7\x91");
    EXPECT_FALSE(m.count("blob"));
    // In turn: no semicolon after the value, a semicolon inside an open array, no comma between
    // elements, and a quote that is never closed.
    for (const char* bad : {"{ a = b }", "{ a = (1, 2; }", "( a b )", "{ \"open = 1; }"}) {
        EXPECT_TRUE(fu->getValueMapFromData(bad, int(std::strlen(bad))).empty()) << bad;
    }
}

// The results are ignored, because a changed letter inside a string still leaves a valid list.
// What counts is that all 1200 calls return; the fixed seed repeats the same inputs on each run.
TEST_F(PropertyLists, ChangedBytesNeverBreakTheReaders) {
    std::vector<std::string> lists = {readFile(makePlist("f.bplist", kMixed, true)),
                                      readFile(makePlist("f.plist", kMixed, false)),
                                      "{ a = (1, 2, {b = \"c\";}); d = <00ff>; e = \"\\U4e2d\"; }"};
    std::mt19937 rng(7);
    for (const auto& original : lists) {
        for (int round = 0; round < 400; ++round) {
            std::string bytes = original;
            for (int c = 0, n = 1 + int(rng() % 3); c < n; ++c) bytes[rng() % bytes.size()] = char(rng());
            // The new length is between 1 and the old one, so it never becomes 0. The cut comes
            // after the changes and may remove some of them.
            if (round % 4 == 0) bytes.resize(rng() % bytes.size() + 1);
            LogLines log;
            fu->getValueMapFromData(bytes.data(), int(bytes.size()));
        }
    }
}

TEST_F(PropertyLists, BinaryListsThatShareObjectsAreWalkedWithinABudget) {
    // Python writes a list used twice once, and refers to it twice: such sharing reads whole.
    makePlist("shared.bplist", "(lambda x: {'a': x, 'b': x, 'c': [x, x]})(['p', 'q', 1])", true);
    ValueMap shared = fu->getValueMapFromFile("shared.bplist");
    ASSERT_EQ(shared.size(), 3u);
    // Follows the second reference to the shared list, so a repeated object must give its contents
    // again and not an empty value.
    EXPECT_EQ(shared["c"].asValueVector().at(1).asValueVector().at(1).asString(), "q");

    // Array i holds array i + 1 twice: 40 levels name 2^40 leaves in a few hundred bytes.
    std::string b = "bplist00";
    std::vector<size_t> offsets;
    const int levels = 40;
    // Object i starts at byte 8 + 3 * i. 0xA2 means an array of two, followed by two one-byte
    // references, both to object i + 1.
    for (int i = 0; i < levels; ++i) {
        offsets.push_back(b.size());
        b += {char(0xA2), char(i + 1), char(i + 1)};
    }
    offsets.push_back(b.size());
    // Object 40, the leaf: an ASCII string of length one.
    b += {char(0x51), 'x'};
    const size_t table = b.size();
    // The last offset is 8 + 40 * 3 = 128 and the table starts at 130, so one byte is enough for
    // each position.
    for (size_t off : offsets) b += char(off);
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    // Counts and positions in the trailer are eight bytes, big-endian, so setting the lowest byte
    // is enough. The root index stays 0, which makes the first array the root.
    trailer[15] = char(levels + 1);
    trailer[31] = char(table);
    b += trailer;
    ASSERT_LT(b.size(), 250u);
    writeFile(bundle + "/doubling.bplist", b);
    // No array leads back to itself, so a check for cycles would not stop this walk; the amount of
    // work has to be limited. Going over the limit gives up the whole list, with no partial
    // result.
    EXPECT_TRUE(fu->getValueVectorFromFile("doubling.bplist").empty());
}

TEST_F(PropertyLists, TextXmlCannotCarryIsRefusedWhenWrittenAndWhenRead) {
    // XML 1.0 allows none of these characters, not even as a reference. The explicit length 3
    // keeps the NUL, where a plain literal would end at "a".
    for (const std::string& text : {std::string("a\0b", 3), std::string("bell\a"), std::string("\x1f")}) {
        ValueMap value;
        value["s"] = Value(text);
        EXPECT_FALSE(fu->writeToFile(value, root + "/v.plist"));
        ValueMap key;
        key[text] = Value(1);
        EXPECT_FALSE(fu->writeToFile(key, root + "/k.plist"));
        // serialize() reports a refusal with an empty string, here for a text nested in an array.
        EXPECT_TRUE(plist::serialize(Value(ValueVector{Value(text)})).empty());
    }
    // A false result could also follow a file that was already opened, so the absence of both
    // files is checked as well.
    EXPECT_FALSE(exists(root + "/v.plist"));
    EXPECT_FALSE(exists(root + "/k.plist"));

    // Tab, LF and CR are carried, CR included.
    ValueMap ok;
    ok["s"] = Value("a\tb\nc\rd");
    ASSERT_TRUE(fu->writeToFile(ok, root + "/ok.plist"));
    // XML readers turn a bare CR into LF, so the CR survives only if it was written as a character
    // reference.
    EXPECT_EQ(fu->getValueMapFromFile(root + "/ok.plist")["s"].asString(), "a\tb\nc\rd");

    // The references stand for characters 1 and 27. One in a string or in a key is enough to
    // refuse the whole list.
    for (const char* xml : {"<plist><dict><key>s</key><string>a&#1;b</string></dict></plist>",
                            "<plist><dict><key>k&#27;</key><string>v</string></dict></plist>"}) {
        EXPECT_TRUE(fu->getValueMapFromData(xml, int(std::strlen(xml))).empty()) << xml;
    }
}

// tinyxml2 drops a text made only of white space, even in its mode that keeps white space: such
// strings and keys came back empty, both from a written list and from one written elsewhere.
TEST_F(PropertyLists, StringsOfWhiteSpaceOnlyAreKept) {
    const std::string blanks[] = {" ", "\n", "\t", "\r", " \r\n\t "};
    ValueMap m;
    // Here the blanks only end a key that has other text; the key of one space below is the case
    // of a key that is nothing but white space.
    for (const std::string& b : blanks) m["key" + b] = Value(b);
    m[" "] = Value("a key of one space");
    const std::string xml = plist::serialize(Value(m));
    Value back;
    ASSERT_TRUE(plist::parse(reinterpret_cast<const unsigned char*>(xml.data()), xml.size(), back)) << xml;
    ASSERT_EQ(back.getType(), Value::Type::MAP);
    EXPECT_EQ(back.asValueMap().size(), m.size());
    for (const std::string& b : blanks) EXPECT_EQ(back.asValueMap().at("key" + b).asString(), b);
    EXPECT_EQ(back.asValueMap().at(" ").asString(), "a key of one space");

    // As another writer puts them: the white space is the text, its line ends read as XML has them.
    const std::string other =
        "<plist><array><string> </string><string>\r\n</string><string>\t \n</string><string></string>"
        "<string> a </string><!-- <string> </string> --><string><![CDATA[<string> </string>]]></string>"
        "<dict><key> </key><string>v</string></dict></array></plist>";
    // `back` still holds the map from above, and the parse has to replace it with the array.
    ASSERT_TRUE(plist::parse(reinterpret_cast<const unsigned char*>(other.data()), other.size(), back));
    const ValueVector& v = back.asValueVector();
    // Six strings and a dict. The string inside the comment is not counted.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0].asString(), " ");
    // CR LF in the file reads as one LF, unlike the lone CR written by serialize() above, which
    // came back unchanged.
    EXPECT_EQ(v[1].asString(), "\n");
    EXPECT_EQ(v[2].asString(), "\t \n");
    EXPECT_EQ(v[3].asString(), "");
    EXPECT_EQ(v[4].asString(), " a ");
    // Inside CDATA the tags are plain text, so the care taken for blank strings must not alter
    // them.
    EXPECT_EQ(v[5].asString(), "<string> </string>");
    EXPECT_EQ(v[6].asValueMap().at(" ").asString(), "v");
}
