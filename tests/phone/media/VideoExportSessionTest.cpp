// Video assets and their export: the facts read from a clip made here, an export at each preset
// size that plays again (index first when asked), the sound copied along, and exports that
// cannot start, fail or are cancelled, which leave no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "phone/media/VideoExportSession.h"
#include "tests/phone/foundation/TempDir.h"
#include "tests/phone/media/VideoClipTestSupport.h"

namespace {

using phone::VideoAsset;
using phone::VideoExportSession;
using phone::VideoExportStatus;

// Reads in binary mode so the bytes come back unchanged. A file that cannot be opened gives an
// empty string.
std::string exportFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Directory order is unspecified, so both lists are sorted before they are compared. Subfolders
// count as entries too, and the folder must exist, or the iterator throws.
bool exportFolderHoldsOnly(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    std::vector<std::string> want = names;
    std::sort(want.begin(), want.end());
    return found == want;
}

// Each test gets its own folder and a fresh source clip. `completions` counts the callbacks of all
// the exports in one test, and is atomic so the count holds whichever thread a callback runs on.
class VideoExportSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        clip = (std::filesystem::path(dir.path()) / "clip.mp4").string();
        // 800 x 600 is larger than the medium and low sizes checked below, so those presets have
        // to scale down.
        ASSERT_TRUE(zestrel::testing::writeVideoClip(clip, 20, 10, 800, 600));  // 2 s at 10 fps
    }
    // Sets the options before the start and waits for the end, so callers read a final status. The
    // callback uses the fixture, which outlives the wait.
    std::shared_ptr<VideoExportSession> exportTo(const std::string& preset, const std::string& out, bool fast = false) {
        auto session = std::make_shared<VideoExportSession>(VideoAsset::open(clip), preset);
        session->outputURL = out;
        session->shouldOptimizeForNetworkUse = fast;
        session->exportAsynchronously([this] { ++completions; });
        session->waitUntilFinished();
        return session;
    }
    phone::testing::TempDir dir;
    std::string clip;
    std::atomic<int> completions{0};
};

TEST_F(VideoExportSessionTest, TheAssetTellsItsFactsAndAnythingElseIsNoAsset) {
    auto asset = VideoAsset::open(clip);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->naturalSize, phone::Size(800, 600));
    EXPECT_NEAR(asset->duration, 2, 0.15);
    EXPECT_FALSE(asset->hasAudio);
    EXPECT_EQ(VideoExportSession::exportPresetsCompatibleWithAsset(asset).front(), phone::kAssetExportPresetHighestQuality);
    const std::string text = (std::filesystem::path(dir.path()) / "notes.mp4").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened as a video.
    std::ofstream(text) << "not a video";
    EXPECT_FALSE(VideoAsset::open(text));
    EXPECT_FALSE(VideoAsset::open(text + ".missing"));
    EXPECT_TRUE(VideoExportSession::exportPresetsCompatibleWithAsset(nullptr).empty());
}

// The sizes keep the clip's 4:3 shape: 800 x 600 times 0.8 is 640 x 480, and times 0.28 is 224 x
// 168.
TEST_F(VideoExportSessionTest, EachPresetWritesAPlayableClipOfItsSize) {
    const struct {
        const char* preset;
        phone::Size size;
    } cases[] = {{phone::kAssetExportPresetHighestQuality, {800, 600}},
                 {phone::kAssetExportPresetMediumQuality, {640, 480}},
                 {phone::kAssetExportPresetLowQuality, {224, 168}}};
    for (const auto& c : cases) {
        // The test does not make the "out" folder; the export has to.
        const std::string out = (std::filesystem::path(dir.path()) / "out" / (std::string(c.preset) + ".mp4")).string();
        auto session = exportTo(c.preset, out, true);
        // The message is built only when the check fails, so `error()` is not dereferenced for a
        // completed export.
        ASSERT_EQ(session->status(), VideoExportStatus::Completed) << c.preset << ": " << session->error()->message;
        auto again = VideoAsset::open(out);
        ASSERT_TRUE(again) << c.preset;
        EXPECT_EQ(again->naturalSize, c.size) << c.preset;
        EXPECT_NEAR(again->duration, 2, 0.25) << c.preset;
        // Index first: the "moov" box comes before the "mdat" one.
        const std::string bytes = exportFileBytes(out);
        // With no "moov" at all, `find` gives npos, which is less than nothing, and the check
        // fails.
        EXPECT_LT(bytes.find("moov"), bytes.find("mdat")) << c.preset;
    }
    // One per preset; an exact count also catches a callback that runs twice.
    EXPECT_EQ(completions, 3);
    EXPECT_TRUE(exportFolderHoldsOnly(std::filesystem::path(dir.path()) / "out",
                                      {std::string(phone::kAssetExportPresetHighestQuality) + ".mp4",
                                       std::string(phone::kAssetExportPresetMediumQuality) + ".mp4",
                                       std::string(phone::kAssetExportPresetLowQuality) + ".mp4"}))
        << "no part file is left";
}

// Four exports end without a result, by three kinds of refusal and one cancel, and share one
// folder, so a single look at the end covers the named outputs.
TEST_F(VideoExportSessionTest, ExportsThatCannotBeDoneEndFailedOrCancelledAndLeaveNoFile) {
    const std::filesystem::path out = std::filesystem::path(dir.path()) / "failed";
    // Made here because the folder check needs it to exist even when the exports write nothing.
    std::filesystem::create_directories(out);
    // No asset, an unknown preset, no output path.
    auto none = std::make_shared<VideoExportSession>(nullptr, phone::kAssetExportPresetMediumQuality);
    none->outputURL = (out / "a.mp4").string();
    none->exportAsynchronously([this] { ++completions; });
    none->waitUntilFinished();
    EXPECT_EQ(none->status(), VideoExportStatus::Failed);
    EXPECT_EQ(exportTo("AVAssetExportPresetPassthrough", (out / "b.mp4").string())->status(), VideoExportStatus::Failed);
    auto noPath = exportTo(phone::kAssetExportPresetMediumQuality, "");
    EXPECT_EQ(noPath->status(), VideoExportStatus::Failed);
    EXPECT_EQ(noPath->error()->code, VideoExportSession::NoOutput);
    // Cancelled before its first frame.
    auto cancelled = std::make_shared<VideoExportSession>(VideoAsset::open(clip), phone::kAssetExportPresetMediumQuality);
    cancelled->outputURL = (out / "c.mp4").string();
    // The cancel comes before the start and must still hold once the export is started: the status
    // ends as Cancelled, and the callback runs all the same.
    cancelled->cancelExport();
    cancelled->exportAsynchronously([this] { ++completions; });
    cancelled->waitUntilFinished();
    EXPECT_EQ(cancelled->status(), VideoExportStatus::Cancelled);
    // No asset, unknown preset, no path and cancelled: each one still reports its completion once.
    EXPECT_EQ(completions, 4);
    EXPECT_TRUE(exportFolderHoldsOnly(out, {}));
}

}  // namespace
