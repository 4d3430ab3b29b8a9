// Timeline loading: the action table of a binary scene file and the "action" object of a JSON
// scene become timeline actions, one prototype per file name, handed out as copies.
#include <gtest/gtest.h>

#include "quillon/editor-support/quillwork/ActionTimeline/QLActionTimelineCache.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLAlphaFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLBlendFuncFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLEventFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLInnerActionFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLPositionFrame.h"
#include "quillon/editor-support/quillwork/ActionTimeline/QLTextureFrame.h"
#include "tests/quillon/editor-support/quillwork/SceneTestSupport.h"

namespace quillwork::testing {
namespace {

using timeline::ActionTimeline;
using timeline::ActionTimelineCache;

// Builds scene files with flatbuffers, writes them through the BundleTest helpers and requests
// them from the one ActionTimelineCache that the whole process shares. Because that cache keeps a
// prototype for each name it has loaded, what a test sees depends on the names used before it.
class ActionTimelineCacheTest : public BundleTest {
protected:
    // Cached prototypes outlive the test, so every file name is the test's own.
    std::string fileName(const std::string& stem) const {
        // For example, namesAreKeysAsSpelled gets "namesAreKeysAsSpelled_keyed.qwb". If two tests
        // shared a name, the second would receive the prototype of the first and its own file
        // would not be read.
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + stem;
    }
    static flatbuffers::Offset<qwb::TimelineTable> timelineOf(Builder& b, const char* property, int tag,
                                                             const std::vector<flatbuffers::Offset<qwb::KeyFrameHolder>>& frames) {
        // The string and the vector are arguments, so they are finished before the table begins. A
        // flatbuffers builder does not allow one object to be started inside another.
        return qwb::CreateTimelineTable(b, b.CreateString(property), tag, b.CreateVector(frames));
    }
    ActionTimeline* load(const std::string& name, Builder& b, flatbuffers::Offset<qwb::ActionTable> action,
                         const std::vector<flatbuffers::Offset<qwb::AnimationRange>>& ranges = {}) {
        // finishScene completes the buffer, so a builder serves for one file and a second file
        // needs a new one.
        write(name, finishScene(b, 0, action, ranges));
        return ActionTimelineCache::getInstance()->createActionFromBinaryFile(name);
    }
};

TEST_F(ActionTimelineCacheTest, binaryActionSortsTimelinesByPropertyAndHandsOutCopies) {
    Builder b;
    qwb::Float2Struct p(3, 4);
    auto position = [&](int index) {
        return qwb::CreateKeyFrameHolder(b, qwb::CreatePointKeyFrame(b, index, true, &p));
    };
    // A holder has one slot for each kind of key frame, and an offset of 0 leaves a slot out. The
    // number of zeros therefore decides the kind: points are in the first slot, textures in the
    // fourth, events in the fifth, integers in the sixth.
    auto alpha = qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, qwb::CreateIntKeyFrame(b, 0, true, 128));
    std::vector<flatbuffers::Offset<qwb::TimelineTable>> timelines = {
        timelineOf(b, "Position", 1, {position(0)}), timelineOf(b, "Alpha", 2, {alpha}),
        timelineOf(b, "Position", 3, {position(5), position(10)}), timelineOf(b, "", 4, {position(0)})};
    // No speed in the table: the action stands still.
    auto action = qwb::CreateActionTable(b, 40, 0.0f, b.CreateVector(timelines));
    const std::string name = fileName("sorted.qwb");
    ActionTimeline* first = load(name, b, action, {qwb::CreateAnimationRange(b, b.CreateString("walk"), 0, 20)});
    ASSERT_NE(first, nullptr);
    ActionTimeline* second = ActionTimelineCache::getInstance()->createActionFromBinaryFile(name);
    // This call returns the cached prototype itself, while the two before it returned copies. The
    // three pointers must differ, or playing one action would disturb the others.
    ActionTimeline* prototype = ActionTimelineCache::getInstance()->loadAnimationActionWithFlatBuffersFile(name);
    EXPECT_NE(first, second);
    EXPECT_NE(first, prototype);
    EXPECT_NE(second, prototype);

    EXPECT_EQ(first->getDuration(), 40);
    EXPECT_EQ(first->getTimeSpeed(), 0.0f);
    EXPECT_TRUE(first->IsAnimationInfoExists("walk"));
    EXPECT_EQ(first->getAnimationInfo("walk").endIndex, 20);
    ASSERT_EQ(prototype->getTimelines().size(), 3);  // the empty property is dropped
    // The order follows the property name, so "Alpha" with tag 2 comes before both "Position"
    // timelines. Those two share a name and keep their order from the file, 1 before 3.
    EXPECT_EQ(prototype->getTimelines().at(0)->getActionTag(), 2);
    EXPECT_EQ(prototype->getTimelines().at(1)->getActionTag(), 1);
    EXPECT_EQ(prototype->getTimelines().at(2)->getActionTag(), 3);
    EXPECT_EQ(prototype->getTimelines().at(2)->getFrames().size(), 2);

    // The file is read once: removed, it still gives copies of the cached prototype.
    std::remove(path(name).c_str());
    EXPECT_NE(ActionTimelineCache::getInstance()->createActionFromBinaryFile(name), nullptr);
}

TEST_F(ActionTimelineCacheTest, keyFrameKindsReadTheirOwnTables) {
    // The texture frames only need these files to exist; the contents are placeholders and do not
    // have to be a real sheet or picture.
    write("sheet.plist", std::string("<plist/>"));
    write("pic.png", std::string("not really a picture"));
    Builder b;
    qwb::Float2Struct point(1, 2);
    std::vector<qwb::Float2Struct> curve = {qwb::Float2Struct(0.1f, 0.2f), qwb::Float2Struct(0.3f, 0.4f)};
    // Two curve points become four numbers in a row when the frame is read: x and y of the first,
    // then x and y of the second.
    auto easing = qwb::CreateEasingTableDirect(b, -1, &curve);
    // The value 300 does not fit into a byte, which the alpha check below relies on.
    auto alpha = qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, qwb::CreateIntKeyFrame(b, 3, false, 300, easing));
    // Only the frame index is given, so the source and destination factors checked below are the
    // ones used when the table has none.
    auto blend = qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, 0, 0, 0, qwb::CreateBlendKeyFrame(b, 0));
    auto missingImage = qwb::CreateKeyFrameHolder(
        b, 0, 0, 0, qwb::CreateTextureKeyFrame(b, 0, true, qwb::CreateResourceDataDirect(b, "none.png", "", 0)));
    auto sheetFrame = qwb::CreateKeyFrameHolder(
        b, 0, 0, 0, qwb::CreateTextureKeyFrame(b, 4, true, qwb::CreateResourceDataDirect(b, "hero/run.png", "sheet.plist", 1)));
    // The path climbs out of the resource folder with "..", so the texture name has to end up
    // empty even though the frame name is ordinary.
    auto climbing = qwb::CreateKeyFrameHolder(
        b, 0, 0, 0, qwb::CreateTextureKeyFrame(b, 8, true, qwb::CreateResourceDataDirect(b, "a.png", "../sheet.plist", 1)));
    // A sheet's frame named by an absolute path would be opened as that file when entered.
    auto absoluteFrame = qwb::CreateKeyFrameHolder(
        b, 0, 0, 0, qwb::CreateTextureKeyFrame(b, 9, true, qwb::CreateResourceDataDirect(b, "/etc/hostname", "sheet.plist", 1)));
    auto climbingImage = qwb::CreateKeyFrameHolder(
        b, 0, 0, 0, qwb::CreateTextureKeyFrame(b, 10, true, qwb::CreateResourceDataDirect(b, "../pic.png", "", 0)));
    auto presentImage = qwb::CreateKeyFrameHolder(
        b, 0, 0, 0, qwb::CreateTextureKeyFrame(b, 11, true, qwb::CreateResourceDataDirect(b, "pic.png", "", 0)));
    auto event = qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, qwb::CreateEventKeyFrameDirect(b, 0, true, ""));
    // Three position holders: one with a curve, one with an easing table that sets nothing, and
    // one without a point table, which must be dropped.
    auto eased = qwb::CreateKeyFrameHolder(b, qwb::CreatePointKeyFrame(b, 0, true, &point, easing));
    auto plain = qwb::CreateKeyFrameHolder(b, qwb::CreatePointKeyFrame(b, 9, true, &point, qwb::CreateEasingTable(b)));
    auto noTable = qwb::CreateKeyFrameHolder(b);
    auto inner = qwb::CreateKeyFrameHolder(b, 0, 0, 0, 0, 0, 0, 0,
                                           qwb::CreateInnerActionKeyFrameDirect(b, 2, true, 1, "jump", 7));
    // The tags run from 1 to 7 in the order listed, and the checks below use the matching index,
    // tag minus one.
    std::vector<flatbuffers::Offset<qwb::TimelineTable>> timelines = {
        timelineOf(b, "Alpha", 1, {alpha}),
        timelineOf(b, "BlendFunc", 2, {blend}),
        timelineOf(b, "FileData", 3, {missingImage, sheetFrame, climbing, absoluteFrame, climbingImage, presentImage}),
        timelineOf(b, "FrameEvent", 4, {event}),
        timelineOf(b, "Position", 5, {eased, plain, noTable}),
        timelineOf(b, "Skew", 6, {plain, plain}),
        timelineOf(b, "ActionValue", 7, {inner}),
    };
    auto action = qwb::CreateActionTable(b, 10, 1.0f, b.CreateVector(timelines));
    // Has to exist before the load, since the messages counted below are printed while the file is
    // read.
    LogCapture log;
    ActionTimeline* loaded = load(fileName("kinds.qwb"), b, action);
    const std::string printed = log.text();
    ASSERT_NE(loaded, nullptr);
    // Two for the "Skew" timeline, one for the position holder without its table.
    EXPECT_EQ(countOf(printed, "frame is invalid."), 3);

    // The index counts the timelines of the copy as they were listed, not by property as in the
    // prototype checked above: "ActionValue" would sort before "Alpha", yet it is looked up at
    // index 6.
    auto frames = [&](int index) { return loaded->getTimelines().at(index)->getFrames(); };
    auto* alphaFrame = dynamic_cast<timeline::AlphaFrame*>(frames(0).at(0));
    ASSERT_NE(alphaFrame, nullptr);
    // Alpha is kept in eight bits: 300 - 256 = 44.
    EXPECT_EQ(alphaFrame->getAlpha(), 44);
    EXPECT_EQ(alphaFrame->getFrameIndex(), 3u);
    EXPECT_FALSE(alphaFrame->isTween());
    EXPECT_EQ(alphaFrame->getTweenType(), 0);  // its easing is not read
    auto* blendFrame = dynamic_cast<timeline::BlendFuncFrame*>(frames(1).at(0));
    EXPECT_EQ(blendFrame->getBlendFunc().src, 1u);
    EXPECT_EQ(blendFrame->getBlendFunc().dst, 771u);
    // A plain image that cannot be found leaves an empty name, but the frame itself stays, so the
    // indices below still match the list above.
    EXPECT_EQ(dynamic_cast<timeline::TextureFrame*>(frames(2).at(0))->getTextureName(), "");
    // For a frame inside a sheet the name is kept as written, because it is a key in the sheet and
    // not a path.
    EXPECT_EQ(dynamic_cast<timeline::TextureFrame*>(frames(2).at(1))->getTextureName(), "hero/run.png");
    EXPECT_EQ(dynamic_cast<timeline::TextureFrame*>(frames(2).at(2))->getTextureName(), "");
    EXPECT_EQ(dynamic_cast<timeline::TextureFrame*>(frames(2).at(3))->getTextureName(), "");
    EXPECT_EQ(dynamic_cast<timeline::TextureFrame*>(frames(2).at(4))->getTextureName(), "");
    // A plain image that exists is stored with its full path.
    EXPECT_EQ(dynamic_cast<timeline::TextureFrame*>(frames(2).at(5))->getTextureName(), path("pic.png"));
    EXPECT_EQ(countOf(printed, "kinds.qwb: the texture frame /etc/hostname leaves the resource folders"), 1) << printed;
    EXPECT_EQ(dynamic_cast<timeline::EventFrame*>(frames(3).at(0))->getEvent(), "");
    // Two of the three holders remain; the one without a table has been reported and left out.
    ASSERT_EQ(frames(4).size(), 2);
    EXPECT_EQ(frames(4).at(0)->getTweenType(), -1);
    EXPECT_EQ(frames(4).at(0)->getEasingParams(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // An easing table that sets nothing reads as type -1 with no parameters, unlike the alpha
    // frame above, whose type stays 0.
    EXPECT_EQ(frames(4).at(1)->getTweenType(), -1);
    EXPECT_TRUE(frames(4).at(1)->getEasingParams().empty());
    EXPECT_EQ(frames(5).size(), 0);  // the unknown property's timeline is kept, empty
    auto* innerFrame = dynamic_cast<timeline::InnerActionFrame*>(frames(6).at(0));
    ASSERT_NE(innerFrame, nullptr);
    EXPECT_EQ(innerFrame->getInnerActionType(), timeline::Once);
    EXPECT_EQ(innerFrame->getSingleFrameIndex(), 7);
    EXPECT_EQ(innerFrame->getAnimationName(), "jump");
    // Follows from the name "jump" in the table: with an animation name present, the frame enters
    // by name.
    EXPECT_TRUE(innerFrame->isEnterWithName());
}

TEST_F(ActionTimelineCacheTest, missingOrDamagedFilesCacheNothing) {
    auto* cache = ActionTimelineCache::getInstance();
    EXPECT_EQ(cache->createActionFromBinaryFile(fileName("absent.qwb")), nullptr);

    Builder b;
    auto action = qwb::CreateActionTable(b, 10, 1.0f);
    Bytes bytes = finishScene(b, 0, action);
    // Half of a buffer has offsets that point past its end, so it has to be rejected by the
    // verifier before any field is read.
    bytes.resize(bytes.size() / 2);
    const std::string name = fileName("cut.qwb");
    write(name, bytes);
    LogCapture log;
    EXPECT_EQ(cache->createActionFromBinaryFile(name), nullptr);
    EXPECT_NE(log.text().find("failed verification"), std::string::npos);

    // A good file under the same name is read on the next request.
    Builder good;
    // Uses a new builder because the first one is already finished. The duration 12 differs from
    // the 10 in the cut file, which shows which of the two was read.
    write(name, finishScene(good, 0, qwb::CreateActionTable(good, 12, 1.0f)));
    ActionTimeline* loaded = cache->createActionFromBinaryFile(name);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getDuration(), 12);
}

TEST_F(ActionTimelineCacheTest, namesAreKeysAsSpelled) {
    Builder b;
    const std::string name = fileName("keyed.qwb");
    write(name, finishScene(b, 0, qwb::CreateActionTable(b, 5, 1.0f)));
    auto* cache = ActionTimelineCache::getInstance();
    ActionTimeline* relative = cache->loadAnimationActionWithFlatBuffersFile(name);
    // This is the same file reached by its full path. The name is not normalised before the
    // lookup, so a second prototype is built beside the first.
    ActionTimeline* full = cache->loadAnimationActionWithFlatBuffersFile(path(name));
    ASSERT_NE(relative, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_NE(relative, full);
}

TEST_F(ActionTimelineCacheTest, jsonActionKeepsDurationAndSpeedButNoTimelines) {
    auto* cache = ActionTimelineCache::getInstance();
    const std::string name = fileName("scene.json");
    // None of the three timeline entries is kept, whether it has frames, lacks them or has no
    // type. The text gives no speed either, so the 1.0 expected below is the default.
    write(name, std::string(R"({"action": {"duration": 60, "timelines": [
        {"frameType": "PositionFrame", "frames": []}, {"frameType": "ScaleFrame"}, {"actionTag": 3}]}})"));
    ActionTimeline* action = cache->createActionFromJsonFile(name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 60);
    EXPECT_EQ(action->getTimeSpeed(), 1.0f);
    EXPECT_EQ(action->getTimelines().size(), 0);

    LogCapture log;
    // The first argument is the cache key and also the name that appears in the log. The text
    // stops where a value should begin, so parsing fails there.
    EXPECT_EQ(cache->loadActionFromJsonContent(fileName("bad.json"), "{\"action\": "), nullptr);
    // This is valid JSON, but an array has no "action" member to look up, so the result is null as
    // well.
    EXPECT_EQ(cache->loadActionFromJsonContent(fileName("list.json"), "[1, 2]"), nullptr);
    // Nesting past anything the editor writes is refused before it can exhaust the stack.
    EXPECT_EQ(cache->loadActionFromJsonContent(fileName("deep.json"), "{\"action\": " + std::string(200000, '[')),
              nullptr);
    const std::string printed = log.text();
    EXPECT_NE(printed.find("bad.json: not JSON"), std::string::npos) << printed;
    EXPECT_NE(printed.find("deep.json: refused, nested deeper"), std::string::npos) << printed;
    // Each refusal also logs the parser's code: an invalid value (3), a stopped parse (16).
    EXPECT_NE(printed.find("GetParseError 3\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("GetParseError 16\n"), std::string::npos) << printed;
    // The two positions are compared because the message with the file name should follow the
    // parser's code.
    EXPECT_LT(printed.find("GetParseError 3\n"), printed.find("bad.json: not JSON")) << "the code first";
    // A cached name answers without parsing the text.
    EXPECT_NE(cache->loadActionFromJsonContent(name, "not json"), nullptr);
}

}  // namespace
}  // namespace quillwork::testing
