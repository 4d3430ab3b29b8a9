#pragma once
// Text helpers (the categories on the platform's string class): percent-encoding, trimming,
// matching, emoji, and measuring and drawing with the app's paragraph rules.
#include <optional>
#include <string>

#include "phone/graphics/AttributedString.h"
#include "phone/graphics/Color.h"
#include "phone/graphics/Font.h"
#include "phone/graphics/Geometry.h"

namespace phone {
class GraphicsContext;
}

class StringHelper {
public:
    // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex) of its UTF-8 bytes.
    static std::string URLEncodedString(const std::string& text);
    static std::string urlEncodeString(const std::string& text);
    // Percent-escapes replaced by their bytes ("+" stays "+"); nothing when the result is not
    // valid UTF-8.
    static std::optional<std::string> urlDecodeString(const std::string& text);
    // Without leading and trailing white space and line breaks.
    static std::string trim(const std::string& text);
    // A name a reply gives (a nickname), cut to kMaxNameLength code points with a line naming
    // `what` in the log: names typed here are at most 20 letters, and a label lays out what it
    // is given.
    static constexpr size_t kMaxNameLength = 64;
    static std::string nameFromReply(std::string name, const std::string& what);
    // Whether the case-insensitive pattern matches anywhere; false when it does not compile.
    static bool match(const std::string& text, const std::string& pattern);

    // Whether one composed character is an emoji.
    static bool isEmojiString(const std::string& composedCharacter);
    static bool isContainEmoji(const std::string& text);
    static std::string stringWithoutEmoji(const std::string& text);

    // The whole text with that line spacing, kerning 1.5, the colour and the font.
    static phone::AttributedString stringWithParagraphlineSpeace(const std::string& text, double lineSpacing,
                                                                 const phone::Color& color, const phone::Font& font);
    // Height of the text at that width with the line spacing, font and kerning 1.5 (not rounded).
    static double getSpaceLabelHeightwithSpeace(const std::string& text, double lineSpacing,
                                                const phone::Font& font, double width);
    // One-line size with character wrapping, each side raised to whole points.
    static phone::Size textSizeWithFont(const std::string& text, const phone::Font& font);
    // Size laid out within `size`, character wrapping, raised to whole points.
    static phone::Size textSizeWithFontConstrainedToSize(const std::string& text, const phone::Font& font,
                                                        phone::Size size);
    // Draws the text in the rect with character wrapping. A missing font or colour logs
    // "Draw text error! Font can not be nil!" (or "... Color ...") and draws nothing.
    static void drawTextInRect(phone::GraphicsContext& context, const std::string& text, const phone::Rect& rect,
                               const std::optional<phone::Font>& font, const std::optional<phone::Color>& color);
};
