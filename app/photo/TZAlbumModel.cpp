/*
 * Keeps an album's fetch result and lists its item records again whenever one is set. The media
 * filters are read at that moment, so a later change of the defaults leaves the list as it is.
 */
#include "app/photo/TZAlbumModel.h"

#include "app/photo/TZImageManager.h"
#include "phone/foundation/UserDefaults.h"

void TZAlbumModel::setResult(TZFetchResultPtr result) {
    result_ = std::move(result);
    auto& defaults = phone::UserDefaults::standard();
    bool video = defaults.stringForKey("tz_allowPickingVideo").value_or("") == "1";
    bool image = defaults.stringForKey("tz_allowPickingImage").value_or("") == "1";
    // Capturing `this` works because the manager runs the block before it returns.
    TZImageManager::manager().getAssetsFromFetchResult(result_, video, image,
                                                       [this](std::vector<TZAssetModelPtr> list) { models = std::move(list); });
}
