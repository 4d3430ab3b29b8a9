#pragma once
// What the calendar's card popups share (a punched card's detail, an unpunched target or to-do
// entry): a card over the screen dimmed to 80 % black, presented in a navigation stack of its
// own with a fade, closed by a tap outside the card. A popup of the popup queue.
#include <memory>

#include "app/Foundation/ZRBaseViewController.h"
#include "app/Foundation/ZRPopupQueue.h"
#include "phone/graphics/Color.h"
#include "phone/ui/GestureRecognizer.h"

namespace phone {
class ImageView;
}

class ZRDimmedCardViewController : public ZRBaseViewController,
                                   public phone::GestureRecognizerDelegate,
                                   public phone::TransitioningDelegate,
                                   public ZRPopupViewProtocal {
public:
    ~ZRDimmedCardViewController() override;

    unsigned long priority() const override { return 2; }
    unsigned popupOperations() const override { return OperationPresent | OperationDismiss; }
    void present() override;
    // Once: leaves the popup queue and fades away with its navigation stack.
    void dismiss() override;

    // Taps on the card are the card's own.
    bool gestureRecognizerShouldReceiveTouch(phone::GestureRecognizer& recognizer, const phone::Touch& touch) override;
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForPresented(phone::ViewController&, phone::ViewController&) override;
    std::shared_ptr<phone::AnimatedTransitioning> animationControllerForDismissed(phone::ViewController&) override;

    phone::ImageView* containerView() const { return containerView_.get(); }

protected:
    // The dimmed screen without a bar, closed by a tap outside the card.
    void setUpDimmedView();
    // The card: an image view in the colour with the card background, 40 points from the sides.
    void addContainerView(const phone::Color& color);

    std::shared_ptr<phone::ImageView> containerView_;

private:
    std::shared_ptr<phone::GestureRecognizer> tap_;
    bool dismissing_ = false;
};
