#pragma once
// The current device for layout (the category on the platform's device class).
#include <string>

class DeviceHelper {
public:
    // The hardware model identifier ("hw.machine").
    static std::string machineName();
    // The main screen's bounds are exactly 320 x 480 points.
    static bool iPhone4();
    // The current mode is narrower than 750 pixels.
    static bool iPhone5();
    // The current mode is at least 1536 x 2048 pixels, or the device is a pad.
    static bool iPad();
    // 320/375 in single precision: the layout factor of small screens.
    static double iPhone5ScaleFactor();
    // 0.8 on a pad; else by the current mode's pixel width: 1.1 at 1242, 1 at 1125 and 750,
    // width/750 otherwise.
    static double adaptScale();
};
