#include "phone/ui/DesktopScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/foundation/RunLoop.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Application.h"
#include "phone/ui/Responder.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TextInputTarget.h"
#include "phone/ui/Window.h"

#if PHONE_HAVE_SDL2
#include <SDL.h>
#endif

namespace phone {

namespace {

constexpr const char* kDomain = "phone.desktop";

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

#if PHONE_HAVE_SDL2

namespace {

bool stillAWindow(const Window* w) {
    if (!w) return false;
    auto all = Window::allWindows();
    return std::find(all.begin(), all.end(), w) != all.end();
}

// The frontmost visible window that has a view to touch at the screen point, as a finger finds it.
Window* windowForTouchAt(Point p) {
    auto windows = Application::shared().visibleWindowsBackToFront();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Rect f = (*it)->frame();
        if (f.contains(p) && (*it)->viewForTouchAt(p - f.origin)) return *it;
    }
    return nullptr;
}

}  // namespace

struct DesktopScreen::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int pixelWidth = 0, pixelHeight = 0;  // the screen's, which the texture has
    bool initialised = false;  // the video subsystem, which the window holds open
    bool closed = false;
    bool pumping = false;  // what a pump sets off may run the loop, and with it the pump's timer
    // The last frame shown: an unchanged screen is not scaled and sent to the display again.
    std::vector<uint8_t> shown;
    bool exposed = true;
    // While the screen stands still it is drawn a few times a second only; what the user does,
    // or a frame that changed, brings back every pump.
    double nextDraw = 0;
    static constexpr double kStillInterval = 0.2;

    // The mouse as a finger (finger 0), and with Ctrl its mirror image (finger 1).
    Window* touched = nullptr;
    bool mirrored = false;
    // The wheel's pinch: two fingers either side of where it began, apart by `gap` points.
    Window* pinched = nullptr;
    Point pinchCentre;
    double pinchGap = 0;
    double lastWheel = 0;

    static constexpr double kPinchStartGap = 120;
    static constexpr double kPinchStep = 1.1;     // the gap's factor per wheel notch
    static constexpr double kPinchLift = 0.25;    // seconds without a notch before the fingers lift

    ~Impl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Point toScreen(int x, int y) const {
        // Mouse positions arrive in the texture's pixels (the renderer's logical size).
        double scale = Screen::main().scale();
        return {x / scale, y / scale};
    }

    static Point mirror(Point p) {
        Rect b = Screen::main().bounds();
        return {b.width() - p.x, b.height() - p.y};
    }

    void press(Point p, bool withMirror) {
        endPinch();
        touched = windowForTouchAt(p);
        if (!touched) return;
        mirrored = withMirror;
        Point o = touched->frame().origin;
        if (mirrored)
            touched->sendTouches({{0, p - o, TouchPhase::Began}, {1, mirror(p) - o, TouchPhase::Began}});
        else
            touched->touchDown(0, p - o);
    }

    void move(Point p, TouchPhase phase) {
        if (!touched) return;
        if (!stillAWindow(touched) || !touched->touchForFinger(0)) {
            touched = nullptr;  // the touch's window went away, or took the touch back
            return;
        }
        Point o = touched->frame().origin;
        if (mirrored)
            touched->sendTouches({{0, p - o, phase}, {1, mirror(p) - o, phase}});
        else
            touched->sendTouches({{0, p - o, phase}});
        if (phase != TouchPhase::Moved) touched = nullptr;
    }

    void pinchFingers(TouchPhase phase) {
        Point o = pinched->frame().origin;
        Point a(pinchCentre.x - pinchGap / 2, pinchCentre.y), b(pinchCentre.x + pinchGap / 2, pinchCentre.y);
        pinched->sendTouches({{0, a - o, phase}, {1, b - o, phase}});
    }

    void wheel(Point at, int notches) {
        if (touched || notches == 0) return;  // a finger is down: the wheel waits
        if (pinched && !stillAWindow(pinched)) pinched = nullptr;
        if (!pinched) {
            pinched = windowForTouchAt(at);
            if (!pinched) return;
            pinchCentre = at;
            pinchGap = kPinchStartGap;
            pinchFingers(TouchPhase::Began);
        }
        pinchGap = std::clamp(pinchGap * std::pow(kPinchStep, notches), 20.0, 2000.0);
        pinchFingers(TouchPhase::Moved);
        lastWheel = RunLoop::main().now();
    }

    void endPinch() {
        if (!pinched) return;
        // Cancelled, not ended: a notch is no tap on what the fingers landed on (a button, a city
        // of the game map); what pinched has its scale already.
        if (stillAWindow(pinched) && pinched->touchForFinger(0)) pinchFingers(TouchPhase::Cancelled);
        pinched = nullptr;
    }

    void close() {
        if (closed) return;
        if (touched && stillAWindow(touched)) {
            touched->touchCancel(0);
            if (mirrored) touched->touchCancel(1);
        }
        touched = nullptr;
        endPinch();
        closed = true;
        SDL_HideWindow(window);
        Application::shared().enterBackground();
    }

    static void typeText(const std::string& text) {
        if (auto* target = dynamic_cast<TextInputTarget*>(Responder::currentFirstResponder())) target->insertText(text);
    }

    static void deleteBackward() {
        if (auto* target = dynamic_cast<TextInputTarget*>(Responder::currentFirstResponder())) target->deleteBackward();
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                close();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) close();
                else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    exposed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    press(toScreen(e.button.x, e.button.y), (SDL_GetModState() & KMOD_CTRL) != 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK) move(toScreen(e.motion.x, e.motion.y), TouchPhase::Moved);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) move(toScreen(e.button.x, e.button.y), TouchPhase::Ended);
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                // The wheel's state is in window pixels; the renderer maps only events.
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(renderer, x, y, &lx, &ly);
                int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                wheel(toScreen(static_cast<int>(lx), static_cast<int>(ly)), notches);
                break;
            }
            case SDL_TEXTINPUT:
                typeText(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) close();
                else if (e.key.keysym.sym == SDLK_BACKSPACE) deleteBackward();
                break;
            default:
                break;
        }
    }

    void draw() {
        ImagePtr frame = Window::renderScreen(Screen::main().scale());
        if (!frame || frame->pixelWidth() != pixelWidth || frame->pixelHeight() != pixelHeight) return;
        std::vector<uint8_t> pixels = frame->premultipliedRGBAPixels();
        frame.reset();  // the next frame reuses its memory
        if (!exposed && pixels == shown) {
            nextDraw = RunLoop::main().now() + kStillInterval;
            return;
        }
        nextDraw = 0;
        exposed = false;
        shown = std::move(pixels);
        SDL_UpdateTexture(texture, nullptr, shown.data(), pixelWidth * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

bool DesktopScreen::available() { return true; }

void DesktopScreen::open(const Options& options) {
    if (impl_->window) return;
    // The host keeps its own signal handling; SDL's would turn Ctrl+C into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer, on the window's own framebuffer: a GL one (and SDL's GL-backed
    // framebuffer, its default on X11) makes its context current on this thread, where the
    // engine's must be.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Exception(kDomain, 1, std::string("cannot open the display: ") + SDL_GetError());
    impl_->initialised = true;
    // Without a desktop SDL falls back to drivers that show nothing to anyone (KMS on a console,
    // offscreen); those only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "x11" && driver != "wayland" && !envSet("SDL_VIDEODRIVER")) {
        impl_ = std::make_unique<Impl>();
        throw Exception(kDomain, 1, "cannot open the display: no desktop (SDL's video driver would be \"" + driver + "\")");
    }
    const Size points = Screen::main().bounds().size;
    impl_->pixelWidth = static_cast<int>(std::lround(points.width * Screen::main().scale()));
    impl_->pixelHeight = static_cast<int>(std::lround(points.height * Screen::main().scale()));
    double scale = options.windowScale;
    if (!(scale > 0)) {
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        scale = std::min({2.0, 0.9 * usable.w / points.width, 0.9 * usable.h / points.height});
        scale = std::max(scale, 0.25);
    }
    const int w = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!impl_->window) {
        std::string why = SDL_GetError();
        impl_ = std::make_unique<Impl>();
        throw Exception(kDomain, 2, "cannot open a window: " + why);
    }
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
    if (impl_->renderer) {
        SDL_RenderSetLogicalSize(impl_->renderer, impl_->pixelWidth, impl_->pixelHeight);
        impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                           impl_->pixelWidth, impl_->pixelHeight);
    }
    if (!impl_->renderer || !impl_->texture) {
        std::string why = SDL_GetError();
        impl_ = std::make_unique<Impl>();
        throw Exception(kDomain, 3, "cannot draw into the window: " + why);
    }
    SDL_StartTextInput();
    impl_->draw();
}

bool DesktopScreen::isOpen() const { return impl_->window && !impl_->closed; }

bool DesktopScreen::pump() {
    if (!impl_->window || impl_->closed) return false;
    if (impl_->pumping) return true;
    impl_->pumping = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{impl_->pumping};
    SDL_Event e;
    while (!impl_->closed && SDL_PollEvent(&e)) {
        impl_->handle(e);
        impl_->nextDraw = 0;
    }
    if (impl_->closed) return false;
    if (impl_->pinched && RunLoop::main().now() - impl_->lastWheel >= Impl::kPinchLift) impl_->endPinch();
    if (!(SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) &&
        RunLoop::main().now() >= impl_->nextDraw)
        impl_->draw();
    return true;
}

Size DesktopScreen::windowSize() const {
    if (!impl_->window) return {0, 0};
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

#else  // no SDL in this build

struct DesktopScreen::Impl {};

bool DesktopScreen::available() { return false; }

void DesktopScreen::open(const Options&) {
    throw Exception(kDomain, 4, "this build has no desktop window (SDL2 was not found when it was configured)");
}

bool DesktopScreen::isOpen() const { return false; }
bool DesktopScreen::pump() { return false; }
Size DesktopScreen::windowSize() const { return {0, 0}; }

#endif

bool DesktopScreen::displayNamed() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

DesktopScreen::DesktopScreen() : impl_(std::make_unique<Impl>()) {}
DesktopScreen::~DesktopScreen() = default;

}  // namespace phone
