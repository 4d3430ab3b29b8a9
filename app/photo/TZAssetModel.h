#pragma once
// One item of an album as the photo screens carry it: the library's item, its media kind (0 a
// photo, 2 a video, 3 an audio item), its duration text and a selection flag.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "phone/media/PhotoLibrary.h"

class TZAssetModel {
public:
    enum Type : uint64_t { Photo = 0, Video = 2, Audio = 3 };

    static std::shared_ptr<TZAssetModel> modelWithAsset(phone::PhotoAssetPtr asset, uint64_t type);
    static std::shared_ptr<TZAssetModel> modelWithAsset(phone::PhotoAssetPtr asset, uint64_t type,
                                                        const std::string& timeLength);

    bool isSelected = false;
    phone::PhotoAssetPtr asset;
    uint64_t type = Photo;
    std::optional<std::string> timeLength;  // none when the manager gives none
};

using TZAssetModelPtr = std::shared_ptr<TZAssetModel>;
