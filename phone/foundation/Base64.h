#pragma once
// Base64 of the standard alphabet (RFC 4648: "A–Z a–z 0–9 + /", "=" padding), the one codec of
// the phone layer: stored records, user defaults and property lists share it. Any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phone {

class Base64 {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class Mode {
        // Padded to a multiple of four characters, nothing but the alphabet and the padding.
        Strict,
        // White space anywhere is skipped and the padding may be left out (property-list <data>).
        Lenient,
    };

    // Padded text of the bytes.
    static std::string encode(const Bytes& bytes);
    static std::string encode(std::string_view bytes);
    // The bytes of the text; nothing when it is not base64 under `mode` (a character outside the
    // alphabet, text after the padding, more than two padding characters, a dangling character).
    static std::optional<Bytes> decode(std::string_view text, Mode mode = Mode::Strict);
};

}  // namespace phone
