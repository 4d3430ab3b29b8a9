#pragma once
// The status bar at the top of the indoor run screen: the settings button and a capsule with
// "正在使用传感器记录中" whose trailing dots step twice a second while the run records. Main thread
// only; the display link holds the bar from start() until stop().
#include <functional>
#include <memory>

#include "app/Foundation/ZRExpandButton.h"
#include "phone/foundation/DisplayLink.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

class ZRRunningInDoorTopView : public phone::View {
public:
    static constexpr const char* kText = "正在使用传感器记录中";
    static constexpr int kFramesPerStep = 30;

    explicit ZRRunningInDoorTopView(const phone::Rect& frame);
    ~ZRRunningInDoorTopView() override;

    std::function<void(phone::Button& sender)> settingClickBlock;

    // Starts the dots and shows the capsule; nothing when already running.
    void start();
    // Stops the dots and hides the capsule; the text stays until the next step after a start.
    void stop();
    void changeStateDes();
    void settingBtnClick(phone::Button& sender);

    ZRExpandButton* settingBtn() const { return settingBtn_.get(); }
    phone::Label* desLabel() const { return desLabel_.get(); }
    phone::View* capsule() const { return capsule_.get(); }
    long count() const { return count_; }
    bool isRunning() const { return displayLink_ != nullptr; }

private:
    void setUpSubviews();

    std::shared_ptr<ZRExpandButton> settingBtn_;
    std::shared_ptr<phone::View> capsule_;
    std::shared_ptr<phone::Label> desLabel_;
    long count_ = 0;
    std::shared_ptr<phone::DisplayLink> displayLink_;
};
