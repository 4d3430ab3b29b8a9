/*
 * Feeds the paged grid with a frame list fetched on first use and then kept, and turns a tap on an
 * unmarked place into a moved mark and an event.
 */
#include "app/photo/ZRPhotoOperationView.h"

#include "app/Category/ColorHelper.h"

ZRPhotoOperationView::ZRPhotoOperationView(const phone::Rect& frame) : ZRPagedChooserView(frame) {
    setBackgroundColor(ColorHelper::colorWithHexString("151516"));
    // Works from this constructor because pages() already resolves to this class's override.
    setUpSubviews();
}

const phone::Json& ZRPhotoOperationView::pages() {
    if (!photoGroupList_) {
        if (!photoService_) photoService_.emplace();
        photoGroupList_ = photoService_->getNeedPhotoList();
    }
    return *photoGroupList_;
}

std::string ZRPhotoOperationView::previewImageName(const phone::Json& entry) const {
    return entry.is_object() ? entry.value("frame_preview_img", std::string()) : std::string();
}

void ZRPhotoOperationView::chose(phone::CollectionView& cv, const phone::IndexPath& displayed, const phone::Json& entry) {
    if (displayed == selectIndexPath_) return;
    // Set before the reload, because the redrawn cells compare their place with it.
    selectIndexPath_ = displayed;
    cv.reloadData();
    routerEventWithName(ZRBeautifyPhotoTypeEvent, {ZRBeautifyPhotoNameKey(entry.value("frame_source_img", std::string()))});
}
