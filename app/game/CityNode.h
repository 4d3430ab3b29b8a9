#pragma once
// The marker of one city on the game map: its point (locked, reached, or the start of the
// route), its two name labels and, once reached, its building. A plain object owned by the map
// layer; its widgets are children of the map layer. Engine thread only.
#include <functional>

struct City;
class MapLayer;

namespace quillon {
class Ref;
namespace ui {
class Button;
}
}  // namespace quillon

class CityNode {
public:
    using CityCallback = std::function<void(City*)>;

    CityNode() = default;
    ~CityNode() = default;
    CityNode(const CityNode&) = delete;
    CityNode& operator=(const CityNode&) = delete;

    bool init(MapLayer* layer);
    void setCity(City* city);
    void setCallbacks(CityCallback onTap, CityCallback afterBuilding);
    void setLocked(bool locked);
    void unlock() { setLocked(false); }
    void addBuilding();
    void showBuilding();
    void showBuildingAnimation();
    void addNames();
    void onClick(quillon::Ref* sender);

    City* getCity() const { return city_; }
    bool isLocked() const { return locked_; }
    quillon::ui::Button* getPointButton() const { return pointButton_; }
    quillon::ui::Button* getBuilding() const { return building_; }

private:
    City* city_ = nullptr;
    bool locked_ = false;
    CityCallback onTap_;
    CityCallback afterBuilding_;
    quillon::ui::Button* pointButton_ = nullptr;
    quillon::ui::Button* building_ = nullptr;
    MapLayer* layer_ = nullptr;
};
