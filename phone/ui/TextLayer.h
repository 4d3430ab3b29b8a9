#pragma once
// A layer that draws a text.
#include <vector>

#include "phone/ui/Layer.h"

namespace phone {

enum class TextLayerAlignment { Natural, Left, Right, Center, Justified };

// A layer that draws a text in its bounds, wrapped when `wrapped`.
class TextLayer : public Layer {
public:
    const std::string& string() const { return string_; }
    void setString(std::string s);
    // An attributed string wins over string/font/colour when set.
    const std::optional<AttributedString>& attributedString() const { return attributed_; }
    void setAttributedString(std::optional<AttributedString> s);
    const Font& font() const { return font_; }
    void setFont(const Font& f);
    double fontSize() const { return font_.pointSize(); }
    void setFontSize(double size);
    Color foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const Color& c);
    TextLayerAlignment alignmentMode() const { return alignment_; }
    void setAlignmentMode(TextLayerAlignment a);
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool w);
    bool truncatesTail() const { return truncatesTail_; }
    void setTruncatesTail(bool t);

    void drawInContext(GraphicsContext& ctx) override;
    // Adds "fontSize", "foregroundColor".
    void setValueForKeyPath(const std::string& keyPath, const LayerValue& value) override;
    LayerValue valueForKeyPath(const std::string& keyPath) const override;

protected:
    std::shared_ptr<Layer> makeCopy() const override;

private:
    std::string string_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(36);
    Color foregroundColor_ = Color::white();
    TextLayerAlignment alignment_ = TextLayerAlignment::Natural;
    bool wrapped_ = false;
    bool truncatesTail_ = false;
};

}  // namespace phone
