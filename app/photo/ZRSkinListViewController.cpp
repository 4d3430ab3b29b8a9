/*
 * Lists the calendar styles as cards and opens the detail screen for an unlocked one. A style is a
 * section with a single row, so the section number is the index into dataArr() and the footers
 * form the gaps between cards. The styles and the reached cities are fetched on first use and kept
 * for the life of the controller, whereas the style in use is asked of the service whenever a cell
 * is filled. Selection goes through the same isLocked() test that draws the lock, so the card's
 * look and its behaviour agree.
 */
#include "app/photo/ZRSkinListViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Foundation/ZRExpandButton.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRGameMapService.h"
#include "app/photo/ZRSkinDetailViewController.h"
#include "app/photo/ZRSkinListCell.h"
#include "phone/foundation/AppFolders.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

// The table can be held elsewhere after this controller is gone, so it must not keep pointing to
// it. It is null if the view never loaded.
ZRSkinListViewController::~ZRSkinListViewController() {
    if (tableview_) {
        tableview_->setDataSource(nullptr);
        tableview_->setDelegate(nullptr);
    }
}

void ZRSkinListViewController::viewDidLoad() {
    const phone::Size screen = phone::Screen::main().bounds().size;
    // The bar grows with the screen's width: 60 points at 375, 66.24 at 414. The table starts
    // where it ends.
    const double W = screen.width, barH = W * 60 / 375;
    view()->setBackgroundColor(phone::Color(1, 1, 1, 1));
    navigateView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, barH));
    navigateView_->setBackgroundColor(phone::Color(1, 1, 1, 1));
    view()->addSubview(navigateView_);
    auto back = std::make_shared<ZRExpandButton>(phone::Rect(15, (barH - 19) / 2, 23, 19));
    back->setImage(phone::imageNamed("skin_back"));
    back->setExpandMargin(10);
    back->setAccessibilityLabel("返回");
    std::weak_ptr<phone::ViewController> weak = weak_from_this();
    back->addAction(phone::ControlEventTouchUpInside, [weak](phone::Control&) {
        auto s = weak.lock();
        if (s && s->navigationController()) s->navigationController()->popViewControllerAnimated(true);
    });
    navigateView_->addSubview(back);
    auto title = std::make_shared<phone::Label>(phone::Rect((W - 100) / 2, 0, 100, 60));
    title->setBackgroundColor(phone::Color(0, 0, 0, 0));
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::systemFont(18));
    title->setTextColor(phone::Color(34 / 255.0, 34 / 255.0, 34 / 255.0, 0.8));
    title->setText(kTitle);
    navigateView_->addSubview(title);

    tableview_ = std::make_shared<phone::TableView>(phone::Rect(0, barH, W, screen.height - barH), phone::TableViewStyle::Grouped);
    tableview_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    // Registered before the data source is set, so that the table can make cells and footers as
    // soon as it asks for them. cellForRowAtIndexPath casts without a check and relies on this
    // factory making a ZRSkinListCell.
    tableview_->registerCellFactory(ZRSkinListCell::kReuseIdentifier,
                                    [](const std::string&) { return std::make_shared<ZRSkinListCell>(); });
    // The width is captured by value because the factory runs after viewDidLoad has returned.
    tableview_->registerHeaderFooterFactory("footerView", [W](const std::string&) {
        auto footer = std::make_shared<phone::View>(phone::Rect(0, 0, W, 5));
        auto fill = std::make_shared<phone::View>(phone::Rect(0, 0, W, 5));
        fill->setBackgroundColor(ColorHelper::colorWithHexString("#f6f6f6"));
        footer->addSubview(fill);
        return footer;
    });
    tableview_->setDataSource(this);
    tableview_->setDelegate(this);
    view()->addSubview(tableview_);
}

// The list is not replaced once it is loaded, so references into it stay valid while the
// controller lives.
const std::vector<ZRCalendarStyle>& ZRSkinListViewController::dataArr() {
    if (!dataArr_) dataArr_ = ZRCalendarStyleService::sharedService().allCalendarStyles();
    return *dataArr_;
}

const std::vector<std::string>& ZRSkinListViewController::arriveCityIdList() {
    if (!arriveCityIdList_) {
        // The empty list is created before the service is asked, so an answer with no cities is
        // remembered too and not requested again for the next card. Entries without a cityId are
        // skipped.
        arriveCityIdList_.emplace();
        if (auto cities = ZRGameMapService::sharedService().getGameMapReachCities(); cities && cities->is_array())
            for (const auto& entry : *cities)
                if (auto id = DictionaryHelper::zr_stringForKey(entry, "cityId")) arriveCityIdList_->push_back(*id);
    }
    return *arriveCityIdList_;
}

// A linear search by id: with "12" and "7" reached, "7" is open and "3" is locked. The id "0" is
// let through before the search, so it stays open even when the list is empty. A style without an
// id is looked up as an empty string.
bool ZRSkinListViewController::isLocked(const ZRCalendarStyle& style) {
    const std::string id = style.cityId.value_or("");
    if (id == "0") return false;
    const auto& reached = arriveCityIdList();
    return std::find(reached.begin(), reached.end(), id) == reached.end();
}

int ZRSkinListViewController::numberOfSectionsInTableView(phone::TableView&) { return static_cast<int>(dataArr().size()); }

std::optional<double> ZRSkinListViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) {
    // The same proportion the cell uses for its own height, 136 points at a width of 375; change
    // them together.
    return phone::Screen::main().bounds().size.width * 136 / 375;
}

phone::ViewPtr ZRSkinListViewController::viewForFooterInSection(phone::TableView& tv, int) {
    return tv.dequeueReusableHeaderFooterViewWithIdentifier("footerView");
}

phone::TableViewCellPtr ZRSkinListViewController::cellForRowAtIndexPath(phone::TableView& tv, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRSkinListCell>(tv.dequeueReusableCellWithIdentifier(ZRSkinListCell::kReuseIdentifier));
    const ZRCalendarStyle& style = dataArr()[static_cast<size_t>(p.section)];
    // A reused cell still carries the previous city's state, so the picture, lock and mark are set
    // on each call, including when the lock and mark are off.
    cell->setCalendarStyle(style);
    cell->setIsLocked(isLocked(style));
    cell->setIsSelected(ZRCalendarStyleService::sharedService().isCurrentStyle(style.cityId));
    cell->setAccessibilityLabel(style.cityName.value_or(""));
    return cell;
}

void ZRSkinListViewController::didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& p) {
    // The index is checked before it is converted to an unsigned number and used on the vector.
    if (p.section < 0 || p.section >= static_cast<int>(dataArr().size())) return;
    const ZRCalendarStyle style = dataArr()[static_cast<size_t>(p.section)];
    if (isLocked(style)) {
        ZRHUD::showWithStatus(kLockedToast);
        return;
    }
    phone::Json info = ZRGameMapService::sharedService().routeInfoWithCityId(style.cityId.value_or(""));
    // The keys below need an object to be written into, so any other answer is replaced by an
    // empty one. No cityId is added here: the detail screen shows its share button only if the
    // route info brought that key.
    if (!info.is_object()) info = phone::Json::object();
    info["cityName"] = style.cityName.value_or("");
    info["cityBuildingName"] = style.cityBuilding.value_or("");
    info["filePath"] = phone::AppFolders::bundle() + "/" + style.cityCardImage.value_or("") + ".jpg";
    auto detail = std::make_shared<ZRSkinDetailViewController>();
    // Both fields are filled before the push, because the detail screen reads them when its view
    // loads.
    detail->style = style;
    detail->detailInfo = info;
    if (navigationController()) navigationController()->pushViewController(detail, true);
}
