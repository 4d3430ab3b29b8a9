#pragma once
// A tile of a day record list: the card's picture, its name on a strip that doubles as a
// progress bar, the day's result or a to-do mark, and in edit mode a delete button. Taps, long
// presses, deletions and retries go up the responder chain as router events; the lists and the
// home screen handle them. Subclasses add the result text, the bar colour and (normal, custom
// and run tiles) the retry button of a failed upload.
#include <memory>
#include <string>

#include "app/Foundation/ZRExpandButton.h"
#include "app/calendar/ZRCalendarRecordItem.h"
#include "app/calendar/ZRProgressView.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/View.h"

namespace ZRCalendarRecordEvent {
inline constexpr const char* kItemClick = "ZRCalendarRecordItemClickEvent";
inline constexpr const char* kItemLongPress = "ZRCalendarRecordItemViewLongPressEvent";
inline constexpr const char* kItemDelete = "ZRCalendarRecordItemViewDeleteEvent";
inline constexpr const char* kItemRetryUpload = "ZRCalendarRecordItemViewRetryUploadEvent";
inline constexpr const char* kItemRetryUploadFail = "ZRCalendarRecordItemViewRetryUploadFailEvent";
inline constexpr const char* kFinishEditing = "ZRCalendarRecordViewFinishEditingEvent";
inline constexpr const char* kDaySelect = "ZRCalendarDaySelectEvent";
inline constexpr const char* kDayUpdateMonth = "ZRCalendarDayUpdateMonthEvent";
}  // namespace ZRCalendarRecordEvent

inline constexpr const char* kZRGotoTargetManageViewController = "ZRGotoTargetManageViewController";

class ZRCalendarRecordItemView : public phone::View {
public:
    explicit ZRCalendarRecordItemView(const phone::Rect& frame = phone::Rect());
    ~ZRCalendarRecordItemView() override;

    // The tile class of an item's style.
    static std::shared_ptr<ZRCalendarRecordItemView> create(const ZRCalendarRecordItemPtr& item);

    const ZRCalendarRecordItemPtr& recordItem() const { return item_; }
    virtual void setRecordItem(const ZRCalendarRecordItemPtr& item);
    bool isEditing() const { return editing_; }
    virtual void setIsEditing(bool editing, bool animated);

    phone::ImageView& cardView() { return *cardView_; }
    phone::Label& titleLabel() { return *titleLabel_; }
    ZRProgressView& progressView() { return *progressView_; }
    phone::Label& resultLabel() { return *resultLabel_; }
    phone::Label& todoLabel() { return *todoLabel_; }
    ZRExpandButton& deleteButton() { return *deleteButton_; }
    ZRExpandButton* retryButton() const { return retryButton_.get(); }

    void itemClick();
    void longPress();
    void deleteButtonClick();
    void layoutSubviews() override;
    void didMoveToSuperview() override;

    // Sends a router event from this tile to its next responder.
    void raise(const std::string& name, const phone::UserInfo& info = {});

protected:
    double stripHeight() const;
    void setPicture(const std::string& imageName);
    // The retry button (normal and run tiles): made once, at (W - 23, 3).
    void makeRetryButton();
    void showRetryForStatus(int64_t uploadStatus);
    void performRefreshAnimation();
    void stopRefreshAnimation();
    virtual void refreshButtonClick() {}

    ZRCalendarRecordItemPtr item_;
    bool editing_ = false;
    bool gesturesAttached_ = false;
    std::shared_ptr<phone::ImageView> cardView_;
    std::shared_ptr<ZRProgressView> progressView_;
    std::shared_ptr<phone::Label> titleLabel_;
    std::shared_ptr<phone::Label> resultLabel_;
    std::shared_ptr<phone::Label> todoLabel_;
    std::shared_ptr<ZRExpandButton> deleteButton_;
    std::shared_ptr<ZRExpandButton> retryButton_;
};
