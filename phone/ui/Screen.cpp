#include "phone/ui/Screen.h"

#include "phone/ui/UiError.h"
#include "phone/ui/UiState.h"

namespace phone {

Screen& Screen::main() { return UiState::shared().screen(); }

void Screen::configure(Size points, double scale, bool pad) {
    if (!(points.width > 0) || !(points.height > 0) || !(scale > 0))
        throwUiError(UiError::InvalidArgument, "screen size and scale must be positive");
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
