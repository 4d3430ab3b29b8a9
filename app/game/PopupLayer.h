#pragma once
// The game scene's modal popup: a dimming layer over the running scene that swallows every touch
// and carries the arrival panel ("arriveCityNode.qwb"): its entrance (frames 0-120), its button,
// its exit (120-135), then the close callback and the popup removes itself. Engine thread only.
#include <functional>

#include "quillon/2d/QLLayer.h"

struct City;
struct ArrialCity;

namespace quillon {
class EventListenerTouchOneByOne;
namespace ui {
class Widget;
}
}  // namespace quillon
namespace quillwork::timeline {
class ActionTimeline;
}

class PopupLayer : public quillon::LayerColor {
public:
    using CloseCallback = std::function<void(City*, ArrialCity*)>;

    static PopupLayer* create();
    // A popup holding the arrival panel at the window's centre.
    static PopupLayer* createArriveCityPopup();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(quillon::Touch* touch, quillon::Event* event) override;

    // Starts the entrance and arms the panel's button. Without the panel or its button the
    // popup closes at once (callback, then removal), so it can never stay stuck on screen.
    void setArriveCity(City* city, ArrialCity* record);
    void setCloseCallback(CloseCallback callback) { closeCallback_ = std::move(callback); }
    // Adds the popup over everything in the running scene.
    void show();

    void onArriveButtonClick();
    quillon::Node* getPanel() const;
    quillwork::timeline::ActionTimeline* getTimeline() const { return arriveTimeline_; }

protected:
    PopupLayer() = default;
    ~PopupLayer() override;
    friend struct quillon::CreateAccess;

private:
    void onCloseAnimationEnd();

    quillon::EventListenerTouchOneByOne* touchListener_ = nullptr;
    City* city_ = nullptr;
    ArrialCity* arrialCity_ = nullptr;
    quillwork::timeline::ActionTimeline* arriveTimeline_ = nullptr;
    CloseCallback closeCallback_;
    bool closing_ = false;
};
