/*
 * Builds a dimmed full-screen control with a centred card holding a scrollable grid of users, and
 * reports the one that is tapped. The constructor lays everything out, while showInView() attaches
 * the view and fades it in. Both a tap on a cell and a tap on the dimmed area end in dismiss(),
 * which fades out and then detaches the view. The cells' button tags index the same user list the
 * grid was filled from, so the list's order must stay unchanged.
 */
#include "app/game/ZRGameFriendAlertView.h"

#include <algorithm>

#include "app/Category/ColorHelper.h"
#include "app/game/ZRPopupView.h"
#include "phone/ui/Animation.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRGameFriendAlertView::ZRGameFriendAlertView(std::vector<std::shared_ptr<ZRSNSUser>> users, SelectItemBlock block)
    : phone::Control(phone::Screen::main().bounds()), userList_(std::move(users)), clickSelectItemBlock_(std::move(block)) {
    setBackgroundColor(phone::Color(0, 0, 0, 0.6));
    addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { cancel(); });

    const phone::Rect b = bounds();
    // The height of 248 is provisional: the frame is set again below, once the number of rows is
    // known.
    contentView_ = std::make_shared<phone::View>(phone::Rect(0, 0, 280, 248));
    contentView_->setBackgroundColor(ColorHelper::rgbColorWithRed(240, 245, 248));
    addSubview(contentView_);
    const double W = contentView_->bounds().width();
    auto header = std::make_shared<phone::View>(phone::Rect(0, 0, W, 47));
    header->setBackgroundColor(phone::Color::white());
    contentView_->addSubview(header);
    auto title = std::make_shared<phone::Label>(phone::Rect((W - 160) / 2, (47 - 25) / 2.0, 160, 25));
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(phone::Font::systemFont(17));
    title->setTextColor(ColorHelper::rgbColorWithRed(245, 208, 57));
    title->setText(kTitle);
    header->addSubview(title);

    // Three users to a row, rounded up, with at most three rows visible; the rest is reached by
    // scrolling. Four users give (4 + 2) / 3 = 2 rows and a box of 2 * 90 + 25 = 205; ten would
    // need 4 rows and are capped at 3, a box of 295.
    const long rows = std::min<long>((static_cast<long>(userList_.size()) + 2) / 3, 3);
    // Starts one point below the header, at 48, so the card's grey background shows through as a
    // dividing line.
    boxView_ = std::make_shared<phone::View>(phone::Rect(0, header->frame().maxY() + 1, W, rows * kCellHeight + 25));
    boxView_->setBackgroundColor(phone::Color::white());
    contentView_->addSubview(boxView_);
    // The card ends where the box ends: with two rows that is 48 + 205 = 253 high, centred in the
    // screen's bounds.
    contentView_->setFrame({(b.width() - W) / 2, (b.height() - boxView_->frame().maxY()) / 2, W, boxView_->frame().maxY()});

    userScrollView_ = std::make_shared<phone::ScrollView>(boxView_->bounds());
    userScrollView_->setBackgroundColor(phone::Color::white());
    userScrollView_->setDelegate(this);
    boxView_->addSubview(userScrollView_);
    cells_ = ZRUserGrid::fill(*userScrollView_, userList_, W, kCellHeight, userScrollView_->bounds().height());
    for (const auto& cell : cells_) {
        // One tap picks a user and closes the card, so there is no selected state to mark.
        cell->selectImageView->setHidden(true);
        cell->selectBtn->addAction(phone::ControlEventTouchUpInside,
                                   [this](phone::Control& c) { clickSelectViewItemShow(static_cast<phone::Button&>(c)); });
    }
    ZRUserGrid::showDots(indicatorView_, *contentView_, contentView_->bounds().height() - 16, userList_.size());
}

void ZRGameFriendAlertView::showInView(phone::View& view) {
    // shared_from_this() needs an owning shared_ptr, which doesn't exist yet during construction,
    // so attaching can't move into the constructor.
    view.addSubview(shared_from_this());
    appear();
}

void ZRGameFriendAlertView::show() {
    // Without a key window nothing is attached and the call has no effect.
    if (phone::Window* key = phone::Window::keyWindow()) showInView(*key);
}

void ZRGameFriendAlertView::appear() {
    // The starting state is set outside the animation block, so that the block has something to
    // animate from.
    setAlpha(0);
    contentView_->setTransform(phone::AffineTransform::scale(0.85, 0.85));
    phone::View* card = contentView_.get();
    phone::animateWithDuration(kAnimationSeconds, [this, card] {
        setAlpha(1);
        card->setTransform(phone::AffineTransform::identity());
    });
}

void ZRGameFriendAlertView::dismiss() {
    // The blocks hold only a weak reference: they don't prolong the view's life, and do nothing if
    // it is gone before they run. The raw card pointer is used only under that lock, as the view
    // owns the card.
    std::weak_ptr<phone::View> weak = shared_from_this();
    // Blocks further taps during the quarter-second fade, which could otherwise report a second
    // user or start another dismissal.
    setUserInteractionEnabled(false);
    phone::View* card = contentView_.get();
    phone::animateWithDuration(
        kAnimationSeconds,
        [weak, card] {
            if (auto self = weak.lock()) {
                self->setAlpha(0);
                card->setTransform(phone::AffineTransform::scale(0.85, 0.85));
            }
        },
        [weak](bool) {
            // Detaches only on completion, or the fade would never be seen.
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

void ZRGameFriendAlertView::clickSelectViewItemShow(phone::Button& button) {
    const int index = button.tag();
    // The sign is tested before the cast, which would turn -1 into a huge index. A tag out of
    // range reports nobody, yet the card still closes.
    if (clickSelectItemBlock_ && index >= 0 && static_cast<size_t>(index) < userList_.size())
        clickSelectItemBlock_(userList_[index]);
    dismiss();
}

// Passes each scroll of the grid on to the page dots, measured against the card's width.
void ZRGameFriendAlertView::scrollViewDidScroll(phone::ScrollView& scrollView) {
    ZRUserGrid::followScroll(indicatorView_.get(), scrollView, contentView_->bounds().width());
}
