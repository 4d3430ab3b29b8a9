/*
 * Reads the frame list from the app's resources on each call, keeping no copy, and leaves paging
 * and index mapping to ZRStickerService.
 */
#include "app/photo/ZRPhotoService.h"

#include "app/photo/ZRStickerService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/PropertyList.h"

std::optional<phone::Json> ZRPhotoService::getPhotoList() const {
    const std::string path = phone::AppFolders::pathForResource("frame_resources", "plist");
    if (path.empty()) return std::nullopt;
    auto list = phone::PropertyList::readFile(path);
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}

phone::Json ZRPhotoService::getNeedPhotoList() const {
    // A list that can't be read counts as an empty one here.
    return ZRStickerService::getNeedListWithOriginalList(getPhotoList().value_or(phone::Json::array()));
}

std::optional<phone::IndexPath> ZRPhotoService::indexPathChange(const phone::IndexPath& p) {
    return ZRStickerService::indexPathChange(p);
}
