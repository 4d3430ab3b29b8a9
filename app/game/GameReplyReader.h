#pragma once
// The game scene's readers of outside text: the two game API replies and the companions' file
// "game_friends_show". Each takes the text as it came and answers plain values; the HUD and the
// map layer apply them. Text that does not read (not JSON, nested too deep) gets one log line
// naming what it was and reads as unreadable. Members of another type than expected count as
// absent, and so does a number out of range (with a log line naming it).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game/MapFriendInfo.h"

// A "gameRun.shtml" reply.
struct GameRunReply {
    enum class Kind { Unreadable, Failed, Read };
    Kind kind = Kind::Unreadable;
    // Failed ("result"."status" -1): "result"."msg", empty when it has none.
    std::string message;
    // Read: "gameResult"."runDistance", and whether "gameResult"."accountRoute" is an object.
    std::optional<int> runDistance;
    bool hasRoute = false;
    // The route's members, with the defaults a reply without them gets.
    int cityId = 0;
    int nextCityId = 0;
    int vDistance = -1;
    std::optional<int> tRanking;
    // Any JSON number: a percentage sent without a fraction ("12") is still that percentage.
    std::optional<double> exceed;
    std::optional<int> days;
    std::optional<int> energyValue;
};

// A "checkEnergy.shtml" reply.
struct CheckEnergyReply {
    enum class Kind { Unreadable, Failed, NoHint, Hint };
    Kind kind = Kind::Unreadable;
    std::string message;  // Failed: "result"."msg", empty when it has none
    std::string info;     // Hint: "checkenergy"."info"
    std::string city;     // Hint: "checkenergy"."city", "下一座城市" when it has none
};

class GameReplyReader {
public:
    // Companions read from the file at most. The picker chooses 10; a file listing thousands
    // (a broken or hostile server) would otherwise build a marker and a download for each.
    static constexpr size_t kMaxCompanions = 100;

    static GameRunReply readRun(const std::string& body);
    static CheckEnergyReply readCheckEnergy(const std::string& body);
    // The companions of {"show_friends": [...]} in file order, the first kMaxCompanions of them
    // (a log line says when more were listed); none for an empty or unreadable text.
    static std::vector<std::unique_ptr<MapFriendInfo>> readCompanions(const std::string& text);
};
