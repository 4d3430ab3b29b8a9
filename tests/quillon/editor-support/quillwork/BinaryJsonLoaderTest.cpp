/*
 * Checks the binary JSON loader by feeding it files built in memory by BinaryJsonWriter. The first
 * tests load undamaged files and compare node types, names and value texts with the source JSON,
 * walking the tree back into JSON for the full round trip. The last test overwrites or cuts bytes
 * of one good file and expects a refusal. Nodes find their names, values and children through the
 * loader, so it is passed to their accessors and must outlive them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "quillon/editor-support/quillwork/QLBinaryJsonLoader.h"
#include "tests/quillon/editor-support/quillwork/BinaryJsonTestSupport.h"

using quillwork::BinaryJsonLoader;
using quillwork::BinaryJsonNode;
using quillwork::testing::BinaryJsonWriter;
using Json = nlohmann::ordered_json;

namespace {

// Walks a loaded document back into JSON, by node types, names and value texts.
Json binaryNodeToJson(const BinaryJsonLoader& loader, const BinaryJsonNode& node) {
    // Type codes as the tests expect them: 0 null, 1 false, 2 true, 3 object, 4 array, 5 string, 6
    // number.
    switch (node.getType(&loader)) {
        case 0: return nullptr;
        case 1: return false;
        case 2: return true;
        case 3:
        case 4: {
            const bool object = node.getType(&loader) == 3;
            Json out = object ? Json::object() : Json::array();
            // May be null for an empty container; the loop then runs zero times and never touches
            // it.
            const BinaryJsonNode* children = node.getChildren(&loader);
            for (int i = 0; i < node.getChildCount(); ++i) {
                Json v = binaryNodeToJson(loader, children[i]);
                if (object) {
                    out[children[i].getName(&loader)] = v;
                } else {
                    out.push_back(v);
                }
            }
            return out;
        }
        case 5: return std::string(node.getValue(&loader));
        // Numbers come back as doubles, yet the comparison still holds because the JSON library
        // compares integer 2 and 2.0 as equal. std::stod throws on text that is not a number.
        default: return std::stod(node.getValue(&loader));
    }
}

// Copies four bytes in host byte order, so the offset need not be aligned. There is no bounds
// check: the caller keeps at + 4 within the file.
uint32_t binaryHeaderField(const std::vector<unsigned char>& file, size_t at) {
    uint32_t v;
    std::memcpy(&v, file.data() + at, 4);
    return v;
}

void setBinaryField(std::vector<unsigned char>& file, size_t at, uint32_t v) {
    std::memcpy(file.data() + at, &v, 4);
}

// Member order matters: the damage cases reach "bones" and "nested" as root children 5 and 6, so a
// member added before them shifts those offsets.
const Json kBinaryJsonSample = Json::parse(R"({
  "name": "walker", "version": 0.5, "loop": true, "hidden": false, "empty": null,
  "bones": [{"name": "hip", "x": 1.5, "tags": ["a", 2, true]}, {"name": "leg", "x": -3}],
  "nested": {"inner": {"k": "v"}, "list": [[1, 2], []]}
})");

}  // namespace

TEST(BinaryJsonLoaderTest, DocumentsReadBackAsWritten) {
    for (bool compress : {true, false}) {
        BinaryJsonWriter writer;
        auto file = writer.write(kBinaryJsonSample, compress);
        // The field at 68 holds the compressed size and is zero when the body is stored as is.
        EXPECT_EQ(binaryHeaderField(file, 68) == 0, !compress);
        BinaryJsonLoader loader;
        ASSERT_TRUE(loader.readBinary(file.data(), file.size())) << compress;
        BinaryJsonNode* root = loader.getRootNode();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getType(&loader), 3);
        EXPECT_EQ(binaryNodeToJson(loader, *root), kBinaryJsonSample) << compress;
    }
}

TEST(BinaryJsonLoaderTest, NodeKindsNamesAndValueTexts) {
    BinaryJsonWriter writer;
    auto file = writer.write(Json::parse(R"({"s":"null","t":1,"o":{},"arr":[{"q":1}]})"), false);
    BinaryJsonLoader loader;
    ASSERT_TRUE(loader.readBinary(file.data(), file.size()));
    const BinaryJsonNode* root = loader.getRootNode();
    ASSERT_EQ(root->getChildCount(), 4);
    const BinaryJsonNode* kids = root->getChildren(&loader);
    EXPECT_STREQ(kids[0].getName(&loader), "s");
    EXPECT_EQ(kids[0].getType(&loader), 5);
    // A string whose text is "null" reads back as empty text but keeps the string type, so it does
    // not survive a round trip.
    EXPECT_STREQ(kids[0].getValue(&loader), "");
    EXPECT_EQ(kids[1].getType(&loader), 6);
    EXPECT_STREQ(kids[1].getValue(&loader), "1");
    EXPECT_EQ(kids[2].getType(&loader), 3);
    EXPECT_EQ(kids[2].getChildren(&loader), nullptr);
    // An array element object with no value text is named by its descriptor.
    const BinaryJsonNode* element = kids[3].getChildren(&loader);
    EXPECT_EQ(element->getType(&loader), 3);
    EXPECT_STREQ(element->getName(&loader), loader.objectName(element->objectIndex()));

    // Flags are decided by the first character of the text: "0" is false.
    BinaryJsonWriter w2;
    auto flags = w2.write(Json::parse(R"({"yes":true,"no":false})"));
    BinaryJsonLoader l2;
    ASSERT_TRUE(l2.readBinary(flags.data(), flags.size()));
    const BinaryJsonNode* f = l2.getRootNode()->getChildren(&l2);
    EXPECT_EQ(f[0].getType(&l2), 2);
    EXPECT_EQ(f[1].getType(&l2), 1);
}

TEST(BinaryJsonLoaderTest, SecondReadKeepsTheFirstDocument) {
    BinaryJsonWriter writer;
    auto first = writer.write(Json::parse(R"({"a":1})"));
    auto second = writer.write(Json::parse(R"({"b":2,"c":3})"));
    BinaryJsonLoader loader;
    ASSERT_TRUE(loader.readBinary(first.data(), first.size()));
    first.assign(first.size(), 0xEE);  // the loader keeps nothing of the caller's bytes
    // The second read reports success but changes nothing: the root still has the one member "a",
    // not the two of the second file.
    EXPECT_TRUE(loader.readBinary(second.data(), second.size()));
    EXPECT_EQ(loader.getRootNode()->getChildCount(), 1);
    EXPECT_STREQ(loader.getRootNode()->getChildren(&loader)->getName(&loader), "a");
}

// Damaged files are refused as a whole: nothing is kept and the root stays null.
TEST(BinaryJsonLoaderTest, DamagedFilesAreRefused) {
    BinaryJsonWriter writer;
    const auto stored = writer.write(kBinaryJsonSample, false);
    // Copied before the next write, so its area offsets stay those of the stored file.
    const BinaryJsonWriter layout = writer;
    const auto zipped = writer.write(kBinaryJsonSample, true);
    // The header takes 88 bytes; area offsets count from here, not from the start of the file.
    const size_t body = 88;
    const size_t nodes = body + layout.nodeAreaOffset;
    const size_t firstNode = nodes;  // the root

    struct Case {
        const char* what;
        std::vector<unsigned char> file;
    };
    std::vector<Case> cases;
    // Each case damages its own copy, so base stays intact for the next one.
    auto with = [&](const char* what, const std::vector<unsigned char>& base, auto change) {
        auto f = base;
        change(f);
        cases.push_back({what, f});
    };
    cases.push_back({"empty", {}});
    // One byte short of a full header.
    cases.push_back({"header only, short", std::vector<unsigned char>(stored.begin(), stored.begin() + 87)});
    with("truncated stored body", stored, [](auto& f) { f.pop_back(); });
    with("truncated stream", zipped, [](auto& f) { f.resize(f.size() - 4); });
    with("compressed size past the file", zipped,
         [](auto& f) { setBinaryField(f, 68, binaryHeaderField(f, 68) + 1); });
    // This case and the next miss the real inflated length by one byte, on either side.
    with("body size larger than inflated", zipped,
         [](auto& f) { setBinaryField(f, 64, binaryHeaderField(f, 64) + 1); });
    with("body size smaller than inflated", zipped,
         [](auto& f) { setBinaryField(f, 64, binaryHeaderField(f, 64) - 1); });
    // Added to the 88 header bytes in 32 bits, this size would wrap around to 87 and look small.
    with("huge body size", stored, [](auto& f) { setBinaryField(f, 64, 0xFFFFFFFFu); });
    with("garbage stream", zipped, [](auto& f) { f[90] ^= 0xFF; f[91] ^= 0xFF; });
    // An offset equal to the body size is the first one outside it.
    with("pool offset past the body", stored,
         [](auto& f) { setBinaryField(f, 84, binaryHeaderField(f, 64)); });
    with("areas out of order", stored,
         [](auto& f) { setBinaryField(f, 76, binaryHeaderField(f, 80) + 16); });
    // The pool ends the file, so without this byte its last string would run past the buffer.
    with("pool without its last NUL", stored, [](auto& f) { f.back() = 'x'; });
    // The index is two bytes, low byte first: FF 7F reads as 0x7FFF, or 32767.
    with("object index past the table", stored,
         [&](auto& f) { f[firstNode] = 0xFF; f[firstNode + 1] = 0x7F; });
    with("value offset past the pool", stored,
         [&](auto& f) { setBinaryField(f, firstNode + 8, 0x00FFFFFFu); });
    // Sets the low byte of the child count to 255, while the whole sample has only 25 nodes.
    with("children past the node area", stored,
         [&](auto& f) { f[firstNode + 4] = 0xFF; });
    with("children before their parent", stored, [&](auto& f) {
        // The root's first child points its children back at the root.
        const uint32_t kids = binaryHeaderField(f, firstNode + 12);
        const size_t child = nodes + kids;
        // "bones" (index 5) is an array with children.
        const size_t bones = child + 5 * 16;
        // Child offsets count from the node area, so 0 is the root itself and a walk would never
        // end.
        setBinaryField(f, bones + 12, 0);
    });
    with("a child run claimed twice", stored, [&](auto& f) {
        const size_t child = nodes + binaryHeaderField(f, firstNode + 12);
        const size_t bones = child + 5 * 16, nested = child + 6 * 16;
        // "nested" now names the run "bones" already owns. That run lies within bounds, so a range
        // check alone would not catch it.
        setBinaryField(f, nested + 12, binaryHeaderField(f, bones + 12));
        f[nested + 4] = f[bones + 4];
    });
    with("children offset not on a node", stored, [&](auto& f) {
        // Nodes are 16 bytes long, so 4 more lands inside one.
        setBinaryField(f, firstNode + 12, binaryHeaderField(f, firstNode + 12) + 4);
    });
    with("attribute index past its area", stored, [&](auto& f) {
        const size_t child = nodes + binaryHeaderField(f, firstNode + 12);
        f[child + 2] = 0xFF;
        f[child + 3] = 0x7F;
    });
    with("unknown attribute type", stored,
         [&](auto& f) { f[body + layout.attributeAreaOffset] = 'Z'; });

    for (const auto& c : cases) {
        // A fresh loader per case, since one that had accepted a file would keep its document.
        BinaryJsonLoader loader;
        EXPECT_FALSE(loader.readBinary(c.file.data(), c.file.size())) << c.what;
        EXPECT_EQ(loader.getRootNode(), nullptr) << c.what;
        EXPECT_EQ(loader.getStringPool(), nullptr) << c.what;
    }
    // And the loader is still usable for a sound file afterwards.
    BinaryJsonLoader loader;
    // Ten bytes cannot hold the header; the refusal must not count as the first document, or the
    // next read would leave the loader empty.
    EXPECT_FALSE(loader.readBinary(stored.data(), 10));
    EXPECT_TRUE(loader.readBinary(stored.data(), stored.size()));
}
