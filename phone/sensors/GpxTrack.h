#pragma once
// Recorded tracks in GPX 1.1 (the format most watches and track tools export; gpsbabel converts
// the others).
//
// Reading takes the points of every track segment (<trk><trkseg><trkpt>), then of every route
// (<rte><rtept>), in file order. GPX has no speed or accuracy: a point's speed is the distance
// from the point before over the time between them (from the next one for the first point),
// its course the bearing from the point before, its horizontal accuracy 5 m × <hdop> (5 m
// without one) and its vertical accuracy 5 m × <vdop> (7.5 m with <ele> and no vdop, -1
// without <ele>). A point without <time> comes 1 s after the one before.
#include <string>
#include <vector>

#include "phone/sensors/Location.h"

namespace phone {

class GpxTrack {
public:
    static constexpr const char* kErrorDomain = "phone.gpx";
    enum ErrorCode : int64_t { FileNotFound = 1, Malformed = 2, NoPoints = 3, TooManyPoints = 4 };

    // The most points a track holds: a fix a second for 55 hours, past the longest races run in
    // one go (a day's ultramarathon holds some 100,000). A million points took 1.5 GB to read.
    static constexpr size_t kMaxPoints = 200000;

    // Throws phone::Exception: FileNotFound, Malformed (not XML, not <gpx>, a point without a
    // valid lat/lon, an unreadable time), NoPoints, TooManyPoints (more than kMaxPoints point
    // elements, told before the document is built; a file is read no further).
    static std::vector<Location> readFile(const std::string& path);
    static std::vector<Location> readString(const std::string& xml);

    // A GPX 1.1 document of one track segment holding `points` (lat, lon, ele, time in UTC with
    // milliseconds, hdop from the horizontal accuracy).
    static std::string write(const std::vector<Location>& points, const std::string& name = std::string());
};

}  // namespace phone
