#pragma once
// Fonts by size: the system font, its bold form, and the platform's font names the app uses
// ("DINCondensedC", "HelveticaNeue-Light", "PingFangSC-Regular", ...), mapped to installed
// families (DejaVu for Latin, Noto Sans CJK for Chinese). Sizes and metrics are in points.
#include <optional>
#include <string>

namespace phone {

class Font {
public:
    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    // The font of a platform font name (mapped) or of an installed family name ("DejaVu Sans").
    // nullopt when neither is known, as the platform answers nil.
    static std::optional<Font> named(const std::string& name, double size);

    // The name the font was asked for (".SystemFont" and ".SystemFont-Bold" for the system fonts).
    const std::string& name() const { return name_; }
    // Installed families tried in order, comma-separated (what the text layout asks for).
    const std::string& families() const { return families_; }
    double pointSize() const { return size_; }
    int weight() const { return weight_; }  // 100 thin .. 400 regular .. 700 bold .. 900
    bool isItalic() const { return italic_; }
    bool isCondensed() const { return condensed_; }
    Font withSize(double size) const;
    // The same font slanted (drawn oblique where the family has no italic).
    Font withItalic(bool italic = true) const;

    // Vertical metrics of the first family at this size: ascender above the baseline
    // (positive), descender below it (negative), and their distance as the line height.
    double ascender() const;
    double descender() const;
    double lineHeight() const;

    bool operator==(const Font& o) const;
    bool operator!=(const Font& o) const { return !(*this == o); }

private:
    Font(std::string name, std::string families, double size, int weight, bool italic, bool condensed);
    std::string name_;
    std::string families_;
    double size_ = 12;
    int weight_ = 400;
    bool italic_ = false;
    bool condensed_ = false;
};

}  // namespace phone
