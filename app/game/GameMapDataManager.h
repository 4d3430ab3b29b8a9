#pragma once
// The journey: the cities and route segments of "map_china.xml" and where the player stands on
// the route (the city last reached and the distance run on the segment after it), kept in the
// game state store. Owned by the map layer, which builds its markers and lines from it. Map
// points are in points of the 2622 x 1800 map, origin at its lower left corner. Engine thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/game/GameMapInfoStore.h"
#include "quillon/math/QLVec2.h"

struct City {
    quillon::Vec2 position;
    quillon::Vec2 buildingPosition;
    quillon::Vec2 textPosition;
    bool arrived = false;
    int distanceToNext = 0;
    City* next = nullptr;
    City* prev = nullptr;
    int id = 0;
    std::string name;
    std::string building;
    std::string nameCn;
    std::string buildingRes;
    std::string cityCardResName;
};

struct CityLine {
    int distance = 0;
    City* start = nullptr;
    City* end = nullptr;
};

class GameMapDataManager;

// Reads the city map file (found through the search paths) into the manager; false when it is
// missing or no XML (the manager then holds no cities). Cities without an id, and segments
// naming a city the map lacks, are skipped.
bool loadCityMapXml(const std::string& fileName, GameMapDataManager* manager);
// The same from the file's text.
bool loadCityMapXmlText(const std::string& text, GameMapDataManager* manager);

class GameMapDataManager {
public:
    static constexpr const char* kCityMapFileName = "map_china.xml";
    static constexpr int kDefaultMaxEnergy = 3500;

    GameMapDataManager();
    // Saves the state first.
    ~GameMapDataManager();
    GameMapDataManager(const GameMapDataManager&) = delete;
    GameMapDataManager& operator=(const GameMapDataManager&) = delete;

    // Reads the city map and the game state and places the player.
    void load();

    // Takes the city; a later one of the same id replaces it.
    void addCity(std::unique_ptr<City> city);
    // Links start -> end; false when either id is unknown.
    bool connectCities(int startId, int endId, int distance);
    // The city no segment ends at becomes the start (and current) city; of several, the one
    // with the lowest id, so the choice never depends on the map's order.
    void findStartCity();

    void forEachCity(const std::function<void(City*)>& callback) const;
    void forEachLine(const std::function<void(CityLine*)>& callback) const;

    void getRolePosition(quillon::Vec2& out) const;
    void getFriendPosition(quillon::Vec2& out, int cityId, int distance) const;
    // Moves the player by `distance`: reaching the next city ends the move there (the rest of
    // the distance is dropped, so one run reaches at most one city). Saves the route. Out is
    // (-1, -1), and nothing changes, at the last city.
    void advance(int distance, quillon::Vec2& out);
    bool willArrive(int distance) const;

    int getProgressPercent() const;
    bool isRouteEnd() const;
    City* getCurrentCity() const { return current_; }
    City* getFirstCity() const { return first_; }
    City* getCity(int id) const;
    // Neither counts the start city; a map without cities has none of either (0, not -1).
    int getArrivedCityCount() const { return arrivedCount_ > 0 ? arrivedCount_ - 1 : 0; }
    int getTargetCityCount() const { return cities_.empty() ? 0 : static_cast<int>(cities_.size()) - 1; }
    int getSegmentDistance() const { return segmentDistance_; }

    int getEnergyValue() const;
    // Without a state record (no readable state file) nothing is kept.
    void setEnergyValue(int value);
    int getMaxEnergy() const;

    std::string getToken() const;
    bool isNewUser() const;
    int getSex() const;
    std::string getLogoUrl() const;

    ArrialCity* getArrialCity(int cityId) const;
    // Takes the record; a city the map lacks keeps its record (it names nothing on the map).
    void addArrialCity(std::unique_ptr<ArrialCity> record);

    GameMapInfoStore* store() const { return store_.get(); }

private:
    void saveRoute();
    static quillon::Vec2 pointOnSegment(const City* city, int distance);
    // `distance` brought onto the segment after `city`: from 0 to its length.
    static int onSegment(const City* city, long long distance);

    City* first_ = nullptr;
    City* current_ = nullptr;
    std::unordered_map<int, std::unique_ptr<City>> cities_;
    std::unordered_map<std::string, std::unique_ptr<CityLine>> lines_;
    int segmentDistance_ = 0;
    int arrivedCount_ = 0;
    std::unique_ptr<GameMapInfoStore> store_;
};
