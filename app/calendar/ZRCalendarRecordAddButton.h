#pragma once
// The add-card control: the plus tab in front of two card edges. A tap tells the delegate to
// add a card; a left swipe fans the three out (the front furthest), tells the delegate, and
// lets them fall back.
#include <memory>

#include "app/calendar/ZRCalendarRecordCustomButton.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/View.h"

class ZRCalendarRecordAddButtonDelegate {
public:
    virtual ~ZRCalendarRecordAddButtonDelegate() = default;
    virtual void addButtonDidClick() {}
    virtual void addButtonDidSlide() {}
};

class ZRCalendarRecordAddButton : public phone::View {
public:
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kButtonWidth = 32;

    explicit ZRCalendarRecordAddButton(const phone::Rect& frame);

    // Not retained.
    void setDelegate(ZRCalendarRecordAddButtonDelegate* d) { delegate_ = d; }
    ZRCalendarRecordAddButtonDelegate* delegate() const { return delegate_; }

    ZRCalendarRecordCustomButton* button() const { return button_.get(); }
    // The edge right behind the button, then the one behind it.
    phone::ImageView* firstEdge() const { return firstEdge_.get(); }
    phone::ImageView* secondEdge() const { return secondEdge_.get(); }

    // The swipe's work: out over kSlideSeconds, the delegate told, back over kSlideSeconds.
    void slide();

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    std::shared_ptr<ZRCalendarRecordCustomButton> button_;
    std::shared_ptr<phone::ImageView> firstEdge_, secondEdge_;
    ZRCalendarRecordAddButtonDelegate* delegate_ = nullptr;
    bool sliding_ = false;
    bool swipeAttached_ = false;
};
