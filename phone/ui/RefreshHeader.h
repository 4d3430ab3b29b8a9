#pragma once
// Pull-to-refresh: a strip above a scroll view's content. Dragging the content down until the
// strip shows whole arms it ("松开刷新"); letting go then starts refreshing: the strip stays
// open (the top inset grows by kHeight), a spinner turns and the refreshing block runs on the
// main run loop. endRefreshing() closes the strip again.
//
// Attach it with ScrollView::setRefreshHeader; the scroll view holds it. The block is the
// owner's: capture the owner weakly.
#include <functional>
#include <memory>
#include <string>

#include "phone/ui/RefreshStrip.h"

namespace phone {

class ShapeLayer;

class RefreshHeader : public RefreshStrip {
public:
    enum class State { Idle, Pulling, Refreshing };
    static constexpr double kHeight = 54;
    static constexpr const char* kIdleTitle = "下拉刷新";
    static constexpr const char* kPullingTitle = "松开刷新";
    static constexpr const char* kRefreshingTitle = "正在刷新…";

    explicit RefreshHeader(std::function<void()> refreshing);
    static std::shared_ptr<RefreshHeader> create(std::function<void()> refreshing);

    State state() const { return state_; }
    bool isRefreshing() const override { return state_ == State::Refreshing; }
    // Opens the strip (scrolling it into view, animated when on screen) and refreshes.
    // Nothing happens while refreshing already or when not attached.
    void beginRefreshing();
    // Closes the strip; the content glides back when the strip was in view.
    void endRefreshing();

    void scrollViewDidScroll(ScrollView& scroll) override;
    void scrollViewWillEndDrag(ScrollView& scroll) override;
    void layoutSubviews() override;

private:
    friend class ScrollView;
    void attach(ScrollView& scroll);
    void detach();
    void setState(State s);
    void startRefreshing();
    // How far the content is pulled below its resting top.
    double pulled(const ScrollView& scroll) const;

    State state_ = State::Idle;
    double addedInset_ = 0;
    std::shared_ptr<View> arrow_;
    std::shared_ptr<ShapeLayer> arrowShape_;
};

}  // namespace phone
