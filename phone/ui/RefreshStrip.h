#pragma once
// What the strips a scroll view refreshes with share (the pull-to-refresh header, the load-more
// footer): a centred grey state text with a spinner left of it, the owner's refreshing block run
// on the main run loop once refreshing starts, and the scroll view they are attached to.
#include <functional>
#include <memory>

#include "phone/ui/ScrollView.h"

namespace phone {

class Label;
class SpinnerView;

class RefreshStrip : public View, public ScrollViewObserver {
public:
    ~RefreshStrip() override;

    virtual bool isRefreshing() const = 0;
    // The text for each state.
    Label* stateLabel() const { return label_.get(); }
    ScrollView* scrollView() const { return scrollView_; }

protected:
    // The label and then the spinner as subviews, in the strip's grey.
    RefreshStrip(const Rect& frame, std::function<void()> refreshing);
    // The strip's grey, for what a strip draws of its own.
    static Color ink();

    // The block, on the main run loop: not when the strip is gone or has stopped refreshing by then.
    void runRefreshingSoon();
    // The label centred in the strip and the spinner 22 points left of the label's start.
    void layOutLabelAndSpinner();

    ScrollView* scrollView_ = nullptr;
    std::shared_ptr<Label> label_;
    std::shared_ptr<SpinnerView> spinner_;

private:
    std::function<void()> refreshing_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace phone
