#pragma once
// Load-more: a strip right under a scroll view's content (the bottom inset grows by kHeight to
// make room for it). It starts refreshing by itself when the user scrolls it wholly into view,
// or lets go of a short list with it in view: a spinner turns and the refreshing block runs on
// the main run loop. endRefreshing() makes it ready again; endRefreshingWithNoMoreData() says
// the list is complete ("没有更多了") and stops it until resetNoMoreData().
//
// Attach it with ScrollView::setLoadMoreFooter; the scroll view holds it. The block is the
// owner's: capture the owner weakly.
#include <functional>
#include <memory>

#include "phone/ui/RefreshStrip.h"

namespace phone {

class LoadMoreFooter : public RefreshStrip {
public:
    enum class State { Idle, Refreshing, NoMoreData };
    static constexpr double kHeight = 44;
    static constexpr const char* kIdleTitle = "上拉加载更多";
    static constexpr const char* kRefreshingTitle = "正在加载…";
    static constexpr const char* kNoMoreDataTitle = "没有更多了";

    explicit LoadMoreFooter(std::function<void()> refreshing);
    static std::shared_ptr<LoadMoreFooter> create(std::function<void()> refreshing);

    State state() const { return state_; }
    bool isRefreshing() const override { return state_ == State::Refreshing; }
    // Starts refreshing (not while refreshing, with no more data, or when not attached).
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    void scrollViewDidScroll(ScrollView& scroll) override;
    void scrollViewDidChangeContentSize(ScrollView& scroll) override;
    void scrollViewWillEndDrag(ScrollView& scroll) override;
    void layoutSubviews() override;

private:
    friend class ScrollView;
    void attach(ScrollView& scroll);
    void detach();
    void setState(State s);
    void place();
    // Whether the whole strip is in the visible part of the scroll view.
    bool wholeInView(const ScrollView& scroll) const;

    State state_ = State::Idle;
};

}  // namespace phone
