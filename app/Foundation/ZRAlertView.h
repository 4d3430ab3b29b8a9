#pragma once
// The app's alert: a full-screen dimmed control with a panel holding a message and one or two
// buttons, each with its block. Presented at once (a confirmation the user just asked for) or
// handed to ZRPopupQueue (a one-time tip; priority 2). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/ZRPopupQueue.h"
#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"

class ZRAlertView : public phone::Control, public ZRPopupViewProtocal {
public:
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr double kHiddenScale = 0.85;

    // A one-button alert without blocks, presented at once outside the queue.
    static std::shared_ptr<ZRAlertView> showWithMessage(const std::string& message, const std::string& buttonTitle);
    // No cancel title gives one full-width button. Made with std::make_shared.
    ZRAlertView(const std::string& message, const std::string& confirmTitle,
                std::optional<std::string> cancelTitle, std::function<void()> confirmBlock = nullptr,
                std::function<void()> cancelBlock = nullptr);

    unsigned long priority() const override { return 2; }
    unsigned popupOperations() const override { return OperationPresent | OperationDismiss; }
    // Adds the alert to the key window and scales the panel in.
    void present() override;
    // Scales the panel out, then leaves the queue and the window.
    void dismiss() override;
    // The buttons' and the background's actions: the block (when set), then dismiss.
    void confirm();
    void cancel();

    phone::ImageView* containerView() const { return containerView_.get(); }
    phone::Label* messageLabel() const { return messageLabel_.get(); }
    phone::Button* confirmButton() const { return confirmButton_.get(); }
    phone::Button* cancelButton() const { return cancelButton_.get(); }

private:
    std::shared_ptr<phone::ImageView> containerView_;
    std::shared_ptr<phone::Label> messageLabel_;
    std::shared_ptr<phone::Button> confirmButton_;
    std::shared_ptr<phone::Button> cancelButton_;
    std::function<void()> confirmBlock_;
    std::function<void()> cancelBlock_;
};

// One row of an action sheet.
class ZRAlertAction {
public:
    static std::shared_ptr<ZRAlertAction> actionWithTitle(std::string title, long style, std::function<void()> handler);

    std::string title;
    long style = 0;  // kept with the action; every row is drawn alike
    std::function<void()> handler;
};

// A panel that slides up from the bottom with one row per action and a "取消" row.
class ZRActionSheet : public phone::Control {
public:
    static constexpr double kRowHeight = 56;
    static constexpr double kAnimationSeconds = 0.3;

    // A sheet of the main screen's size; made with std::make_shared.
    ZRActionSheet();

    // Appends a row (the control's own target-action stays reachable as Control::addAction).
    void addAction(std::shared_ptr<ZRAlertAction> action);
    // Lays the rows out, puts the sheet on the key window and slides the panel up.
    void show();
    // Slides the panel down, then takes the sheet away.
    void hide();
    // The slide of a bottom sheet: `sheet` (full screen) goes on the key window and dims to
    // black at 50% while `panel` comes up to its bottom edge; slideOut reverses it and takes the
    // sheet away. The share sheet slides the same way.
    static void slideIn(phone::View& sheet, phone::View& panel, double seconds);
    static void slideOut(phone::View& sheet, phone::View& panel, double seconds);
    // A row's tap: its handler (before the sheet slides away), then hide.
    void buttonClick(phone::Button& button);

    phone::View* containerView() const { return containerView_.get(); }
    const std::vector<std::shared_ptr<ZRAlertAction>>& actions() const { return actions_; }

private:
    void layoutRows();

    std::shared_ptr<phone::View> containerView_;
    std::vector<std::shared_ptr<ZRAlertAction>> actions_;
};
