#pragma once
// What the account screens' two-button alerts share (the login prompt, the WeChat alert): a
// control dimmed to 60 % black over the whole screen with a white card of a title, a message
// and a row of two buttons under a rule. The right button runs the alert's block, then closes;
// the left one and a tap on the dimmed area only close. Puts itself on the key window (not
// through the popup queue).
#include <functional>
#include <memory>

#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"

class ZRDimmedCardAlertView : public phone::Control {
public:
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr double kHiddenScale = 0.85;

    void present();
    void dismiss();
    void confirm();
    void cancel() { dismiss(); }

    phone::View* contentView() const { return contentView_.get(); }
    phone::Label* titleLabel() const { return titleLabel_.get(); }
    phone::Button* cancelButton() const { return cancelButton_.get(); }
    phone::Button* confirmButton() const { return confirmButton_.get(); }

protected:
    // The card `cardWidth` wide; its height and place come with addButtonRow.
    ZRDimmedCardAlertView(double cardWidth, double cardHeight, std::function<void()> confirmed);

    // The left-aligned title on the card.
    void addTitleLabel(const phone::Rect& frame, const phone::Color& color, double fontSize, const char* text);
    // A left-aligned label of two word-wrapped lines; addMessageLabel puts it on the card once its
    // text is set, taller when two lines of the text need more than its frame.
    static std::shared_ptr<phone::Label> makeMessageLabel(const phone::Rect& frame, const phone::Color& color,
                                                          double fontSize);
    void addMessageLabel(const std::shared_ptr<phone::Label>& message);
    // The rule at y, the buttons of `height` under it with an upright between them, and the card
    // fitted to them and centred.
    void addButtonRow(double y, double height, const char* cancelTitle, const phone::Color& cancelColor,
                      const char* confirmTitle, const phone::Color& confirmColor);

    std::shared_ptr<phone::View> contentView_;
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<phone::Button> cancelButton_, confirmButton_;

private:
    std::function<void()> confirmed_;
    bool dismissing_ = false;
};
