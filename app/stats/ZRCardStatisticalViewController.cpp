/*
 * Runs the statistics screen: a horizontal scroll view with one page per tab, buttons above it and
 * a tab bar over its lower edge. The list of tabs is made once on load, and its order gives the
 * pages, the tab buttons and their tags the same index. Taps on a tab and finished swipes both end
 * in buttonSelected, which updates icons, marker, scroll position and the current type. That type
 * decides whether the edit button shows and which page is captured for sharing.
 */
#include "app/stats/ZRCardStatisticalViewController.h"

#include <cmath>

#include "app/Category/ImageHelper.h"
#include "app/Category/ViewHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRCalorieStatisticalService.h"
#include "app/Services/ZRHealthDataService.h"
#include "app/Services/ZRRunningStatisticalService.h"
#include "app/Services/ZRStepCountStatisticalService.h"
#include "app/Services/ZRWeightService.h"
#include "app/Services/ZRWeightStatisticalService.h"
#include "app/stats/ZRCalorieStatisticalView.h"
#include "app/stats/ZRRunningStatisticalView.h"
#include "app/stats/ZRStatisticalScreenshotView.h"
#include "app/stats/ZRStepCountStatisticalView.h"
#include "app/stats/ZRTargetWeightViewController1.h"
#include "app/stats/ZRTargetWeightViewController2.h"
#include "app/stats/ZRWeightStatisticalView.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {
// Tab i carries the tag 10000 + i, and buttonSelected finds the buttons again by that number.
constexpr int kTabTagBase = 10000;
}

ZRCardStatisticalViewController::~ZRCardStatisticalViewController() {
    // The scroll view holds a plain pointer to this controller and could be kept alive by another
    // owner.
    if (scrollView_) scrollView_->setDelegate(nullptr);
}

// defaultType counts in the full list of four, not in the list returned. Without step counting,
// type 3 still selects weight, although that tab then sits at index 2; type 2 has no tab, so the
// first one is selected. One item is thus always selected.
std::vector<ZRCardStatisticalViewController::Item> ZRCardStatisticalViewController::itemsFor(int32_t defaultType, bool countsSteps) {
    std::vector<Item> all{
        {"热量", "statistical_calorie", "statistical_calorie_select", "ZRCalorieStatisticalView"},
        {"跑步", "statistical_running", "statistical_running_select", "ZRRunningStatisticalView"},
        {"计步", "statistical_stepCount", "statistical_stepCount_select", "ZRStepCountStatisticalView"},
        {"体重", "statistical_weight", "statistical_weight_select", "ZRWeightStatisticalView"},
    };
    std::vector<Item> out;
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        if (i == 2 && !countsSteps) continue;
        all[i].isSelect = i == defaultType;
        any = any || all[i].isSelect;
        out.push_back(all[i]);
    }
    // A tab that is not shown (steps on a device without step counting) opens the first.
    if (!any) out.front().isSelect = true;
    return out;
}

// Maps the type name of a tab to its page class. An unknown name gives null, and the caller then
// adds no page.
std::shared_ptr<phone::View> ZRCardStatisticalViewController::makePage(const std::string& type, const phone::Rect& frame) {
    if (type == "ZRCalorieStatisticalView") return std::make_shared<ZRCalorieStatisticalView>(frame);
    if (type == "ZRRunningStatisticalView") return std::make_shared<ZRRunningStatisticalView>(frame);
    if (type == "ZRStepCountStatisticalView") return std::make_shared<ZRStepCountStatisticalView>(frame);
    if (type == "ZRWeightStatisticalView") return std::make_shared<ZRWeightStatisticalView>(frame);
    return nullptr;
}

void ZRCardStatisticalViewController::viewDidLoad() {
    ZRBaseViewController::viewDidLoad();
    // All the steps below read this list, so it comes first. The top buttons must exist before the
    // tab bar, which selects a type and with it shows or hides the edit button. The pages come
    // last because they go into the scroll view.
    itemArr_ = itemsFor(defaultSelectStatisticalType_, ZRHealthDataService::sharedService().isDeviceSupportM7());
    setUpScrollView();
    setUpTopView();
    setUpButtomView();
    setUpStatisticalView();
}

void ZRCardStatisticalViewController::setUpScrollView() {
    const auto s = phone::Screen::main().bounds().size;
    scrollView_ = std::make_shared<phone::ScrollView>(phone::Rect(0, 0, s.width, s.height));
    scrollView_->setDelegate(this);
    // One screen width per tab, so that paging stops exactly on a page.
    scrollView_->setContentSize({s.width * static_cast<double>(itemArr_.size()), s.height});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(phone::Color::white());
    scrollView_->setBounces(false);
    view()->addSubview(scrollView_);
    // Opens at the selected tab; with a width of 375, index 2 scrolls to x = 750. The pages
    // themselves are added later at the same offsets.
    for (size_t i = 0; i < itemArr_.size(); ++i)
        if (itemArr_[i].isSelect) scrollView_->scrollRectToVisible(phone::Rect(i * s.width, 0, s.width, s.height), true);
}

void ZRCardStatisticalViewController::setUpTopView() {
    const double w = phone::Screen::main().bounds().size.width;
    auto make = [&](const phone::Rect& frame, const char* image, std::function<void()> action) {
        auto b = std::make_shared<ZRExpandButton>(frame);
        b->setBackgroundColor(phone::Color::clear());
        // Passes a margin of 10 to the button on account of its small image, about 20 points
        // across.
        b->setExpandMargin(10);
        b->setImage(phone::imageNamed(image));
        b->addAction(phone::ControlEventTouchUpInside, [action](phone::Control&) { action(); });
        view()->addSubview(b);
        return b;
    };
    auto back = make(phone::Rect(15, 20, 23, 19), "statistical_back2.0", [this] { backBtnClick(); });
    back->setAccessibilityLabel("返回");
    auto share = make(phone::Rect(w - 35, 20, 20, 20), "statistical_share2.0", [this] { shareBtnClick(); });
    share->setAccessibilityLabel("分享");
    // Placed from the share button: at a width of 375 share starts at 340 and edit at 301, with 19
    // points between them.
    editBtn_ = make(phone::Rect(share->frame().minX() - 39, 20, 20, 19), "statistical_edit", [this] { editBtnClick(); });
    editBtn_->setAccessibilityLabel("编辑");
    // Hidden until setTypeStr sees the weight page become current.
    editBtn_->setHidden(true);
}

void ZRCardStatisticalViewController::setUpButtomView() {
    const auto s = phone::Screen::main().bounds().size;
    buttomView_ = std::make_shared<phone::View>(phone::Rect(0, s.height - 60, s.width, 60));
    buttomView_->setBackgroundColor(phone::Color(1, 1, 1, 0.3));
    view()->addSubview(buttomView_);
    const double n = static_cast<double>(itemArr_.size());
    // Spreads the 25 point buttons with equal gaps, the outer edges included. Four tabs at a width
    // of 375 give g = (375 - 100) / 5 = 55 and buttons at 55, 135, 215 and 295.
    const double g = (s.width - 25 * n) / (n + 1);
    for (size_t i = 0; i < itemArr_.size(); ++i) {
        double x = 25 * i + g * (i + 1);
        auto b = std::make_shared<ZRExpandButton>(phone::Rect(x, 17.5, 25, 25));
        b->setTag(kTabTagBase + static_cast<int>(i));
        b->setExpandMargin(20);
        b->setAccessibilityLabel(itemArr_[i].name);
        // Copied so that the action carries the number and not the button, which would then hold a
        // reference to itself.
        int tag = b->tag();
        b->addAction(phone::ControlEventTouchUpInside, [this, tag](phone::Control&) { buttonSelected(tag); });
        b->setImage(phone::imageNamed(itemArr_[i].isSelect ? itemArr_[i].selectIcon : itemArr_[i].icon));
        buttomView_->addSubview(b);
        if (itemArr_[i].isSelect) {
            // The marker is created only for the selected tab and is moved from then on, never
            // made anew.
            selectFlagView_ = std::make_shared<phone::View>(phone::Rect(x, 47.5, 25, 2));
            selectFlagView_->setBackgroundColor(phone::Color(0, 0, 0, 0.4));
            buttomView_->addSubview(selectFlagView_);
            // Goes through the setter instead of a plain assignment, so that opening on the weight
            // tab shows the edit button at once.
            setTypeStr(itemArr_[i].type);
        }
    }
}

void ZRCardStatisticalViewController::setUpStatisticalView() {
    const auto s = phone::Screen::main().bounds().size;
    // All pages are built up front, each at the offset of its tab, and are owned by the scroll
    // view.
    for (size_t i = 0; i < itemArr_.size(); ++i) {
        if (auto page = makePage(itemArr_[i].type, phone::Rect(i * s.width, 0, s.width, s.height))) scrollView_->addSubview(page);
        if (itemArr_[i].isSelect) typeStr_ = itemArr_[i].type;
    }
}

// Walks over all tabs, not just the chosen one, because the tab selected before has to get its
// plain icon back.
void ZRCardStatisticalViewController::buttonSelected(int tag) {
    const auto s = phone::Screen::main().bounds().size;
    for (size_t i = 0; i < itemArr_.size(); ++i) {
        auto* b = dynamic_cast<phone::Button*>(buttomView_->viewWithTag(kTabTagBase + static_cast<int>(i)));
        if (!b) continue;
        if (b->tag() == tag) {
            b->setImage(phone::imageNamed(itemArr_[i].selectIcon));
            // After a swipe the page already rests at this place; the call matters when a tab was
            // tapped.
            scrollView_->scrollRectToVisible(phone::Rect(i * s.width, 0, s.width, s.height), true);
            if (selectFlagView_) {
                auto f = selectFlagView_->frame();
                f.origin.x = b->frame().minX();
                selectFlagView_->setFrame(f);
            }
            setTypeStr(itemArr_[i].type);
        } else {
            b->setImage(phone::imageNamed(itemArr_[i].icon));
        }
    }
}

void ZRCardStatisticalViewController::scrollViewDidEndDecelerating(phone::ScrollView& scrollView) {
    // Events from a scroll view other than the one that holds the pages must not change the tab.
    if (&scrollView != scrollView_.get()) return;
    const double w = phone::Screen::main().bounds().size.width;
    // At rest the offset is a multiple of the width: 750 / 375 gives index 2 and so tag 10002.
    long index = static_cast<long>(std::ceil(scrollView.contentOffset().x / w));
    phone::Logger::shared().debug(std::to_string(index));
    buttonSelected(kTabTagBase + static_cast<int>(index));
}

// The one place that ties the edit button to the type. The null check allows a call before the top
// buttons exist.
void ZRCardStatisticalViewController::setTypeStr(const std::string& type) {
    typeStr_ = type;
    if (editBtn_) editBtn_->setHidden(type != "ZRWeightStatisticalView");
}

// Needs both the name and the class of the view to agree, and skips other subviews. The pointer
// returned is still owned by the scroll view, so it should not be kept.
phone::View* ZRCardStatisticalViewController::pageOfType(const std::string& type) const {
    if (!scrollView_) return nullptr;
    for (const auto& v : scrollView_->subviews()) {
        auto* page = v.get();
        bool match = (type == "ZRCalorieStatisticalView" && dynamic_cast<ZRCalorieStatisticalView*>(page)) ||
                     (type == "ZRRunningStatisticalView" && dynamic_cast<ZRRunningStatisticalView*>(page)) ||
                     (type == "ZRStepCountStatisticalView" && dynamic_cast<ZRStepCountStatisticalView*>(page)) ||
                     (type == "ZRWeightStatisticalView" && dynamic_cast<ZRWeightStatisticalView*>(page));
        if (match) return page;
    }
    return nullptr;
}

// The services are shared instances that outlive this screen, so they are told to clear when the
// user leaves it. The calorie page has its own copies of the week arrays and does not lose them
// while the pop is animated.
void ZRCardStatisticalViewController::backBtnClick() {
    ZRStepCountStatisticalService::shareInstance().clearAllProperty();
    ZRCalorieStatisticalService::shareInstance().clearAllProperty();
    ZRRunningStatisticalService::shareInstance().clearAllProperty();
    ZRWeightStatisticalService::shareInstance().clearAllProperty();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Captures the single page on show, not the whole scroll view; gives null if no page fits the
// current type.
phone::ImagePtr ZRCardStatisticalViewController::createShareImage() {
    phone::View* page = pageOfType(typeStr_);
    return page ? ViewHelper::screenshot(*page) : nullptr;
}

// Cuts 40 points from the top and 60 from the bottom, the strip a page leaves free for the tab
// bar. The size is in points and the crop in pixels: 375 x 667 at scale 2 gives y = 80, width 750
// and height (667 - 100) * 2 = 1134.
phone::ImagePtr ZRCardStatisticalViewController::cutImage(const phone::ImagePtr& image) {
    if (!image) return nullptr;
    const double s = phone::Screen::main().scale();
    const auto size = image->size();
    return ImageHelper::croppedImage(*image, phone::Rect(0, 40 * s, size.width * s, (size.height - 40 - 60) * s));
}

void ZRCardStatisticalViewController::shareBtnClick() {
    // Recorded before the picture is made, so a tap counts even when no panel appears.
    ZRAnalysisService::sharedService().recordEvent("statics_share_click");
    auto image = cutImage(createShareImage());
    // The panel needs a picture; without a current page there is nothing to share.
    if (!image) return;
    // The pointer made here ends with the statement, so show() has to see to it that the panel
    // stays alive.
    std::make_shared<ZRStatisticalScreenshotView>(image)->show();
}

// With a current target the second target screen opens, otherwise the first one, the same that the
// weight page's event leads to.
void ZRCardStatisticalViewController::editBtnClick() {
    auto* nav = navigationController();
    if (!nav) return;
    if (ZRWeightService::sharedService().currentTarget()) {
        nav->pushViewController(std::make_shared<ZRTargetWeightViewController2>(), true);
    } else {
        auto vc = std::make_shared<ZRTargetWeightViewController1>();
        // Set before the push, so the screen has its value by the time it loads.
        vc->fromPage = 0;
        nav->pushViewController(vc, true);
    }
}

// Handles the weight page's request to set a target and ignores events of other names. Unlike the
// edit button it does not look for an existing target.
void ZRCardStatisticalViewController::routerEventWithName(const std::string& name, const phone::UserInfo&) {
    if (name != ZRWeightStatisticalView::kSetTargetEvent) return;
    auto* nav = navigationController();
    if (!nav) return;
    auto vc = std::make_shared<ZRTargetWeightViewController1>();
    vc->fromPage = 0;
    nav->pushViewController(vc, true);
}
