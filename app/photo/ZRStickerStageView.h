#pragma once
// The transparent stage over the beautify screen's picture that holds the stickers: it gives
// out their ids (never reused), keeps them in the order they were added, and keeps exactly one
// current; a tap on the bare stage unselects them all.
#include <memory>
#include <vector>

#include "app/photo/ZRStickerItemView.h"

class ZRStickerStageView : public phone::View, public ZRStickerItemViewDelegate {
public:
    // The stage with its tap on the bare stage.
    static std::shared_ptr<ZRStickerStageView> create(const phone::Rect& frame);
    explicit ZRStickerStageView(const phone::Rect& frame) : phone::View(frame) {}

    void addStickerItemWithImg(std::shared_ptr<ZRStickerImage> stickerImage);
    void clearAllOnFirst();
    int32_t newStickerItemId() { return ++newStickerItemId_; }
    void setCurrentStickerItem(const std::shared_ptr<ZRStickerItemView>& item);
    ZRStickerItemView* currentStickerItem() const { return currentStickerItem_.get(); }
    const std::vector<std::shared_ptr<ZRStickerItemView>>& allStickerItems() const { return allStickerItems_; }

    void makeStickerItemBecomeFirstRespond(int32_t stickerId) override;
    void removeStickerItem(int32_t stickerId) override;

private:
    int32_t newStickerItemId_ = 0;
    std::vector<std::shared_ptr<ZRStickerItemView>> allStickerItems_;
    std::shared_ptr<ZRStickerItemView> currentStickerItem_;
};
