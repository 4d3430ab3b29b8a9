/*
 * Owns the placed stickers and decides which one is selected. Items report touches and removal by
 * id through the delegate interface, and the stage updates its list and current item in reply.
 * Selecting an item changes the stacking of the views, not the order of the list.
 */
#include "app/photo/ZRStickerStageView.h"

#include "phone/ui/TapGestureRecognizer.h"

std::shared_ptr<ZRStickerStageView> ZRStickerStageView::create(const phone::Rect& frame) {
    auto stage = std::make_shared<ZRStickerStageView>(frame);
    ZRStickerStageView* raw = stage.get();
    // The handler holds a bare pointer, so it does not add an owner to the stage.
    phone::addGestureRecognizer(*stage, std::make_shared<phone::TapGestureRecognizer>([raw](phone::GestureRecognizer&) { raw->clearAllOnFirst(); }));
    return stage;
}

void ZRStickerStageView::addStickerItemWithImg(std::shared_ptr<ZRStickerImage> stickerImage) {
    // The others are cleared first because a new item starts out selected.
    clearAllOnFirst();
    auto item = ZRStickerItemView::initWithSuperView(*this, newStickerItemId(), std::move(stickerImage));
    setCurrentStickerItem(item);
    item->delegate = this;
    item->setBackgroundColor(phone::Color(0, 0, 0, 0));
    allStickerItems_.push_back(item);
}

// Changes only how the items look; currentStickerItem_ keeps its value.
void ZRStickerStageView::clearAllOnFirst() {
    if (currentStickerItem_) currentStickerItem_->setIsOnFirst(false);
    for (const auto& item : allStickerItems_) item->setIsOnFirst(false);
}

void ZRStickerStageView::setCurrentStickerItem(const std::shared_ptr<ZRStickerItemView>& item) {
    currentStickerItem_ = item;
    if (item && item->superview() == this) bringSubviewToFront(item.get());
}

void ZRStickerStageView::makeStickerItemBecomeFirstRespond(int32_t stickerId) {
    for (const auto& item : allStickerItems_) {
        // Clearing and selecting share one pass, as ids are unique. An unknown id leaves all
        // unselected and the current item unchanged.
        item->setIsOnFirst(false);
        if (item->stickerItemId() == stickerId) {
            setCurrentStickerItem(item);
            item->setIsOnFirst(true);
        }
    }
}

void ZRStickerStageView::removeStickerItem(int32_t stickerId) {
    for (auto it = allStickerItems_.begin(); it != allStickerItems_.end(); ++it)
        if ((*it)->stickerItemId() == stickerId) {
            // Compared before the erase, which invalidates the iterator. No other sticker becomes
            // current in its place.
            if (currentStickerItem_ == *it) currentStickerItem_.reset();
            allStickerItems_.erase(it);
            return;
        }
}
