/*
 * Converts GPX text to location fixes and back. Both readers count point tags in the raw text
 * first, then hand it to one parser that copies the points out of the XML tree, fills in absent
 * times, and last derives speed and course, which need the finished times of both neighbours.
 * Problems with the input leave as exceptions through one helper, so a caller gets a whole track
 * or none. Writing goes the other way and keeps position, altitude, time and horizontal accuracy,
 * but not speed, course or vertical accuracy.
 */
#include "phone/sensors/GpxTrack.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "phone/foundation/Error.h"

namespace phone {

namespace gpx_track {

// Used in both directions: an hdop of 1.6 reads as 8 m, and 8 m is written as 1.60.
constexpr double kMetresPerDop = 5.0;

[[noreturn]] void fail(int64_t code, const std::string& message) {
    throw Exception(GpxTrack::kErrorDomain, code, message);
}

// "2026-05-03T06:30:00Z", with optional fractions and a "+08:00" style offset.
bool parseTime(const char* text, double& out) {
    int y, mo, d, h, mi;
    double s;
    int n = 0;
    // %n does not count towards the result, so a full match is six; it leaves in n where the zone
    // suffix starts.
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%lf%n", &y, &mo, &d, &h, &mi, &s, &n) != 6) return false;
    // Written so that "nan" seconds (which %lf reads) fail too.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || !(s >= 0 && s < 61)) return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    // timegm takes the fields as UTC whatever the machine's time zone, and the seconds are added
    // apart so that their fraction survives.
    double t = static_cast<double>(timegm(&tm)) + s;
    const char* rest = text + n;
    if (*rest == 'Z' && rest[1] == '\0') {
        out = t;
        return true;
    }
    if (*rest == '\0') {  // no zone: GPX says UTC
        out = t;
        return true;
    }
    int oh = 0, om = 0;
    // The length test demands the full form: "+08:00" passes, while "+8:00" or trailing text is
    // refused.
    if ((*rest == '+' || *rest == '-') && std::sscanf(rest + 1, "%2d:%2d", &oh, &om) == 2 &&
        std::strlen(rest) == 6) {
        // Local time ahead of UTC has the offset taken off: 06:30 at +08:00 loses 28800 s and
        // becomes 22:30 UTC of the day before.
        double offset = oh * 3600.0 + om * 60.0;
        out = *rest == '+' ? t - offset : t + offset;
        return true;
    }
    return false;
}

// An absent or unparsable child reads as absent; "nan", "inf" or a value whose metres overflow
// is a malformed point, not a default.
bool childDouble(const tinyxml2::XMLElement* e, const char* name, double& out, double scale = 1) {
    const tinyxml2::XMLElement* c = e->FirstChildElement(name);
    if (!c || !c->GetText()) return false;
    double v = 0;
    if (c->QueryDoubleText(&v) != tinyxml2::XML_SUCCESS) return false;
    // The scaled value is tested because a finite number can still overflow once in metres: 1e308
    // times 5 is infinite. The value handed back is unscaled.
    if (!std::isfinite(v * scale)) fail(GpxTrack::Malformed, std::string("a <") + name + "> that is not a finite number");
    out = v;
    return true;
}

// Remembers whether the point had a time of its own, since a default timestamp could not be told
// from a real one.
struct RawPoint {
    Location fix;
    bool hasTime = false;
};

RawPoint readPoint(const tinyxml2::XMLElement* e) {
    RawPoint p;
    double lat = NAN, lon = NAN;
    if (e->QueryDoubleAttribute("lat", &lat) != tinyxml2::XML_SUCCESS ||
        e->QueryDoubleAttribute("lon", &lon) != tinyxml2::XML_SUCCESS) {
        fail(GpxTrack::Malformed, std::string("a <") + e->Name() + "> without lat and lon");
    }
    p.fix.coordinate = {lat, lon};
    if (!p.fix.coordinate.isValid()) fail(GpxTrack::Malformed, "a point outside the globe");
    double ele = 0, hdop = 0, vdop = 0;
    bool hasEle = childDouble(e, "ele", ele);
    p.fix.altitude = hasEle ? ele : 0;
    // An hdop of zero or less counts as none and gives 5 m, so a point that was read never has a
    // negative, "not known" accuracy.
    p.fix.horizontalAccuracy = childDouble(e, "hdop", hdop, kMetresPerDop) && hdop > 0 ? hdop * kMetresPerDop : kMetresPerDop;
    // The vdop is read before hasEle is looked at, so a non-finite one is refused even in a point
    // without an altitude.
    if (childDouble(e, "vdop", vdop, kMetresPerDop) && vdop > 0 && hasEle) {
        p.fix.verticalAccuracy = vdop * kMetresPerDop;
    } else {
        p.fix.verticalAccuracy = hasEle ? 1.5 * kMetresPerDop : -1;
    }
    if (const tinyxml2::XMLElement* t = e->FirstChildElement("time")) {
        double ts = 0;
        // Leaving <time> out is allowed, but an empty or garbled one refuses the whole track.
        if (!t->GetText() || !parseTime(t->GetText(), ts)) fail(GpxTrack::Malformed, "an unreadable <time>");
        p.fix.timestamp = Date(ts);
        p.hasTime = true;
    }
    return p;
}

// The point elements that start in text[from, to): "<trkpt" and "<rtept" (in comments too,
// which only counts a few too many).
size_t pointTags(const std::string& text, size_t from, size_t to) {
    // Only the start of a tag has to lie before `to`; its name may run past it. At the end of the
    // text compare() sees fewer than six characters, which is simply no match.
    size_t n = 0;
    for (size_t at = text.find('<', from); at != std::string::npos && at < to; at = text.find('<', at + 1))
        if (text.compare(at, 6, "<trkpt") == 0 || text.compare(at, 6, "<rtept") == 0) ++n;
    return n;
}

[[noreturn]] void tooMany(const std::string& what) {
    fail(GpxTrack::TooManyPoints, what + " holds more than " + std::to_string(GpxTrack::kMaxPoints) +
                                      " points, the most a track is read with");
}

std::vector<Location> readTrack(const std::string& xml);

}  // namespace gpx_track

std::vector<Location> GpxTrack::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) gpx_track::fail(FileNotFound, "no track file at " + path);
    // Read a block at a time and counted as it comes: a track too long is refused before the
    // rest of its file is read.
    std::string bytes;
    size_t points = 0, counted = 0;
    std::vector<char> block(size_t(1) << 20);
    // The last, shorter block makes read() fail but still leaves a count above zero, so it is
    // taken in too; the read after it yields nothing and ends the loop.
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0) {
        bytes.append(block.data(), size_t(in.gcount()));
        // A tag cut at the block's end is counted with the next block.
        const size_t upTo = bytes.size() >= 5 ? bytes.size() - 5 : 0;
        if (upTo > counted) {
            points += gpx_track::pointTags(bytes, counted, upTo);
            counted = upTo;
        }
        if (points > kMaxPoints) gpx_track::tooMany("the track file " + path);
    }
    if (points + gpx_track::pointTags(bytes, counted, bytes.size()) > kMaxPoints)
        gpx_track::tooMany("the track file " + path);
    return gpx_track::readTrack(bytes);
}

std::vector<Location> GpxTrack::readString(const std::string& xml) {
    if (gpx_track::pointTags(xml, 0, xml.size()) > kMaxPoints) gpx_track::tooMany("the track");
    return gpx_track::readTrack(xml);
}

std::vector<Location> gpx_track::readTrack(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) fail(GpxTrack::Malformed, "not an XML document");
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "gpx") != 0) fail(GpxTrack::Malformed, "not a GPX document");

    // The points are copied by value, so nothing returned depends on the XML document, which goes
    // away with this function.
    std::vector<RawPoint> raw;
    for (auto* trk = root->FirstChildElement("trk"); trk; trk = trk->NextSiblingElement("trk"))
        for (auto* seg = trk->FirstChildElement("trkseg"); seg; seg = seg->NextSiblingElement("trkseg"))
            for (auto* pt = seg->FirstChildElement("trkpt"); pt; pt = pt->NextSiblingElement("trkpt"))
                raw.push_back(readPoint(pt));
    for (auto* rte = root->FirstChildElement("rte"); rte; rte = rte->NextSiblingElement("rte"))
        for (auto* pt = rte->FirstChildElement("rtept"); pt; pt = pt->NextSiblingElement("rtept"))
            raw.push_back(readPoint(pt));
    if (raw.empty()) fail(GpxTrack::NoPoints, "the track has no points");

    std::vector<Location> out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        Location fix = raw[i].fix;
        // Works from the already filled output, so gaps add up: after a point at 10:00:00, two
        // without a time get 10:00:01 and 10:00:02. A first point without one starts at 1970.
        if (!raw[i].hasTime) fix.timestamp = i == 0 ? Date(0) : out.back().timestamp.addingTimeInterval(1);
        out.push_back(fix);
    }
    // Speed and course from the neighbours; a step back in time or no time gives no speed.
    for (size_t i = 0; i < out.size(); ++i) {
        // A lone point has no neighbour and keeps the -1 defaults for speed and course.
        if (out.size() < 2) break;
        // The first point looks ahead to the second and every other looks back, so points 0 and 1
        // share one pair and get the same speed and course.
        size_t a = i == 0 ? 0 : i - 1;
        size_t b = i == 0 ? 1 : i;
        double dt = out[b].timestamp.timeIntervalSince(out[a].timestamp);
        // Repeated timestamps give a dt of 0, which must not be divided by; 30 m covered in 10 s
        // gives 3 m/s.
        out[i].speed = dt > 0 ? distanceBetween(out[a].coordinate, out[b].coordinate) / dt : -1;
        out[i].course = bearingBetween(out[a].coordinate, out[b].coordinate);
    }
    return out;
}

std::string GpxTrack::write(const std::vector<Location>& points, const std::string& name) {
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    auto* gpx = doc.NewElement("gpx");
    gpx->SetAttribute("version", "1.1");
    gpx->SetAttribute("creator", "zestrel");
    gpx->SetAttribute("xmlns", "http://www.topografix.com/GPX/1/1");
    doc.InsertEndChild(gpx);
    auto* trk = gpx->InsertNewChildElement("trk");
    if (!name.empty()) trk->InsertNewChildElement("name")->SetText(name.c_str());
    auto* seg = trk->InsertNewChildElement("trkseg");
    char buf[64];
    for (const Location& p : points) {
        auto* pt = seg->InsertNewChildElement("trkpt");
        // Seven decimals of a degree of latitude are about a centimetre on the ground.
        std::snprintf(buf, sizeof buf, "%.7f", p.coordinate.latitude);
        pt->SetAttribute("lat", buf);
        std::snprintf(buf, sizeof buf, "%.7f", p.coordinate.longitude);
        pt->SetAttribute("lon", buf);
        std::snprintf(buf, sizeof buf, "%.1f", p.altitude);
        pt->InsertNewChildElement("ele")->SetText(buf);
        double t = p.timestamp.timeIntervalSince1970();
        // floor, unlike a plain cast, keeps the fraction positive before 1970: -0.25 s becomes
        // second -1 and 750 ms.
        std::time_t whole = static_cast<std::time_t>(std::floor(t));
        int ms = static_cast<int>(std::lround((t - static_cast<double>(whole)) * 1000));
        // Rounding can reach a full second: 12.9996 s gives 1000 ms, which is carried to 13.000
        // because the field has three digits.
        if (ms == 1000) {
            ++whole;
            ms = 0;
        }
        std::tm tm{};
        gmtime_r(&whole, &tm);
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
        pt->InsertNewChildElement("time")->SetText(buf);
        // An unknown or zero accuracy is left out, and reading the track back then gives 5 m.
        if (p.horizontalAccuracy > 0) {
            std::snprintf(buf, sizeof buf, "%.2f", p.horizontalAccuracy / gpx_track::kMetresPerDop);
            pt->InsertNewChildElement("hdop")->SetText(buf);
        }
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

}  // namespace phone
