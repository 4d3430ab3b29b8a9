#pragma once
// The game scene's head-up display over the map: the back, world-map and friends buttons, the
// China label with the reached-city count, and the energy pool (a radial gauge with the mascot
// and the counted number). A tap on the pool spends the energy through the game API
// (BaseLayer+GameApi.cpp). It also owns the scene's toasts, the loading indicator, the
// energy-empty panel, the friends hint, the first-run tutorial and the back key. Engine thread only.
#include <memory>
#include <string>

#include "quillon/2d/QLLayer.h"
#include "quillon/ui/UIWidget.h"

class MapLayer;

namespace quillon {
class EventListenerTouchOneByOne;
class ProgressTimer;
namespace ui {
class Button;
class ImageView;
class Scale9Sprite;
class Text;
}  // namespace ui
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace quillon
namespace quillwork::timeline {
class ActionTimeline;
}

class BaseLayer : public quillon::Layer {
public:
    static BaseLayer* create();
    bool init() override;

    void setMapLayer(MapLayer* mapLayer) { mapLayer_ = mapLayer; }
    void setArrivedCities(int reached, int total);
    void setMaxEnergy(int max);
    void setEnergy(int energy);
    // Moves the gauge and counts the number to `energy` over `duration` seconds.
    void updatePool(int energy, float duration);
    // Starts closing the energy-empty panel; false when there is none to close.
    bool closeEnergyEmpty();
    bool isEnergyEmptyShown() const;
    void showTips(const std::string& text);
    // The loading indicator holds back every touch but the back button's until hideLoading.
    void showLoading();
    void hideLoading();
    bool isLoading() const;
    void showFriendTips(bool show);
    void showEnergyEmpty(const std::string& text);

    // The game API (BaseLayer+GameApi.cpp).
    void requestGameRun();
    std::string buildApiUrl(const std::string& name) const;
    std::string apiBaseUrl() const;
    // POSTs "data=" + the percent-encoded JSON; logs the URL and the body's length only.
    void sendGameRequest(const std::string& json, const std::string& url,
                         void (BaseLayer::*handler)(quillon::network::HttpClient*, quillon::network::HttpResponse*));
    void onGameRunResponse(quillon::network::HttpClient* client, quillon::network::HttpResponse* response);
    void onCheckEnergyResponse(quillon::network::HttpClient* client, quillon::network::HttpResponse* response);

    void onBackClick();
    void onWorldMapClick();
    void onAddFriendClick();
    void onEnergyPoolClick();
    void onGetEnergyClick();
    void onRunClick();
    void onKeyReleased(quillon::EventKeyboard::KeyCode code, quillon::Event* event) override;

    // What tests look at.
    quillon::ui::Text* getEnergyText() const { return energyText_; }
    quillon::ui::Text* getArrivedText() const { return arrivedText_; }
    quillon::ui::Text* getMaxEnergyText() const { return maxEnergyText_; }
    quillon::ProgressTimer* getEnergyProgress() const { return energyProgress_; }
    quillon::ui::Button* getPoolButton() const { return poolButton_; }
    quillon::ui::Button* getBackButton() const { return backButton_; }
    quillon::LayerColor* getMaskLayer() const { return maskLayer_; }
    quillon::LayerColor* getTutorialOverlay() const { return tutorialOverlay_; }
    quillon::Node* getEnergyGlow() const { return energyGlow_; }
    int getShownEnergy() const { return shownEnergy_; }
    int getCurrentEnergy() const { return currentEnergy_; }
    bool isCounting() const;

protected:
    BaseLayer() = default;
    ~BaseLayer() override;
    friend struct quillon::CreateAccess;

private:
    void initEnergyPool();
    void layoutEnergyInfo();
    void stepEnergyNumber(float dt);
    void endOfRise();
    void updateEnergyGlow(int energy);
    void onEnergyEmptyClosed();
    // The mask's and the tutorial overlay's touch listeners.
    bool onTouchBegan(quillon::Touch* touch, quillon::Event* event) override;
    void onTouchEnded(quillon::Touch*, quillon::Event*) override {}
    // The pool button pressed (began, moved) or let go: the monkey over it follows.
    void onEnergyPoolTouch(quillon::Ref* sender, quillon::ui::Widget::TouchEventType type);
    void leaveGame();

    quillon::Size visibleSize_;
    MapLayer* mapLayer_ = nullptr;
    int maxEnergy_ = 0;
    int currentEnergy_ = 0;
    int shownEnergy_ = 0;
    bool poolRising_ = false;
    int pendingEnergy_ = 0;
    bool closingEnergyEmpty_ = false;
    // The count's pace: one integer per interval, however many frames that takes.
    float countInterval_ = 0;
    float countElapsed_ = 0;
    quillon::ui::Button* backButton_ = nullptr;
    quillon::ui::Button* poolButton_ = nullptr;
    quillon::ProgressTimer* energyProgress_ = nullptr;
    quillon::Node* energyMonkey_ = nullptr;
    quillwork::timeline::ActionTimeline* energyMonkeyTimeline_ = nullptr;
    quillon::Node* energyGlow_ = nullptr;
    quillwork::timeline::ActionTimeline* energyGlowTimeline_ = nullptr;
    quillon::ui::Text* maxEnergyText_ = nullptr;
    quillon::ui::Text* energyText_ = nullptr;
    quillon::ui::ImageView* energyIcon_ = nullptr;
    quillon::ui::Scale9Sprite* energyInfoBg_ = nullptr;
    quillon::ui::Text* arrivedText_ = nullptr;
    quillon::ui::ImageView* freeEnergyTip_ = nullptr;
    quillon::LayerColor* maskLayer_ = nullptr;
    quillon::LayerColor* tutorialOverlay_ = nullptr;
    quillon::ui::Text* releaseEnergyText_ = nullptr;
    quillwork::timeline::ActionTimeline* energyEmptyTimeline_ = nullptr;
    quillon::EventListenerTouchOneByOne* maskListener_ = nullptr;
    quillon::EventListenerTouchOneByOne* overlayListener_ = nullptr;
    quillon::Node* friendTip_ = nullptr;
    // Replies to this HUD's requests check it: once the HUD is gone they are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
