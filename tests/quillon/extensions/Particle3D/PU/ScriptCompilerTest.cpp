// The script compiler: files read once and cached by name, the abstract nodes made from each
// shape of statement, directives kept as properties, clone and getValue, and the keyword table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "quillon/extensions/Particle3D/PU/QLPUAtomAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUKeywordTable.h"
#include "quillon/extensions/Particle3D/PU/QLPUObjectAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUPropertyAbstractNode.h"
#include "quillon/extensions/Particle3D/PU/QLPUScriptCompiler.h"

namespace quillon {
namespace {

// A compiler of the test's own, so each test starts with an empty cache.
struct TestScriptCompiler : PUScriptCompiler {};

class ScriptCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer,
        // and the name is copied to dir after the call has filled it in.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pu-script-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps line ends as
        // written, and trunc lets a test replace an earlier text under the same name.
        std::ofstream(dir + "/" + name, std::ios::binary | std::ios::trunc) << text;
        return dir + "/" + name;
    }
    // Compiles a one-file script, its printed messages kept in `printed`.
    const PUAbstractNodeList& compiled(const std::string& text) {
        // The counter gives each call a new name, s1.pu, then s2.pu. With a repeated name the
        // compiler would answer from its cache with the nodes of the earlier text.
        const std::string path = write("s" + std::to_string(++files) + ".pu", text);
        bool first = false;
        ::testing::internal::CaptureStdout();
        // Capture spans the compile call alone, and each call replaces `printed`, so a test must
        // check the messages of one script before it compiles the next.
        const PUAbstractNodeList* nodes = compiler.compile(path, first);
        printed = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(first);
        // A null result becomes an empty list, so a test fails on its size check rather than on a
        // null pointer. The list is static because the function returns a reference, which must
        // stay valid after the return.
        static const PUAbstractNodeList none;
        return nodes ? *nodes : none;
    }

    TestScriptCompiler compiler;
    std::string dir, printed;
    int files = 0;
};

// Gives null for a node of another kind, and for null itself, so the tests assert the result
// before they read the node's fields where its kind is in question.
const PUObjectAbstractNode* asObject(const PUAbstractNode* node) { return dynamic_cast<const PUObjectAbstractNode*>(node); }
const PUPropertyAbstractNode* asProperty(const PUAbstractNode* node) {
    return dynamic_cast<const PUPropertyAbstractNode*>(node);
}
// Falls back to a marker text, so a node of the wrong kind, or a null one, shows up as a readable
// mismatch instead of a crash.
std::string atomText(const PUAbstractNode* node) {
    const auto* atom = dynamic_cast<const PUAtomAbstractNode*>(node);
    return atom ? atom->value : "<not an atom>";
}

TEST_F(ScriptCompilerTest, AFileIsReadOnceAndCachedByItsName) {
    const std::string path = write("fire.pu", "system fire\n{\n}\n");
    bool first = false;
    const PUAbstractNodeList* nodes = compiler.compile(path, first);
    ASSERT_NE(nodes, nullptr);
    EXPECT_TRUE(first);
    write("fire.pu", "system changed {\n}\n");  // the cache keeps the first compilation
    // The same pointer comes back although the file now holds another text, and `first` turns
    // false: the second call did not compile again.
    EXPECT_EQ(compiler.compile(path, first), nodes);
    EXPECT_FALSE(first);
    EXPECT_EQ(asObject(nodes->front())->name, "fire");
    // Another spelling of the same file is another entry.
    const PUAbstractNodeList* again = compiler.compile(dir + "/./fire.pu", first);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(first);
    EXPECT_NE(again, nodes);
    EXPECT_EQ(asObject(again->front())->name, "changed");
    EXPECT_EQ(again->front()->file, dir + "/./fire.pu");

    // Nothing to compile: null, read again next time.
    for (const std::string& text : {std::string(), std::string(" // only\n/* comments */\n"), std::string("\"q\" :")}) {
        // One name is reused for all three texts. Since `first` is reset to false and comes back
        // true each time, a null result is shown to leave no cache entry behind.
        const std::string empty = write("empty.pu", text);
        first = false;
        EXPECT_EQ(compiler.compile(empty, first), nullptr) << text;
        EXPECT_TRUE(first);
    }
    first = false;
    // A file that cannot be opened is treated like one with nothing in it: null, but still
    // reported as a first compile. Once the file exists, the same path compiles.
    EXPECT_EQ(compiler.compile(dir + "/missing.pu", first), nullptr);
    EXPECT_TRUE(first);
    write("missing.pu", "late 1\n");
    ASSERT_NE(compiler.compile(dir + "/missing.pu", first), nullptr);
    EXPECT_TRUE(first);
}

TEST_F(ScriptCompilerTest, ObjectsPropertiesAndAtoms) {
    const PUAbstractNodeList& nodes = compiled(
        "system fire\n"
        "{\n"
        "    technique\n"
        "    {\n"
        "        emitter Box e1 extra : base {\n"
        "            position 1 2 3 4\n"
        "            velocity dyn_random {\n"
        "                min 1\n"
        "                max 2 }\n"
        "            lonely\n"
        "        }\n"
        "        renderer \"quoted\" {\n"
        "        }\n"
        "    }\n"
        "}\n");
    ASSERT_EQ(nodes.size(), 1u);
    const auto* system = asObject(nodes[0]);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->type, PUAbstractNodeType::Object);
    // The header's first word is the class and its second the name; getValue gives the class, not
    // the name.
    EXPECT_EQ(system->objectClass, "system");
    EXPECT_EQ(system->name, "fire");
    EXPECT_EQ(system->getValue(), "system");
    EXPECT_TRUE(system->values.empty());
    EXPECT_EQ(system->parent, nullptr);
    EXPECT_EQ(system->line, 1u);
    ASSERT_EQ(system->children.size(), 1u);

    const auto* technique = asObject(system->children[0]);
    ASSERT_NE(technique, nullptr);
    EXPECT_EQ(technique->name, "");
    EXPECT_EQ(technique->parent, system);
    ASSERT_EQ(technique->children.size(), 2u);

    const auto* emitter = asObject(technique->children[0]);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->name, "Box");
    EXPECT_EQ(emitter->line, 5u);
    ASSERT_EQ(emitter->values.size(), 3u);  // the header's further words and the colon
    EXPECT_EQ(atomText(emitter->values[0]), "e1");
    EXPECT_EQ(atomText(emitter->values[1]), "extra");
    EXPECT_EQ(atomText(emitter->values[2]), ":");
    // The word after the colon is dropped from the node: "base" is neither among the three values
    // nor in bases.
    EXPECT_TRUE(emitter->bases.empty());
    ASSERT_EQ(emitter->children.size(), 3u);

    const auto* position = asProperty(emitter->children[0]);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->type, PUAbstractNodeType::Property);
    EXPECT_EQ(position->getValue(), "position");
    EXPECT_EQ(position->line, 6u);
    // The keyword is the property's name and is not counted as a value, so "position 1 2 3 4" has
    // four values and index 3 holds "4".
    ASSERT_EQ(position->values.size(), 4u);
    EXPECT_EQ(atomText(position->values[3]), "4");
    EXPECT_EQ(position->values[3]->parent, position);

    // A property keyword with a word and a block is an object: the dynamic-attribute form.
    const auto* velocity = asObject(emitter->children[1]);
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->objectClass, "velocity");
    EXPECT_EQ(velocity->name, "dyn_random");
    // The closing brace shares a line with "max 2" and still ends the block, so min and max are
    // the two children.
    ASSERT_EQ(velocity->children.size(), 2u);
    EXPECT_EQ(asProperty(velocity->children[1])->name, "max");

    EXPECT_EQ(atomText(emitter->children[2]), "lonely");
    EXPECT_EQ(emitter->children[2]->type, PUAbstractNodeType::Atom);
    EXPECT_EQ(emitter->children[2]->line, 10u);

    // A quoted second word is no name: it is the first value, without its quote marks.
    const auto* renderer = asObject(technique->children[1]);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->name, "");
    ASSERT_EQ(renderer->values.size(), 1u);
    EXPECT_EQ(atomText(renderer->values[0]), "quoted");
}

TEST_F(ScriptCompilerTest, DirectivesVariablesAndStrayBracesReachTheTranslatorsAsNodes) {
    const PUAbstractNodeList& nodes = compiled(
        "import * from \"common.pu\"\n"
        "set $rate \"10\"\n"
        "system s : base_system { emission_rate $rate }\n"
        "}\n"
        "open {\n"
        "  quota 5\n");
    // The five are import, set, system, the stray brace and the open block. The inner statements
    // of the last do not count at this level.
    ASSERT_EQ(nodes.size(), 5u);
    const auto* import = asProperty(nodes[0]);
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->name, "import");
    ASSERT_EQ(import->values.size(), 2u);  // target and source; "from" is passed over
    EXPECT_EQ(atomText(import->values[0]), "*");
    EXPECT_EQ(atomText(import->values[1]), "common.pu");

    const auto* set = asProperty(nodes[1]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, "set");
    EXPECT_EQ(atomText(set->values[0]), "$rate");
    // The quote marks are stripped, so a quoted "10" reads the same as a bare one from here on.
    EXPECT_EQ(atomText(set->values[1]), "10");

    // Inheritance is written with a colon and kept as its atom; a variable is not substituted.
    const auto* system = asObject(nodes[2]);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->name, "s");
    ASSERT_EQ(system->values.size(), 1u);
    EXPECT_EQ(atomText(system->values[0]), ":");
    EXPECT_EQ(atomText(asProperty(system->children[0])->values[0]), "$rate");

    // A closing brace with no partner becomes a plain atom at the top level and does not stop the
    // statements after it from being compiled.
    EXPECT_EQ(atomText(nodes[3]), "}");

    // A block left open: its header is a property holding a "{" property with the statements.
    const auto* open = asProperty(nodes[4]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->name, "open");
    ASSERT_EQ(open->values.size(), 1u);
    // The nesting goes through values, not children: open holds "{", which in turn holds quota.
    // Code that walks an object's children will not meet these statements.
    const auto* block = asProperty(open->values[0]);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->name, "{");
    ASSERT_EQ(block->values.size(), 1u);
    EXPECT_EQ(asProperty(block->values[0])->name, "quota");
    EXPECT_EQ(printed, "");
}

TEST_F(ScriptCompilerTest, ParseMessagesCarryTheLineAndTheRestIsCompiled) {
    const PUAbstractNodeList& nodes = compiled("system s\n{\n  emitter Box :\n  {\n  }\n}\nset");
    EXPECT_EQ(printed, "expected object identifier at line 3 ScriptParser::parse\nException");
    ASSERT_EQ(nodes.size(), 2u);
    const auto* emitter = asObject(asObject(nodes[0])->children.at(0));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->name, "Box");
    EXPECT_EQ(atomText(emitter->values.at(0)), ":");
    // With no arguments "set" is an atom, whereas "set $rate" with a value is a property. It also
    // shows that a last line without a line break is still read.
    EXPECT_EQ(atomText(nodes[1]), "set");

    // An unclosed quote prints its own message, yet the statement still yields one node.
    EXPECT_EQ(compiled("a \"unclosed\n").size(), 1u);
    EXPECT_EQ(printed, "Exception\n");
}

TEST_F(ScriptCompilerTest, ClonesCopyTheTreeAndOnlyAnObjectKeepsItsContext) {
    const PUAbstractNodeList& nodes = compiled("system s extra {\n  quota 5\n  word\n}\n");
    ASSERT_EQ(nodes.size(), 1u);
    int target = 0;
    PUAbstractNode* original = nodes[0];
    // Both the object and its property child get a context, so the copy can show the difference:
    // the object's copy keeps the pointer, while the property's copy starts with null.
    original->context = &target;
    auto* quota = asProperty(asObject(original)->children[0]);
    // asProperty returns a const pointer, but the node itself is not const, so casting that away
    // to write the field is allowed.
    const_cast<PUPropertyAbstractNode*>(quota)->context = &target;

    // clone returns a raw pointer that the caller has to delete. The pointers taken from the copy
    // below are borrowed and end with it.
    std::unique_ptr<PUAbstractNode> copy(original->clone());
    const auto* object = asObject(copy.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->context, &target);
    EXPECT_EQ(object->name, "s");
    EXPECT_EQ(object->file, original->file);
    ASSERT_EQ(object->values.size(), 1u);
    // Parent links must lead to the new nodes. If they were copied as they stood, they would point
    // back into the original tree.
    EXPECT_EQ(object->values[0]->parent, object);
    ASSERT_EQ(object->children.size(), 2u);
    const auto* quotaCopy = asProperty(object->children[0]);
    ASSERT_NE(quotaCopy, nullptr);
    EXPECT_NE(quotaCopy, quota);
    EXPECT_EQ(quotaCopy->parent, object);
    EXPECT_EQ(quotaCopy->context, nullptr);
    EXPECT_EQ(quotaCopy->values[0]->parent, quotaCopy);
    EXPECT_EQ(atomText(quotaCopy->values[0]), "5");
    EXPECT_EQ(object->children[1]->getValue(), "word");
    EXPECT_EQ(object->children[1]->line, 3u);
    original->context = nullptr;
}

TEST(ScriptKeywordTableTest, WordsStandAtTheirIndicesAndCompareWhole) {
    // A word can stand at more than one index: "point" is at 40 and 245,
    // "start_texture_coords_range" at 101 and 322. So an index gives one word, but a word alone
    // does not give back one index.
    const std::pair<size_t, const char*> words[] = {
        {0, "group_mask"}, {26, "material"}, {40, "point"}, {46, "system"}, {59, "technique"},
        {96, "emission_rate"}, {101, "start_texture_coords_range"}, {139, "dyn_curved_spline"},
        {245, "point"}, {322, "start_texture_coords_range"}, {379, "Box"}, {381, "Capsule"},
        {422, "scene_node_position"}, {423, ""}, {999, ""}, {1000, ""},
    };
    for (const auto& w : words) EXPECT_EQ(PUKeywordTable::get(w.first), w.second) << w.first;
    // The compare is exact: another case, a trailing space or a neighbouring index all fail.
    // "system" stands at 46, so asking for 47 gives false.
    EXPECT_TRUE(PUKeywordTable::matches("emission_rate", 96));
    EXPECT_FALSE(PUKeywordTable::matches("Emission_Rate", 96));
    EXPECT_FALSE(PUKeywordTable::matches("emission_rate ", 96));
    EXPECT_FALSE(PUKeywordTable::matches("system", 47));
    // The names the translators compare with stand for those indices.
    EXPECT_EQ(KW_EMISSION_RATE, 96u);
    EXPECT_EQ(KW_POINT, 40u);
    EXPECT_EQ(KW_INTERSECTION_POINT, 245u);
    EXPECT_EQ(KW_ANIMATION_START_TEXTURE_COORDS_RANGE, 322u);
    EXPECT_EQ(KW_PHYSX_BOX, 379u);
    EXPECT_EQ(KW_SCENE_NODE_POSITION, 422u);
    // puKeywordIs compares by case as well, so a script has to spell its keywords exactly as the
    // table does.
    EXPECT_TRUE(puKeywordIs("forcefield_type", KW_FORCEFIELD_TYPE));
    EXPECT_FALSE(puKeywordIs("ForceField_Type", KW_FORCEFIELD_TYPE));
}

}  // namespace
}  // namespace quillon
