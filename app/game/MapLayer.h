#pragma once
// The map of the game scene: the two map halves, the route as tiled lines, a marker per city,
// the player's marker (the role, with its avatar and the progress tip) and a marker per
// companion. It moves the role along the route when the HUD reports a run, opens the arrival
// popup at a new city, and pans and zooms under the fingers (MapLayer+Camera.cpp). The lower of
// the two layers of MainScene. Engine thread only.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game/GameMapDataManager.h"
#include "quillon/2d/QLLayer.h"

namespace quillon {
class Sprite;
namespace ui {
class Widget;
class ImageView;
class RichText;
class RichElementText;
}  // namespace ui
namespace network {
class HttpClient;
class HttpResponse;
}  // namespace network
}  // namespace quillon

class BaseLayer;
class CityNode;
class FriendsNode;
struct MapFriendInfo;

class MapLayer : public quillon::Layer {
public:
    static MapLayer* create();

    void onEnter() override;
    void update(float dt) override;
    bool init() override;
    void onTouchesBegan(const std::vector<quillon::Touch*>& touches, quillon::Event* event) override;
    void onTouchesMoved(const std::vector<quillon::Touch*>& touches, quillon::Event* event) override;
    void onTouchesEnded(const std::vector<quillon::Touch*>& touches, quillon::Event* event) override;
    void onTouchesCancelled(const std::vector<quillon::Touch*>& touches, quillon::Event* event) override;
    virtual void beginTrack(quillon::Touch* touch);
    virtual void trackMove(quillon::Touch* touch);
    virtual void endTrack(quillon::Touch* touch);

    void setBaseLayer(BaseLayer* hud);

    // Moves the player by a run's distance; at the last city nothing moves.
    void runDistance(int distance);
    bool isRunning() const { return isRunning_; }
    // Rebuilds the companions' markers from "game_friends_show".
    void loadFriends();
    // Closes the HUD's energy-empty panel when it shows; true when it did.
    bool closeHudPopup();
    bool isRouteEnd() const;
    int getEnergyValue() const;
    void setEnergyValue(int value);
    std::string getToken() const;
    bool isNewUser() const;
    void addArrialCity(std::unique_ptr<ArrialCity> record);
    // The tapped companion's id first, then those whose markers intersect `rect`.
    std::vector<std::string> getOverlappingFriendIds(const quillon::Rect& rect, const std::string& accountId) const;

    // The camera (MapLayer+Camera.cpp).
    void addVelocitySample(const quillon::Vec2& delta);
    quillon::Vec2 getAverageVelocity() const;
    void beginPinch(const quillon::Vec2& l0, const quillon::Vec2& l1);
    void clampToEdges();
    void centerOnPoint(const quillon::Vec2& mapPoint, float duration);
    void focusOnRole();
    bool isPointOnScreen(const quillon::Vec2& mapPoint) const;
    bool isAutoMoving() const { return autoMoving_; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }
    // The millisecond clock the drag samples are timed by (the wall clock unless replaced).
    void setMillisecondClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }

    // What tests and the screen look at.
    GameMapDataManager* getDataManager() const { return dataManager_.get(); }
    quillon::Node* getRole() const { return role_; }
    const std::vector<FriendsNode*>& getFriends() const { return friends_; }
    CityNode* getCityNode(int cityId) const;
    quillon::ui::RichText* getTipText() const { return richText_; }
    bool isTipExpanded() const { return tipExpanded_; }
    const std::string& getAvatarPath() const { return avatarPath_; }
    void onRoleClick();

protected:
    MapLayer();
    ~MapLayer() override;
    friend struct quillon::CreateAccess;

private:
    void initMap();
    void addCityNode(City* city);
    void addLine(CityLine* line);
    void layLine(quillon::Sprite* line, quillon::Sprite* shade, const quillon::Vec2& from, const quillon::Vec2& to);
    void updateRoleImage();
    void updateTipText();
    void collapseTip();
    void expandTip();
    void showDistanceTips();
    void hideDistanceTips();
    void runToPoint(float time, bool arrive, const quillon::Vec2& point);
    void showRole(City* city);
    void onCityClick(City* city);
    void showArrivedPopup(City* city, ArrialCity* record);
    void onArrivedPopupClosed(City* city, ArrialCity* record);
    void updateArrivedCount();
    void updateLogo();
    void setLogo(const std::string& name);
    void onLogoDownloaded(quillon::network::HttpClient* client, quillon::network::HttpResponse* response);
    void addFriend(std::unique_ptr<MapFriendInfo> info);
    void removeFriends();

    BaseLayer* hud_ = nullptr;
    quillon::Node* role_ = nullptr;
    quillon::Sprite* leftHalf_ = nullptr;
    std::unique_ptr<GameMapDataManager> dataManager_;
    std::unordered_map<int, std::unique_ptr<CityNode>> cityNodes_;
    bool isRunning_ = false;
    bool tipExpanded_ = true;
    quillon::ui::Widget* tip_ = nullptr;
    quillon::ui::RichText* richText_ = nullptr;
    quillon::ui::RichElementText* progressElement_ = nullptr;
    quillon::ui::RichElementText* valueElement_ = nullptr;
    quillon::ui::Widget* roleTop_ = nullptr;
    quillon::ui::ImageView* avatar_ = nullptr;
    std::string avatarPath_;
    std::vector<FriendsNode*> friends_;
    // Replies to this layer's downloads check it: gone with the layer, they are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    // Camera state.
    float minScale_ = 1;
    float maxScale_ = 1.5f;
    float baseScale_ = 1;
    float pinchStartDistance_ = 0;
    bool pinchStarted_ = false;
    std::deque<quillon::Vec2> deltaSamples_;
    std::deque<float> timeSamples_;
    int64_t lastSampleTime_ = 0;
    bool autoMoving_ = false;
    std::function<int64_t()> clock_;
    quillon::Vec2 moveStart_;
    quillon::Vec2 moveDelta_;
    float moveDuration_ = 0;
    float moveElapsed_ = 0;
};
