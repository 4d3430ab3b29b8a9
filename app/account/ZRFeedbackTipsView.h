#pragma once
// The feedback prompt: a dimmed full-screen control with a card offering "我要吐槽" (the feedback
// screen) and "给个好评" (the store's review page). Queued by the user service; priority 1.
#include <memory>

#include "app/Foundation/ZRPopupQueue.h"
#include "phone/ui/Button.h"
#include "phone/ui/Control.h"

class ZRFeedbackTipsView : public phone::Control, public ZRPopupViewProtocal {
public:
    static constexpr double kAnimationSeconds = 0.5;

    ZRFeedbackTipsView();

    unsigned long priority() const override { return 1; }
    unsigned popupOperations() const override { return OperationShow | OperationHide; }
    void show() override;
    void hide() override;
    // Opens the store's review page, then hides.
    void likeButtonClick();
    // Hides, then pushes a feedback screen onto the key window's root navigation controller.
    void feedbackButtonClick();
    void removeFromSuperview();

    const std::shared_ptr<phone::View>& containerView() const { return containerView_; }
    const std::shared_ptr<phone::Button>& feedbackButton() const { return feedbackButton_; }
    const std::shared_ptr<phone::Button>& likeButton() const { return likeButton_; }

private:
    void fadeOut(std::function<void()> then);
    std::shared_ptr<phone::View> containerView_;
    std::shared_ptr<phone::Button> feedbackButton_, likeButton_;
};
