/*
 * Supplies the paged chooser with sticker templates and turns a choice into a router event. The
 * list is built on the first call of pages() and kept, so the two flags matter only until then.
 * The two free functions are a pair: one packs a template into the event's user info, the other
 * rebuilds it at the receiving end.
 */
#include "app/photo/ZRStickerOperationView.h"

#include "app/Category/ColorHelper.h"

ZRStickerOperationView::ZRStickerOperationView(const phone::Rect& frame, bool isRunningData, bool isRunningIndoor)
    : ZRPagedChooserView(frame), isRunningData_(isRunningData), isRunningIndoor_(isRunningIndoor) {
    setBackgroundColor(ColorHelper::colorWithHexString("151516"));
    // Called once the flags are set and virtual calls reach this class's overrides, so pages() can
    // already be used from here.
    setUpSubviews();
}

const phone::Json& ZRStickerOperationView::pages() {
    if (!stickerGroupList_) {
        if (!stickerService_) stickerService_.emplace();
        // An empty result is kept as well, so the templates are not read again. The returned
        // reference stays valid as long as this view.
        stickerGroupList_ = isRunningData_ ? stickerService_->getAllStickersList(isRunningIndoor_)
                                           : stickerService_->getStickersListBesideRunningRelated();
    }
    return *stickerGroupList_;
}

std::string ZRStickerOperationView::previewImageName(const phone::Json& entry) const {
    return entry.is_object() ? entry.value("sticker_preview_img", std::string()) : std::string();
}

void ZRStickerOperationView::chose(phone::CollectionView& cv, const phone::IndexPath&, const phone::Json& entry) {
    cv.reloadData();
    routerEventWithName(ZRBeautifyStickerTypeEvent, ZRStickerTemplateUserInfo(entry));
}

phone::UserInfo ZRStickerTemplateUserInfo(const phone::Json& stickerTemplate) {
    phone::UserInfo info;
    if (stickerTemplate.is_object())
        for (const auto& [key, value] : stickerTemplate.items()) info.emplace(key, std::any(value));
    return info;
}

std::optional<phone::Json> ZRStickerTemplateOfUserInfo(const phone::UserInfo& info) {
    phone::Json stickerTemplate = phone::Json::object();
    for (const auto& [key, value] : info)
        if (const auto* member = std::any_cast<phone::Json>(&value)) stickerTemplate[key] = *member;
    // An empty template and one that was not an object both arrive here without members, and give
    // nullopt.
    if (stickerTemplate.empty()) return std::nullopt;
    return stickerTemplate;
}
