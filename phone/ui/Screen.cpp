#include "phone/ui/Screen.h"

#include "phone/foundation/Error.h"

namespace phone {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::configure(Size points, double scale, bool pad) {
    if (!(points.width > 0) || !(points.height > 0) || !(scale > 0))
        throw Exception(Error("phone.ui", 1, "screen size and scale must be positive"));
    size_ = points;
    scale_ = scale;
    pad_ = pad;
}

void Screen::reset() {
    size_ = {375, 667};
    scale_ = 2;
    pad_ = false;
}

}  // namespace phone
