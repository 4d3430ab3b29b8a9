#pragma once
// A control that shows a title and an image over a background image, each chosen by state:
// the value set for the current state, or the normal state's when there is none.
//
// Layout: inside the bounds less contentEdgeInsets, the image and the title sit side by side
// (image first), placed together by the content alignments; titleEdgeInsets and
// imageEdgeInsets shift each inside that area the way the platform's do (a centred pair moves
// by half an inset). The background image fills the bounds.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "phone/ui/Control.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

namespace phone {

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state = ControlStateNormal);
    std::optional<std::string> titleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state = ControlStateNormal);
    Color titleColorForState(unsigned state) const;
    void setImage(ImagePtr image, unsigned state = ControlStateNormal);
    ImagePtr imageForState(unsigned state) const;
    void setBackgroundImage(ImagePtr image, unsigned state = ControlStateNormal);
    ImagePtr backgroundImageForState(unsigned state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    ImagePtr currentImage() const { return imageForState(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    // The label and image view the button shows its title and image in (its subviews); set
    // the title's font through titleLabel()->setFont().
    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& e);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& e);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& e);
    // Darkens the image and background image while highlighted when no highlighted ones are set.
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool a);

    // Where the title and the image go for the current state, in bounds coordinates.
    Rect titleRectForContentRect(const Rect& contentRect) const;
    Rect imageRectForContentRect(const Rect& contentRect) const;
    Rect contentRectForBounds(const Rect& bounds) const;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static const T* lookup(const std::map<unsigned, T>& m, unsigned state);
    void updateContent();
    bool darkens(bool explicitHighlighted) const;
    Size titleSize() const;
    Size imageSize() const;
    void placeRects(const Rect& content, Rect* image, Rect* title) const;

    ButtonType type_ = ButtonType::Custom;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, ImagePtr> images_;
    std::map<unsigned, ImagePtr> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    mutable ImagePtr darkSource_;
    mutable ImagePtr darkened_;
    mutable ImagePtr darkBackgroundSource_;
    mutable ImagePtr darkenedBackground_;
};

}  // namespace phone
