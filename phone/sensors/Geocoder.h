#pragma once
// Offline reverse geocoding over the table of places the app ships ("places.json" in the
// bundle: an array of {"name", "province", "city", "district", "latitude", "longitude"}).
//
// A request answers, on the main run loop and never inside the caller, the place nearest to the
// coordinate when it lies within the radius, or an error: NoResult (8) when none does, Invalid
// (2) for a coordinate off the globe, Unavailable (1) when the table cannot be read. Main thread
// only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Error.h"
#include "phone/sensors/Location.h"

namespace phone {

// The address of a place (the parts the app reads).
struct Placemark {
    std::string name;
    std::string country = "中国";
    std::string province;
    std::string city;
    std::string district;
    Coordinate coordinate;  // the place's own centre
    double distance = 0;    // metres from the asked coordinate
};

class Geocoder {
public:
    static constexpr const char* kErrorDomain = "phone.geocoder";
    enum ErrorCode : int64_t { Unavailable = 1, Invalid = 2, NoResult = 8 };
    static constexpr double kDefaultRadius = 50000;  // metres

    using Completion = std::function<void(const std::optional<Placemark>&, const std::optional<Error>&)>;

    // Reads the bundle's "places.json" on the first request.
    Geocoder();
    // Reads the given table instead (tests, hosts). Throws phone::Exception (Unavailable) when it
    // cannot be read or holds a malformed row.
    explicit Geocoder(const std::string& placesPath);

    // The search and geocoding service's key, handed in by the app at launch (the table here
    // needs none); never logged.
    static void setApiKey(const std::string& key);
    static const std::string& apiKey();

    double radius() const { return radius_; }
    void setRadius(double metres) { radius_ = metres; }

    void reverseGeocodeLocation(const Coordinate& coordinate, Completion completion);
    // Drops the answer of a request still on its way (its completion is not called).
    void cancelGeocode();

    // The table as read (loading it on first use; empty when it cannot be read).
    const std::vector<Placemark>& places();

private:
    bool load(std::string* error);

    std::string path_;
    bool loaded_ = false;
    std::vector<Placemark> places_;
    double radius_ = kDefaultRadius;
    std::shared_ptr<uint64_t> generation_ = std::make_shared<uint64_t>(0);
};

}  // namespace phone
