#pragma once
// The statistics screen: one full-screen page per kind (calories, running, steps where the
// device counts them, weight) side by side in a paging scroll view, an icon tab bar at the
// bottom, and back, share and (on the weight page) edit buttons at the top. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/ZRBaseViewController.h"
#include "phone/graphics/Image.h"
#include "phone/ui/ScrollView.h"

class ZRExpandButton;

class ZRCardStatisticalViewController : public ZRBaseViewController, public phone::ScrollViewDelegate {
public:
    struct Item {
        std::string name, icon, selectIcon, type;
        bool isSelect = false;
    };

    ~ZRCardStatisticalViewController() override;

    // 0 calorie, 1 running, 2 step count, 3 weight; set before the view loads.
    int32_t defaultSelectStatisticalType() const { return defaultSelectStatisticalType_; }
    void setDefaultSelectStatisticalType(int32_t type) { defaultSelectStatisticalType_ = type; }

    const std::vector<Item>& itemArr() const { return itemArr_; }
    const std::shared_ptr<phone::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<phone::View>& buttomView() const { return buttomView_; }
    const std::shared_ptr<phone::View>& selectFlagView() const { return selectFlagView_; }
    const std::shared_ptr<ZRExpandButton>& editBtn() const { return editBtn_; }
    const std::string& typeStr() const { return typeStr_; }
    void setTypeStr(const std::string& type);
    // The page of a tab by its class name.
    phone::View* pageOfType(const std::string& type) const;

    void viewDidLoad() override;
    void buttonSelected(int tag);
    void scrollViewDidEndDecelerating(phone::ScrollView& scrollView) override;
    void backBtnClick();
    void shareBtnClick();
    void editBtnClick();
    phone::ImagePtr createShareImage();
    static phone::ImagePtr cutImage(const phone::ImagePtr& image);
    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override;

    // The tabs for a default and whether the device counts steps.
    static std::vector<Item> itemsFor(int32_t defaultType, bool countsSteps);
    // The page views by class name (the tab list's "type").
    static std::shared_ptr<phone::View> makePage(const std::string& type, const phone::Rect& frame);

private:
    void setUpScrollView();
    void setUpTopView();
    void setUpButtomView();
    void setUpStatisticalView();

    int32_t defaultSelectStatisticalType_ = 0;
    std::vector<Item> itemArr_;
    std::shared_ptr<phone::ScrollView> scrollView_;
    std::shared_ptr<phone::View> buttomView_, selectFlagView_;
    std::shared_ptr<ZRExpandButton> editBtn_;
    std::string typeStr_;
};
