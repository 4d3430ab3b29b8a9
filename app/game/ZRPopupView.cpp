/*
 * Builds the picker's card, fills its paged grid and keeps the ticked friends in step with the
 * counter. The constructor makes the dimmed screen, the header and an empty body. setIsFriend then
 * puts either the grid or the invitation in the body, and setUserList fills the grid, so it has to
 * come after setIsFriend(true). A cell's button carries its index as a tag, and that index
 * addresses userList_ and cells_ alike. Confirming hands selectedUserList_ to the delegate. Both
 * confirming and tapping the dimmed area end in zoomOut, whose stop callback takes the picker off
 * the screen.
 */
#include "app/game/ZRPopupView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/Category/ColorHelper.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Services/ZRGameMapService.h"
#include "app/social/ZRAvatarLoader.h"
#include "phone/ui/BasicAnimation.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/ImageView.h"
#include "phone/ui/Screen.h"
#include "phone/ui/TapGestureRecognizer.h"

namespace ZRUserGrid {

// Rounds up to whole pages: 0 friends give 0, 9 give 1, 10 give 2.
long pages(size_t count) { return static_cast<long>((count + 8) / 9); }

// Lays the users out row by row, nine to a page. Three cells take width - 30, and the extra 30 *
// page restores that margin, so page p starts exactly at p * width, where paging stops. With width
// 280 a cell is 83.3 wide; user 13 is on page 1, column 1, row 1, at x = 30 + 83.3 * 4 + 15 =
// 378.3, which is 98.3 into the second page, as user 4 is into the first.
std::vector<std::shared_ptr<ZRSelectUserView>> fill(phone::ScrollView& scroll, const std::vector<std::shared_ptr<ZRSNSUser>>& users,
                                                   double width, double cellHeight, double contentHeight) {
    // Walks a copy, because removing a cell changes the scroll view's own list. Only the grid's
    // cells go; other subviews stay.
    for (const auto& old : std::vector<std::shared_ptr<phone::View>>(scroll.subviews()))
        if (dynamic_cast<ZRSelectUserView*>(old.get())) old->removeFromSuperview();
    const double w = (width - 30) / 3;
    std::vector<std::shared_ptr<ZRSelectUserView>> cells;
    for (size_t i = 0; i < users.size(); ++i) {
        const int page = static_cast<int>(i / 9);
        const int column = static_cast<int>(i % 3);
        const int row = static_cast<int>(i / 3) - 3 * page;
        auto cell = std::make_shared<ZRSelectUserView>(
            phone::Rect(30 * page + w * (column + 3 * page) + 15, cellHeight * row, w, cellHeight));
        // The avatar's address comes from the server: the app's avatar loader checks and caps it.
        ZRAvatarLoader::shared().load(cell->headerImageView, users[i]->userFace, phone::imageNamed("defaultHeadImage"));
        cell->nickNameLabel->setText(users[i]->nickName);
        cell->selectBtn->setTag(static_cast<int>(i));
        scroll.addSubview(cell);
        cells.push_back(cell);
    }
    // The 30 taken off each side here comes back as the right and bottom inset below. The scroll
    // range is therefore a whole number of pages across, and just contentHeight down, which leaves
    // nothing to scroll vertically when the view is that high.
    scroll.setContentSize({pages(users.size()) * width - 30, contentHeight - 30});
    scroll.setPagingEnabled(true);
    scroll.setBounces(false);
    scroll.setShowsHorizontalScrollIndicator(false);
    scroll.setShowsVerticalScrollIndicator(false);
    scroll.setContentInset({0, 0, 30, 30});
    return cells;
}

// Existing dots are reused and go back to the first page; `y` counts only when they are first
// made.
void showDots(std::shared_ptr<ZRIndicatorView>& dots, phone::View& card, double y, size_t count) {
    if (count <= 9) return;
    if (!dots) {
        dots = std::make_shared<ZRIndicatorView>(phone::Rect(0, y, card.bounds().width(), 6));
        dots->setSelectedColor(ColorHelper::colorWithHexString("666666", 0.85f));
        dots->setNormalColor(ColorHelper::colorWithHexString("666666", 0.5f));
        card.addSubview(dots);
    }
    dots->setTotalPage(pages(count));
    dots->setCurrentPage(0, 1);
}

// Splits the offset into the page at the left edge and the share of it still in view. With width
// 280 and offset 350 that is page 1 and 1 - 70 / 280 = 0.75; at rest the share is 1, as showDots
// sets it. Without dots there is nothing to move.
void followScroll(ZRIndicatorView* dots, const phone::ScrollView& scroll, double width) {
    if (!dots || width <= 0) return;
    const float x = static_cast<float>(scroll.contentOffset().x);
    const long page = static_cast<long>(x / width);
    dots->setCurrentPage(page, 1 - (x - width * page) / width);
}

}  // namespace ZRUserGrid

namespace {

// The radius of 20 is half the 40-point height both callers use, which gives round ends; the mask
// clips the background images to that shape.
std::shared_ptr<phone::Button> yellowButton(const phone::Rect& frame, const std::string& title) {
    auto button = std::make_shared<phone::Button>(frame);
    button->layer()->setCornerRadius(20);
    button->layer()->setMasksToBounds(true);
    button->setTitle(title);
    button->setTitleColor(phone::Color::white());
    button->titleLabel()->setFont(phone::Font::systemFont(17));
    button->setBackgroundImage(phone::Image::withColor(ColorHelper::rgbColorWithRed(245, 208, 57)), phone::ControlStateNormal);
    button->setBackgroundImage(phone::Image::withColor(ColorHelper::rgbColorWithRed(220, 187, 51)),
                               phone::ControlStateHighlighted);
    return button;
}

}  // namespace

// shared_from_this does not work yet during construction, so the handlers set up here capture a
// bare `this`. They hang on views inside the picker.
ZRPopupView::ZRPopupView() : phone::View(phone::Screen::main().bounds()) { upDataUI(); }

void ZRPopupView::upDataUI() {
    const phone::Rect b = bounds();
    // The card is added later as a sibling, not inside this view, so the closing tap belongs to
    // the dimmed area alone.
    auto background = std::make_shared<phone::View>(b);
    background->setBackgroundColor(phone::Color(0, 0, 0, 0.5));
    addSubview(background);
    phone::addGestureRecognizer(*background,
                                std::make_shared<phone::TapGestureRecognizer>([this](phone::GestureRecognizer&) { tapHandelnAction(); }));

    // On a 320 × 568 screen the card's origin is (20, 91.5).
    contentView_ = std::make_shared<phone::View>(phone::Rect((b.width() - 280) / 2, (b.height() - 385) / 2, 280, 385));
    contentView_->setBackgroundColor(ColorHelper::rgbColorWithRed(240, 245, 248));
    addSubview(contentView_);
    const double W = contentView_->bounds().width(), H = contentView_->bounds().height();

    auto header = std::make_shared<phone::View>(phone::Rect(0, 0, W, 47));
    header->setBackgroundColor(phone::Color::white());
    contentView_->addSubview(header);
    slideNumLabel_ = std::make_shared<phone::Label>(phone::Rect(15, (47 - 20) / 2.0, 80, 20));
    slideNumLabel_->setTextColor(ColorHelper::rgbColorWithRed(114, 139, 163));
    slideNumLabel_->setFont(phone::Font::systemFont(15));
    header->addSubview(slideNumLabel_);
    titleLabel_ = std::make_shared<phone::Label>(phone::Rect((W - 160) / 2, (47 - 25) / 2.0, 160, 25));
    titleLabel_->setTextAlignment(phone::TextAlignment::Center);
    titleLabel_->setFont(phone::Font::systemFont(17));
    titleLabel_->setTextColor(ColorHelper::rgbColorWithRed(245, 208, 57));
    titleLabel_->setText(kTitle);
    header->addSubview(titleLabel_);
    addBtn_ = std::make_shared<phone::Button>(phone::Rect(W - 32, (47 - 17) / 2.0, 17, 17));
    addBtn_->setImage(phone::imageNamed("game_-add-friends_ic_13.png"));
    addBtn_->setTag(999);
    addBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { addFriendAction(); });
    header->addSubview(addBtn_);

    // Starts one point below the 47-point header, so a line of the card's own colour shows between
    // them. The body is 385 - 48 = 337 high.
    boxView_ = std::make_shared<phone::View>(phone::Rect(0, 48, W, H - 47 - 1));
    contentView_->addSubview(boxView_);

    // Ends at the card's own scale of 1, so nothing has to hold the final value once the animation
    // is gone, unlike in zoomOut.
    auto zoom = phone::BasicAnimation::create("transform.scale");
    zoom->fromValue = 0.01;
    zoom->toValue = 1.0;
    zoom->duration = kZoomSeconds;
    zoom->timingFunction = phone::TimingFunction::easeIn();
    zoom->repeatCount = 1;
    zoom->autoreverses = false;
    contentView_->layer()->addAnimation(zoom, kZoomKey);
}

// Rebuilds the body from nothing at each call. The pointers are reset first, so those the new
// state does not use stay null; setUserList reads a null userScrollView_ as the empty state. The
// header belongs to the card and survives.
void ZRPopupView::setIsFriend(bool isFriend) {
    isFriend_ = isFriend;
    for (const auto& v : std::vector<std::shared_ptr<phone::View>>(boxView_->subviews())) v->removeFromSuperview();
    userScrollView_.reset();
    determineBtn_.reset();
    addFriendBtn_.reset();
    cells_.clear();
    const double W = contentView_->bounds().width(), H = contentView_->bounds().height();
    if (isFriend) {
        slideNumLabel_->setHidden(false);
        // The confirm button hands this list over even if setUserList has not run since, so
        // earlier ticks must not remain.
        selectedUserList_.clear();
        boxView_->setBackgroundColor(phone::Color::white());
        // The grid is 385 - 110 = 275 high; the button below it spans 283 to 323 of the body's
        // 337.
        userScrollView_ = std::make_shared<phone::ScrollView>(phone::Rect(0, 0, W, H - 110));
        userScrollView_->setBackgroundColor(phone::Color::white());
        userScrollView_->setDelegate(this);
        boxView_->addSubview(userScrollView_);
        determineBtn_ = yellowButton(phone::Rect((W - 155) / 2, (H - 110) + 8, 155, 40), "确定");
        determineBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { sueAddFriendAction(); });
        boxView_->addSubview(determineBtn_);
        return;
    }
    slideNumLabel_->setHidden(true);
    boxView_->setBackgroundColor(ColorHelper::rgbColorWithRed(240, 245, 248));
    // Each piece is placed from the bottom of the one above: picture 38 to 138, text 163 to 203,
    // button 253 to 293.
    auto picture = std::make_shared<phone::ImageView>(phone::Rect((W - 100) / 2, 38, 100, 100));
    picture->setContentMode(phone::ContentMode::ScaleAspectFit);
    picture->setImage(phone::imageNamed("game_no-friends_pic_03.png"));
    boxView_->addSubview(picture);
    auto text = std::make_shared<phone::Label>(phone::Rect((W - 200) / 2, picture->frame().maxY() + 25, 200, 40));
    text->setFont(phone::Font::systemFont(13));
    text->setTextColor(ColorHelper::rgbColorWithRed(114, 139, 163));
    text->setNumberOfLines(2);
    text->setLineBreakMode(phone::LineBreakMode::WordWrapping);
    text->setText(kEmptyText);
    boxView_->addSubview(text);
    addFriendBtn_ = yellowButton(phone::Rect((W - 155) / 2, text->frame().maxY() + 50, 155, 40), "添加好友");
    addFriendBtn_->setBackgroundColor(ColorHelper::rgbColorWithRed(245, 208, 57));
    addFriendBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { addFriendAction(); });
    boxView_->addSubview(addFriendBtn_);
}

// The list is stored even when there is no grid, so userList_ can be longer than cells_;
// selectItemShow checks its index against both.
void ZRPopupView::setUserList(std::vector<std::shared_ptr<ZRSNSUser>> users) {
    userList_ = std::move(users);
    if (!userScrollView_) return;  // the empty state has no grid
    const double W = userScrollView_->bounds().width(), H = userScrollView_->bounds().height();
    // Three rows of (275 - 30) / 3 = 81.7 end at 245. The dots, at 315 in the card and so 267 in
    // the body, fall in the free strip beneath.
    cells_ = ZRUserGrid::fill(*userScrollView_, userList_, W, (H - 30) / 3, H);
    // Matched by account id, since a companion and a friend may be separate objects for the same
    // person. A null companion list leaves everybody unticked.
    std::set<std::string> travelling;
    if (auto companions = ZRGameMapService::sharedService().togetherFirends())
        for (const auto& c : *companions) travelling.insert(c->accountId);
    // Started afresh, or a second call would list the travelling friends twice.
    selectedUserList_.clear();
    for (size_t i = 0; i < cells_.size(); ++i) {
        auto& cell = *cells_[i];
        cell.selectBtn->setSelected(false);
        if (travelling.count(userList_[i]->accountId)) {
            cell.selectBtn->setSelected(true);
            cell.selectImageView->setImage(phone::imageNamed(ZRSelectUserView::kTickedImage));
            selectedUserList_.push_back(userList_[i]);
        }
        // fill has just made these cells, so no button collects a second handler.
        cell.selectBtn->addAction(phone::ControlEventTouchUpInside,
                                  [this](phone::Control& c) { selectItemShow(static_cast<phone::Button&>(c)); });
    }
    updateCounter();
    ZRUserGrid::showDots(indicatorView_, *contentView_, contentView_->bounds().height() - 70, userList_.size());
}

// The base style covers the whole text, then the second pass changes only the colour of the tail.
// For "10/12" the tail starts at 2 and is 3 long.
void ZRPopupView::updateCounter() {
    const std::string total = "/" + std::to_string(userList_.size());
    phone::AttributedString text(std::to_string(selectedUserList_.size()) + total);
    phone::TextAttributes base;
    base.font = phone::Font::systemFont(15);
    base.color = ColorHelper::rgbColorWithRed(114, 139, 163);
    text.addAttributes(base);
    // The "/n" part in the light colour (UTF-16 units: the digits and "/" are one each).
    const size_t at = std::to_string(selectedUserList_.size()).size();
    phone::TextAttributes light;
    light.color = ColorHelper::rgbColorWithRed(214, 224, 230);
    text.addAttributes(light, {at, total.size()});
    slideNumLabel_->setAttributedText(text);
}

// Toggles one friend. The button's selected flag, the tick image and selectedUserList_ must change
// together, as the flag decides the next tap's direction.
void ZRPopupView::selectItemShow(phone::Button& button) {
    const int index = button.tag();
    if (index < 0 || static_cast<size_t>(index) >= userList_.size() || static_cast<size_t>(index) >= cells_.size()) return;
    const auto& user = userList_[index];
    auto& cell = *cells_[index];
    if (button.isSelected()) {
        button.setSelected(false);
        cell.selectImageView->setImage(phone::imageNamed(ZRSelectUserView::kUntickedImage));
        // Compares pointers, which works because the entries were copied from userList_.
        selectedUserList_.erase(std::remove(selectedUserList_.begin(), selectedUserList_.end(), user), selectedUserList_.end());
    } else {
        // With 9 ticked the tenth still passes; with 10 the tap is refused before anything
        // changes. Unticking is not limited.
        if (selectedUserList_.size() > kMaxCompanions - 1) {
            ZRHUD::showWithStatus(kTooManyText);
            return;
        }
        selectedUserList_.push_back(user);
        button.setSelected(true);
        cell.selectImageView->setImage(phone::imageNamed(ZRSelectUserView::kTickedImage));
    }
    updateCounter();
}

// The picker stays open here; closing it is left to the delegate.
void ZRPopupView::addFriendAction() {
    if (delegate) delegate->showToAddFriendViewController();
}

// Reports an empty choice too. The delegate gets a reference to the picker's own list, in ticking
// order after the friends ticked at the start, so it must copy what it wants to keep.
void ZRPopupView::sueAddFriendAction() {
    if (delegate) delegate->selectedItemForUserList(selectedUserList_);
    zoomOut();
}

// Closes without telling the delegate, so changed ticks are dropped.
void ZRPopupView::tapHandelnAction() { zoomOut(); }

// The flag is ignored on purpose of removal: an interrupted zoom must also take the picker away,
// as zoomOut has already switched off its touches.
void ZRPopupView::animationDidStop(bool) { removeFromSuperview(); }

void ZRPopupView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    ZRUserGrid::followScroll(indicatorView_.get(), scrollView, scrollView.bounds().width());
}

// Shrinks the card only; the dimming stays until the picker is removed. Needs the picker to be
// owned by a shared_ptr.
void ZRPopupView::zoomOut() {
    auto zoom = phone::BasicAnimation::create("transform.scale");
    zoom->toValue = 0.01;
    zoom->duration = kZoomSeconds;
    zoom->timingFunction = phone::TimingFunction::easeOut();
    zoom->repeatCount = 1;
    zoom->autoreverses = false;
    // Holds the card at 0.01 until animationDidStop runs; otherwise it could flash back at full
    // size.
    zoom->fillMode = phone::FillMode::Forwards;
    zoom->removedOnCompletion = false;
    // Weak: the animation lives on the card's layer, which the picker owns.
    std::weak_ptr<phone::View> weak = shared_from_this();
    zoom->onStop = [weak](bool finished) {
        if (auto self = weak.lock()) static_cast<ZRPopupView&>(*self).animationDidStop(finished);
    };
    // Blocks a second confirm or tap during the 0.3 seconds of the zoom.
    setUserInteractionEnabled(false);
    contentView_->layer()->addAnimation(zoom, kZoomKey);
}
