/*
 * Checks coordinates and measures between them with GeographicLib, turning invalid input into
 * fixed results instead of passing it on.
 */
#include "phone/sensors/Location.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace phone {

bool Coordinate::isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
           longitude >= -180 && longitude <= 180;
}

double distanceBetween(const Coordinate& a, const Coordinate& b) {
    if (!a.isValid() || !b.isValid()) return 0;
    double s12 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, s12);
    return s12;
}

double bearingBetween(const Coordinate& a, const Coordinate& b) {
    if (!a.isValid() || !b.isValid() || a == b) return -1;
    double azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude, a.longitude, b.latitude, b.longitude, azi1, azi2);
    // Inverse() gives azimuths from -180 to 180, so westward ones are negative: -90 becomes 270.
    return azi1 < 0 ? azi1 + 360 : azi1;
}

}  // namespace phone
