// Console command handlers that reach into the engine. Work on engine state runs on the engine
// thread, handed over through the Director's scheduler; replies go to the client's descriptor.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "quillon/2d/QLScene.h"
#include "quillon/base/QLBase64.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/base/QLScriptSupport.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLFileUtils.h"
#include "quillon/platform/QLGLView.h"
#include "quillon/renderer/QLTextureCache.h"

NS_QL_BEGIN

namespace {

// A swipe hands over at most this many moves; longer ones take evenly spaced longer steps.
constexpr long kMaxSwipeMoves = 4096;

// Queues a step on the Director's scheduler, or drops it without a word when there is no Director
// or no scheduler. The step runs later than the handler that queued it, so the lambdas capture
// values only and look the Director up again, since it may be gone by then.
void performInEngine(const std::function<void()>& step) {
    Director* director = Director::getInstanceIfExists();
    if (director && director->getScheduler()) director->getScheduler()->performFunctionInEngineThread(step);
}

void sendText(int fd, const char* text, size_t length) { send(fd, text, length, MSG_NOSIGNAL); }

void sendFileUtilsReport(int fd) {
    FileUtils* files = FileUtils::getInstance();
    if (files) {
        sendFormatted(fd, "\nSearch Paths:\n");
        for (const auto& path : files->getSearchPaths()) sendFormatted(fd, "%s\n", path.c_str());
        sendFormatted(fd, "\nResolution Order:\n");
        for (const auto& order : files->getSearchResolutionsOrder()) sendFormatted(fd, "%s\n", order.c_str());
        sendFormatted(fd, "\nWritable Path:\n");
        sendFormatted(fd, "%s\n", files->getWritablePath().c_str());
        sendFormatted(fd, "\nFull Path Cache:\n");
        for (const auto& entry : files->getFullPathCache())
            sendFormatted(fd, "%s -> %s\n", entry.first.c_str(), entry.second.c_str());
    }
    // Sent also when there is no FileUtils, so that the client gets its prompt in either case.
    writePrompt(fd);
}

void sendSceneGraphReport(int fd) {
    sendText(fd, "\n", 1);
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    // Without a running scene there is no tree to walk: the count is 0.
    const int total = scene ? printNodeTree(fd, scene, 0) : 0;
    sendFormatted(fd, "Total Nodes: %d\n", total);
    writePrompt(fd);
}

// Characters a console upload name may not hold.
bool isReservedNameByte(char c) {
    // Both path separators are in the list, so a name that commandUpload accepts has no folder
    // part.
    switch (c) {
        case ':': case '/': case '\\': case '?': case '%': case '*': case '<': case '>': case '"': case '|':
        case '\r': case '\n': case '\t':
            return true;
        default:
            return false;
    }
}

using ConsoleTouchStep = void (GLView::*)(int, intptr_t[], float[], float[]);

// Hands one step of a typed touch (begin, move or end) to the GL view on the engine thread.
void consoleTouch(ConsoleTouchStep step, intptr_t id, float x, float y) {
    performInEngine([step, id, x, y] {
        Director* d = Director::getInstanceIfExists();
        if (GLView* v = d ? d->getOpenGLView() : nullptr) {
            // The view takes parallel arrays, so one touch is passed as arrays of length 1. They
            // live only for this call.
            intptr_t ids[1] = {id};
            float xs[1] = {x}, ys[1] = {y};
            (v->*step)(1, ids, xs, ys);
        }
    });
}

}  // namespace

void Console::commandConfig(int fd, const std::string&) {
    performInEngine([fd] {
        // The text is passed through "%s" so that percent signs in it are not read as formats. It
        // goes out as one reply and is cut at 16385 characters.
        sendFormatted(fd, "%s", Configuration::getInstance()->getInfo().c_str());
        writePrompt(fd);
    });
}

void Console::commandFileUtils(int fd, const std::string& args) {
    if (args == "flush") {
        // At once, also while the Director is paused or stopped: the cache has its own lock.
        if (FileUtils* files = FileUtils::getInstance()) files->purgeCachedEntries();
    } else if (args.empty()) {
        performInEngine([fd] { sendFileUtilsReport(fd); });
    } else {
        sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing", args.c_str());
    }
}

// A change waits for the scheduler, but the query reads the Director at once, so "fps" typed right
// after "fps on" can still answer "off".
void Console::commandFps(int fd, const std::string& args) {
    if (args == "on" || args == "off") {
        const bool on = args == "on";
        performInEngine([on] {
            if (Director* d = Director::getInstanceIfExists()) d->setDisplayStats(on);
        });
    } else {
        Director* d = Director::getInstanceIfExists();
        sendFormatted(fd, "FPS is: %s\n", d && d->isDisplayStats() ? "on" : "off");
    }
}

void Console::commandProjection(int fd, const std::string& args) {
    if (args.empty()) {
        Director* d = Director::getInstanceIfExists();
        if (!d) return;
        const char* name = "unknown";
        switch (static_cast<int>(d->getProjection())) {
            case 0: name = "2d"; break;
            case 1: name = "3d"; break;
            case 2: name = "custom"; break;
            default: break;
        }
        sendFormatted(fd, "Current projection: %s\n", name);
    } else if (args == "2d" || args == "3d") {
        // Translated now, so that the lambda carries an enum value and no reference to args, which
        // may be gone when the step runs.
        const Director::Projection projection = args == "2d" ? Director::Projection::_2D : Director::Projection::_3D;
        performInEngine([projection] {
            if (Director* d = Director::getInstanceIfExists()) d->setProjection(projection);
        });
    } else {
        sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: '2d' or '3d'\n", args.c_str());
    }
}

void Console::commandSceneGraph(int fd, const std::string&) {
    performInEngine([fd] { sendSceneGraphReport(fd); });
}

void Console::commandTextures(int fd, const std::string& args) {
    if (args == "flush") {
        // A flush sends no reply and no prompt; the listing below ends with a prompt even when
        // there is no cache.
        performInEngine([] {
            Director* d = Director::getInstanceIfExists();
            if (TextureCache* cache = d ? d->getTextureCache() : nullptr) cache->removeAllTextures();
        });
    } else if (args.empty()) {
        performInEngine([fd] {
            Director* d = Director::getInstanceIfExists();
            if (TextureCache* cache = d ? d->getTextureCache() : nullptr)
                sendFormatted(fd, "%s", cache->getCachedTextureInfo().c_str());
            writePrompt(fd);
        });
    } else {
        sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: 'flush' or nothing", args.c_str());
    }
}

void Console::commandDirector(int fd, const std::string& args) {
    Director* director = Director::getInstanceIfExists();
    if (args == "help" || args == "-h") {
        const char text[] =
            "available director directives:\n\tpause, pause all scheduled timers, the draw rate will be 4 FPS to "
            "reduce CPU consumption\n\tend, exit this app.\n\tresume, resume all scheduled timers\n\tstop, Stops "
            "the animation. Nothing will be drawn.\n\tstart, Restart the animation again, Call this function only "
            "if [director stop] was called earlier\n";
        // text is an array, not a pointer, so sizeof counts its characters; the 1 taken off is the
        // closing zero.
        sendText(fd, text, sizeof text - 1);
    } else if (!director) {
        return;
    } else if (args == "pause") {
        performInEngine([] {
            if (Director* d = Director::getInstanceIfExists()) d->pause();
        });
    } else if (args == "resume") {
        // At once: a handed-over resume would wait for an update that never comes while paused.
        director->resume();
    } else if (args == "stop") {
        performInEngine([] {
            if (Director* d = Director::getInstanceIfExists()) d->stopAnimation();
        });
    } else if (args == "start") {
        // Direct for the same reason: while the animation is stopped, no update would run a queued
        // step.
        director->startAnimation();
    } else if (args == "end") {
        // Also direct, so that it works while the Director is paused or stopped. An unknown
        // directive passes through the whole chain without a reply.
        director->end();
    }
}

const std::string& Console::uploadDirectory() {
    static std::once_flag once;
    static std::string directory;
    // The path is read once, so a later change of the writable path does not move uploads. If
    // there is no FileUtils at the first call, the folder stays empty and commandUpload refuses to
    // create files. Other threads that arrive during the first call wait until it is done.
    std::call_once(once, [] {
        if (FileUtils* files = FileUtils::getInstance()) directory = files->getWritablePath();
    });
    return directory;
}

void Console::commandUpload(int fd) {
    std::string name;
    // Each pass reads at most one byte, so a name has no more than 511 of them and endless input
    // cannot hold the loop.
    for (int reads = 0; reads < 511; ++reads) {
        char c;
        const ssize_t n = recv(fd, &c, 1, 0);
        if (n == 1) {
            // A line feed is among the reserved bytes, so a line that ends before the blank is
            // refused here too.
            if (isReservedNameByte(c)) {
                sendFormatted(fd, "upload: invalid file name!\n");
                return;
            }
            if (c == ' ') break;
            name += c;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    // The name comes from the client: it must name a file inside the upload folder itself.
    if (name.empty() || name == "." || name.find("..") != std::string::npos || name.find('\0') != std::string::npos) {
        sendFormatted(fd, "upload: invalid file name!\n");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    // Joined without a separator, so the folder path has to end in one.
    const std::string path = uploadDirectory() + name;
    // No writable folder known: a bare name would land in the working directory.
    FILE* fp = uploadDirectory().empty() ? nullptr
                                         : std::fopen(files ? files->getSuitableFOpen(path).c_str() : path.c_str(), "wb");
    if (!fp) {
        sendFormatted(fd, "can't create file!\n");
        return;
    }
    bool written = true;
    for (;;) {
        // Preset to '=' because receiveLine counts a place without writing it when a receive is
        // interrupted; the decoder then meets an end mark and not an unset byte.
        char group[4] = {'=', '=', '=', '='};
        bool more = false;
        // Takes four bytes a pass: "QUJD" and a line feed give one full group, then an empty line
        // that leaves more false. A last group of fewer than four bytes also leaves it false and
        // is not decoded, so the client has to pad its data with '='.
        receiveLine(fd, group, sizeof group, more);
        if (!more) break;  // a line feed, the peer closing or an error ends the data
        unsigned char* decoded = nullptr;
        const int length = base64DecodeAlloc(reinterpret_cast<const unsigned char*>(group), 4, &decoded);
        if (decoded) {
            if (length > 0 && std::fwrite(decoded, 1, static_cast<size_t>(length), fp) != static_cast<size_t>(length))
                written = false;
            // Runs for length 0 too, since a group without letters still comes back with an
            // allocated block.
            std::free(decoded);
        }
    }
    // Buffered bytes may reach the disk only now, so a full disk can show up first in fclose.
    if (std::fclose(fp) != 0) written = false;
    if (!written) sendFormatted(fd, "upload: can't write file!\n");
}

void Console::commandResolution(int fd, const std::string& args) {
    Director* director = Director::getInstanceIfExists();
    if (args.empty()) {
        if (!director) return;
        GLView* view = director->getOpenGLView();
        Size points = director->getWinSize();
        Size pixels = director->getWinSizeInPixels();
        // Without a view the design size, policy and visible rectangle are reported as zeros,
        // while the window sizes still come from the Director.
        Size design = view ? view->getDesignResolutionSize() : Size::ZERO;
        int policy = view ? static_cast<int>(view->getResolutionPolicy()) : 0;
        Rect visible = view ? view->getVisibleRect() : Rect::ZERO;
        sendFormatted(fd,
                      "Window Size:\n\t%d x %d (points)\n\t%d x %d (pixels)\n\t%d x %d (design resolution)\n"
                      "Resolution Policy: %d\nVisible Rect:\n\torigin: %d x %d\n\tsize: %d x %d\n",
                      static_cast<int>(points.width), static_cast<int>(points.height), static_cast<int>(pixels.width),
                      static_cast<int>(pixels.height), static_cast<int>(design.width),
                      static_cast<int>(design.height), policy, static_cast<int>(visible.origin.x),
                      static_cast<int>(visible.origin.y), static_cast<int>(visible.size.width),
                      static_cast<int>(visible.size.height));
        return;
    }
    std::istringstream in(args);
    // "960 640 1" passes the check below; "960 640" fails to read a third number, and "960 640 5"
    // names a policy past the accepted 0 to 4.
    int width = 0, height = 0, policy = -1;
    in >> width >> height >> policy;
    // Three numbers, a policy the view knows, a size it can use; anything else is refused here
    // rather than stopping the engine on the view's assertion.
    if (in.fail() || policy < 0 || policy > 4 || width <= 0 || height <= 0) {
        sendFormatted(fd, "Unsupported argument: '%s'. Supported arguments: 'width height resolution_policy' or nothing",
                      args.c_str());
        return;
    }
    performInEngine([width, height, policy] {
        Director* d = Director::getInstanceIfExists();
        GLView* view = d ? d->getOpenGLView() : nullptr;
        if (view)
            view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                          static_cast<ResolutionPolicy>(policy));
    });
}

// Gives the points between start and end; commandTouch sends the two ends itself. From (0,0) to
// (10,4) the major axis is x with length 10, so there are 9 moves, each adding 1 in x and 0.4 in
// y: (1,0.4), (2,0.8) and so on to (9,3.6).
std::vector<Vec2> Console::swipeMoves(float x1, float y1, float x2, float y2) {
    std::vector<Vec2> moves;
    // Taken in double, where the difference of two finite floats cannot overflow.
    double dx = std::fabs(double(x1) - x2), dy = std::fabs(double(y1) - y2);
    double major = dx > dy ? dx : dy;
    // Not finite (an "inf" or "nan" argument): no path to follow.
    if (!(major > 1) || !std::isfinite(major)) return moves;
    // Compared as a double first: a swipe of 1e30 points has no long step count.
    long count = kMaxSwipeMoves;
    double unit = 1.0;
    if (std::ceil(major) - 1 > double(kMaxSwipeMoves)) {
        // Cuts the path into count + 1 equal parts: a major length of 10000 gives steps of about
        // 2.44, and move 4096 stops one step short of the end.
        unit = major / (count + 1);
    } else {
        // One less than the rounded-up length, so that the last move falls short of the end: 10
        // gives 9 moves and 10.5 gives 10.
        count = static_cast<long>(std::ceil(major)) - 1;
    }
    double sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0), sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    // The minor axis moves in proportion. The divisor is the major distance, which is over 1 here
    // and so never zero; when dx equals dy, both steps are unit.
    double stepX = dx > dy ? unit : unit * dx / dy;
    double stepY = dx > dy ? unit * dy / dx : unit;
    moves.reserve(static_cast<size_t>(count));
    for (long i = 1; i <= count; ++i) {
        // Computed from the start and not from the point before, so rounding errors do not add up
        // along the path.
        moves.emplace_back(static_cast<float>(x1 + sx * stepX * i), static_cast<float>(y1 + sy * stepY * i));
    }
    return moves;
}

void Console::commandTouch(int fd, const std::string& args) {
    if (args == "help" || args == "-h") {
        const char text[] =
            "available touch directives:\n\ttap x y: simulate touch tap at (x,y)\n\tswipe x1 y1 x2 y2: simulate touch "
            "swipe from (x1,y1) to (x2,y2).\n";
        send(fd, text, sizeof text - 1, MSG_NOSIGNAL);
        return;
    }
    std::vector<std::string> pieces = splitString(args, ' ');
    // Empty arguments end here, since there would be no pieces[0] to look at.
    if (pieces.empty()) return;
    const char invalid[] = "touch: invalid arguments.\n";
    // One id is drawn per gesture and passed to its begin, moves and end, which ties the steps
    // together.
    auto drawId = [this] {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        _touchId = static_cast<intptr_t>(std::rand());
        return _touchId;
    };
    if (pieces[0] == "tap") {
        // The count includes the directive itself, so a tap has 3 pieces and a swipe 5.
        if (pieces.size() != 3 || !parsesAsFloat(pieces[1]) || !parsesAsFloat(pieces[2])) {
            send(fd, invalid, sizeof invalid - 1, MSG_NOSIGNAL);
            return;
        }
        float x = static_cast<float>(utils::atof(pieces[1].c_str()));
        float y = static_cast<float>(utils::atof(pieces[2].c_str()));
        intptr_t id = drawId();
        consoleTouch(&GLView::handleTouchesBegin, id, x, y);
        consoleTouch(&GLView::handleTouchesEnd, id, x, y);
    } else if (pieces[0] == "swipe") {
        if (pieces.size() != 5 || !parsesAsFloat(pieces[1]) || !parsesAsFloat(pieces[2]) ||
            !parsesAsFloat(pieces[3]) || !parsesAsFloat(pieces[4])) {
            send(fd, invalid, sizeof invalid - 1, MSG_NOSIGNAL);
            return;
        }
        float x1 = static_cast<float>(utils::atof(pieces[1].c_str()));
        float y1 = static_cast<float>(utils::atof(pieces[2].c_str()));
        float x2 = static_cast<float>(utils::atof(pieces[3].c_str()));
        float y2 = static_cast<float>(utils::atof(pieces[4].c_str()));
        intptr_t id = drawId();
        consoleTouch(&GLView::handleTouchesBegin, id, x1, y1);
        // There are no moves for a swipe of length 1 or less on its major axis, which is then just
        // a begin and an end.
        for (const Vec2& p : swipeMoves(x1, y1, x2, y2)) consoleTouch(&GLView::handleTouchesMove, id, p.x, p.y);
        consoleTouch(&GLView::handleTouchesEnd, id, x2, y2);
    }
}

NS_QL_END
