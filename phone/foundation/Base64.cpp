/*
 * Converts bytes to base64 text and back. Both encode overloads share one template that turns
 * three bytes into four characters. Decoding collects six bits per character in an accumulator,
 * emits a byte whenever eight are ready, and judges length and padding only at the end.
 */
#include "phone/foundation/Base64.h"

namespace phone {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character; -1 for any other byte.
int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

template <class Byte>
std::string encodeBytes(const Byte* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        // The cast through unsigned char stops a negative char from spreading its sign bits over
        // v. "Ma" gives v = 0x4D6100, hence indexes 19, 22 and 4 and the text "TWE=".
        std::uint32_t v = std::uint32_t(static_cast<unsigned char>(data[i])) << 16;
        if (i + 1 < size) v |= std::uint32_t(static_cast<unsigned char>(data[i + 1])) << 8;
        if (i + 2 < size) v |= std::uint32_t(static_cast<unsigned char>(data[i + 2]));
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[v & 63] : '=';
    }
    return out;
}

}  // namespace

std::string Base64::encode(const Bytes& bytes) { return encodeBytes(bytes.data(), bytes.size()); }
std::string Base64::encode(std::string_view bytes) { return encodeBytes(bytes.data(), bytes.size()); }

std::optional<Base64::Bytes> Base64::decode(std::string_view text, Mode mode) {
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t symbols = 0, padding = 0;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (mode == Mode::Lenient && isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = valueOf(c);
        // Once a '=' has been seen, any further alphabet character makes the text invalid.
        if (v < 0 || padding > 0) return std::nullopt;
        ++symbols;
        // Old bits may fall off the top of acc: at most 12 bits are pending at a time.
        acc = (acc << 6) | std::uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t((acc >> bits) & 0xFF));
        }
    }
    // One symbol left over carries only six bits, too few for a byte.
    if (padding > 2 || symbols % 4 == 1) return std::nullopt;
    // Padding, where present, must complete the group even in Lenient mode: "TWE=" passes and
    // "TWE==" fails. Bare "TWE" passes only in Lenient mode. Empty text decodes to an empty
    // result.
    if (padding > 0 && (symbols + padding) % 4 != 0) return std::nullopt;
    if (mode == Mode::Strict && (symbols + padding) % 4 != 0) return std::nullopt;
    return out;
}

}  // namespace phone
