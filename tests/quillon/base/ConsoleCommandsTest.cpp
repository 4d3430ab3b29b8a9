// Console commands against a running, headless Director: replies on a socket pair, engine work
// handed to the engine thread and seen only after the next frame.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "phone/graphics/Geometry.h"
#include "quillon/2d/QLNode.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerTouch.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLTouch.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/platform/QLImage.h"
#include "quillon/platform/ios/QLEAGLView.h"
#include "quillon/platform/ios/QLGLViewImpl.h"
#include "quillon/renderer/QLTextureCache.h"

using namespace quillon;

namespace {

// One folder for the whole run: uploads keep the writable path the first upload saw.
const std::string& runFolder() {
    // Built on the first call and kept for the whole run. mkdtemp rewrites the pattern in place,
    // so it must be a writable array. The closing slash lets callers append a file name directly.
    static const std::string folder = [] {
        char pattern[] = "/tmp/console-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("no temp folder");
        return std::string(made) + "/";
    }();
    return folder;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The run's folder goes when the tests end.
struct RunFolderCleanup : ::testing::Environment {
    // Makes the folder before the first test, so a failure to create it shows up at once.
    void SetUp() override { runFolder(); }
    void TearDown() override { std::filesystem::remove_all(runFolder()); }
};
// Registered while globals are initialised, before the tests start. GoogleTest takes ownership of
// the environment, so it must not be deleted here.
const ::testing::Environment* const kRunFolderCleanup = ::testing::AddGlobalTestEnvironment(new RunFolderCleanup);

// Builds a full director, view and scene for each test and talks to the console over a socket
// pair. The console uses fds[0]; fds[1] plays the client. run() executes a command on the calling
// thread, while work meant for the engine waits until frame() is called, so a test can look at the
// state before and after.
class ConsoleCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Turns a fatal assertion into an exception, which fails one test instead of ending the
        // run. Non-fatal reports pass through unnoticed.
        setAssertionHook([](const AssertionInfo& info) {
            if (info.fatal) throw std::runtime_error(info.message ? info.message : info.condition);
        });
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        // The client's end must not block: reply() reads until nothing is left, and would
        // otherwise hang on a command that gives no answer.
        fcntl(fds[1], F_SETFL, O_NONBLOCK);

        eaglView = QLEAGLView::viewWithFrame(phone::Rect(0, 0, 320, 480));
        ASSERT_NE(eaglView, nullptr);
        eaglView->layoutSubviews();  // the drawable's storage, before any Director draws
        glView = GLViewImpl::createWithEAGLView(eaglView);
        ASSERT_NE(glView, nullptr);
        glView->setDesignResolutionSize(320, 480, ResolutionPolicy::SHOW_ALL);
        director = static_cast<DisplayLinkDirector*>(Director::getInstance());
        director->setOpenGLView(glView);
        // Has to come before any upload, since the first one fixes the folder for all later ones.
        FileUtils::getInstance()->setWritablePath(runFolder());
        scene = Scene::create();
        director->runWithScene(scene);
        frame();
        console = director->getConsole();
        ASSERT_NE(console, nullptr);
    }
    void TearDown() override {
        // The director may be gone already, as after "director end". getInstanceIfExists avoids
        // creating a new one just to shut it down.
        if (Director* d = Director::getInstanceIfExists()) {
            d->end();
            // end() is followed by one more pass so that the shutdown can run in it.
            static_cast<DisplayLinkDirector*>(d)->mainLoop();
        }
        // Lets go of autoreleased objects left by this test before the next one builds its own
        // director.
        PoolManager::getInstance()->getCurrentPool()->clear();
        setAssertionHook(nullptr);
        close(fds[0]);
        close(fds[1]);
    }
    // One pass of the engine: handed-over steps run in its scheduler update.
    void frame() { director->mainLoop(); }
    bool run(const std::string& line) { return console->runCommand(fds[0], line); }
    // Takes everything waiting on the client's end, so each call returns what arrived since the
    // one before. An empty string means that no answer has been sent yet.
    std::string reply() {
        std::string out;
        char buf[4096];
        for (;;) {
            const ssize_t n = recv(fds[1], buf, sizeof buf, 0);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    // Call this before run("upload"): the command reads its data on this same thread, so the bytes
    // must already be waiting in the socket.
    void clientSends(const std::string& text) {
        ASSERT_EQ(send(fds[1], text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    }

    int fds[2] = {-1, -1};
    std::shared_ptr<QLEAGLView> eaglView;
    GLViewImpl* glView = nullptr;
    DisplayLinkDirector* director = nullptr;
    Scene* scene = nullptr;
    Console* console = nullptr;
};

TEST_F(ConsoleCommandsTest, ProjectionIsReportedAtOnceAndSwitchedOnTheEngineThread) {
    ASSERT_TRUE(run("projection"));
    EXPECT_EQ(reply(), "Current projection: 3d\n");
    // Arguments are case-sensitive: 2D is refused where 2d is accepted.
    run("projection 2D");
    EXPECT_EQ(reply(), "Unsupported argument: '2D'. Supported arguments: '2d' or '3d'\n");

    run("projection 2d");
    EXPECT_EQ(reply(), "");
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D);  // waits for the frame
    frame();
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);
    run("projection");
    EXPECT_EQ(reply(), "Current projection: 2d\n");
}

TEST_F(ConsoleCommandsTest, FpsSwitchesTheStatisticsOnTheEngineThreadAndReportsAtOnce) {
    run("fps on");
    EXPECT_EQ(reply(), "");
    EXPECT_FALSE(director->isDisplayStats());
    frame();
    EXPECT_TRUE(director->isDisplayStats());
    run("fps");
    EXPECT_EQ(reply(), "FPS is: on\n");
    run("fps off");
    // The report reads the current state, so without this frame the next answer would still be
    // "on".
    frame();
    // An argument other than the exact "on" or "off" changes nothing and is answered like a bare
    // "fps".
    run("fps On");
    EXPECT_EQ(reply(), "FPS is: off\n");
}

TEST_F(ConsoleCommandsTest, UnsupportedArgumentsAreQuotedExactly) {
    // The trailing space in "texture flush " belongs to the argument, so it no longer equals
    // "flush". The director and touch lines show the other style: input that is not understood
    // gets no answer at all.
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {"texture flush ", "Unsupported argument: 'flush '. Supported arguments: 'flush' or nothing"},
        {"fileutils Flush", "Unsupported argument: 'Flush'. Supported arguments: 'flush' or nothing"},
        {"fps ON", "FPS is: off\n"},
        {"director", ""},
        {"director pause now", ""},
        {"touch", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(run(c.line)) << c.line;
        EXPECT_EQ(reply(), c.answer) << c.line;
    }
    // Runs whatever might have been queued, so that a "director pause now" wrongly taken as
    // "pause" would show up below.
    frame();
    EXPECT_EQ(reply(), "");
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(ConsoleCommandsTest, ReportsArriveAfterTheFrameAndEndWithThePrompt) {
    Node* child = Node::create();
    scene->addChild(child);
    child->addChild(Node::create());
    for (const char* line : {"config", "scenegraph", "texture", "fileutils"}) {
        run(line);
        // These reports are put together on the engine thread, so nothing may arrive before the
        // frame.
        EXPECT_EQ(reply(), "") << line;
        frame();
        const std::string out = reply();
        ASSERT_GE(out.size(), 2u) << line;
        EXPECT_EQ(out.substr(out.size() - 2), "> ") << line;
        if (std::string(line) == "scenegraph") {
            EXPECT_EQ(out.rfind("\n <Scene", 0), 0u);
            size_t lines = 0;
            // Counts line ends to learn how many nodes were printed. The prompt after the total
            // adds none.
            for (char c : out) lines += (c == '\n');
            // The leading "\n", one line per node, and the total.
            std::ostringstream total;
            // With three nodes the text holds five line ends, the leading one, three for nodes and
            // one for the total, so 5 - 2 gives 3.
            total << "Total Nodes: " << (lines - 2) << "\n> ";
            EXPECT_NE(out.find(total.str()), std::string::npos) << out;
            // A node one level below the scene is printed with the prefix "-- ".
            EXPECT_NE(out.find("\n-- <Node"), std::string::npos) << out;
        } else if (std::string(line) == "fileutils") {
            EXPECT_EQ(out.rfind("\nSearch Paths:\n", 0), 0u);
            EXPECT_NE(out.find("\nResolution Order:\n"), std::string::npos);
            EXPECT_NE(out.find("\nWritable Path:\n" + runFolder() + "\n"), std::string::npos);
            EXPECT_NE(out.find("\nFull Path Cache:\n"), std::string::npos);
        }
    }
}

TEST_F(ConsoleCommandsTest, FileUtilsFlushEmptiesTheFullPathCacheAtOnceEvenWhileStopped) {
    const std::string folder = runFolder() + "search/";
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(folder));
    ASSERT_TRUE(files->writeStringToFile("x", folder + "found.txt"));
    files->setSearchPaths({folder});
    // This lookup is what puts the entry into the full path cache; the rest of the test depends on
    // it.
    ASSERT_EQ(files->fullPathForFilename("found.txt"), folder + "found.txt");

    const std::string entry = "found.txt -> " + folder + "found.txt\n";
    run("fileutils");
    frame();
    EXPECT_NE(reply().find("\nFull Path Cache:\n" + entry), std::string::npos);

    director->stopAnimation();  // no update runs: the flush must not wait for one
    run("fileutils flush");
    EXPECT_EQ(reply(), "");
    EXPECT_TRUE(files->getFullPathCache().empty());
    // The report itself still needs an update, so the animation has to run again before it is
    // asked for.
    director->startAnimation();
    run("fileutils");
    frame();
    EXPECT_EQ(reply().find(entry), std::string::npos);
}

TEST_F(ConsoleCommandsTest, TextureFlushEmptiesTheCacheOnTheEngineThread) {
    TextureCache* cache = director->getTextureCache();
    ASSERT_NE(cache, nullptr);
    const unsigned char pixels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto* image = new Image();
    // Two by two pixels of four bytes each make the 16 bytes passed; the last argument is the bits
    // per component.
    ASSERT_TRUE(image->initWithRawData(pixels, sizeof pixels, 2, 2, 8));
    ASSERT_NE(cache->addImage(image, "console-texture"), nullptr);
    // Gives up the test's own reference from new, once the cache has made its texture.
    image->release();

    run("texture");
    frame();
    EXPECT_NE(reply().find("console-texture"), std::string::npos);
    run("texture flush");
    // Still one texture: the flush has been handed over but not run.
    EXPECT_EQ(cache->getTextureCount(), 1u);
    frame();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(reply(), "");
}

TEST_F(ConsoleCommandsTest, DirectorPauseAndStopWaitForTheFrameWhileResumeAndStartActAtOnce) {
    run("director -h");
    // Checks the help text by its length alone, so a change in its wording that alters the length
    // must be matched here.
    EXPECT_EQ(reply().size(), 329u);

    run("director pause");
    EXPECT_FALSE(director->isPaused());
    frame();
    EXPECT_TRUE(director->isPaused());
    // Pausing also slows the loop down to four passes a second.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    run("director resume");  // no update runs while paused, so this cannot wait for one
    EXPECT_FALSE(director->isPaused());

    run("director stop");
    // Stopping, like pausing, is handed over and takes effect in the next frame.
    EXPECT_TRUE(director->isAnimating());
    frame();
    EXPECT_FALSE(director->isAnimating());
    run("director start");
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(reply(), "");

    // Kept last because it destroys the director: the fixture's director and console pointers must
    // not be used after the frame.
    run("director end");
    frame();
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
}

TEST_F(ConsoleCommandsTest, ResolutionReportsTheViewAndSetsTheDesignSizeAfterTheFrame) {
    // The policy is printed as its number; 2 is the SHOW_ALL set in SetUp.
    run("resolution");
    EXPECT_EQ(reply(),
              "Window Size:\n\t320 x 480 (points)\n\t320 x 480 (pixels)\n\t320 x 480 (design resolution)\n"
              "Resolution Policy: 2\nVisible Rect:\n\torigin: 0 x 0\n\tsize: 320 x 480\n");
    // Arguments are width, height and policy number, where 0 selects EXACT_FIT.
    run("resolution 160 240 0");
    EXPECT_EQ(reply(), "");
    EXPECT_FLOAT_EQ(glView->getDesignResolutionSize().width, 320);
    frame();
    EXPECT_FLOAT_EQ(glView->getDesignResolutionSize().width, 160);
    EXPECT_FLOAT_EQ(glView->getDesignResolutionSize().height, 240);
    EXPECT_EQ(glView->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
}

TEST_F(ConsoleCommandsTest, ResolutionRefusesUnknownPoliciesAndMissingNumbers) {
    // Covers policies outside the known numbers, a missing policy, text in place of a number and a
    // width of zero. The check looks at the start of the answer, since the rest quotes the
    // argument.
    for (const char* args : {"1024 768 5", "1024 768 -1", "1024 768", "abc", "0 768 2"}) {
        ASSERT_TRUE(run(std::string("resolution ") + args));
        EXPECT_EQ(reply().rfind("Unsupported argument", 0), 0u) << args;
    }
    frame();  // nothing was handed over: the view keeps its design
    EXPECT_EQ(glView->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
}

TEST_F(ConsoleCommandsTest, TapAndSwipeReachTheDispatcherAsOneTouchEach) {
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchAllAtOnce::create();
    // Returns a callback that notes the phase and the position of the first touch. It holds seen
    // by reference, so the listener has to be removed before the list goes out of scope.
    auto record = [&seen](const char* what) {
        return [&seen, what](const std::vector<Touch*>& touches, Event*) {
            std::ostringstream line;
            line << what << " " << touches[0]->getLocationInView().x << "," << touches[0]->getLocationInView().y;
            seen.push_back(line.str());
        };
    };
    listener->onTouchesBegan = record("began");
    listener->onTouchesMoved = record("moved");
    listener->onTouchesEnded = record("ended");
    // A listener with fixed priority is not tied to a node, so it stays registered until the test
    // removes it below.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    run("touch tap 10 20");
    EXPECT_TRUE(seen.empty());
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 10,20", "ended 10,20"}));

    seen.clear();
    // The longer side, 3 in x, sets the number of steps: x grows by 1 and y by 1.5 / 3 = 0.5. The
    // third step is the end of the touch, which leaves two moves.
    run("touch swipe 0 0 3 1.5");
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0,0", "moved 1,0.5", "moved 2,1", "ended 3,1.5"}));
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(ConsoleCommandsTest, TouchChecksItsArguments) {
    run("touch -h");
    EXPECT_EQ(reply().size(), 132u);
    // Two spaces in a row make an empty field, trailing letters spoil a number, and a swipe needs
    // all four values. The whole argument must parse, not just its beginning.
    for (const char* args : {"tap 1", "tap 10  20", "tap 10 20px", "tap x 2", "swipe 0 0 1", "swipe 0 0 a 1"}) {
        run(std::string("touch ") + args);
        EXPECT_EQ(reply(), "touch: invalid arguments.\n") << args;
    }
    // An unknown gesture is ignored without an answer, unlike a known one with bad numbers.
    run("touch pinch 1 2");
    EXPECT_EQ(reply(), "");
}

TEST(ConsoleSwipeTest, MovesAreUnitStepsAndBoundedForHugeDistances) {
    // Start and end are not part of the result: a distance of 3 gives moves at x = 1 and x = 2.
    auto moves = Console::swipeMoves(0, 0, 3, 1);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_FLOAT_EQ(moves[0].x, 1);
    EXPECT_FLOAT_EQ(moves[0].y, 1.0f / 3);
    EXPECT_FLOAT_EQ(moves[1].x, 2);
    // With a distance of 1.5 there is room for one whole step; the remaining 0.5 is covered by the
    // touch's end.
    EXPECT_EQ(Console::swipeMoves(0, 0, 0, 1.5f).size(), 1u);
    // Equal points leave no distance to cover, so there is nothing between began and ended.
    EXPECT_TRUE(Console::swipeMoves(5, 5, 5, 5).empty());
    auto down = Console::swipeMoves(10, 0, 0, 0);
    // Steps also run towards smaller values: from 10 to 0 the moves are 9 down to 1.
    ASSERT_EQ(down.size(), 9u);
    EXPECT_FLOAT_EQ(down.front().x, 9);
    EXPECT_FLOAT_EQ(down.back().x, 1);
    // 2^24 and beyond no longer shrink by 1 in float; the count stays bounded and ends short of the target.
    auto huge = Console::swipeMoves(0, 0, 1e30f, 0);
    EXPECT_EQ(huge.size(), 4096u);
    EXPECT_LT(huge.back().x, 1e30f);
    // "swipe 0 0 inf 0" names no path.
    EXPECT_TRUE(Console::swipeMoves(0, 0, std::numeric_limits<float>::infinity(), 0).empty());
    // A NaN coordinate yields an empty list too, even though the other axis has a finite distance.
    EXPECT_TRUE(Console::swipeMoves(0, std::numeric_limits<float>::quiet_NaN(), 0, 9).empty());
}

TEST_F(ConsoleCommandsTest, UploadWritesDecodedGroupsIntoTheWritableFolder) {
    // Input is a file name, one space, Base64 text and a line end. The text is cut into groups of
    // four characters before decoding: QU!DQUJD becomes QU!D, which has three usable letters and
    // adds nothing, and QUJD, which gives ABC.
    const struct {
        const char* input;
        const char* file;
        const char* contents;
    } cases[] = {
        {"a.txt QUJD\n", "a.txt", "ABC"},
        {"b.txt QUJDRA\n", "b.txt", "ABC"},  // the short last group is dropped
        {"c.txt QUJDRA==\n", "c.txt", "ABCD"},
        {"d.txt QU!DQUJD\n", "d.txt", "ABC"},  // a group that does not decode adds nothing
    };
    for (const auto& c : cases) {
        clientSends(c.input);
        ASSERT_TRUE(run("upload"));
        // A successful upload is silent, so the file's contents are the real check.
        EXPECT_EQ(reply(), "") << c.input;
        EXPECT_EQ(readFile(runFolder() + c.file), c.contents) << c.input;
    }
    // A later change of the writable path does not move uploads.
    FileUtils::getInstance()->setWritablePath(runFolder() + "elsewhere/");
    clientSends("e.txt QUJD\n");
    run("upload");
    // Read from the run's folder, not from "elsewhere/", the writable path in force by now.
    EXPECT_EQ(readFile(runFolder() + "e.txt"), "ABC");
}

TEST_F(ConsoleCommandsTest, UploadNamesCannotLeaveTheWritableFolder) {
    // Path separators of both kinds, a colon, a lone dot and an empty name are refused. So is
    // "a..b": two dots in a row are enough, even inside a name that leads nowhere else.
    for (const char* input : {"../escape.txt QUJD\n", "sub/x.txt QUJD\n", "..\\x QUJD\n", ".. QUJD\n",
                              "a..b QUJD\n", ". QUJD\n", " QUJD\n", "bad:name QUJD\n"}) {
        clientSends(input);
        run("upload");
        EXPECT_EQ(reply(), "upload: invalid file name!\n") << input;
        // Whatever the refused upload left unread is dropped before the next case.
        char drop[64];
        // This end of the pair is left blocking, so MSG_DONTWAIT is what lets the loop finish once
        // the socket is empty.
        while (recv(fds[0], drop, sizeof drop, MSG_DONTWAIT) > 0) {
        }
    }
    // The answer alone would not show that nothing was written, so the disk is checked as well.
    EXPECT_FALSE(exists(runFolder() + "../escape.txt"));
    EXPECT_FALSE(exists(runFolder() + "a..b"));
}

TEST_F(ConsoleCommandsTest, UploadReportsAFileThatCannotBeCreated) {
    const std::string name(300, 'n');  // longer than a file name may be
    // The name holds only permitted characters and passes the name check; the failure comes later,
    // when the file is opened, and has its own message.
    clientSends(name + " QUJD\n");
    run("upload");
    EXPECT_EQ(reply(), "can't create file!\n");
}

}  // namespace
