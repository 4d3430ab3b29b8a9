#pragma once
// The base of the two day record lists under the home calendar (month pages of four, or a
// three-column week grid). The home screen and the calendar view talk to either through it:
// the day, its records in display order, the punch and rest buttons of the calendar, edit mode
// (long press, wiggling tiles, animated delete), the router events of the tiles and the
// one-time tips. The lists differ in where tiles go, their pages or grid, their empty-state
// pictures and when the buttons show (the hooks below).
#include <memory>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "app/Foundation/ZRShellNotifications.h"
#include "app/calendar/ZRCalendarRecordItem.h"
#include "app/calendar/ZRCalendarRecordItemView.h"
#include "phone/ui/Button.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/ScrollView.h"
#include "phone/ui/View.h"

inline constexpr const char* kZRDeleteCanlendarCardNotification = "ZRDeleteCanlendarCardNotification";

class ZRPunchCardView;

class ZRCalendarRecordBaseView : public phone::View, public phone::ScrollViewDelegate {
public:
    static constexpr size_t kMaxItemViews = 12;

    explicit ZRCalendarRecordBaseView(const phone::Rect& frame);
    ~ZRCalendarRecordBaseView() override;

    phone::Date date() const { return date_; }
    // Same day as before (both set): the next reloadDataWithAnimate rebuilds in place.
    void setDate(phone::Date date);
    const std::vector<ZRCalendarRecordItemPtr>& dataSource() const { return dataSource_; }
    void setDataSource(std::vector<ZRCalendarRecordItemPtr> items) { dataSource_ = std::move(items); }
    phone::Size cardSize() const { return cardSize_; }
    void setPunchButton(phone::Button* b) { punchButton_ = b; }
    void setRestButton(phone::Button* b) { restButton_ = b; }
    bool isEditing() const { return editing_; }
    const std::vector<std::shared_ptr<ZRCalendarRecordItemView>>& itemViews() const { return itemViews_; }
    phone::ScrollView& scrollView() { return *scrollView_; }
    phone::ImageView& emptyView() { return *emptyView_; }
    bool reloadSameDate() const { return reloadSameDate_; }
    // The punch panel the GO button opened, while it is alive.
    std::shared_ptr<ZRPunchCardView> punchPanel() const { return punchPanel_.lock(); }

    // Rebuilds the tiles in place, keeping the page.
    virtual void reloadData();
    // Same day: reloadData; a new day: the new tiles fade in over the old ones.
    virtual void reloadDataWithAnimate();
    virtual void finishEditing();
    // Opens the check-in panel over the home screen with the day's cards.
    virtual void punchButtonClick(phone::Button& button);
    virtual void showLongPressTipsIfNeed();
    virtual void scrollToNextPage() {}
    // The last opened check-in panel follows a changed run type.
    void reloadPunchCardUI();
    virtual void newCardAdd() { showLongPressTipsIfNeed(); }
    void showRetryTipsViewWithItemView(ZRCalendarRecordItemView* itemView);

    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override;
    void layoutSubviews() override;

    // Button moves of the lists: a 0.2 s grow from 1 % or shrink to 1 %.
    static void popIn(phone::View* button);
    static void popOut(phone::View* button);
    void swapOut();
    void swapIn();

    bool isToday() const;
    bool isLaterDay() const;

protected:
    enum class Moment { RebuildInPlace, NewDay, EditStarts, EditEnds, PageChangeEnds };
    virtual phone::Rect cardFrameAtIndex(size_t index) const = 0;
    virtual void updateContentSize() = 0;
    virtual void updateEmptyViewStatus() = 0;
    virtual void applyButtons(Moment moment) = 0;
    // Where a follower tile goes when the tile before it was deleted (month: its x only).
    virtual phone::Rect followerFrame(const phone::Rect& current, const phone::Rect& before) const = 0;
    virtual void deletionDidFinish() {}
    // The empty-card frame and slide direction of the check-in panel.
    virtual phone::Rect punchEmptyCardFrame() const = 0;
    virtual int punchAnimateDirection() const = 0;
    virtual phone::View* editMaskParent() = 0;

    // Tiles for the data source (at most 12), with the failed-upload tips (`allKinds`: normal,
    // custom and run records; else runs only).
    std::vector<std::shared_ptr<ZRCalendarRecordItemView>> buildItemViews(double startAlpha, bool allKinds);
    void setIsEditing(bool editing);
    void performEditScaleAnimation();
    void performDeleteCardAnimation();
    void raise(const std::string& name, const phone::UserInfo& info = {});

    phone::Date date_;
    bool hasDate_ = false;
    std::vector<ZRCalendarRecordItemPtr> dataSource_;
    phone::Size cardSize_;
    phone::Button* punchButton_ = nullptr;
    phone::Button* restButton_ = nullptr;
    bool editing_ = false;
    bool reloadSameDate_ = false;
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<phone::ImageView> emptyView_;
    std::shared_ptr<phone::Control> editControl_;
    std::shared_ptr<phone::Control> editMask_;
    std::vector<std::shared_ptr<ZRCalendarRecordItemView>> itemViews_;
    ZRCalendarRecordItemPtr deleteItem_;
    std::weak_ptr<ZRPunchCardView> punchPanel_;
    bool wiggling_ = false;
    ZRObserverGuard guard_;

private:
    // What both lists share: the empty view, the scroll view, the edit mask and the list's look.
    void commonInit();
};
