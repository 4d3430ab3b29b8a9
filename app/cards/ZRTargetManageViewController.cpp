/*
 * Shows the weekly targets in a grid and switches between an empty page and that grid through
 * setIsManageTarget. Tiles and add buttons are children of cardBoxView_, above four blank
 * pictures, and together they number four while the grid shows. A tile's delete tag is its index
 * in alltargetList_, so whatever changes the list or the tiles must renew both. Deleting runs from
 * the tile's button through a question and the service to deleteCardShow, which closes the gap; a
 * save in the editor arrives as a notification and rebuilds the grid.
 */
#include "app/cards/ZRTargetManageViewController.h"

#include "app/Category/DeviceHelper.h"
#include "app/Category/ZRDateDefault.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRAnalysisService.h"
#include "app/Services/ZRCardService.h"
#include "app/Records/ZRCalendarCard.h"
#include "app/Records/ZRCardTarget.h"
#include "app/Records/ZRCustomCard.h"
#include "app/cards/ZRSelectedCardViewController.h"
#include "app/cards/ZRTargetSettingViewController.h"
#include "phone/foundation/Logger.h"
#include "phone/ui/Animation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Label.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/ProgressHUD.h"
#include "phone/ui/Screen.h"

// The observers capture this and the poster keeps a bare pointer to it, so both ties are cut
// before the object goes.
ZRTargetManageViewController::~ZRTargetManageViewController() {
    for (auto& t : observers_) phone::NotificationCenter::defaultCenter().removeObserver(t);
    if (posterView_) posterView_->delegate = nullptr;
}

// Three margins and two slots fill the width exactly: 3 * 40 + 2 * 127.5 = 375, or 3 * 30 + 2 *
// 115 = 320 when narrow. The height uses the wide formula in both cases, so a narrow slot at 320
// is 115 by about 138.6 and no longer in the ratio 127:176.
ZRTargetManageViewController::Geometry ZRTargetManageViewController::geometry(double W, bool narrow) {
    const double h = ((W - 120) / 2) / 127 * 176;
    return narrow ? Geometry{(W - 90) / 2, h, 30} : Geometry{(W - 120) / 2, h, 40};
}

// Slots run left to right, then down: the remainder of i picks the column, the quotient the row.
// At width 375, slot 3 gets x = 40 + 167.5 = 207.5 and y = top + 176.7 + 55, about top + 231.7.
phone::Rect ZRTargetManageViewController::slotFrame(size_t i, const Geometry& g, double top, double height) {
    return {g.m + (g.m + g.w) * double(i % 2), (g.h + 55) * double(i / 2) + top, g.w, height};
}

ZRTargetManageViewController::Geometry ZRTargetManageViewController::currentGeometry() const {
    return geometry(phone::Screen::main().bounds().width(), DeviceHelper::iPhone5());
}

void ZRTargetManageViewController::viewDidLoad() {
    ZRNavigationViewController::viewDidLoad();
    setLeftButtonImage(phone::imageNamed("fans_return"));
    setNavigationBackgroundColor(phone::Color::white());
    view()->setBackgroundColor(phone::Color::fromRGB255(246, 246, 246));
    setTitleString("我的目标");
    setRightButtonTitle("删除");
    setTextColor(phone::Color::fromRGB255(34, 34, 34, 0.8));
    // The poster has to exist before the card box, which is inserted below it, and both before
    // setIsManageTarget, which uses them.
    addPosterView();
    setUpCardBoxView();
    alltargetList_ = ZRCardService::sharedService().targetCards();
    setIsManageTarget(!alltargetList_.empty());
    phone::Logger::shared().info(dateLabel_->text());
    observers_.push_back(phone::NotificationCenter::defaultCenter().addObserver(
        ZRTargetSettingViewController::kSaveSuccessNotification,
        [this](const phone::Notification&) { setUpLoadNewTargetCard(); }));
}

void ZRTargetManageViewController::addPosterView() {
    posterView_ = std::make_shared<ZRTargetPosterView>(100);
    posterView_->delegate = this;
    view()->addSubview(posterView_);
}

// Goes through setIsManageTarget and not straight to the reload, so that a first target also turns
// the empty page into the grid.
void ZRTargetManageViewController::setUpLoadNewTargetCard() { setIsManageTarget(true); }

void ZRTargetManageViewController::setUpCardBoxView() {
    const phone::Rect b = view()->bounds();
    contentView_ = std::make_shared<phone::View>(phone::Rect(0, 64, b.width(), b.height() - 64 - 100));
    contentView_->setBackgroundColor(phone::Color::clear());
    view()->insertSubviewBelowSubview(contentView_, posterView_.get());
    dateLabel_ = std::make_shared<phone::Label>(phone::Rect((b.width() - 180) / 2, 22, 180, 25));
    dateLabel_->setText(ZRDateDefault::getWeekTime());
    dateLabel_->setFont(phone::Font::systemFont(12));
    dateLabel_->setTextColor(phone::Color::fromRGB255(105, 105, 111));
    dateLabel_->setTextAlignment(phone::TextAlignment::Center);
    dateLabel_->setNumberOfLines(0);
    contentView_->addSubview(dateLabel_);
    const Geometry g = currentGeometry();
    const bool narrow = DeviceHelper::iPhone5();
    for (size_t i = 0; i < kMaxTargets; ++i) {
        // The blanks sit at y 80 in contentView_. cardBoxView_ begins at 22 + 25 = 47 there, so
        // the add buttons with their top of 33 land on the same 80, while the tiles with 5 begin
        // at 52.
        auto blank = std::make_shared<phone::ImageView>(slotFrame(i, g, 80, g.h));
        static const char* const blanks[kMaxTargets] = {"my_goal_card_blank_01", "my_goal_card_blank_02",
                                                         "my_goal_card_blank_03", "my_goal_card_blank_04"};
        blank->setImage(phone::imageNamed(blanks[i]));
        blank->setContentMode(narrow ? phone::ContentMode::ScaleToFill : phone::ContentMode::ScaleAspectFit);
        contentView_->addSubview(blank);
    }
    cardBoxView_ = std::make_shared<phone::View>(phone::Rect(0, dateLabel_->frame().maxY(), b.width(), (g.h + 55) * 2 + 90));
    cardBoxView_->setBackgroundColor(phone::Color::clear());
    contentView_->addSubview(cardBoxView_);
}

void ZRTargetManageViewController::setIsManageTarget(bool manage) {
    isManageTarget_ = manage;
    const phone::Rect b = view()->bounds();
    rightButton()->setHidden(!manage);
    contentView_->setHidden(!manage);
    if (manage) {
        posterView_->setTargetPosterViewType(ZRTargetPosterViewType::isCardShow);
        // The centre is set after the type, because the type changes the poster's height: 40 high
        // around height - 50 leaves 30 points below the button.
        posterView_->setCenter(phone::Point(b.width() / 2, b.height() - 50));
        setUpTargetCardListReload();
    } else {
        posterView_->setTargetPosterViewType(ZRTargetPosterViewType::notCardShow);
        posterView_->setCenter(phone::Point(b.width() / 2, b.height() / 2 - 30));
    }
}

void ZRTargetManageViewController::setUpTargetCardListReload() {
    // A copy, since removing a view changes the list of subviews being walked.
    const auto old = cardBoxView_->subviews();
    for (const auto& v : old) v->removeFromSuperview();
    alltargetList_ = ZRCardService::sharedService().targetCards();
    const Geometry g = currentGeometry();
    for (size_t i = 0; i < alltargetList_.size() && i < kMaxTargets; ++i) {
        auto tile = std::make_shared<ZRTargetCardView>(slotFrame(i, g, 5, g.h + 30));
        tile->setTargetCardViewColorType(0);
        const auto& card = alltargetList_[i];
        if (card->isCustomCard()) {
            // A custom card's target list entry is its template card; the tile shows the record.
            auto custom = ZRCardService::sharedService().getCustomCardWithId(card->cardId);
            if (custom) {
                // The record takes the target from the list entry, so the tile is given both in
                // one object; without a record the template card is shown.
                custom->target = card->target;
                tile->setCustomCard(custom);
            } else {
                tile->setCalendaerCard(card);
            }
        } else {
            tile->setCalendaerCard(card);
        }
        cardBoxView_->addSubview(tile);
        tile->deleteBtn()->setTag(int(i));
        tile->delegate = this;
        tile->deleteBtn()->addAction(phone::ControlEventTouchUpInside,
                                     [this](phone::Control& c) { deleteCardViewShow(c.tag()); });
        // A rebuild during edit mode must give the new tiles the look that entroEditStatus gave
        // the old ones.
        if (editing_) {
            tile->entrCardSetBtn()->setHidden(true);
            tile->deleteBtn()->setHidden(false);
        }
    }
    posterView_->setIsInteraction(alltargetList_.size() != kMaxTargets);
    setUpFillButtonIsDelete(editing_);
}

// Tops the box up to four children, counting tiles and earlier add buttons alike. With two tiles
// just built it adds buttons at slots 2 and 3; after a deletion three children remain and it adds
// the one at slot 3.
void ZRTargetManageViewController::setUpFillButtonIsDelete(bool hidden) {
    const size_t have = cardBoxView_->subviews().size();
    if (have > 3) return;
    const Geometry g = currentGeometry();
    for (size_t i = have; i < kMaxTargets; ++i) {
        auto fill = std::make_shared<phone::Button>(slotFrame(i, g, 33, g.h));
        fill->setHidden(hidden);
        fill->setTag(int(i));
        fill->addAction(phone::ControlEventTouchUpInside,
                        [this](phone::Control& c) { clickAddCardButtonActionShow(static_cast<phone::Button&>(c)); });
        cardBoxView_->addSubview(fill);
    }
}

// Shared by the poster's button and the free slots; the address tells them apart, so the event
// counts taps on the poster alone. The number of targets is asked of the service again, not taken
// from alltargetList_.
void ZRTargetManageViewController::clickAddCardButtonActionShow(phone::Button& button) {
    if (&button == posterView_->addButton()) ZRAnalysisService::sharedService().recordEvent("card_target_add_button_click");
    auto& cards = ZRCardService::sharedService();
    if (cards.targetCards().size() >= kMaxTargets) {
        ZRAlertView::showWithMessage("目标满了哦...删掉一个目标吧", "取消");
        return;
    }
    // 11 cards still pass, 12 do not.
    if (cards.todayCalendarCardsCount() > 11) {
        ZRAlertView::showWithMessage("卡槽满了不可以添加目标了哦~", "确定");
        return;
    }
    auto picker = std::make_shared<ZRSelectedCardViewController>();
    picker->settingCardViewType = 0;
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

void ZRTargetManageViewController::clickEntrCardSettingViewController(const std::shared_ptr<ZRCalendarCard>& card,
                                                                      const std::shared_ptr<ZRCustomCard>& custom) {
    // isManageVC makes the editor load the present target and save through an update. The fields
    // are set before the push because the editor reads them in viewDidLoad.
    auto editor = std::make_shared<ZRTargetSettingViewController>();
    editor->isManageVC = true;
    editor->calendarCard = card;
    editor->customCard = custom;
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

void ZRTargetManageViewController::showLeftButtonAction(phone::Button&) {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// The button's selected flag is the switch and editing_ follows it, so code that resets one must
// reset the other too.
void ZRTargetManageViewController::showRightButtonAction(phone::Button& button) {
    if (!button.isSelected()) {
        button.setSelected(true);
        entroEditStatus();
        setRightButtonTitle("完成");
        posterView_->setHidden(true);
    } else {
        button.setSelected(false);
        finishEdit();
        setRightButtonTitle("删除");
        posterView_->setHidden(false);
    }
}

// A child that is not a tile is an add button; it is hidden for as long as edit mode lasts.
void ZRTargetManageViewController::entroEditStatus() {
    editing_ = true;
    for (auto& v : cardBoxView_->subviews()) {
        if (auto* tile = dynamic_cast<ZRTargetCardView*>(v.get())) {
            tile->entrCardSetBtn()->setHidden(true);
            tile->deleteBtn()->setHidden(false);
        } else {
            v->setHidden(true);
        }
    }
}

void ZRTargetManageViewController::finishEdit() {
    editing_ = false;
    for (auto& v : cardBoxView_->subviews()) {
        if (auto* tile = dynamic_cast<ZRTargetCardView*>(v.get())) {
            tile->entrCardSetBtn()->setHidden(false);
            tile->deleteBtn()->setHidden(true);
        } else {
            v->setHidden(false);
        }
    }
}

void ZRTargetManageViewController::deleteCardViewShow(int tag) {
    // Kept for deleteCardShow, which finds the tile by this tag once the service has answered.
    deleteTag_ = tag;
    if (tag < 0 || size_t(tag) >= alltargetList_.size()) return;
    auto target = alltargetList_[size_t(tag)]->target;
    if (!target) return;
    // The alert holds the controller weakly but the target strongly, so the confirmed deletion
    // concerns the target asked about even if the list was reloaded meanwhile.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    std::make_shared<ZRAlertView>("删掉目标，你确定要半途而废么？", "删除", std::string("取消"), [weak, target] {
        if (auto self = std::static_pointer_cast<ZRTargetManageViewController>(weak.lock())) self->deleteTargetCard(target);
    })->present();
}

void ZRTargetManageViewController::deleteTargetCard(const std::shared_ptr<ZRCardTarget>& target) {
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    phone::ProgressHUD::show();
    ZRCardService::sharedService().deleteCardTarget(
        target,
        [weak] {
            // The HUD is taken down before the weak check, so it also goes when the controller no
            // longer exists.
            phone::ProgressHUD::dismiss();
            if (auto self = std::static_pointer_cast<ZRTargetManageViewController>(weak.lock())) self->deleteCardShow();
        },
        [](const phone::Error& error) {
            phone::ProgressHUD::dismiss();
            ZRHUD::showWithStatus(error.message);
        });
}

// Removes the deleted tile and moves the rest up. With three tiles and one add button, deleting
// tag 1 leaves tiles 0 and 2 and the button; they move to slots 0, 1 and 2, and a new button fills
// slot 3.
void ZRTargetManageViewController::deleteCardShow() {
    for (auto& v : cardBoxView_->subviews())
        if (auto* tile = dynamic_cast<ZRTargetCardView*>(v.get()); tile && tile->deleteBtn()->tag() == deleteTag_) {
            v->removeFromSuperview();
            break;
        }
    alltargetList_ = ZRCardService::sharedService().targetCards();
    if (alltargetList_.empty()) {
        // The last target is gone: title, selected flag and editing_ go back together, and the
        // poster hidden by edit mode returns before the page takes its empty form.
        setRightButtonTitle("删除");
        rightButton()->setSelected(false);
        editing_ = false;
        rightButton()->setHidden(true);
        contentView_->setHidden(true);
        posterView_->setHidden(false);
        setIsManageTarget(false);
        return;
    }
    rightButton()->setHidden(false);
    const Geometry g = currentGeometry();
    auto views = cardBoxView_->subviews();
    phone::animateWithDuration(0.3, [views, g] {
        for (size_t i = 0; i < views.size(); ++i) {
            // Tags are renewed along with the places, so that the next delete finds its target in
            // the list just read.
            views[i]->setTag(int(i));
            if (auto* tile = dynamic_cast<ZRTargetCardView*>(views[i].get())) {
                tile->deleteBtn()->setTag(int(i));
                tile->setFrame(slotFrame(i, g, 5, g.h + 45));
            } else {
                views[i]->setFrame(slotFrame(i, g, 33, g.h));
            }
        }
    });
    posterView_->setIsInteraction(alltargetList_.size() != kMaxTargets);
    // Added hidden because edit mode is still on; finishEdit reveals it.
    setUpFillButtonIsDelete(true);
}
