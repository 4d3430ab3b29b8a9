// The movie player: a clip made here, decoded on the player's thread and shown by its time
// stamps on the virtual clock; pause, seek, stop, the end, unreadable sources, full screen.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "phone/foundation/Logger.h"
#include "phone/foundation/NotificationCenter.h"
#include "phone/graphics/Image.h"
#include "phone/foundation/RunLoop.h"
#include "phone/media/VideoPlayer.h"
#include "phone/ui/View.h"
#include "tests/phone/foundation/TempDir.h"
#include "tests/phone/media/VideoClipTestSupport.h"
#include "tests/support/LoggedLines.h"

namespace {

using phone::RunLoop;
using phone::VideoPlaybackState;
using phone::VideoPlayer;
using phone::VideoSourceType;

// What the two notifications said, in order: "state:N" and "finish:REASON@STATE".
struct PlayerLog {
    std::vector<std::string> events;
    // Registers itself as the observer, which is the key the destructor removes. The handlers
    // capture `this`, so the log must stay where it was built, and it is declared after its player
    // so that it goes first.
    explicit PlayerLog(VideoPlayer& p) : player(&p) {
        auto& nc = phone::NotificationCenter::defaultCenter();
        nc.addObserver(VideoPlayer::kPlaybackStateDidChangeNotification, [this](const phone::Notification&) {
            // Reads the state at the moment of delivery. In the tests 0 is stopped, 1 playing and
            // 2 paused, so "finish:0@1" says the finish was posted while the player was still
            // playing.
            events.push_back("state:" + std::to_string(int(player->playbackState())));
        }, player, this);
        nc.addObserver(VideoPlayer::kPlaybackDidFinishNotification, [this](const phone::Notification& n) {
            events.push_back("finish:" + std::to_string(n.userInfo["reason"].get<int>()) + "@" +
                             std::to_string(int(player->playbackState())));
        }, player, this);
    }
    // Without this the centre would keep handlers that point to a destroyed log.
    ~PlayerLog() { phone::NotificationCenter::defaultCenter().removeObserver(this); }
    VideoPlayer* player;
};

// Runs each test on the process-wide main loop with a virtual clock. Playback time moves only when
// a test advances that clock, while decoding takes real time, so the tests first move the clock
// and then wait for a condition.
class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useVirtualClock(1000);
        clip = dir / "clip.mp4";
        ASSERT_TRUE(zestrel::testing::writeVideoClip(clip, 20, 10));  // 2 s: red, then blue from 1 s
    }
    // The main loop is shared by the whole process, so the virtual clock must not reach the next
    // test.
    void TearDown() override { RunLoop::main().reset(); }

    // Whether the frame on show is mostly red (true) or mostly blue (false); nullopt without one.
    static std::optional<bool> isRed(const VideoPlayer& p) {
        auto img = p.currentFrame();
        if (!img) return std::nullopt;
        // The middle pixel is enough because the frames are one flat colour.
        auto c = img->pixelColor(img->pixelWidth() / 2, img->pixelHeight() / 2);
        // The clip's red is 220/255, about 0.86, against 30/255, about 0.12, for the other
        // channels; the wide limits leave room for lossy coding. A colour between them gives
        // nullopt, which equals neither true nor false, so waits on either go on.
        if (c.red > 0.6 && c.blue < 0.4) return true;
        if (c.blue > 0.6 && c.red < 0.4) return false;
        return std::nullopt;
    }
    // The clock moves; the decoder's frames for the new time are waited for in real time.
    static bool advanceUntil(double seconds, const std::function<bool()>& shown) {
        RunLoop::main().advance(seconds);
        // False when the condition has not come true within the limit, which the callers'
        // ASSERT_TRUE turns into a failure.
        return RunLoop::main().runUntil(shown, 10);
    }

    phone::testing::TempDir dir;
    std::string clip;
};

// Clock positions: 0.5 s is frame 5, red; 1.5 s is frame 15, blue; 2.1 s is past the end of the 2
// s clip.
TEST_F(VideoPlayerTest, PlaysFramesByTheirTimesToTheEndAndReportsTheFinishWhilePlaying) {
    VideoPlayer player(clip, VideoSourceType::File);
    ASSERT_TRUE(player.isReadable()) << player.openError();
    // Allows for a duration that is one 0.1 s frame off.
    EXPECT_NEAR(player.duration(), 2.0, 0.11);
    EXPECT_EQ(player.naturalSize().width, 64);
    PlayerLog log(player);

    player.play();
    EXPECT_EQ(player.playbackState(), VideoPlaybackState::Playing);
    ASSERT_TRUE(advanceUntil(0.5, [&] { return isRed(player) == true; }));
    // The time follows the virtual clock, not the frame on show, so it is exact however long
    // decoding took.
    EXPECT_NEAR(player.currentPlaybackTime(), 0.5, 1e-9);
    ASSERT_TRUE(advanceUntil(1.0, [&] { return isRed(player) == false; }));
    EXPECT_TRUE(log.events == std::vector<std::string>{"state:1"});

    // Waits for the log rather than for a picture: the end brings two events, the finish and then
    // the stopped state.
    ASSERT_TRUE(advanceUntil(0.6, [&] { return log.events.size() == 3; }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"state:1", "finish:0@1", "state:0"}));
    EXPECT_EQ(player.playbackState(), VideoPlaybackState::Stopped);
    EXPECT_EQ(player.currentPlaybackTime(), 0);
    // At least one red and one blue frame were seen. The clock moves in large jumps, so a count
    // near 20 cannot be expected.
    EXPECT_GE(player.framesShown(), 2);

    // It plays again from the start.
    player.play();
    ASSERT_TRUE(advanceUntil(0.3, [&] { return isRed(player) == true; }));
}

// Plays 0.8 s, lets 30 s pass while paused, then plays on. If the pause counted as played time,
// the 2 s clip would be over at once and the blue frame at 1.8 s would not be reached.
TEST_F(VideoPlayerTest, PauseHoldsTheTimeAndTheEndComesAfterTheTimePlayed) {
    VideoPlayer player(clip, VideoSourceType::File);
    PlayerLog log(player);
    player.play();
    ASSERT_TRUE(advanceUntil(0.8, [&] { return isRed(player) == true; }));
    player.pause();
    RunLoop::main().advance(30);
    // The condition cannot come true, so the loop runs for the full 0.2 s and a late frame or
    // event has time to show up.
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(player.playbackState(), VideoPlaybackState::Paused);
    EXPECT_NEAR(player.currentPlaybackTime(), 0.8, 1e-9);
    EXPECT_EQ(isRed(player), true);

    player.play();
    // 0.8 + 1.0 = 1.8 s, frame 18; the next 0.3 s goes past the end.
    ASSERT_TRUE(advanceUntil(1.0, [&] { return isRed(player) == false; }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"state:1", "state:2", "state:1"}));
    ASSERT_TRUE(advanceUntil(0.3, [&] { return log.events.size() == 5; }));
    // The fifth event is the stopped state that follows; its text is not compared here.
    EXPECT_EQ(log.events[3], "finish:0@1");
}

// The clock stands still after the pause, so a change of picture can only come from the seek.
TEST_F(VideoPlayerTest, SeekingWhilePausedShowsTheFrameItReached) {
    VideoPlayer player(clip, VideoSourceType::File);
    player.play();
    ASSERT_TRUE(advanceUntil(0.2, [&] { return isRed(player) == true; }));
    player.pause();
    player.setCurrentPlaybackTime(1.5);
    EXPECT_NEAR(player.currentPlaybackTime(), 1.5, 1e-9);
    // Plain `runUntil`, with no advance: 1.5 s is in the blue half, and the new frame has to
    // arrive while the player stays paused.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return isRed(player) == false; }, 10));

    // Back again, and out-of-range and NaN times clamp.
    player.setCurrentPlaybackTime(0.1);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return isRed(player) == true; }, 10));
    player.setCurrentPlaybackTime(99);
    // Compared with the player's own duration, which need not be exactly 2 s.
    EXPECT_DOUBLE_EQ(player.currentPlaybackTime(), player.duration());
    // NaN compares false with everything, so it can slip through an ordinary range check; the
    // player must answer with 0.
    player.setCurrentPlaybackTime(std::nan(""));
    EXPECT_EQ(player.currentPlaybackTime(), 0);
}

// Stops at 1.2 s, then moves the clock 5 s on, well past where the end would have been. A finish
// still pending from the stopped playback would show up in the log.
TEST_F(VideoPlayerTest, StopReportsTheStateButNoFinish) {
    VideoPlayer player(clip, VideoSourceType::File);
    PlayerLog log(player);
    player.play();
    ASSERT_TRUE(advanceUntil(1.2, [&] { return isRed(player) == false; }));
    player.stop();
    EXPECT_EQ(player.currentPlaybackTime(), 0);
    RunLoop::main().advance(5);
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"state:1", "state:0"}));
}

// Each source fails at opening, yet `play` still goes through Playing first. The error arrives in
// a later pass of the loop, so a caller has time to add observers or finish its own setup after
// `play` returns.
TEST_F(VideoPlayerTest, ASourceThatCannotBeReadEndsItsPlaybackWithAnErrorOnTheLoop) {
    std::string garbage = dir / "garbage.mp4";
    FILE* f = fopen(garbage.c_str(), "wb");
    fputs("not a movie at all", f);
    fclose(f);
    struct Case {
        std::string source;
        VideoSourceType type;
    };
    // "concat:" is an FFmpeg protocol that joins files. The clip it names is readable, so these
    // two cases would open if the string reached FFmpeg as a protocol.
    for (const Case& c : {Case{dir / "missing.mp4", VideoSourceType::File}, Case{garbage, VideoSourceType::File},
                          // A streaming source is http or https; no other protocol is reached.
                          Case{"concat:" + clip + "|" + clip, VideoSourceType::Streaming},
                          // A file path is a path, whatever it looks like.
                          Case{"concat:" + clip, VideoSourceType::File}}) {
        // Adds the source to each failure message, since all four cases share the same checks.
        SCOPED_TRACE(c.source);
        VideoPlayer player(c.source, c.type);
        EXPECT_FALSE(player.isReadable());
        EXPECT_FALSE(player.openError().empty());
        PlayerLog log(player);
        player.play();
        EXPECT_EQ(log.events, (std::vector<std::string>{"state:1"}));  // nothing inside the call
        RunLoop::main().runPending();
        // The order is that of a normal end, finish before stopped, but the reason is 1 instead of
        // 0.
        EXPECT_EQ(log.events, (std::vector<std::string>{"state:1", "finish:1@1", "state:0"}));
    }
    // A player without any source does nothing.
    VideoPlayer none;
    PlayerLog log(none);
    none.play();
    none.pause();
    none.setCurrentPlaybackTime(1);
    RunLoop::main().runPending();
    EXPECT_TRUE(log.events.empty());
}

// The state goes to Stopped and the frame is gone as soon as the call returns, but no "state:0" is
// posted. Moving the clock 5 s checks that nothing left from the first playback reports an end.
TEST_F(VideoPlayerTest, ReplacingTheSourceEndsTheOldPlaybackQuietly) {
    VideoPlayer player(clip, VideoSourceType::File);
    PlayerLog log(player);
    player.play();
    ASSERT_TRUE(advanceUntil(0.5, [&] { return isRed(player) == true; }));
    player.setContentURL(clip, VideoSourceType::File);
    EXPECT_EQ(player.playbackState(), VideoPlaybackState::Stopped);
    EXPECT_EQ(player.currentFrame(), nullptr);
    RunLoop::main().advance(5);
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(log.events, (std::vector<std::string>{"state:1"}));
}

// The view's frame is in its holder's coordinates. The holder sits at (20, 40) in the root, so
// covering the root's 375 x 667 takes an origin of (-20, -40).
TEST_F(VideoPlayerTest, FullScreenFillsTheWindowAndLeavingRestoresTheFrame) {
    auto root = std::make_shared<phone::View>(phone::Rect(0, 0, 375, 667));
    auto holder = std::make_shared<phone::View>(phone::Rect(20, 40, 300, 300));
    root->addSubview(holder);
    VideoPlayer player(clip, VideoSourceType::File);
    holder->addSubview(player.view());
    player.view()->setFrame(phone::Rect(10, 10, 160, 120));
    player.setFullscreen(true, false);
    EXPECT_TRUE(player.isFullscreen());
    EXPECT_EQ(player.view()->frame(), phone::Rect(-20, -40, 375, 667));
    // The same rectangle seen from the top of the tree: -20 + 20 and -40 + 40 give the origin (0,
    // 0).
    EXPECT_EQ(player.view()->convertRectToView(player.view()->bounds(), nullptr), phone::Rect(0, 0, 375, 667));
    player.setFullscreen(false, false);
    EXPECT_FALSE(player.isFullscreen());
    EXPECT_EQ(player.view()->frame(), phone::Rect(10, 10, 160, 120));

    // A view in no tree has nothing to fill.
    VideoPlayer loose(clip, VideoSourceType::File);
    loose.setFullscreen(true, false);
    EXPECT_FALSE(loose.isFullscreen());
}

// The size was checked once, at opening: a motion-JPEG stream whose later frames grew to
// 16,000 x 16,000 took 2.3 GB. Every frame is checked before its pixels are allocated; one past
// 8192 a side is skipped with a line in the log, and the frames after it still play.
TEST_F(VideoPlayerTest, AFrameLargerThanTheLimitIsSkippedAndTheRestPlays) {
    auto jpeg = [](phone::Color c, double w, double h) { return phone::Image::withColor(c, phone::Size(w, h))->jpegData(0.9); };
    // Small frames in the colours `isRed` can tell apart; green in the large ones would match
    // neither.
    const std::string red = jpeg(phone::Color(0.9, 0.1, 0.1, 1), 64, 48), blue = jpeg(phone::Color(0.1, 0.1, 0.9, 1), 64, 48);
    // One pixel past the limit in width only, so a single side is enough for the skip, and the
    // test itself needs little memory.
    const std::string huge = jpeg(phone::Color(0.1, 0.9, 0.1, 1), 8193, 16);
    const std::string path = dir / "growing.mjpeg";
    {
        // A raw motion-JPEG file is simply JPEG images one after another: 5 red, 2 too large, 5
        // blue.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 5; ++i) out << red;
        out << huge << huge;
        for (int i = 0; i < 5; ++i) out << blue;
    }
    // Starts listening before the player exists, so lines logged during opening are kept as well.
    zestrel::testing::LoggedLines logged;
    const std::vector<std::string>& lines = logged.lines;
    {
        // The player is destroyed at the end of this block, before the collected lines are read.
        VideoPlayer player(path, VideoSourceType::File);
        ASSERT_TRUE(player.isReadable()) << player.openError();
        EXPECT_EQ(player.naturalSize().width, 64);
        PlayerLog log(player);
        player.play();
        int widest = 0;
        bool sawBlue = false;
        // Small steps of 0.02 s let the frames be looked at one after another; a single jump could
        // pass over them. 200 steps give 4 s of clock, and the loop ends early once all three
        // events are in.
        for (int step = 0; step < 200 && log.events.size() < 3; ++step) {
            RunLoop::main().advance(0.02);
            RunLoop::main().runUntil([&] { return log.events.size() >= 3; }, 0.02);
            if (auto frame = player.currentFrame()) widest = std::max(widest, frame->pixelWidth());
            // Once true it stays true. A moment without a frame gives nullopt, which does not
            // count as blue.
            sawBlue = sawBlue || isRed(player) == false;
        }
        EXPECT_EQ(log.events, (std::vector<std::string>{"state:1", "finish:0@1", "state:0"})) << "played to its end";
        // The widest frame seen in any step, so one showing of an 8193-wide frame would fail here.
        EXPECT_EQ(widest, 64);
        EXPECT_TRUE(sawBlue) << "the frames after the large ones are shown";
    }
    const std::string said = "video: frame of 8193 x 16 in " + path + " skipped: more than 8192 a side";
    // At least one such line is required, not one for each of the two large frames.
    EXPECT_TRUE(std::count(lines.begin(), lines.end(), said) >= 1) << ::testing::PrintToString(lines);
}

}  // namespace
