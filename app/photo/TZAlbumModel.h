#pragma once
// One album as the photo screens carry it: its display name, its item count and the library's
// items of it (the fetch result). Setting the result lists the album's item records at once,
// videos and images each admitted only while the user defaults "tz_allowPickingVideo" and
// "tz_allowPickingImage" hold "1".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/photo/TZAssetModel.h"
#include "phone/media/PhotoLibrary.h"

// The items of one album under the fetch's options, in its order.
using TZFetchResult = std::vector<phone::PhotoAssetPtr>;
using TZFetchResultPtr = std::shared_ptr<const TZFetchResult>;

class TZAlbumModel {
public:
    std::string name;
    int64_t count = 0;
    const TZFetchResultPtr& result() const { return result_; }
    void setResult(TZFetchResultPtr result);

    std::vector<TZAssetModelPtr> models;
    std::vector<TZAssetModelPtr> selectedModels;
    int64_t selectedCount = 0;

private:
    TZFetchResultPtr result_;
};

using TZAlbumModelPtr = std::shared_ptr<TZAlbumModel>;
