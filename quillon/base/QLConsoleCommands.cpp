// Console command handlers that change engine state: their work runs on the engine thread,
// handed over through the Director's scheduler.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <sys/socket.h>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLScheduler.h"
#include "quillon/base/QLUtils.h"
#include "quillon/platform/QLGLView.h"

NS_QL_BEGIN

namespace {

// A swipe hands over at most this many moves; longer ones take evenly spaced longer steps.
constexpr long kMaxSwipeMoves = 4096;

void performInEngine(const std::function<void()>& step) {
    Director* director = Director::getInstanceIfExists();
    if (director && director->getScheduler()) director->getScheduler()->performFunctionInEngineThread(step);
}

}  // namespace

void Console::commandResolution(int fd, const std::string& args) {
    Director* director = Director::getInstanceIfExists();
    if (args.empty()) {
        if (!director) return;
        GLView* view = director->getOpenGLView();
        Size points = director->getWinSize();
        Size pixels = director->getWinSizeInPixels();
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

std::vector<Vec2> Console::swipeMoves(float x1, float y1, float x2, float y2) {
    std::vector<Vec2> moves;
    double dx = std::fabs(double(x1) - x2), dy = std::fabs(double(y1) - y2);
    double major = dx > dy ? dx : dy;
    if (!(major > 1)) return moves;
    long count = static_cast<long>(std::ceil(major)) - 1;
    double unit = 1.0;
    if (count > kMaxSwipeMoves) {
        count = kMaxSwipeMoves;
        unit = major / (count + 1);
    }
    double sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0), sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    double stepX = dx > dy ? unit : unit * dx / dy;
    double stepY = dx > dy ? unit * dy / dx : unit;
    moves.reserve(static_cast<size_t>(count));
    for (long i = 1; i <= count; ++i) {
        moves.emplace_back(static_cast<float>(x1 + sx * stepX * i), static_cast<float>(y1 + sy * stepY * i));
    }
    return moves;
}

void Console::commandTouch(int fd, const std::string& args) {
    if (args == "help" || args == "-h") {
        const char text[] =
            "available touch directives:\n\ttap x y: simulate touch tap at (x,y)\n\tswipe x1 y1 x2 y2: simulate touch "
            "swipe from (x1,y1) to (x2,y2).\n";
        send(fd, text, sizeof text - 1, 0);
        return;
    }
    std::vector<std::string> pieces = splitString(args, ' ');
    if (pieces.empty()) return;
    const char invalid[] = "touch: invalid arguments.\n";
    auto drawId = [this] {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        _touchId = static_cast<intptr_t>(std::rand());
        return _touchId;
    };
    auto begin = [](intptr_t id, float x, float y) {
        performInEngine([id, x, y] {
            Director* d = Director::getInstanceIfExists();
            if (GLView* v = d ? d->getOpenGLView() : nullptr) {
                intptr_t ids[1] = {id};
                float xs[1] = {x}, ys[1] = {y};
                v->handleTouchesBegin(1, ids, xs, ys);
            }
        });
    };
    auto move = [](intptr_t id, float x, float y) {
        performInEngine([id, x, y] {
            Director* d = Director::getInstanceIfExists();
            if (GLView* v = d ? d->getOpenGLView() : nullptr) {
                intptr_t ids[1] = {id};
                float xs[1] = {x}, ys[1] = {y};
                v->handleTouchesMove(1, ids, xs, ys);
            }
        });
    };
    auto end = [](intptr_t id, float x, float y) {
        performInEngine([id, x, y] {
            Director* d = Director::getInstanceIfExists();
            if (GLView* v = d ? d->getOpenGLView() : nullptr) {
                intptr_t ids[1] = {id};
                float xs[1] = {x}, ys[1] = {y};
                v->handleTouchesEnd(1, ids, xs, ys);
            }
        });
    };
    if (pieces[0] == "tap") {
        if (pieces.size() != 3 || !parsesAsFloat(pieces[1]) || !parsesAsFloat(pieces[2])) {
            send(fd, invalid, sizeof invalid - 1, 0);
            return;
        }
        float x = static_cast<float>(utils::atof(pieces[1].c_str()));
        float y = static_cast<float>(utils::atof(pieces[2].c_str()));
        intptr_t id = drawId();
        begin(id, x, y);
        end(id, x, y);
    } else if (pieces[0] == "swipe") {
        if (pieces.size() != 5 || !parsesAsFloat(pieces[1]) || !parsesAsFloat(pieces[2]) ||
            !parsesAsFloat(pieces[3]) || !parsesAsFloat(pieces[4])) {
            send(fd, invalid, sizeof invalid - 1, 0);
            return;
        }
        float x1 = static_cast<float>(utils::atof(pieces[1].c_str()));
        float y1 = static_cast<float>(utils::atof(pieces[2].c_str()));
        float x2 = static_cast<float>(utils::atof(pieces[3].c_str()));
        float y2 = static_cast<float>(utils::atof(pieces[4].c_str()));
        intptr_t id = drawId();
        begin(id, x1, y1);
        for (const Vec2& p : swipeMoves(x1, y1, x2, y2)) move(id, p.x, p.y);
        end(id, x2, y2);
    }
}

NS_QL_END
