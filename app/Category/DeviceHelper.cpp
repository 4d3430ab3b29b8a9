/*
 * Answers layout questions from the main screen's size, mostly in pixels of the current mode but
 * in points for iPhone4, and reads the machine name from uname.
 */
#include "app/Category/DeviceHelper.h"

#include <sys/utsname.h>

#include "phone/ui/Screen.h"

std::string DeviceHelper::machineName() {
    struct utsname u {};
    if (::uname(&u) != 0) return std::string();
    return u.machine;
}

bool DeviceHelper::iPhone4() {
    phone::Rect b = phone::Screen::main().bounds();
    return b.size.width == 320 && b.size.height == 480;
}

bool DeviceHelper::iPhone5() { return phone::Screen::main().pixelSize().width < 750; }

bool DeviceHelper::iPad() {
    phone::Size px = phone::Screen::main().pixelSize();
    return (px.width >= 1536 && px.height >= 2048) || phone::Screen::main().isPad();
}

double DeviceHelper::iPhone5ScaleFactor() { return double(0.85333335f); }

double DeviceHelper::adaptScale() {
    // Pads leave here, so the width rules below apply to other devices only; there a 640-pixel
    // width gives 640 / 750, about 0.853.
    if (iPad()) return 0.8;
    float w = float(phone::Screen::main().pixelSize().width);
    if (w == 1242.0f) return 1.1;
    if (w == 1125.0f || w == 750.0f) return 1.0;
    return double(w / 750.0f);
}
