#pragma once
// The energy popup's base: a full-screen dimmed control with the headline, the description
// line and a "分享卡片" button, shown and removed through the popup queue (priority 2). Either way
// out (a tap on the dim area, the button) calls finishBlock once before the popup leaves.
#include <functional>
#include <memory>

#include "app/Foundation/ZRPopupQueue.h"
#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/Label.h"
#include "phone/ui/ViewController.h"

struct ZREnergyAchievement;
class ZRCalendarCard;

class ZREnergyView : public phone::Control, public ZRPopupViewProtocal {
public:
    using FinishBlock = std::function<void(const std::shared_ptr<ZREnergyAchievement>&)>;
    // Makes the card's detail screen that "分享卡片" opens (installed by the card screens); without
    // one the button only closes the popup.
    using CardDetailFactory = std::function<std::shared_ptr<phone::ViewController>(const std::shared_ptr<ZRCalendarCard>&)>;
    static void setCardDetailFactory(CardDetailFactory factory);

    explicit ZREnergyView(std::shared_ptr<ZREnergyAchievement> achievement);

    const std::shared_ptr<ZREnergyAchievement>& achievement() const { return achievement_; }
    FinishBlock finishBlock;
    const std::shared_ptr<phone::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<phone::Label>& desLabel() const { return desLabel_; }
    const std::shared_ptr<phone::Button>& shareButton() const { return shareButton_; }

    unsigned long priority() const override { return 2; }
    unsigned popupOperations() const override { return OperationShow | OperationHide; }
    void show() override;
    void hide() override;
    void shareCard();
    // Tells the popup queue first (the next queued popup shows), then leaves the window.
    void removeFromSuperview();

protected:
    void finish();

private:
    std::shared_ptr<ZREnergyAchievement> achievement_;
    std::shared_ptr<phone::Label> titleLabel_, desLabel_;
    std::shared_ptr<phone::Button> shareButton_;
    bool finished_ = false;
};
