#pragma once
// The game's side of "game_map_info", the game state the app writes into the user's folder: read
// whole into records at the map's set-up, changed by the journey model, written back whole after
// every move. The session token is not part of it: the game gets it in memory
// (gameSessionToken), so it is neither read from nor written to the file. Engine thread only.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

struct MapInfo {
    int energyValue = 0;
    int vDistance = 0;
    std::string cityName;
    int cityId = 0;
    std::string nextCityName;
    int nextCityId = 0;
};

struct PropsInfo {
    int id = 0;
    int step = 0;
};

// A reached city's figures, as the route reply and the run reply give them.
struct ArrialCity {
    int cityId = -1;
    int days = 0;
    double exceed = 0;
    int tRanking = 0;
    std::string cityName;
};

class GameMapInfoStore {
public:
    GameMapInfoStore();
    ~GameMapInfoStore();
    GameMapInfoStore(const GameMapInfoStore&) = delete;
    GameMapInfoStore& operator=(const GameMapInfoStore&) = delete;

    // Reads the file found through the search paths, after removing the half-written copies
    // an interrupted save of another process left beside it. A missing or empty file logs
    // "map data parse error: %d ", a bad one (not JSON, nested too deep, a number out of range)
    // one line naming the file; either leaves the store as it was. Members of another type than
    // expected count as absent.
    void load();
    // The same from the file's text.
    void loadFromText(const std::string& text);
    // Writes the store back to the file where it was found, whole or not at all (a temporary
    // file renamed into place). Nothing is written without one in the search paths (the app
    // makes the file), nor by a store that did not load it (a state it never read must not
    // replace the app's file), nor when the text cannot be written (a non-finite number).
    void save();
    bool isLoaded() const { return loaded_; }
    // The session token, from memory.
    std::string getToken() const;

    std::unique_ptr<MapInfo> mapInfo;
    std::unique_ptr<PropsInfo> propsInfo;
    bool isPopup = false;
    int maxEnergy = 0;
    int sex = 0;
    std::string logoUrl;
    bool newUser = false;
    std::unordered_map<int, std::unique_ptr<ArrialCity>> arrivals;

private:
    static void removeStaleTemporaryFiles(const std::string& path);
    bool loaded_ = false;
    using Writer = rapidjson::Document;
    static void addJsonMember(Writer& doc, rapidjson::Value& object, const char* name, const std::string& value);
    static void addJsonIntMember(Writer& doc, rapidjson::Value& object, const char* name, int value);
    static void addJsonDoubleMember(Writer& doc, rapidjson::Value& object, const char* name, double value);

public:
    // The text save() writes; none when a value has no JSON form.
    std::optional<std::string> toJson() const;
};
