/*
 * Puts a city's point, labels and building on the map layer and passes taps on them to a callback.
 * The init call must come first, because setCity and setLocked use the point button without a
 * check. After that setCity picks the look from the city's record, while unlock and showBuilding
 * change it later. The click handlers hold a plain pointer to this object, so it has to outlive
 * the taps on its widgets.
 */
#include "app/game/CityNode.h"

#include "app/game/GameMapDataManager.h"
#include "app/game/MapLayer.h"
#include "quillon/2d/QLActionEase.h"
#include "quillon/2d/QLActionInstant.h"
#include "quillon/2d/QLActionInterval.h"
#include "quillon/ui/UIButton.h"
#include "quillon/ui/UIText.h"

namespace {
constexpr int kCityZ = 5;
const quillon::Color4B kNameColor(72, 72, 77, 255);
}  // namespace

bool CityNode::init(MapLayer* layer) {
    layer_ = layer;
    pointButton_ = quillon::ui::Button::create("cityPoint.png");
    if (!pointButton_) return false;
    pointButton_->addClickEventListener([this](quillon::Ref* sender) { onClick(sender); });
    locked_ = false;
    layer_->addChild(pointButton_, kCityZ);
    return true;
}

void CityNode::setCity(City* city) {
    if (!city) return;
    city_ = city;
    // Id 0 is the start of the route: it gets its own picture standing on its bottom centre, no
    // press zoom, and neither names nor a building.
    if (city->id != 0) {
        if (city->arrived) {
            setLocked(false);
            addBuilding();
        } else {
            setLocked(true);
        }
        addNames();
    } else {
        pointButton_->loadTextureNormal("beginPoint.png");
        pointButton_->setAnchorPoint(quillon::Vec2(0.5f, 0));
        pointButton_->setZoomScale(0);
    }
    pointButton_->setPosition(city->position);
}

void CityNode::setCallbacks(CityCallback onTap, CityCallback afterBuilding) {
    onTap_ = std::move(onTap);
    afterBuilding_ = std::move(afterBuilding);
}

void CityNode::setLocked(bool locked) {
    // Matches the state init leaves: the open picture and locked_ false, so setLocked(false) right
    // after init changes nothing.
    if (locked == locked_) return;
    if (locked) {
        pointButton_->setZoomScale(0);
        pointButton_->loadTextureNormal("map_lock.png");
    } else {
        pointButton_->loadTextureNormal("cityPoint.png");
        pointButton_->setZoomScale(0.1f);
    }
    locked_ = locked;
}

void CityNode::addBuilding() {
    // One building at most. If the button could not be created, building_ stays null and a later
    // call tries again.
    if (building_ || !city_) return;
    building_ = quillon::ui::Button::create(city_->buildingRes);
    if (!building_) return;
    building_->addClickEventListener([this](quillon::Ref* sender) { onClick(sender); });
    building_->setPosition(city_->buildingPosition);
    layer_->addChild(building_, kCityZ);
}

void CityNode::showBuilding() {
    addBuilding();
    if (!building_) return;
    building_->setVisible(true);
    showBuildingAnimation();
}

void CityNode::showBuildingAnimation() {
    if (!building_) return;
    building_->setScale(0);
    // The action gets copies of the city pointer and the callback, so a later setCallbacks does
    // not alter a pop already running.
    City* city = city_;
    auto callback = afterBuilding_;
    auto* pop = quillon::Sequence::create(quillon::EaseElasticIn::create(quillon::ScaleTo::create(1, 1), 0.3f),
                                          quillon::CallFunc::create([callback, city] {
                                              if (callback) callback(city);
                                          }),
                                          nullptr);
    pop->setTag(1);
    building_->runAction(pop);
}

void CityNode::addNames() {
    if (!city_) return;
    auto* holder = quillon::Node::create();
    auto* upper = quillon::ui::Text::create();
    // Anchored by its bottom edge at 1, with the lower label hung by its top edge at -1, so a gap
    // of 2 stays around textPosition whatever the font heights.
    upper->setAnchorPoint(quillon::Vec2(0.5f, 0));
    upper->setPosition(quillon::Vec2(0, 1));
    upper->setFontSize(30);
    upper->setTextColor(kNameColor);
    upper->setString(city_->name);
    holder->addChild(upper);
    auto* lower = quillon::ui::Text::create();
    lower->setAnchorPoint(quillon::Vec2(0.5f, 1));
    lower->setPosition(quillon::Vec2(0, -1));
    lower->setFontSize(16);
    lower->setTextColor(kNameColor);
    lower->setString(city_->nameCn);
    holder->addChild(lower);
    holder->setPosition(city_->textPosition);
    layer_->addChild(holder, kCityZ);
}

void CityNode::onClick(quillon::Ref*) {
    // Runs for locked cities too, and with a null city before setCity.
    if (onTap_) onTap_(city_);
}
