#pragma once
// The beautify screen's colour filters: the list that comes with the app ("filter_resources"
// plist: "filter_preview_image", "filter_lookup_table", "filter_name" per entry, in display
// order; an empty table name is the entry without a filter) and the filtering of a photo by
// a lookup-table picture at an intensity (0 none, 1 full, up to 1.5 past it). Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "phone/foundation/Json.h"
#include "phone/graphics/Image.h"

namespace phone {
class LookupTableFilter;
}

class ZRFilterService {
public:
    // The list, or nothing when the resource is missing or is not an array.
    std::optional<phone::Json> getFilterList() const;
    // The photo filtered by the table picture of that name; nullptr without a photo, for an
    // empty name or a picture that is no 512 x 512 table.
    phone::ImagePtr createNewImage(const phone::ImagePtr& image, const std::string& lookUpTableName,
                                   double intensity) const;

private:
    // Each table is read once for as long as the service lives (its screen): decoding 512 x
    // 512 pixels at every move of the strength slider would cost more than the filtering.
    mutable std::map<std::string, std::shared_ptr<const phone::LookupTableFilter>> tables_;
};
