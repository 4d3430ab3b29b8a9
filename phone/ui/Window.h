#pragma once
// Windows: the roots of the view trees on the screen. A window is the top view of its tree (so
// View::window() finds it); it holds the root view controller, takes part in the window list
// and the key-window choice, delivers touches, and renders itself to an image or PNG.
//
// Touches: a test, the scenario runner or the host feeds finger changes (touchDown, touchMove,
// touchUp, touchCancel, or several fingers at once with sendTouches). A touch is hit-tested
// when it begins; the view hit then receives all its later phases. The gesture recognisers of
// that view and its ancestors see each touch before the view; one that recognises with
// cancelsTouchesInView takes its touches away from the views (they get touchesCancelled).
// Views under an animation without AllowUserInteraction are not hit. A view that is not
// multipleTouchEnabled gets only the first of several touches (its recognisers get them all).
// A view that leaves the window during a touch gets touchesCancelled at the touch's next change
// and nothing after it; one that only moves to another superview in the window follows it on.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "phone/ui/Screen.h"
#include "phone/ui/Touch.h"
#include "phone/ui/View.h"

namespace phone {

class ViewController;

// One finger's change in a touch event (window coordinates).
struct TouchChange {
    int finger = 0;
    Point location;
    TouchPhase phase = TouchPhase::Began;
};

class Window : public View {
public:
    static constexpr double kLevelNormal = 0;
    static constexpr double kLevelStatusBar = 1000;
    static constexpr double kLevelAlert = 2000;
    // Two touch-ups closer than this (seconds) and kMultiTapDistance (points) make a multi-tap.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 20;

    // A hidden window filling `frame` (the main screen by default).
    explicit Window(const Rect& frame = Screen::main().bounds());
    ~Window() override;

    Window* asWindow() override { return this; }

    // Every window that exists, in creation order; the key window (nullptr when none).
    static std::vector<Window*> allWindows();
    static Window* keyWindow();

    // Shows the window and makes it the key window.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    double windowLevel() const { return level_; }
    void setWindowLevel(double level) { level_ = level; }

    // The controller whose view fills the window. Setting it puts its view in (frame = the
    // window's bounds, following its size) and takes the old one's out; while the window is
    // visible the new controller appears and the old one disappears.
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    void setRootViewController(std::shared_ptr<ViewController> vc);

    // The window's next responder is the application.
    Responder* nextResponder() const override;

    // --- touches ---
    // A finger that begins while down throws UiError::FingerAlreadyDown; one that moves, ends
    // or is cancelled while up, UiError::FingerNotDown.
    void sendTouches(const std::vector<TouchChange>& changes);
    void touchDown(int finger, Point p) { sendTouches({{finger, p, TouchPhase::Began}}); }
    void touchMove(int finger, Point p) { sendTouches({{finger, p, TouchPhase::Moved}}); }
    void touchUp(int finger, Point p) { sendTouches({{finger, p, TouchPhase::Ended}}); }
    void touchCancel(int finger);
    // The touch of a finger that is down, or nullptr.
    TouchPtr touchForFinger(int finger) const;
    // The view a touch at `p` (window coordinates) would go to: hitTest, unless an animation
    // without user interaction runs on it or an ancestor.
    View* viewForTouchAt(Point p);
    // Called by the gesture recognisers: the views stop receiving these touches and get
    // touchesCancelled for them.
    void takeTouchesFromViews(const TouchSet& touches);

    // --- rendering ---
    // The window's tree as an image at `scale` (0: the screen's scale), on black, after layout
    // and with animations brought to the clock's present.
    ImagePtr renderImage(double scale = 0);
    // renderImage() as a PNG file; throws phone::Exception when the file cannot be written.
    void writePNG(const std::string& path, double scale = 0);
    // Every visible window composed back to front, screen-sized, with the status bar over them
    // while it shows (what the user sees).
    static ImagePtr renderScreen(double scale = 0);
    // renderScreen() as a PNG file; throws phone::Exception when the file cannot be written.
    static void writeScreenPNG(const std::string& path, double scale = 0);

protected:
    void treeNeedsUpdate() override;

private:
    void deliverToViews(TouchPhase phase, const TouchSet& touches, const Event& event);
    // The touches of a view that left this window while they went on: it hears once that they
    // are cancelled (if it saw them begin) and gets nothing more of them.
    void touchesLeftWithView(View& view, const TouchSet& touches, TouchPhase phase, const Event& event);
    // Drops the fingers whose touches ended or were cancelled.
    void forgetLiftedFingers();
    // An event at `now` holding every finger that is down.
    Event currentEvent(double now) const;

    double level_ = kLevelNormal;
    std::shared_ptr<ViewController> root_;
    std::map<int, TouchPtr> fingers_;
    std::set<const Touch*> taken_;
    std::set<const Touch*> delivered_;  // touches whose began reached their view
    double lastTapTime_ = -1;
    Point lastTapLocation_;
    int lastTapCount_ = 0;
    bool updateScheduled_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using WindowPtr = std::shared_ptr<Window>;

}  // namespace phone
