#pragma once
// The photo frames that come with the app ("frame_resources" plist: "frame_preview_img" and
// "frame_source_img" per entry, in display order), cut into pages of eight for the frame chooser.
#include <optional>

#include "phone/foundation/Json.h"
#include "phone/ui/IndexPath.h"

class ZRPhotoService {
public:
    // The list; nothing when the resource is missing or is not an array.
    std::optional<phone::Json> getPhotoList() const;
    // Pages of eight (the last one shorter); none for no list.
    phone::Json getNeedPhotoList() const;
    // Rows 0..7 of a page, filled column by column, to the frame's position: 0, 4, 1, 5, 2, 6, 3, 7.
    static std::optional<phone::IndexPath> indexPathChange(const phone::IndexPath& p);
};
