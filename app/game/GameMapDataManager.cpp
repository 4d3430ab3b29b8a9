/*
 * Reads the city map into a linked chain of cities and moves the player along it, keeping the
 * position as a current city plus the distance run on the segment after it. The XML loader adds
 * the cities, links them by the segments and then picks the start city; load() runs it first, then
 * reads the stored state and walks the chain to mark the cities reached. Afterwards advance()
 * moves the position and has the store save it. Cities are owned by one map and named elsewhere by
 * raw pointers, so replacing one must re-point them.
 */
#include "app/game/GameMapDataManager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLFileUtils.h"

namespace {

// Leading white space, an optional sign, then the longest run of digits; 0 when no digit comes.
// Clamped to int.
int lenientInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        // Capped after each digit, so the multiplication cannot overflow however long the run is.
        // The cap is one past INT_MAX, which lets "-2147483648" come out as INT_MIN while
        // "2147483648" is clamped to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The longest prefix that reads as a decimal (digits, point and fraction, exponent); 0 otherwise.
double lenientDouble(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) number += *p++, ++digits;
    if (*p == '.') {
        number += *p++;
        while (std::isdigit(static_cast<unsigned char>(*p))) number += *p++, ++digits;
    }
    // A lone "-" or "." has no digit and gives 0; ".5" has one and reads as 0.5.
    if (digits == 0) return 0;
    if (*p == 'e' || *p == 'E') {
        std::string exponent(1, *p);
        const char* q = p + 1;
        if (*q == '+' || *q == '-') exponent += *q++;
        // The exponent joins the number only when a digit follows it: "3e2" gives 300, while "3em"
        // stays 3.
        if (std::isdigit(static_cast<unsigned char>(*q))) {
            while (std::isdigit(static_cast<unsigned char>(*q))) exponent += *q++;
            number += exponent;
        }
    }
    // strtod sees just the decimal text collected above, so "inf" or "nan" does not reach it and
    // "0x10" reads as 0. An overflow such as "1e999" comes back infinite and becomes 0.
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

int truncatedInt(double value) {
    // NaN is the one value that differs from itself; converting it to int would be undefined. The
    // clamp below guards the cast in the same way for large values; 3.9 gives 3 and -3.9 gives -3.
    if (!(value == value)) return 0;
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::string attribute(const tinyxml2::XMLElement* e, const char* name) {
    const char* value = e->Attribute(name);
    // Attribute() gives null for a missing attribute, and a std::string must not be built from
    // null.
    return value ? value : "";
}

quillon::Vec2 point(const tinyxml2::XMLElement* e, const char* x, const char* y) {
    return quillon::Vec2(static_cast<float>(lenientDouble(e->Attribute(x))), static_cast<float>(lenientDouble(e->Attribute(y))));
}

// The key keeps the direction: "3->7" and "7->3" are two segments.
std::string lineKey(int startId, int endId) { return std::to_string(startId) + "->" + std::to_string(endId); }

}  // namespace

bool loadCityMapXml(const std::string& fileName, GameMapDataManager* manager) {
    auto* files = quillon::FileUtils::getInstance();
    if (!manager || !files) return false;
    if (!loadCityMapXmlText(files->getStringFromFile(fileName), manager)) {
        quillon::log("city map %s unreadable", fileName.c_str());
        return false;
    }
    return true;
}

bool loadCityMapXmlText(const std::string& text, GameMapDataManager* manager) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!manager || text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement())
        return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    // Cities come before lines whatever their order in the file, because connectCities() refuses
    // an id it cannot find yet.
    if (const auto* citys = root->FirstChildElement("citys")) {
        for (const auto* e = citys->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (!e->Attribute("id")) continue;
            auto city = std::make_unique<City>();
            city->id = lenientInt(e->Attribute("id"));
            city->name = attribute(e, "name");
            city->nameCn = attribute(e, "nameCn");
            city->building = attribute(e, "building");
            city->buildingRes = attribute(e, "buildingRes");
            city->cityCardResName = attribute(e, "cityCardResName");
            city->position = point(e, "x", "y");
            city->buildingPosition = point(e, "buildingx", "buildingy");
            city->textPosition = point(e, "textX", "textY");
            manager->addCity(std::move(city));
        }
    }
    if (const auto* lines = root->FirstChildElement("citylines")) {
        for (const auto* e = lines->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const int start = lenientInt(e->Attribute("startCityId"));
            const int end = lenientInt(e->Attribute("endCityId"));
            // The distance may be written as a decimal and is cut to whole units, "120.7" to 120.
            // A missing city id reads as 0, so it is looked up as city 0. A refused line is logged
            // and the rest still load.
            if (!manager->connectCities(start, end, truncatedInt(lenientDouble(e->Attribute("distance")))))
                quillon::log("city line %d->%d names an unknown city", start, end);
        }
    }
    manager->findStartCity();
    return true;
}

GameMapDataManager::GameMapDataManager() = default;

GameMapDataManager::~GameMapDataManager() {
    // Energy and arrival records are changed in memory without a save of their own, so this is
    // their last chance to reach the disk. Without a load() there is no store and nothing to
    // write.
    if (store_) store_->save();
}

void GameMapDataManager::addCity(std::unique_ptr<City> city) {
    const int id = city->id;
    // A replaced city may still be named by the links of segments read before it.
    if (auto it = cities_.find(id); it != cities_.end()) {
        // All pointers to the old city must move before the assignment at the end destroys it. The
        // loader adds every city before it links any, so a repeated id in the file has no links to
        // move yet.
        City* old = it->second.get();
        for (auto& [key, line] : lines_) {
            if (line->start == old) line->start = city.get();
            if (line->end == old) line->end = city.get();
        }
        for (auto& [otherId, other] : cities_) {
            if (other->next == old) other->next = city.get();
            if (other->prev == old) other->prev = city.get();
        }
        if (first_ == old) first_ = city.get();
        if (current_ == old) current_ = city.get();
    }
    cities_[id] = std::move(city);
}

bool GameMapDataManager::connectCities(int startId, int endId, int distance) {
    City* start = getCity(startId);
    City* end = getCity(endId);
    // Both ids are checked before anything is changed, so a refused segment leaves the chain as it
    // was.
    if (!start || !end) return false;
    start->distanceToNext = distance;
    start->next = end;
    end->prev = start;
    auto line = std::make_unique<CityLine>();
    line->distance = distance;
    line->start = start;
    line->end = end;
    // The same pair read again replaces its line. A second segment out of one city re-points its
    // next to the later end, while both lines stay in the map.
    lines_[lineKey(startId, endId)] = std::move(line);
    return true;
}

void GameMapDataManager::findStartCity() {
    first_ = nullptr;
    for (const auto& [id, city] : cities_) {
        // With 4->2 and 2->9, city 4 is the one without a predecessor and becomes the start. If
        // the segments form a closed ring, no city qualifies and both pointers stay null.
        if (city->prev) continue;
        if (!first_ || city->id < first_->id) first_ = city.get();
    }
    current_ = first_;
}

City* GameMapDataManager::getCity(int id) const {
    auto it = cities_.find(id);
    return it == cities_.end() ? nullptr : it->second.get();
}

void GameMapDataManager::load() {
    // The map goes first: the stored city id can be placed only on a chain that exists. A map that
    // fails to load leaves no start city, and the walk below then does nothing.
    loadCityMapXml(kCityMapFileName, this);
    store_ = std::make_unique<GameMapInfoStore>();
    store_->load();
    int cityId = 1;
    segmentDistance_ = 0;
    if (store_->mapInfo) {
        cityId = store_->mapInfo->cityId;
        segmentDistance_ = store_->mapInfo->vDistance;
    }
    // Walk the chain; the guard stops at a chain that runs into a loop.
    arrivedCount_ = 0;
    City* found = nullptr;
    City* last = nullptr;
    std::vector<City*> chain;
    for (City* c = first_; c && chain.size() <= cities_.size(); c = c->next) {
        chain.push_back(c);
        // Cities up to and including the stored one count as reached, those after it do not. On
        // 1->2->3 with 2 stored, arrivedCount_ ends at 2, start city included.
        if (!found) {
            ++arrivedCount_;
            c->arrived = true;
            if (c->id == cityId) found = c;
        } else {
            c->arrived = false;
        }
        last = c;
    }
    if (found) {
        current_ = found;
    } else if (last) {
        // A stored city the map does not have: the route is beyond this map, so the player
        // stands at its last city (every city reached, nothing left to run) rather than at the
        // start with every city unlocked.
        current_ = last;
        segmentDistance_ = 0;
    }
    // The server's distance is one run on the segment: ±2^31 stood the role thousands of
    // segments off its road and the tip at "357913%".
    if (current_ && current_->next) segmentDistance_ = onSegment(current_, segmentDistance_);
}

int GameMapDataManager::onSegment(const City* city, long long distance) {
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
    // bounds. Taking a long long lets callers pass a sum before it is narrowed.
    return static_cast<int>(std::clamp<long long>(distance, 0, std::max(0, city->distanceToNext)));
}

void GameMapDataManager::forEachCity(const std::function<void(City*)>& callback) const {
    for (const auto& [id, city] : cities_) callback(city.get());
}

void GameMapDataManager::forEachLine(const std::function<void(CityLine*)>& callback) const {
    for (const auto& [key, line] : lines_) callback(line.get());
}

quillon::Vec2 GameMapDataManager::pointOnSegment(const City* city, int distance) {
    const City* next = city->next;
    if (!next) return city->position;
    // A zero-length segment stands at its start; a distance off the segment at its nearer end.
    if (city->distanceToNext <= 0) return city->position;
    const float total = static_cast<float>(city->distanceToNext);
    // Linear interpolation: 25 run of 100 between (0, 0) and (40, 80) gives (10, 20).
    return city->position + (next->position - city->position) * (static_cast<float>(onSegment(city, distance)) / total);
}

void GameMapDataManager::getRolePosition(quillon::Vec2& out) const {
    out = current_ ? pointOnSegment(current_, segmentDistance_) : quillon::Vec2(-1, -1);
}

void GameMapDataManager::getFriendPosition(quillon::Vec2& out, int cityId, int distance) const {
    const City* city = getCity(cityId);
    out = city ? pointOnSegment(city, distance) : quillon::Vec2(-1, -1);
}

bool GameMapDataManager::willArrive(int distance) const {
    // The same test by which advance() decides on arrival, so the two must change together.
    // Landing exactly on the segment's length counts as arriving, and the sum is widened so that
    // it cannot overflow.
    return current_ && current_->next &&
           static_cast<long long>(segmentDistance_) + distance >= current_->distanceToNext;
}

void GameMapDataManager::advance(int distance, quillon::Vec2& out) {
    if (!current_ || !current_->next) {
        out = quillon::Vec2(-1, -1);
        return;
    }
    const long long total = static_cast<long long>(segmentDistance_) + distance;
    // With 80 already run on a segment of 100, a run of 10 stops at 90, while a run of 30 enters
    // the next city at distance 0 and loses the extra 10. A negative run stops at 0 and does not
    // go back past the city.
    if (total < current_->distanceToNext) {
        segmentDistance_ = onSegment(current_, total);
        out = pointOnSegment(current_, segmentDistance_);
    } else {
        current_ = current_->next;
        current_->arrived = true;
        segmentDistance_ = 0;
        ++arrivedCount_;
        out = current_->position;
    }
    saveRoute();
}

void GameMapDataManager::saveRoute() {
    if (!store_) return;
    // The position lives in this class and reaches the stored record only here. At the last city
    // the next id is written as -1 with an empty name.
    if (MapInfo* info = store_->mapInfo.get(); info && current_) {
        info->cityId = current_->id;
        info->cityName = current_->name;
        info->nextCityId = current_->next ? current_->next->id : -1;
        info->nextCityName = current_->next ? current_->next->name : std::string();
        info->vDistance = segmentDistance_;
    }
    store_->save();
}

int GameMapDataManager::getProgressPercent() const {
    // A zero length would divide by zero. Otherwise the fraction is dropped: 150 of 400 is 37.5
    // and shows as 37.
    if (!current_ || !current_->next || current_->distanceToNext == 0) return 0;
    const float percent = static_cast<float>(segmentDistance_) / static_cast<float>(current_->distanceToNext) * 100.0f;
    return truncatedInt(percent);
}

bool GameMapDataManager::isRouteEnd() const { return current_ && !current_->next; }

int GameMapDataManager::getEnergyValue() const {
    return store_ && store_->mapInfo ? store_->mapInfo->energyValue : 0;
}

void GameMapDataManager::setEnergyValue(int value) {
    if (store_ && store_->mapInfo) store_->mapInfo->energyValue = value;
}

int GameMapDataManager::getMaxEnergy() const {
    // A stored maximum of 0 counts as unset and gives the default.
    return store_ && store_->maxEnergy != 0 ? store_->maxEnergy : kDefaultMaxEnergy;
}

std::string GameMapDataManager::getToken() const { return store_ ? store_->getToken() : std::string(); }
bool GameMapDataManager::isNewUser() const { return store_ && store_->newUser; }
int GameMapDataManager::getSex() const { return store_ ? store_->sex : 0; }
std::string GameMapDataManager::getLogoUrl() const { return store_ ? store_->logoUrl : std::string("res/default_logo.png"); }

ArrialCity* GameMapDataManager::getArrialCity(int cityId) const {
    if (!store_) return nullptr;
    auto it = store_->arrivals.find(cityId);
    // The store keeps ownership; a pointer obtained here ends when a record for the same city
    // replaces it.
    return it == store_->arrivals.end() ? nullptr : it->second.get();
}

void GameMapDataManager::addArrialCity(std::unique_ptr<ArrialCity> record) {
    if (!record || !store_) return;
    // The map's name wins over the one in the record, which stays when the map has no such city.
    if (City* city = getCity(record->cityId)) record->cityName = city->name;
    const int id = record->cityId;
    store_->arrivals[id] = std::move(record);
}
