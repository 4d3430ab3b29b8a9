// The binary scene format's generated accessors: a scene written with the builders verifies and
// reads back field by field; damaged bytes are caught by the verifier before any accessor runs.
#include <gtest/gtest.h>

#include <flatbuffers/flatbuffers.h>

#include <string>
#include <vector>

#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"
#include "quillon/editor-support/quillwork/QWSceneOptions.h"

namespace {

std::vector<uint8_t> sceneFormatSample() {
    flatbuffers::FlatBufferBuilder b;
    auto nodeName = b.CreateString("root");
    qwb::Float2Struct pos(12.5f, -3.0f);
    qwb::Byte4Struct color(255, 10, 20, 30);
    qwb::NodeOptionsBuilder nob(b);
    nob.add_name(nodeName);
    nob.add_actionTag(42);
    nob.add_position(&pos);
    nob.add_color(&color);
    auto nodeOptions = nob.Finish();
    // A plain node's holder carries its common options table itself.
    auto holder = qwb::CreateOptionsHolder(b, quillwork::asAnyOptions(nodeOptions));
    auto child = qwb::CreateNodeTree(b, b.CreateString("Sprite"));
    std::vector<flatbuffers::Offset<qwb::NodeTree>> kids{child};
    auto tree = qwb::CreateNodeTree(b, b.CreateString("Node"), b.CreateVector(kids), holder,
                                    b.CreateString(""));

    qwb::Float2Struct framePos(1.0f, 2.0f);
    auto point = qwb::CreatePointKeyFrame(b, 7, false, &framePos);
    auto holderFrame = qwb::CreateKeyFrameHolder(b, point);
    std::vector<flatbuffers::Offset<qwb::KeyFrameHolder>> frames{holderFrame};
    auto timeline = qwb::CreateTimelineTable(b, b.CreateString("Position"), 42, b.CreateVector(frames));
    std::vector<flatbuffers::Offset<qwb::TimelineTable>> timelines{timeline};
    auto action = qwb::CreateActionTable(b, 36, 1.0f, b.CreateVector(timelines));
    std::vector<flatbuffers::Offset<qwb::AnimationRange>> ranges{
        qwb::CreateAnimationRange(b, b.CreateString("walk"), 0, 35)};

    auto textures = b.CreateVectorOfStrings({"a.plist", "b.plist"});
    auto root = qwb::CreateSceneFile(b, b.CreateString("2.1.0.0"), textures, 0, tree, action,
                                     b.CreateVector(ranges));
    b.Finish(root);
    return {b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()};
}

// The buffer's verifier, then the root entry's options as the plain node's table (the holder's
// data is untyped: its reader verifies it as its own kind, as the loader has it do).
bool sceneFormatVerifies(const std::vector<uint8_t>& bytes) {
    flatbuffers::Verifier v(bytes.data(), bytes.size());
    if (!qwb::VerifySceneFileBuffer(v)) return false;
    const qwb::NodeTree* tree = qwb::GetSceneFile(bytes.data())->nodeTree();
    return !tree || !tree->options() || quillwork::verifyOptionsAs<qwb::NodeOptions>(v, tree->options()->data());
}

TEST(QWSceneFormatTest, writtenSceneVerifiesAndReadsBack) {
    auto bytes = sceneFormatSample();
    ASSERT_TRUE(sceneFormatVerifies(bytes));
    const qwb::SceneFile* scene = qwb::GetSceneFile(bytes.data());
    EXPECT_EQ(scene->version()->str(), "2.1.0.0");
    ASSERT_EQ(scene->textures()->size(), 2u);
    EXPECT_EQ(scene->textures()->Get(1)->str(), "b.plist");
    EXPECT_EQ(scene->texturesPng(), nullptr);

    const qwb::NodeTree* tree = scene->nodeTree();
    EXPECT_EQ(tree->classname()->str(), "Node");
    EXPECT_EQ(tree->customClassName()->str(), "");
    ASSERT_EQ(tree->children()->size(), 1u);
    EXPECT_EQ(tree->children()->Get(0)->classname()->str(), "Sprite");
    EXPECT_EQ(tree->children()->Get(0)->options(), nullptr);
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    ASSERT_TRUE(quillwork::verifyOptionsAs<qwb::NodeOptions>(verifier, tree->options()->data()));
    const qwb::NodeOptions* options = quillwork::optionsAs<qwb::NodeOptions>(tree->options()->data());
    EXPECT_EQ(options->name()->str(), "root");
    EXPECT_EQ(options->actionTag(), 42);
    EXPECT_FLOAT_EQ(options->position()->x(), 12.5f);
    EXPECT_FLOAT_EQ(options->position()->y(), -3.0f);
    EXPECT_EQ(options->color()->a(), 255);
    EXPECT_EQ(options->color()->b(), 30);
    EXPECT_EQ(options->scale(), nullptr);
    // Defaults that are not zero, which a builder leaves out of the bytes.
    EXPECT_TRUE(options->visible());
    EXPECT_EQ(options->alpha(), 255);

    const qwb::ActionTable* action = scene->action();
    EXPECT_EQ(action->duration(), 36);
    EXPECT_FLOAT_EQ(action->speed(), 1.0f);
    const qwb::TimelineTable* timeline = action->timelines()->Get(0);
    EXPECT_EQ(timeline->property()->str(), "Position");
    EXPECT_EQ(timeline->actionTag(), 42);
    const qwb::PointKeyFrame* frame = timeline->frames()->Get(0)->pointKeyFrame();
    EXPECT_EQ(frame->frameIndex(), 7);
    EXPECT_FALSE(frame->tween());
    EXPECT_FLOAT_EQ(frame->position()->y(), 2.0f);
    EXPECT_EQ(frame->easing(), nullptr);
    EXPECT_EQ(timeline->frames()->Get(0)->pairKeyFrame(), nullptr);

    const qwb::AnimationRange* range = scene->animationList()->Get(0);
    EXPECT_EQ(range->name()->str(), "walk");
    EXPECT_EQ(range->startIndex(), 0);
    EXPECT_EQ(range->endIndex(), 35);
}

TEST(QWSceneFormatTest, absentFieldsReadAsTheirDefaults) {
    flatbuffers::FlatBufferBuilder b;
    auto boolFrame = qwb::CreateBoolKeyFrame(b);
    auto easing = qwb::CreateEasingTable(b);
    auto speedless = qwb::CreateActionTable(b);
    b.Finish(qwb::CreateSceneFile(b));
    const qwb::SceneFile* empty = qwb::GetSceneFile(b.GetBufferPointer());
    EXPECT_EQ(empty->version(), nullptr);
    EXPECT_EQ(empty->textures(), nullptr);
    EXPECT_EQ(empty->nodeTree(), nullptr);
    EXPECT_EQ(empty->action(), nullptr);

    auto at = [&](auto offset) {
        return flatbuffers::GetTemporaryPointer(b, offset);
    };
    EXPECT_TRUE(at(boolFrame)->tween());
    EXPECT_TRUE(at(boolFrame)->value());
    EXPECT_EQ(at(easing)->type(), -1);
    // An absent speed stands still: it is not 1.
    EXPECT_EQ(at(speedless)->speed(), 0.0f);
}

TEST(QWSceneFormatTest, damagedBytesFailVerification) {
    const auto good = sceneFormatSample();
    ASSERT_TRUE(sceneFormatVerifies(good));

    // Cut short at several points, and every root offset pointed past the end.
    for (size_t keep : {size_t{0}, size_t{3}, size_t{8}, good.size() / 2, good.size() - 4}) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_FALSE(sceneFormatVerifies(cut)) << "kept " << keep << " bytes";
    }
    auto wild = good;
    wild[0] = 0xF0;
    wild[1] = 0xFF;
    EXPECT_FALSE(sceneFormatVerifies(wild));

    // Every single-byte flip to 0xFF in the buffer either still verifies or is refused; a refused
    // buffer is never read, and a verified one is safe to walk.
    int refused = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        auto flipped = good;
        flipped[i] = 0xFF;
        if (!sceneFormatVerifies(flipped)) {
            ++refused;
            continue;
        }
        const qwb::SceneFile* scene = qwb::GetSceneFile(flipped.data());
        if (scene->nodeTree() && scene->nodeTree()->classname()) {
            (void)scene->nodeTree()->classname()->str();
        }
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
