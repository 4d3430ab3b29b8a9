/*
 * Derives pace text and calorie figures from distance, time, speed and altitude. Pace goes through
 * convertSecond, calories through an interpolated activity factor.
 */
#include "app/Records/ZRConvertGPSData.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kSpeeds[21] = {0,     0.223, 0.447, 0.67,  0.894, 1.117, 1.341, 1.564, 1.788, 2.011, 2.235,
                                2.332, 2.682, 2.98,  3.155, 3.352, 3.576, 3.831, 4.126, 4.47,  4.876};
constexpr double kFactors[21] = {1.2, 1.5,  1.8,  2.1,  2.5,  3.0,  3.3,  3.8,  5.0,  6.3, 8.0,
                                 9.0, 10.0, 11.0, 11.5, 12.5, 13.5, 14.0, 15.0, 16.0, 18.0};
}  // namespace

int32_t ZRConvertGPSData::convertSecond(double metres, double seconds) {
    double km = std::round(metres * 100) / 100000;
    // The negated tests also catch NaN. Less than 100 metres gives 0, which paceSpeed shows as
    // kNoPace.
    if (!(km > 0) || !(metres >= 100)) return 0;
    double s = std::floor(seconds / km);
    if (!std::isfinite(s)) return 0;
    return static_cast<int32_t>(s);
}

std::string ZRConvertGPSData::paceSpeed(double metres, double seconds) {
    // 5000 metres in 1500 seconds give 300 seconds per kilometre, shown as 05'00".
    int32_t s = convertSecond(metres, seconds);
    if (s < 1) return kNoPace;
    int m = s / 60, r = s % 60;
    char minutes[32], secs[16];
    if (s >= 600) std::snprintf(minutes, sizeof minutes, "%i'", m);
    else if (s >= 60) std::snprintf(minutes, sizeof minutes, "0%i'", m);
    else std::snprintf(minutes, sizeof minutes, "0'");
    if (r >= 10) std::snprintf(secs, sizeof secs, "%i\"", r);
    else std::snprintf(secs, sizeof secs, "0%i\"", r);
    return std::string(minutes) + secs;
}

float ZRConvertGPSData::activityFactor(double v) {
    if (std::isnan(v) || v < kSpeeds[1]) return static_cast<float>(kFactors[0]);
    // Faster than the table's last speed is the fastest running, not standing still.
    if (v >= kSpeeds[20]) return static_cast<float>(kFactors[20]);
    // Stops at the first table speed above v. The checks above guarantee one exists, so the
    // divisor below is not zero.
    int i = 1;
    while (i < 20 && !(kSpeeds[i] > v)) ++i;
    int lo = i - 1;
    // For v = 1.0 the neighbours are 0.894 and 1.117, so the factor lies between 2.5 and 3.0, at
    // about 2.74.
    double f = kFactors[lo] + (v - kSpeeds[lo]) / (kSpeeds[i] - kSpeeds[lo]) * (kFactors[i] - kFactors[lo]);
    return static_cast<float>(f);
}

double ZRConvertGPSData::convertCal(double seconds, double deltaDistance, double speed, double deltaAltitude,
                                    double weight) {
    double kcal = static_cast<double>(activityFactor(speed)) * weight * seconds / 3600;
    if (deltaDistance > 0) {
        double c = deltaAltitude < 0 ? 0.2 : 5.0;
        // Climbing 10 over 100 multiplies by 1.5, descending 10 by 0.98. Without forward distance
        // the slope is skipped, which avoids dividing by zero.
        kcal *= 1 + c * deltaAltitude / deltaDistance;
    }
    return kcal;
}
