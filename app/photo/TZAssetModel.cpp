/*
 * Builds item records from a library item and its media kind. The overload with a duration text
 * builds on the other, which leaves the text unset rather than empty.
 */
#include "app/photo/TZAssetModel.h"

std::shared_ptr<TZAssetModel> TZAssetModel::modelWithAsset(phone::PhotoAssetPtr asset, uint64_t type) {
    auto model = std::make_shared<TZAssetModel>();
    model->asset = std::move(asset);
    model->type = type;
    return model;
}

std::shared_ptr<TZAssetModel> TZAssetModel::modelWithAsset(phone::PhotoAssetPtr asset, uint64_t type,
                                                           const std::string& timeLength) {
    auto model = modelWithAsset(std::move(asset), type);
    model->timeLength = timeLength;
    return model;
}
