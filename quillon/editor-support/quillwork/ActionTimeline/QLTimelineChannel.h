#pragma once
// A colour channel or opacity worked out by a tween, as the byte a node takes.
#include <algorithm>
#include <cstdint>

namespace quillwork::timeline {

// Curves that overshoot (back, elastic) drive a channel past its range: it is held at the edge,
// not wrapped round to the far end of the scale by keeping the low eight bits.
inline uint8_t timelineChannelByte(float value) {
    if (!(value > 0.0f)) return 0;  // NaN too
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(static_cast<int>(value));
}

}  // namespace quillwork::timeline
