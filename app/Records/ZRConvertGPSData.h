#pragma once
// The conversions every run uses: whole seconds per kilometre, the pace text shown and uploaded
// for a run, and the kilocalories of one step of a track. Stateless class operations.
#include <cstdint>
#include <string>

class ZRConvertGPSData {
public:
    // Whole seconds per kilometre; 0 under 100 m, for no distance or a distance that is not a
    // number. The distance is first rounded to whole centimetres.
    static int32_t convertSecond(double metres, double seconds);
    // The pace m'ss" per kilometre; 00'00" when there is no pace (under one second per km).
    static std::string paceSpeed(double metres, double seconds);
    // Kilocalories of one step: the activity factor of the speed (interpolated over the table,
    // kcal per kg per hour, in single precision) × weight × time ÷ 3600, then scaled by the climb
    // over the step's distance.
    static double convertCal(double seconds, double deltaDistance, double speed, double deltaAltitude, double weight);
    // The activity factor for a speed in metres per second.
    static float activityFactor(double speed);

    static constexpr const char* kNoPace = "00'00\"";
};
