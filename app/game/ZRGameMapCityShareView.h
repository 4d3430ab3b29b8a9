#pragma once
// The picture card of a city reached on the game map, and the sheet that shares it: the card
// (the city's picture, its name and landmark, the user's arrival figures and a footer with the
// logo, the product's name, slogan and QR code) is drawn off screen when the view is made; the
// sheet at the bottom shares it to WeChat moments, WeChat, Weibo or QQ (as a palette PNG, made
// once on the first share) or saves it to the photo album. The info is the city's arrival entry
// with "cityName", "cityBuildingName" and "filePath" (the city card's JPEG). Main thread only;
// made with std::make_shared.
#include <memory>
#include <vector>

#include "app/Foundation/ZRShareButton.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Json.h"
#include "phone/graphics/Image.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

// A share target: scaled to 0.8 while pressed.
class ZRGameMapCityShareButton : public ZRShareButton {
public:
    using ZRShareButton::ZRShareButton;
};

class ZRGameMapCityShareView : public phone::Control {
public:
    static constexpr const char* kSavedMessage = "保存截图成功!";
    static constexpr double kAnimationSeconds = 0.3;

    explicit ZRGameMapCityShareView(const phone::Json& info);

    // Puts the view on the key window and slides the sheet up.
    void show();
    // Slides the sheet down, then takes the view away.
    void hide();
    // The action of the five targets (tags 0-3 share, 4 saves).
    void shareButtonClick(phone::Button& button);
    // A copy of the label 2 points lower in black at 30%, to lie under it as its shadow.
    static std::shared_ptr<phone::Label> shadowLabelWithLabel(const phone::Label& label);

    const phone::Json& shareInfo() const { return shareInfo_; }
    const phone::ImagePtr& shareImage() const { return shareImage_; }
    const phone::ImagePtr& compressShareImage() const { return compressShareImage_; }
    phone::View* containerView() const { return containerView_.get(); }
    const std::vector<std::shared_ptr<ZRGameMapCityShareButton>>& buttons() const { return buttons_; }
    // The card's detail line: empty when the entry lacks the figures it needs (the line is then
    // left off the card).
    const std::string& detailText() const { return detailText_; }
    // The card as drawn, before its picture was taken (tests look at its layout).
    phone::View* cardView() const { return card_.get(); }

private:
    void buildCard();
    void buildSheet();
    // The photo album's answer to saving `saved`: the error's text, or "saved" and the sheet goes.
    void image(const phone::ImagePtr& saved, const phone::Error* error);

    phone::Json shareInfo_;
    std::shared_ptr<phone::View> card_;
    std::shared_ptr<phone::View> containerView_;
    std::vector<std::shared_ptr<ZRGameMapCityShareButton>> buttons_;
    phone::ImagePtr shareImage_;
    phone::ImagePtr compressShareImage_;
    std::string detailText_;
};
