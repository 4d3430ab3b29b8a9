#pragma once
// The row of round buttons under a target or to-do card window: left (change), middle (punch,
// tappable or greyed) and right (edit the note); each may be absent.
#include <functional>
#include <memory>

#include "phone/graphics/Image.h"
#include "phone/ui/View.h"

class ZRExpandButton;
namespace phone {
class Button;
}

class ZRTargetCardWindowOperationView : public phone::View {
public:
    using Block = std::function<void(phone::Button&)>;

    ZRTargetCardWindowOperationView(const phone::Rect& frame, phone::ImagePtr leftBtnImage, phone::ImagePtr middleBtnImage,
                                    bool middleBtnAction, phone::ImagePtr rightBtnImage);

    Block leftBtnClickBlock, middleBtnClickBlock, rightBtnClickBlock;
    // The buttons' taps: the matching block, when set, with the button.
    void leftBtnClick(phone::Button& sender) { if (leftBtnClickBlock) leftBtnClickBlock(sender); }
    void middleBtnClick(phone::Button& sender) { if (middleBtnClickBlock) middleBtnClickBlock(sender); }
    void rightBtnClick(phone::Button& sender) { if (rightBtnClickBlock) rightBtnClickBlock(sender); }

    ZRExpandButton* leftButton() const { return left_.get(); }
    ZRExpandButton* middleButton() const { return middle_.get(); }
    ZRExpandButton* rightButton() const { return right_.get(); }

private:
    std::shared_ptr<ZRExpandButton> left_, middle_, right_;
};
