/*
 * Shows the timeline as a table below a header with the user's picture, name, skin count and
 * running total. viewDidLoad builds the views, asks ZRTimeLineSerivce for the rows once and then
 * attaches the table to this controller; the row methods read the saved dataSource_. Each row's
 * variant type, and for items the card's kind, decides the cell class. The avatar and user texts
 * are refreshed on each appearance, while scrolling fades in the top bar and the settings, skin
 * and run buttons open other screens through ZRHomeRouter.
 */
#include "app/calendar/ZRTimeLineViewController.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/DataCenter/ZRUser.h"
#include "app/Foundation/ZRPath.h"
#include "app/Services/ZRRunService.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRGameMapService.h"
#include "app/Foundation/ZRHomeRouter.h"
#include "app/calendar/ZRTimeLineDateCell.h"
#include "app/calendar/ZRTimeLineNormalCell.h"
#include "app/calendar/ZRTimeLineRunCell.h"
#include "app/calendar/ZRTimeLineWalkCell.h"
#include "app/calendar/ZRTimeLineWeightCell.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Category/ZRTextFormat.h"
#include "phone/foundation/AppFolders.h"
#include "phone/ui/Control.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

ZRTimeLineViewController::ZRTimeLineViewController() = default;

// The table keeps a plain pointer to this controller and is shared, so it may outlive it;
// detaching stops later calls into a destroyed object. tableView_ is null when the view was never
// loaded.
ZRTimeLineViewController::~ZRTimeLineViewController() {
    if (faceLoad_) faceLoad_->cancel();
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

bool ZRTimeLineViewController::isLoadableAvatarURL(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::string s(scheme);
        if (url.size() <= s.size()) return false;
        // The cast is needed because std::tolower is undefined for negative char values; the
        // scheme texts must be lower case, as only url is lowered.
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    return starts("https://") || starts("http://");
}

void ZRTimeLineViewController::viewDidLoad() {
    ZRBaseViewController::viewDidLoad();
    phone::View& root = *view();
    const double W = root.bounds().width(), H = root.bounds().height();
    root.setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    tableView_ = std::make_shared<phone::TableView>(root.bounds());
    tableView_->setBackgroundColor(phone::Color::clear());
    tableView_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    // The identifiers are registered before the first reload because cellForRowAtIndexPath
    // dequeues by them and casts to the class made here.
    tableView_->registerCellFactory(ZRTimeLineDateCell::kIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRTimeLineDateCell>(id); });
    tableView_->registerCellFactory(ZRTimeLineWalkCell::kIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRTimeLineWalkCell>(id); });
    tableView_->registerCellFactory(ZRTimeLineRunCell::kIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRTimeLineRunCell>(id); });
    tableView_->registerCellFactory(ZRTimeLineWeightCell::kIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRTimeLineWeightCell>(id); });
    tableView_->registerCellFactory(ZRTimeLineNormalCell::kIdentifier,
                                    [](const std::string& id) { return std::make_shared<ZRTimeLineNormalCell>(id); });
    buildHeader();
    tableView_->setTableHeaderView(headerView_);
    auto footer = std::make_shared<phone::View>(phone::Rect(0, 0, W, 50));
    footer->setBackgroundColor(ColorHelper::colorWithHexString("f6f6f6"));
    tableView_->setTableFooterView(footer);
    root.addSubview(tableView_);

    // Added after the table and before the buttons, so the bar covers the rows and the buttons
    // stay visible when it is opaque.
    topView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, 64));
    topView_->setBackgroundColor(ColorHelper::zestrelColor());
    topView_->setAlpha(0);
    root.addSubview(topView_);
    backButton_ = std::make_shared<ZRExpandButton>(phone::Rect(12, 26, 24, 24));
    backButton_->setImage(phone::imageNamed("navigation_back"));
    backButton_->setExpandMargin(20);
    backButton_->setAccessibilityLabel("返回");
    backButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { back(); });
    root.addSubview(backButton_);
    settingButton_ = std::make_shared<ZRExpandButton>(phone::Rect(W - 36, 26, 24, 24));
    settingButton_->setImage(phone::imageNamed("card_setting_ic"));
    settingButton_->setExpandMargin(20);
    settingButton_->setAccessibilityLabel("设置");
    settingButton_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { setting(); });
    root.addSubview(settingButton_);

    dataSource_ = ZRTimeLineSerivce::sharedService().dataSource().value_or(std::vector<ZRTimeLineRow>{});
    // Attached only now: scrollViewDidScroll uses topView_ without a null test, and the row
    // methods need the filled list.
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    if (dataSource_.empty()) {
        tableView_->setScrollEnabled(false);
        const double top = headerView_->bounds().height();
        emptyView_ = std::make_shared<phone::View>(phone::Rect(0, top, W, H - top));
        auto picture = phone::imageNamed("pic_no_data");
        auto image = std::make_shared<phone::ImageView>(picture);
        const phone::Size size = picture ? picture->size() : phone::Size();
        // The picture, the 24 gap and the 16 text are placed a little above the middle: with 300
        // free and a picture 140 high, y is 50, the block is 180 high and 70 remains below.
        const double y = (emptyView_->bounds().height() - size.height - 60) / 2;
        image->setFrame(phone::Rect((W - size.width) / 2, y, size.width, size.height));
        emptyView_->addSubview(image);
        auto label = std::make_shared<phone::Label>(phone::Rect(0, image->frame().maxY() + 24, W, 16));
        label->setText("去运动开启我的时间线");
        label->setTextAlignment(phone::TextAlignment::Center);
        label->setFont(phone::Font::systemFont(16));
        label->setTextColor(ColorHelper::colorWithHexString("69696f"));
        label->setBackgroundColor(phone::Color::clear());
        emptyView_->addSubview(label);
        // Directly above the table, so the top bar and buttons added earlier remain in front.
        root.insertSubviewAboveSubview(emptyView_, tableView_.get());
    }
    tableView_->reloadData();
}

void ZRTimeLineViewController::buildHeader() {
    const double W = view()->bounds().width();
    auto picture = phone::imageNamed("timeline_header");
    const double factor = DeviceHelper::iPhone5() ? DeviceHelper::iPhone5ScaleFactor() : 1;
    // The picture is scaled to the full width: 750 by 400 on a width of 375 gives 200, or 180
    // without a picture, both before the factor. The lower bound of 1 avoids a division by zero.
    const double ph = (picture ? picture->size().height * W / std::max(1.0, picture->size().width) : 180) * factor;
    headerView_ = std::make_shared<phone::View>(phone::Rect(0, 0, W, ph + 50));
    headerView_->setBackgroundColor(ColorHelper::rgbColorWithRed(243, 243, 243));
    imageView_ = std::make_shared<phone::ImageView>(picture);
    imageView_->setFrame(phone::Rect(0, 0, W, ph));
    headerView_->addSubview(imageView_);
    faceView_ = std::make_shared<phone::ImageView>(phone::imageNamed("defaultHeadImage"));
    faceView_->setFrame(phone::Rect((W - 80) / 2, (ph - 80) / 2, 80, 80));
    faceView_->layer()->setCornerRadius(40);
    faceView_->setClipsToBounds(true);
    faceView_->layer()->setBorderWidth(2.5);
    faceView_->layer()->setBorderColor(ColorHelper::rgbColorWithRed(237, 237, 237));
    headerView_->addSubview(faceView_);
    nameLabel_ = std::make_shared<phone::Label>();
    nameLabel_->setFont(phone::Font::systemFont(17));
    nameLabel_->setTextColor(ColorHelper::colorWithHexString("838383"));
    headerView_->addSubview(nameLabel_);
    sexView_ = std::make_shared<phone::ImageView>();
    headerView_->addSubview(sexView_);

    auto bar = std::make_shared<phone::View>(phone::Rect(0, ph, W, 50));
    bar->setBackgroundColor(phone::Color::white());
    headerView_->addSubview(bar);
    const phone::Color line = ColorHelper::colorWithHexString("f2f3f3");
    auto top = std::make_shared<phone::View>(phone::Rect(0, 0, W, 1));
    top->setBackgroundColor(line);
    bar->addSubview(top);
    auto middle = std::make_shared<phone::View>(phone::Rect(W / 2 - 0.5, 10, 1, 30));
    middle->setBackgroundColor(line);
    bar->addSubview(middle);
    // Builds one half of the bar and returns its label, so that the text can be set once the
    // counts are known. The action is copied into the handler, which runs long after this function
    // has returned.
    auto half = [&](double x, const char* icon, phone::Size iconSize, std::function<void()> action) {
        auto button = std::make_shared<phone::Control>(phone::Rect(x, 0, W / 2, 50));
        button->addAction(phone::ControlEventTouchUpInside, [action](phone::Control&) { action(); });
        auto image = std::make_shared<phone::ImageView>(phone::imageNamed(icon));
        image->setFrame(phone::Rect((W / 2 - iconSize.width) / 2, 10, iconSize.width, iconSize.height));
        // Touches on the picture and the label must reach the control beneath them.
        image->setUserInteractionEnabled(false);
        button->addSubview(image);
        auto label = std::make_shared<phone::Label>(phone::Rect(0, 30, W / 2, 10));
        label->setTextAlignment(phone::TextAlignment::Center);
        label->setFont(phone::Font::boldSystemFont(11));
        label->setTextColor(ColorHelper::colorWithHexString("838383"));
        label->setUserInteractionEnabled(false);
        button->addSubview(label);
        bar->addSubview(button);
        return label;
    };
    skinLabel_ = half(0, "timeline_skin", phone::Size(15, 13), [this] { skinButtonClick(); });
    runLabel_ = half(W / 2, "timeline_runrecord", phone::Size(17, 13), [this] { runRecordButtonClick(); });
    // A skin for each city the stored route has reached, and the default one.
    long reached = 0;
    // A missing route or a city list that is not an array counts as none reached, giving 皮肤1个;
    // three cities give 皮肤4个.
    if (auto route = ZRGameMapService::sharedService().cacheRunRouteInfo(); route && route->arriveCityList.is_array())
        reached = static_cast<long>(route->arriveCityList.size());
    skinLabel_->setText(zrTextFormat("皮肤%ld个", reached + 1));
    runLabel_->setText(zrTextFormat("累计跑步%s公里", ZRRunService::sharedService().totalRunningKM().c_str()));
    // Runs last because it reads the frames of imageView_ and faceView_ and fills the labels made
    // above.
    refreshUser();
}

void ZRTimeLineViewController::refreshUser() {
    auto user = ZRDataService::sharedService().user();
    const double W = view()->bounds().width();
    const double ph = imageView_->frame().height();
    nameLabel_->setText(user ? user->nickName : "");
    const phone::Size fit = nameLabel_->sizeThatFits(phone::Size(200, 20));
    const phone::Size size(std::min(fit.width, 200.0), std::min(fit.height, 20.0));
    // The shift of 10 balances the sex icon, which starts 20 before the name, so the pair is
    // centred: with W 375 and a name 100 wide, the icon starts at 127.5 and the name ends at
    // 247.5.
    nameLabel_->setFrame(phone::Rect((W - size.width) / 2 + 10, faceView_->frame().maxY() + 7, size.width, size.height));
    sexView_->setImage(phone::imageNamed(user && user->sex == 1 ? "me_man" : "me_woman"));
    sexView_->setFrame(phone::Rect(nameLabel_->frame().x() - 20, nameLabel_->frame().y() + 4, 12, 12));
    (void)ph;
}

void ZRTimeLineViewController::viewWillAppear(bool animated) {
    ZRBaseViewController::viewWillAppear(animated);
    auto user = ZRDataService::sharedService().user();
    auto placeholder = phone::imageNamed("defaultHeadImage");
    // The placeholder comes first, so a user without a loadable address does not keep the previous
    // picture.
    faceView_->setImage(placeholder);
    if (user && isLoadableAvatarURL(user->userFace)) {
        // Created on first use and kept for later appearances, since it is only needed for a user
        // with a loadable address.
        if (!images_)
            images_ = std::make_unique<phone::ImageLoader>(phone::AppFolders::join(phone::AppFolders::caches(), "avatars"),
                                                           phone::Screen::main().scale(), phone::Screen::main().bounds().size);
        // Stops a load left from an earlier appearance, so that its result cannot replace the
        // newer picture.
        if (faceLoad_) faceLoad_->cancel();
        // A weak pointer lets the view be released while loading; the callback then does nothing,
        // and a load that ends without an image leaves the placeholder.
        std::weak_ptr<phone::ImageView> face = faceView_;
        faceLoad_ = images_->load(
            user->userFace, placeholder,
            [face](const phone::ImagePtr& image, phone::ImageLoader::Source, const phone::Error*) {
                if (auto f = face.lock(); f && image) f->setImage(image);
            },
            faceView_->bounds().size);
    }
    // Picks up a name or sex changed while another screen was in front.
    refreshUser();
}

int ZRTimeLineViewController::numberOfRowsInSection(phone::TableView&, int) { return int(dataSource_.size()); }

std::optional<double> ZRTimeLineViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath& ip) {
    // An index outside the list gets height 0 instead of reading past the end.
    if (ip.row < 0 || size_t(ip.row) >= dataSource_.size()) return 0.0;
    const auto& row = dataSource_[size_t(ip.row)];
    if (auto* d = std::get_if<std::shared_ptr<ZRTimeLineDateItem>>(&row)) return (*d)->cellHeight;
    return std::get<std::shared_ptr<ZRTimeLineItem>>(row)->cellHeight;
}

phone::TableViewCellPtr ZRTimeLineViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& ip) {
    const auto& row = dataSource_[size_t(ip.row)];
    if (auto* d = std::get_if<std::shared_ptr<ZRTimeLineDateItem>>(&row)) {
        auto cell = table.dequeueReusableCellWithIdentifier(ZRTimeLineDateCell::kIdentifier, ip);
        static_cast<ZRTimeLineDateCell&>(*cell).setDateItem(*d);
        return cell;
    }
    const auto& item = std::get<std::shared_ptr<ZRTimeLineItem>>(row);
    const auto& card = item->card;
    const char* id = card->isWalkCard()     ? ZRTimeLineWalkCell::kIdentifier
                     : card->isRunCard()    ? ZRTimeLineRunCell::kIdentifier
                     : card->isWeightCard() ? ZRTimeLineWeightCell::kIdentifier
                                            : ZRTimeLineNormalCell::kIdentifier;
    auto cell = table.dequeueReusableCellWithIdentifier(id, ip);
    // The four identifiers name subclasses of ZRTimeLineCell, so the cast holds, and the virtual
    // call reaches the subclass that fills the labels.
    static_cast<ZRTimeLineCell&>(*cell).setTimelineItem(item);
    return cell;
}

void ZRTimeLineViewController::scrollViewDidScroll(phone::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    const double h = headerView_ ? headerView_->bounds().height() : 0;
    // Pulling down past the top keeps the bar clear; y 30 gives 0.5, and 60 or more gives 1.
    topView_->setAlpha(y < 0 ? 0 : y <= h ? std::min(1.0, y / 60) : 1);
}

// The timeline is pushed on the more menu's stack: what it opens goes there too, not under the menu.
void ZRTimeLineViewController::setting() {
    ZRHomeRouter::shared().open(ZRRoute::Settings{.navigation = navigationController()});
}

void ZRTimeLineViewController::skinButtonClick() {
    // The event counts the tap itself, so it is recorded before the router is asked to open
    // anything.
    ZRAnalysisService::sharedService().recordEvent(ZRAnalysisEvent::CalendarChangeSkinClick);
    ZRHomeRouter::shared().open(ZRRoute::Skins{.navigation = navigationController()});
}

void ZRTimeLineViewController::runRecordButtonClick() {
    ZRHomeRouter::shared().open(ZRRoute::RunRecords{.navigation = navigationController()});
}
