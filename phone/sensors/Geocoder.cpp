/*
 * Answers a coordinate with the nearest row of a table of places held in memory. The table is read
 * once, on first use or in the constructor that takes a path, and both lookups and places() go
 * through that same load. A lookup does its search at once but posts the outcome to the main run
 * loop, tagged with a shared counter that cancelling moves on.
 */
#include "phone/sensors/Geocoder.h"

#include <fstream>
#include <sstream>

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Json.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/RunLoop.h"

namespace phone {

Geocoder::Geocoder() = default;

Geocoder::Geocoder(const std::string& placesPath) : path_(placesPath) {
    std::string error;
    if (!load(&error)) throw Exception(kErrorDomain, Unavailable, error);
}

// A failed read leaves loaded_ false, so the next request tries the file again; after a success
// the file is not read again.
bool Geocoder::load(std::string* error) {
    if (loaded_) return true;
    std::string path = path_.empty() ? AppFolders::pathForResource("places", "json") : path_;
    if (path.empty()) {
        *error = "the bundle has no places.json";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Json table = parseJsonText(bytes.str());
    if (!table.is_array()) {
        *error = path + " is not an array of places";
        return false;
    }
    // Rows gather in a local vector and move into places_ only once the whole table has passed, so
    // one bad row leaves no half-read table behind.
    std::vector<Placemark> places;
    for (const Json& row : table) {
        Placemark p;
        if (!row.is_object() || !row.contains("latitude") || !row.contains("longitude") ||
            !row["latitude"].is_number() || !row["longitude"].is_number() || !row.contains("city")) {
            *error = path + " holds a place without a city and a position";
            return false;
        }
        p.coordinate = {row["latitude"].get<double>(), row["longitude"].get<double>()};
        if (!p.coordinate.isValid()) {
            *error = path + " holds a place off the globe";
            return false;
        }
        p.name = row.value("name", std::string());
        p.province = row.value("province", std::string());
        p.city = row.value("city", std::string());
        p.district = row.value("district", std::string());
        // A row without a country keeps the default set in Placemark.
        if (row.contains("country")) p.country = row.value("country", p.country);
        places.push_back(std::move(p));
    }
    places_ = std::move(places);
    loaded_ = true;
    return true;
}

const std::vector<Placemark>& Geocoder::places() {
    std::string error;
    if (!load(&error)) Logger::shared().error("geocoder: " + error);
    return places_;
}

void Geocoder::reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) {
    std::optional<Placemark> found;
    std::optional<Error> error;
    std::string why;
    if (!coordinate.isValid()) {
        error = Error(kErrorDomain, Invalid, "the coordinate is off the globe");
    } else if (!load(&why)) {
        error = Error(kErrorDomain, Unavailable, why);
    } else {
        const Placemark* best = nullptr;
        double bestDistance = 0;
        for (const Placemark& p : places_) {
            double d = distanceBetween(coordinate, p.coordinate);
            // The strict comparison keeps the earlier row when two lie equally far away.
            if (!best || d < bestDistance) {
                best = &p;
                bestDistance = d;
            }
        }
        // The radius is inclusive: at the default, a place 50000 m away is still an answer and one
        // at 50001 m gives NoResult.
        if (best && bestDistance <= radius_) {
            found = *best;
            found->distance = bestDistance;
        } else {
            error = Error(kErrorDomain, NoResult, "no known place near the coordinate");
        }
    }
    uint64_t gen = *generation_;
    // The weak pointer lets the posted answer notice that the geocoder is gone, and the copied
    // number that a cancel came in between.
    std::weak_ptr<uint64_t> weak = generation_;
    RunLoop::main().post([weak, gen, found, error, completion] {
        auto g = weak.lock();
        if (!g || *g != gen || !completion) return;
        completion(found, error);
    });
}

// Requests made after this copy the new number, so only those already waiting are dropped.
void Geocoder::cancelGeocode() { ++*generation_; }

namespace {
std::string& geocoderApiKey() {
    static std::string key;
    return key;
}
}  // namespace
void Geocoder::setApiKey(const std::string& key) { geocoderApiKey() = key; }
const std::string& Geocoder::apiKey() { return geocoderApiKey(); }

}  // namespace phone
