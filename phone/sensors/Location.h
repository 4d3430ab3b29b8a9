#pragma once
// A location fix and the distances between fixes.
//
// Distances and bearings are geodesics on the WGS-84 ellipsoid (metres, degrees clockwise from
// north), so they match what a phone's location service reports to within millimetres.
#include "phone/foundation/Date.h"

namespace phone {

struct Coordinate {
    double latitude = 0;   // degrees, -90..90
    double longitude = 0;  // degrees, -180..180

    // Latitude and longitude in range and not NaN.
    bool isValid() const;
    bool operator==(const Coordinate& o) const { return latitude == o.latitude && longitude == o.longitude; }
    bool operator!=(const Coordinate& o) const { return !(*this == o); }
};

// Geodesic distance in metres between two valid coordinates (0 when either is invalid).
double distanceBetween(const Coordinate& a, const Coordinate& b);
// Initial bearing from a to b in degrees 0..360 (-1 when either is invalid or they coincide).
double bearingBetween(const Coordinate& a, const Coordinate& b);

// One fix. Negative accuracies, course and speed mean "not known", as the location service says.
struct Location {
    Coordinate coordinate;
    double altitude = 0;             // metres above sea level
    double horizontalAccuracy = -1;  // metres; negative: the coordinate is invalid
    double verticalAccuracy = -1;    // metres; negative: the altitude is invalid
    double course = -1;              // degrees clockwise from north
    double speed = -1;               // metres per second
    Date timestamp;

    Location() = default;
    Location(Coordinate c, double alt, double hAcc, double vAcc, double crs, double spd, Date ts)
        : coordinate(c), altitude(alt), horizontalAccuracy(hAcc), verticalAccuracy(vAcc),
          course(crs), speed(spd), timestamp(ts) {}

    // Distance to `other` along the ellipsoid, metres (altitudes are not counted).
    double distanceFromLocation(const Location& other) const {
        return distanceBetween(coordinate, other.coordinate);
    }
};

}  // namespace phone
