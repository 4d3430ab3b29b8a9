/*
 * Shows one run setting as a navigation page, with runConfigType choosing between two forms. The
 * map type and the announcement frequency use a check-marked table whose rows come from
 * configList_, while the voice source uses a panel of items kept in itemList_. The type is read
 * when the view loads and again when rows are marked or stored, so it must be set beforehand and
 * left alone. A new choice in either form ends in dismissBlock.
 */
#include "app/Running/ZRRunConfigViewController.h"

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRResponderView.h"
#include "app/Running/ZRRunAudioConfigView.h"
#include "app/Running/ZRRunConfigSelectCell.h"
#include "app/Services/ZRRunConfigService.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"

ZRRunConfigViewController::~ZRRunConfigViewController() {
    // The table exists just for the list forms and after the view has loaded, hence the check. It
    // holds raw pointers to this controller, which are cleared here.
    if (configTableView_) {
        configTableView_->setDataSource(nullptr);
        configTableView_->setDelegate(nullptr);
    }
}

void ZRRunConfigViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setRunConfigView();
}

void ZRRunConfigViewController::setRunConfigView() {
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(ColorHelper::rgbColorWithRed(246, 246, 246));
    auto& config = ZRRunConfigService::sharedService();
    switch (runConfigType) {
        case kVoiceSource:
            setTitleString("语音来源");
            setConfigVideoSourceView();
            break;
        case kMapType:
            setTitleString("地图显示");
            // The table has to exist before the list is set, since setConfigList sizes and reloads
            // it.
            setConfigTableView();
            setConfigList(config.mapTypeArray());
            break;
        // Any type other than the two above is treated as the announcement frequency; storedIndex
        // and didSelectRowAtIndexPath follow the same rule.
        default:
            setTitleString("语音播报频率");
            setConfigTableView();
            setConfigList(config.voiceFrequencyArray());
            break;
    }
    setTextColor(ColorHelper::rgbColorWithRed(34, 34, 34, 0.8f));
}

void ZRRunConfigViewController::showLeftButtonAction(phone::Button&) {
    // Outside a navigation controller the button does nothing.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ZRRunConfigViewController::setConfigTableView() {
    const double top = navigationView()->frame().maxY() + 10;
    // Starts with no height; setConfigList supplies it.
    configTableView_ = std::make_shared<phone::TableView>(phone::Rect(0, top, view()->bounds().width(), 0));
    configTableView_->setScrollEnabled(false);
    configTableView_->setBackgroundColor(phone::Color::white());
    configTableView_->setSeparatorColor(ColorHelper::rgbColorWithRed(240, 240, 240));
    configTableView_->registerCellFactory(ZRRunConfigSelectCell::kReuseIdentifier,
                                          [](const std::string& id) { return std::make_shared<ZRRunConfigSelectCell>(id); });
    configTableView_->setDataSource(this);
    configTableView_->setDelegate(this);
    view()->addSubview(configTableView_);
}

void ZRRunConfigViewController::setConfigList(std::vector<std::string> list) {
    configList_ = std::move(list);
    // The height is set once, from the first list that arrives while the table exists: four
    // options give 4 * 54 = 216.
    if (configTableView_ && !listHeightSet_) {
        listHeightSet_ = true;
        phone::Rect f = configTableView_->phone::View::frame();
        f.size.height = 54 * double(configList_.size());
        configTableView_->setFrame(f);
    }
    if (configTableView_) configTableView_->reloadData();
}

void ZRRunConfigViewController::setConfigVideoSourceView() {
    const double w = view()->bounds().width();
    // The panel's height is unknown until its contents are placed, so it starts at zero and is set
    // at the end.
    auto panel = std::make_shared<ZRResponderView>(phone::Rect(0, navigationView()->frame().maxY() + 10, w, 0));
    panel->setBackgroundColor(phone::Color::white());
    auto container = std::make_shared<ZRResponderView>(phone::Rect((w - 280) / 2, 25, 280, 160));
    // The created items are kept because itemClick has to pass the whole group to selectItem.
    itemList_ = ZRRunAudioConfigView::makeItems(*container, ZRRunConfigService::sharedService().voiceTypeArray(),
                                                [this](ZRRunAudioItemView& item) { itemClick(item); });
    panel->addSubview(container);
    auto hint = std::make_shared<phone::Label>(phone::Rect(0, container->frame().maxY() + 20, w, 20));
    hint->setText(ZRRunAudioConfigView::kHintText);
    hint->setTextAlignment(phone::TextAlignment::Center);
    hint->setTextColor(ColorHelper::colorWithHexString("9fa3aa"));
    hint->setFont(phone::Font::systemFont(14));
    panel->addSubview(hint);
    phone::Rect f = panel->frame();
    // Traced through: the container ends at 25 + 160 = 185, the hint runs from 205 to 225, and the
    // panel becomes 255 high.
    f.size.height = hint->frame().maxY() + 30;
    panel->setFrame(f);
    view()->addSubview(panel);
}

int64_t ZRRunConfigViewController::storedIndex() const {
    auto& config = ZRRunConfigService::sharedService();
    // A map type that was never stored counts as the first row.
    return runConfigType == kMapType ? config.mapTypeIndex().value_or(0) : config.voiceFrequencyIndex();
}

int ZRRunConfigViewController::numberOfRowsInSection(phone::TableView&, int) { return int(configList_.size()); }

phone::TableViewCellPtr ZRRunConfigViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& path) {
    // The cast depends on the factory registered in setConfigTableView for this identifier.
    auto cell = std::static_pointer_cast<ZRRunConfigSelectCell>(
        table.dequeueReusableCellWithIdentifier(ZRRunConfigSelectCell::kReuseIdentifier, path));
    reloadZRRunConfigSelectCell(*cell, path);
    return cell;
}

// Besides filling the cell, this records the marked row in currentSelectNum_, which the tap
// handler compares against. Layout is requested because the title's frame depends on its text.
void ZRRunConfigViewController::reloadZRRunConfigSelectCell(ZRRunConfigSelectCell& cell, const phone::IndexPath& path) {
    cell.label()->setText(configList_[size_t(path.row)]);
    const bool chosen = path.row == storedIndex();
    cell.selectImageView()->setHidden(!chosen);
    if (chosen) currentSelectNum_ = path.row;
    cell.setNeedsLayout();
}

void ZRRunConfigViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& path) {
    // Done before the early return, so a tap on the row already chosen is deselected as well.
    table.deselectRowAtIndexPath(path, true);
    if (currentSelectNum_ && *currentSelectNum_ == path.row) return;
    auto& config = ZRRunConfigService::sharedService();
    if (runConfigType == kMapType) config.setMapTypeIndex(path.row);
    else config.setVoiceFrequencyIndex(path.row);
    // Moves the mark on the cells the table returns, without a reload; null results are skipped.
    for (int i = 0; i < int(configList_.size()); ++i)
        if (auto cell = std::dynamic_pointer_cast<ZRRunConfigSelectCell>(table.cellForRowAtIndexPath(phone::IndexPath(i, 0))))
            cell->selectImageView()->setHidden(i != path.row);
    currentSelectNum_ = path.row;
    // The block receives the controller's own indexPath, not the path of the tapped row, which is
    // named path here.
    if (dismissBlock) dismissBlock(indexPath);
}

void ZRRunConfigViewController::itemClick(ZRRunAudioItemView& item) {
    // When selectItem returns false, the block is not called.
    if (!ZRRunAudioConfigView::selectItem(item, itemList_)) return;
    if (dismissBlock) dismissBlock(indexPath);
}

// The audio button's event ends here, even if it carries no config and nothing is played. Other
// events go on to the base class.
void ZRRunConfigViewController::routerEventWithName(const std::string& name, const phone::UserInfo& userInfo) {
    if (name == ZRRunAudioItemView::kAudioButtonClickEvent) {
        if (const auto* config = phone::userInfoValue<ZRRunAudioConfig>(userInfo, "config")) playSampleOf(*config);
        return;
    }
    ZRNavigationViewController::routerEventWithName(name, userInfo);
}
