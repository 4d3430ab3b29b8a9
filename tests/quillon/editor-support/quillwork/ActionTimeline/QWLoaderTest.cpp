// The scene loader's binary path: verified files only, the build id, readers found by class name,
// children attached in order with the load callback after each subtree, callback handlers pushed
// and popped per file, nested project files with their own paused timeline, and audio entries.
#include <gtest/gtest.h>

#include "quillon/base/QLObjectFactory.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimeline.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLWidgetCallBackHandlerProtocol.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QWLoader.h"
#include "quillon/editor-support/quillwork/QLComAudio.h"
#include "quillon/editor-support/quillwork/QLComExtensionData.h"
#include "quillon/editor-support/quillwork/WidgetReader/QLNodeReader.h"
#include "quillon/ui/UILayout.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"

namespace quillwork::testing {
namespace {

using quillon::QWLoader;

// A node that hands out widget callbacks: entries of class "LoaderHandler".
class LoaderHandlerNode : public quillon::Node, public WidgetCallBackHandlerProtocol {
public:
    static LoaderHandlerNode* create() { return quillon::createAutoreleased<LoaderHandlerNode>(); }
};

// Reads "LoaderHandler" entries (common options) and "LoaderProbe" entries, whose tables it
// refuses to verify, so that a file holding one is never read.
class LoaderTestReader : public quillon::Ref, public NodeReaderProtocol {
public:
    // `handler` decides two things at once: true makes LoaderHandlerNode and lets tables be
    // verified, false makes a plain Node and refuses the tables.
    explicit LoaderTestReader(bool handler) : _handler(handler) {}
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement*,
                                                                  flatbuffers::FlatBufferBuilder*) override {
        // The tests write their tables straight into a flatbuffers builder, so nothing has to come
        // from XML and a null offset is enough.
        return 0;
    }
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override {
        NodeReader::getInstance()->applyOptions(node, options);
    }
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override {
        // Counted before the node is made, so even a creation that fails later would show in a
        // test that compares the counter.
        ++created;
        quillon::Node* node = _handler ? LoaderHandlerNode::create() : quillon::Node::create();
        applyOptions(node, options);
        return node;
    }
    bool verifyOptions(flatbuffers::Verifier& verifier, const flatbuffers::Table* options) override {
        // With `_handler` false the short circuit refuses without looking at the table. With it
        // true the table is the bare common options, the same type that NodeReader checks and
        // applies, so it is handed on unchanged.
        return _handler && NodeReader::getInstance()->verifyOptions(verifier, options);
    }
    int created = 0;

private:
    bool _handler;
};

LoaderTestReader* loaderHandlerReader() {
    // The reader lives in a function-local static and is not deleted, so the factory function
    // below and the tests get the same object, and `created` read by a test is the one the loader
    // raised.
    static auto* reader = new LoaderTestReader(true);
    return reader;
}
LoaderTestReader* loaderProbeReader() {
    static auto* reader = new LoaderTestReader(false);
    return reader;
}
quillon::Ref* loaderHandlerInstance() {
    return loaderHandlerReader();
}
// The factory entry takes a plain function returning Ref*. The conversion from the reader, which
// has two bases, to its Ref base happens in this return, while its exact type is known.
quillon::Ref* loaderProbeInstance() {
    return loaderProbeReader();
}
// A reader written against the protocol's three operations alone, as one from outside the
// engine would be: the common options at field 0 are verified for it.
class OutsideKindReader : public quillon::Ref, public NodeReaderProtocol {
public:
    flatbuffers::Offset<flatbuffers::Table> buildOptionsFromXml(const tinyxml2::XMLElement*,
                                                                  flatbuffers::FlatBufferBuilder*) override {
        return 0;
    }
    void applyOptions(quillon::Node* node, const flatbuffers::Table* options) override {
        // The entry's table wraps the common options in a field, so they are taken out before
        // NodeReader sees them. Passing `options` itself would make NodeReader read a table of
        // another type. LoaderTestReader differs here: its tables are the common options
        // themselves.
        const auto* own = optionsAs<qwb::SingleNodeOptions>(options);
        NodeReader::getInstance()->applyOptions(node, asTable(own->commonOptions()));
    }
    quillon::Node* createNodeFromOptions(const flatbuffers::Table* options) override {
        quillon::Node* node = quillon::Node::create();
        // Creation applies the options itself, so the node comes back with its name and position
        // already set.
        applyOptions(node, options);
        return node;
    }
};
quillon::Ref* outsideKindInstance() {
    static auto* reader = new OutsideKindReader();
    return reader;
}
// The registered name is the class name stored in the entry plus "Reader": an entry written as
// "OutsideKind" is read by what is registered here as "OutsideKindReader". Renaming one side
// without the other leaves the entry without a reader. The objects sit at namespace scope so that
// they exist before the first test runs.
const quillon::ObjectFactory::TypeEntry outsideKindEntry("OutsideKindReader", &outsideKindInstance);
const quillon::ObjectFactory::TypeEntry loaderHandlerEntry("LoaderHandlerReader", &loaderHandlerInstance);
const quillon::ObjectFactory::TypeEntry loaderProbeEntry("LoaderProbeReader", &loaderProbeInstance);

class QWLoaderTest : public BundleTest {
protected:
    // Prefixes the running test's name, so "deep.qwb" becomes
    // "deepTreesAndLongChainsOfFiles_deep.qwb" and tests do not share files, or cached timelines
    // looked up by file name. Call it from a test body: gtest has no current test info outside a
    // running test, and the pointer is used unchecked.
    std::string fileName(const std::string& stem) const {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + stem;
    }
    // Writes an entry whose whole options table is the common options, without a wrapping table.
    // The children are finished offsets, since flatbuffers are built from the leaves up: a child
    // has to be written before the entry that lists it.
    static flatbuffers::Offset<qwb::NodeTree> node(Builder& b, const char* className, const CommonFields& fields,
                                                   const std::vector<flatbuffers::Offset<qwb::NodeTree>>& children = {}) {
        return writeEntry(b, className, anyTable(writeCommon(b, fields)), children);
    }
    static flatbuffers::Offset<qwb::NodeTree> project(Builder& b, const std::string& file, const CommonFields& fields,
                                                      float speed) {
        auto common = writeCommon(b, fields);
        // The string and the common table are complete before the project table is started,
        // because flatbuffers does not allow an object to be created while a table is open.
        auto table = qwb::CreateProjectNodeOptions(b, common, b.CreateString(file), speed);
        return writeEntry(b, "ProjectNode", anyTable(table));
    }
    static quillon::Node* childNamed(quillon::Node* parent, const std::string& name) {
        // A null parent gives null, so lookups can be nested without a check between them.
        return parent ? parent->getChildByName(name) : nullptr;
    }
};

TEST_F(QWLoaderTest, buildsTheTreeInStoredOrderWithTheCommonOptions) {
    Builder b;
    auto grandChild = node(b, "Node", {"grand", 3});
    // The common options sit inside a SingleNodeOptions table here, unlike the entries from
    // node(), so this also covers a reader that has to unwrap them.
    auto single = writeEntry(b, "SingleNode",
                             anyTable(qwb::CreateSingleNodeOptions(b, writeCommon(b, {"single", 2, 5, 6}))), {grandChild});
    // There is no reader for this class name, so the entry is dropped together with its child,
    // although that child is a plain "Node". Neither name may turn up among the children or in the
    // reports, which is why four entries give three children below.
    auto unknown = node(b, "NoSuchKind", {"skipped"}, {node(b, "Node", {"under skipped"})});
    // It has the same unknown class name, but the last argument supplies "Node" as a second one,
    // and that is enough for the entry to be read.
    auto renamed = writeEntry(b, "NoSuchKind", anyTable(writeCommon(b, {"renamed"})), {}, "Node");
    // As the checks below show, 4 is the action tag, (-1, 2) the position, 30 the width, 77 the
    // node's tag and "custom" the custom property.
    auto plain = node(b, "Node", {"plain", 4, -1, 2, 30, 40, 77, "custom"});
    auto root = node(b, "Node", {"root", 1}, {single, unknown, renamed, plain});
    const std::string name = fileName("tree.qwb");
    write(name, finishScene(b, root, 0, {}, nullptr));  // no version: no build-id check

    std::vector<std::string> reported;
    quillon::Node* loaded = QWLoader::getInstance()->createNodeWithBinaryFile(
        name, [&](quillon::Ref* child) { reported.push_back(static_cast<quillon::Node*>(child)->getName()); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getName(), "root");
    ASSERT_EQ(loaded->getChildrenCount(), 3);
    EXPECT_EQ(loaded->getChildren().at(0)->getName(), "single");
    EXPECT_EQ(loaded->getChildren().at(1)->getName(), "renamed");
    EXPECT_EQ(loaded->getChildren().at(2)->getName(), "plain");
    // A child is reported after its own subtree, the file's root never.
    EXPECT_EQ(reported, (std::vector<std::string>{"grand", "single", "renamed", "plain"}));

    quillon::Node* plainNode = childNamed(loaded, "plain");
    EXPECT_EQ(plainNode->getPosition(), quillon::Vec2(-1, 2));
    EXPECT_EQ(plainNode->getContentSize().width, 30);
    EXPECT_EQ(plainNode->getTag(), 77);
    // The action tag and the custom property are kept on a component of the node, apart from the
    // node's own tag: 4 is found here while getTag() gives 77.
    auto* data = dynamic_cast<ComExtensionData*>(plainNode->getComponent(ComExtensionData::COMPONENT_NAME));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getActionTag(), 4);
    EXPECT_EQ(data->getCustomProperty(), "custom");
    // No position was written for "grand", so it stays at (0, 0) although its parent stands at (5,
    // 6): positions are relative to the parent.
    EXPECT_EQ(childNamed(childNamed(loaded, "single"), "grand")->getPosition(), quillon::Vec2(0, 0));
}

TEST_F(QWLoaderTest, suffixesBuildIdsAndDamagedFiles) {
    // The suffix is what follows the last dot, so the "c" in the middle does not count. A name
    // without a dot comes back whole.
    EXPECT_EQ(QWLoader::getFileSuffix("a/b.c.qwb"), "qwb");
    EXPECT_EQ(QWLoader::getFileSuffix("qwb"), "qwb");
    EXPECT_EQ(QWLoader::createNode("scene.QWB"), nullptr);
    {
        LogCapture log;
        EXPECT_EQ(QWLoader::createNode("qwb"), nullptr);  // no dot: taken as a binary file name
        EXPECT_NE(log.text().find("QWLoader::nodeWithFlatBuffersFile - failed read file: qwb"), std::string::npos);
    }

    Builder other;
    write("other.qwb", finishScene(other, node(other, "Node", {"n"}), 0, {}, "2.1.0.1"));
    {
        LogCapture log;
        EXPECT_EQ(QWLoader::createNode("other.qwb"), nullptr);
        const std::string printed = log.text();
        EXPECT_NE(printed.find("Assert failed: The reader build id of your Quillon exported file(2.1.0.1) and the "
                               "reader build id in your Quillon(2.1.0.0) are not match.\nPlease get the correct "
                               "reader(build id 2.1.0.1)from "),
                  std::string::npos)
            << printed;
    }

    Builder good;
    Bytes bytes = finishScene(good, node(good, "Node", {"n"}));
    // The three lengths are an empty file, one cut just after the four-byte root offset that opens
    // a flatbuffer, so the offset points past the end, and one that loses its second half. Each
    // has to be refused by the checks before a table in it is read.
    for (size_t keep : {size_t{0}, size_t{6}, bytes.size() / 2}) {
        write("cut.qwb", Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
        LogCapture log;
        // The same name is rewritten in each round, so the length is printed to tell which cut
        // failed.
        EXPECT_EQ(QWLoader::createNode("cut.qwb"), nullptr) << keep;
        (void)log.text();
    }
    // A default Data holds no bytes at all. The overload that takes data has to answer null for
    // it, just as the file path does for a file of length zero.
    quillon::Data empty;
    EXPECT_EQ(QWLoader::createNode(empty, nullptr), nullptr);
}

TEST_F(QWLoaderTest, aTableThatItsReaderRefusesStopsTheWholeFileBeforeAnyNodeIsMade) {
    Builder b;
    auto probe = node(b, "LoaderProbe", {"probe"});
    auto root = node(b, "Node", {"root"}, {node(b, "Node", {"before"}), probe});
    write("probe.qwb", finishScene(b, root));
    // The counter belongs to a reader shared by the whole process, so the test compares it with
    // its value before the load and not with zero.
    const int before = loaderProbeReader()->created;
    LogCapture log;
    EXPECT_EQ(QWLoader::createNode("probe.qwb"), nullptr);
    // The log line shows why the load gave null: the file was read and then refused, which a
    // missing file would not report this way.
    EXPECT_NE(log.text().find("failed verification"), std::string::npos);
    EXPECT_EQ(loaderProbeReader()->created, before);
}

TEST_F(QWLoaderTest, handlersPushedWhileLoadingAFileArePoppedWhenItEnds) {
    auto* loader = QWLoader::getInstance();
    // The loader is one shared instance, so a handler left behind by an earlier test would still
    // be on its stack. The checks for an empty stack below mean something only if it starts empty.
    ASSERT_TRUE(loader->getCallbackHandlerStack().empty());
    Builder b;
    // Two handlers lie on one path, with a plain node between them, so this single file pushes
    // twice. Both must be gone when its load ends, not just the last one.
    auto deep = node(b, "LoaderHandler", {"deep"}, {node(b, "Node", {"leaf"})});
    auto root = node(b, "LoaderHandler", {"outer"}, {node(b, "Node", {"mid"}, {deep})});
    write("handlers.qwb", finishScene(b, root));
    LogCapture log;
    quillon::Node* loaded = QWLoader::createNode("handlers.qwb");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loader->getCallbackHandlerStack().empty());
    // With an empty stack the current handler is null, and not the one that was popped last.
    EXPECT_EQ(loader->getCallbackHandler(), nullptr);

    // A project entry at the root whose file's root is a handler: popped once, by its own load.
    Builder outer;
    // The nested load pops the handler it pushed and then hands that same node to the outer load
    // as its root. If the outer load popped for it as well, it would do so on an empty stack, and
    // the "no objects added" line looked for below is the trace of that.
    write("outer.qwb", finishScene(outer, project(outer, "handlers.qwb", {"projected"}, 1.0f)));
    quillon::Node* projected = QWLoader::createNode("outer.qwb");
    const std::string printed = log.text();
    ASSERT_NE(projected, nullptr);
    // The entry's options are applied over the nested root, so its own name "outer" is replaced.
    EXPECT_EQ(projected->getName(), "projected");
    EXPECT_EQ(printed.find("no objects added"), std::string::npos);
    EXPECT_TRUE(loader->getCallbackHandlerStack().empty());
}

TEST_F(QWLoaderTest, projectEntriesNestTheirFileWithAPausedCopyOfItsTimeline) {
    const std::string innerName = fileName("inner.qwb");
    Builder inner;
    // The action tag 8 is the link between "mover" and the timeline written below for the same
    // number.
    auto innerRoot = node(inner, "Node", {"innerRoot"}, {node(inner, "Node", {"mover", 8})});
    std::vector<flatbuffers::Offset<qwb::TimelineTable>> timelines = {
        positionTimeline(inner, 8, {{{0, 0, 0}}, {{30, 30, 60}}})};
    write(innerName, finishScene(inner, innerRoot, qwb::CreateActionTable(inner, 30, 1.0f, inner.CreateVector(timelines))));

    Builder b;
    // The same inner file is named twice, with different speeds, so that anything shared between
    // the two loads would show up in the checks.
    auto root = node(b, "Node", {"root"},
                     {project(b, innerName, {"first", 0, 10, 20}, 0.5f), project(b, innerName, {"second"}, 0.0f),
                      project(b, "missing.qwb", {"standIn", 0, 7, 9}, 1.0f),
                      project(b, "../" + innerName, {"climbing"}, 1.0f)});
    write("projects.qwb", finishScene(b, root));
    quillon::Node* loaded = QWLoader::createNode("projects.qwb");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getChildrenCount(), 4);

    quillon::Node* first = childNamed(loaded, "first");
    quillon::Node* second = childNamed(loaded, "second");
    EXPECT_EQ(first->getPosition(), quillon::Vec2(10, 20));  // the entry's options on the nested root
    ASSERT_NE(childNamed(first, "mover"), nullptr);
    // The nested root's timeline is run on that root with the node's own tag as its action tag, so
    // the tag is also the key to find it by. The cast gives null if nothing is found or if the
    // action is of another kind.
    auto* firstAction = dynamic_cast<timeline::ActionTimeline*>(first->getActionByTag(first->getTag()));
    auto* secondAction = dynamic_cast<timeline::ActionTimeline*>(second->getActionByTag(second->getTag()));
    ASSERT_NE(firstAction, nullptr);
    ASSERT_NE(secondAction, nullptr);
    EXPECT_NE(firstAction, secondAction);
    // The cached timeline is a third object. Were it run directly, the speed of one entry would
    // carry over to later loads of the file.
    EXPECT_NE(firstAction, timeline::ActionTimelineCache::getInstance()->loadAnimationActionWithFlatBuffersFile(innerName));
    EXPECT_EQ(firstAction->getTimeSpeed(), 0.5f);
    // A speed of zero is taken as written and does not fall back to a default.
    EXPECT_EQ(secondAction->getTimeSpeed(), 0.0f);
    // The timeline is attached but stands at frame 0, so "mover" does not start moving just
    // because the scene was loaded.
    EXPECT_FALSE(firstAction->isPlaying());
    EXPECT_EQ(firstAction->getCurrentFrame(), 0);

    // A missing (or escaping) file: an empty node that still carries the entry's options.
    quillon::Node* standIn = childNamed(loaded, "standIn");
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->getChildrenCount(), 0);
    EXPECT_EQ(standIn->getPosition(), quillon::Vec2(7, 9));
    EXPECT_EQ(childNamed(loaded, "climbing")->getChildrenCount(), 0);
}

TEST_F(QWLoaderTest, aFileThatNestsItselfIsNotFollowed) {
    Builder a;
    write("loopA.qwb", finishScene(a, node(a, "Node", {"a"}, {project(a, "loopB.qwb", {"toB"}, 1.0f)})));
    Builder b;
    write("loopB.qwb", finishScene(b, node(b, "Node", {"b"}, {project(b, "loopA.qwb", {"toA"}, 1.0f)})));
    LogCapture log;
    // The path is loopA, its entry "toB", loopB, and then "toA", which would open loopA again
    // while it is still being loaded. That last entry alone is dropped, and the load as a whole
    // still succeeds.
    quillon::Node* loaded = QWLoader::createNode("loopA.qwb");
    const std::string printed = log.text();
    ASSERT_NE(loaded, nullptr);
    quillon::Node* toB = childNamed(loaded, "toB");
    ASSERT_NE(toB, nullptr);
    EXPECT_EQ(toB->getName(), "toB");
    // Unlike a missing file, which leaves an empty node in its place, an entry that closes a loop
    // leaves no node at all.
    EXPECT_EQ(toB->getChildrenCount(), 0);  // loopB's entry back into loopA is skipped
    EXPECT_NE(printed.find("loopA.qwb nests itself"), std::string::npos);
}

// Trees as deep as real scenes get are read whole, by the loader and by the timeline cache alike;
// past the loader's depth the rest is skipped with a line. A chain of nested files that stops at
// the depth limit says so, not that a file nests itself.
TEST_F(QWLoaderTest, deepTreesAndLongChainsOfFiles) {
    // Builds from the innermost node outwards: for three levels it writes n2, wraps it in n1 and
    // then in n0. `levels` has to be at least 1, since the innermost node is written in any case.
    auto chain = [this](int levels, const std::string& name) {
        Builder b;
        auto entry = node(b, "Node", {"n" + std::to_string(levels - 1)});
        for (int i = levels - 2; i >= 0; --i) entry = node(b, "Node", {"n" + std::to_string(i)}, {entry});
        write(name, finishScene(b, entry));
    };
    // Counts nodes down a chain for as long as there is exactly one child. A failed load counts as
    // 0, so it cannot pass for a shallow tree.
    auto depthOf = [](quillon::Node* top) {
        int levels = top ? 1 : 0;
        for (quillon::Node* n = top; n && n->getChildrenCount() == 1; n = n->getChildren().front()) ++levels;
        return levels;
    };
    const std::string deep = fileName("deep.qwb"), deeper = fileName("deeper.qwb");
    chain(100, deep);
    // With the limit of 128 this writes 136 levels: 128 are kept and the lowest 8 are skipped,
    // with one log line for the whole cut.
    chain(QWLoader::kMaxNodeDepth + 8, deeper);
    LogCapture log;
    EXPECT_EQ(depthOf(QWLoader::createNode(deep)), 100);
    // A flatbuffers Verifier allows 64 nested tables by default, so 100 levels pass only where a
    // greater depth is set. The cache reads the same file and needs that as much as the loader
    // does.
    EXPECT_NE(timeline::ActionTimelineCache::getInstance()->loadAnimationActionWithFlatBuffersFile(deep), nullptr);
    EXPECT_EQ(depthOf(QWLoader::createNode(deeper)), QWLoader::kMaxNodeDepth);
    // With a limit of 16 this makes 20 files, f0 to f19, each naming the next except the last, so
    // the chain ends by itself and is not a loop.
    const int files = QWLoader::kMaxProjectDepth + 4;
    for (int i = 0; i < files; ++i) {
        Builder b;
        std::vector<flatbuffers::Offset<qwb::NodeTree>> inner;
        if (i + 1 < files) inner.push_back(project(b, fileName("f" + std::to_string(i + 1) + ".qwb"), {"p"}, 1.0f));
        write(fileName("f" + std::to_string(i) + ".qwb"), finishScene(b, node(b, "Node", {"f"}, inner)));
    }
    // Reaching the limit cuts the chain but does not fail the load: the upper part still comes
    // back.
    EXPECT_NE(QWLoader::createNode(fileName("f0.qwb")), nullptr);
    const std::string printed = log.text();
    // Too deep must not be reported as damaged, nor as a file that nests itself; each of these
    // cases has its own message.
    EXPECT_EQ(countOf(printed, "damaged"), 0) << printed;
    EXPECT_EQ(countOf(printed, "nested deeper than 128; the rest is skipped"), 1) << printed;
    EXPECT_EQ(countOf(printed, "is nested 16 files deep"), 1) << printed;
    EXPECT_EQ(countOf(printed, "nests itself"), 0) << printed;
}

// Project entries that each name the next file several times multiply: the load's budget of
// nested files and nodes, shared with the JSON path, refuses the whole load past it with one line;
// the load callback is not called once the load is refused.
TEST_F(QWLoaderTest, filesThatNameTheNextManyTimesAreRefusedPastTheLoadsBudget) {
    // "<stem>0" names "<stem>1" `fanOut` times, and so on; the last holds `leafNodes` nodes.
    auto fan = [this](const std::string& stem, int files, int fanOut, int leafNodes) {
        for (int i = 0; i < files; ++i) {
            Builder b;
            std::vector<flatbuffers::Offset<qwb::NodeTree>> inner;
            const bool leaf = i + 1 == files;
            // The last file names no further file and holds plain nodes instead. With `leafNodes`
            // at 0 it is a lone root.
            for (int k = 0; k < (leaf ? leafNodes : fanOut); ++k) {
                inner.push_back(leaf ? node(b, "Node", {"n"})
                                     : project(b, fileName(stem + std::to_string(i + 1) + ".qwb"), {"p"}, 1.0f));
            }
            write(fileName(stem + std::to_string(i) + ".qwb"), finishScene(b, node(b, "Node", {"f"}, inner)));
        }
        return fileName(stem + "0.qwb");
    };
    // The first set stays within the budget: 8 + 64 + 512 = 584 nested files, under 1024.
    const std::string real = fan("real", 4, 8, 0);
    // Thirteen files stay below the limit of 16 nested files, so depth does not stop them, but
    // followed to the end they would mean 8 to the power of 12 loads of the last one. The count of
    // nested files has to end it.
    const std::string files = fan("files", 13, 8, 0);
    // Just 300 nested files, well under 1024, but each brings its root and 300 children: 300 * 301
    // + 1 = 90301 nodes, over 65536. This one reaches the node limit and not the file limit.
    const std::string nodes = fan("nodes", 2, 300, 300);
    // The JSON path and the binary one share the load's budget: a JSON scene naming the fanning
    // binary file is refused as a whole.
    write(fileName("outer.json"), std::string(R"({"nodeTree": {"classname": "Node", "options": {}, "children": [)") +
                                      R"({"classname": "SubGraph", "options": {"fileName": ")" + files + R"("}}]}})");
    LogCapture log;
    int reported = 0;
    auto count = [&](quillon::Ref*) { ++reported; };
    quillon::Node* whole = QWLoader::getInstance()->createNodeWithBinaryFile(real, count);
    // Each nested root is reported once as a child of the file that names it, and the last files
    // have no children, so the reports equal the 584 nested files. The top root is not reported.
    EXPECT_EQ(reported, 8 + 64 + 512);
    reported = 0;
    EXPECT_EQ(QWLoader::getInstance()->createNodeWithBinaryFile(files, count), nullptr);
    // Children finished before the refusal may already have been reported, so the count is bounded
    // and not expected to be zero. A caller must not take a reported child as a sign that the load
    // will succeed.
    EXPECT_LE(reported, QWLoader::kMaxLoadNodes);
    reported = 0;
    EXPECT_EQ(QWLoader::getInstance()->createNodeWithBinaryFile(nodes, count), nullptr);
    EXPECT_LE(reported, QWLoader::kMaxLoadNodes);
    // The JSON scene has a single entry, and the budget runs out far below it. The whole scene is
    // refused even so, and the log names outer.json, the file the load began with, and not
    // files0.qwb.
    EXPECT_EQ(QWLoader::createNode(fileName("outer.json")), nullptr);
    const std::string printed = log.text();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getChildrenCount(), 8);
    // Two loads run out of files: the direct one and the one through JSON. With the one that runs
    // out of nodes that makes the three "refused" lines counted at the end.
    EXPECT_EQ(countOf(printed, "loads more than 1024 nested files"), 2) << printed;
    EXPECT_EQ(countOf(printed, "files0.qwb (in "), 1) << printed;
    EXPECT_EQ(countOf(printed, "outer.json (in "), 1) << printed;
    EXPECT_EQ(countOf(printed, "builds more than 65536 nodes"), 1) << printed;
    EXPECT_EQ(countOf(printed, "nodes0.qwb (in "), 1) << printed;
    EXPECT_EQ(countOf(printed, "refused"), 3) << printed;
}

TEST_F(QWLoaderTest, aReaderOfTheProtocolAloneReadsItsEntries) {
    Builder b;
    // The table has to be a SingleNodeOptions, because OutsideKindReader takes the common options
    // out of that type. The position (4, 5) arriving on the node shows that they were found there.
    auto outside = writeEntry(b, "OutsideKind",
                              anyTable(qwb::CreateSingleNodeOptions(b, writeCommon(b, {"outside", 0, 4, 5}))));
    auto root = node(b, "Node", {"root"}, {outside});
    const std::string name = fileName("outside.qwb");
    write(name, finishScene(b, root));
    quillon::Node* loaded = QWLoader::createNode(name);
    ASSERT_NE(loaded, nullptr);
    quillon::Node* read = childNamed(loaded, "outside");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPosition(), quillon::Vec2(4, 5));
}

TEST_F(QWLoaderTest, audioEntriesCarryTheirSound) {
    Builder b;
    auto common = writeCommon(b, {"music", 0, 3, 4});
    auto file = qwb::CreateResourceDataDirect(b, "sounds/theme.ogg", "", 0);
    auto audio = writeEntry(b, "SimpleAudio",
                            anyTable(qwb::CreateComAudioOptions(b, common, b.CreateString("theme"), true, true, 50, file)));
    // The name is a null offset, so that field is absent from the table, and the file is an
    // absolute path, which the loader must not take over.
    auto escaping = writeEntry(b, "SimpleAudio",
                               anyTable(qwb::CreateComAudioOptions(b, writeCommon(b, {"far"}), 0, false, false, 0,
                                                                   qwb::CreateResourceDataDirect(b, "/etc/passwd", "", 0))));
    write("audio.qwb", finishScene(b, node(b, "Node", {"root"}, {audio, escaping})));
    quillon::Node* loaded = QWLoader::createNode("audio.qwb");
    ASSERT_NE(loaded, nullptr);
    quillon::Node* music = childNamed(loaded, "music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getPosition(), quillon::Vec2(3, 4));
    // The component is found under the sound's name "theme", while the node that carries it is
    // called "music".
    auto* sound = dynamic_cast<ComAudio*>(music->getComponent("theme"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFile(), "sounds/theme.ogg");
    EXPECT_TRUE(sound->isLoop());
    // A table without a name names the component "".
    auto* far = dynamic_cast<ComAudio*>(childNamed(loaded, "far")->getComponent(""));
    ASSERT_NE(far, nullptr);
    // The path is dropped but the entry is not: the node and its component are there, with an
    // empty file name.
    EXPECT_EQ(far->getFile(), "");
}

TEST_F(QWLoaderTest, legacyAndWidgetReaderNames) {
    // The lookup is exact, including case: "Panel" is translated, "panel" comes back as it was.
    // Names without a legacy form, such as "Sprite", are returned unchanged too.
    EXPECT_EQ(QWLoader::getLegacyWidgetClassName("Panel"), "Layout");
    EXPECT_EQ(QWLoader::getLegacyWidgetClassName("panel"), "panel");
    EXPECT_EQ(QWLoader::getLegacyWidgetClassName("LabelBMFont"), "TextBMFont");
    EXPECT_EQ(QWLoader::getLegacyWidgetClassName("Sprite"), "Sprite");
    // Without a widget there is no class to name a reader for, so the answer is an empty string.
    EXPECT_EQ(QWLoader::getReaderClassNameForWidget(nullptr), "");
    EXPECT_EQ(QWLoader::getReaderClassNameForWidget(quillon::ui::Layout::create()), "LayoutReader");
    EXPECT_EQ(QWLoader::getReaderClassNameForWidget(quillon::ui::Widget::create()), "WidgetReader");
}

}  // namespace
}  // namespace quillwork::testing
