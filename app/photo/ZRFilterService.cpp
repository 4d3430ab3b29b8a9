/*
 * Reads the filter list from the app's resources at each call, without keeping it, and filters
 * photos with tables kept by name in tables_.
 */
#include "app/photo/ZRFilterService.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/PropertyList.h"
#include "phone/media/LookupTableFilter.h"
#include "phone/ui/ImageNamed.h"

std::optional<phone::Json> ZRFilterService::getFilterList() const {
    const std::string path = phone::AppFolders::pathForResource("filter_resources", "plist");
    if (path.empty()) return std::nullopt;
    auto list = phone::PropertyList::readFile(path);
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}

phone::ImagePtr ZRFilterService::createNewImage(const phone::ImagePtr& image, const std::string& lookUpTableName,
                                                double intensity) const {
    // An empty name means no filter: the caller gets nullptr, not the unchanged photo.
    if (!image || lookUpTableName.empty()) return nullptr;
    auto it = tables_.find(lookUpTableName);
    if (it == tables_.end()) {
        auto picture = phone::imageNamed(lookUpTableName);
        auto table = picture ? phone::LookupTableFilter::fromImage(*picture) : nullptr;
        if (picture && !table) phone::Logger::shared().error("lookup table \"" + lookUpTableName + "\" is not 512 x 512");
        // A failed table is stored too, as a null pointer. Later calls with that name stop at the
        // check below, without loading the picture or logging the error again.
        it = tables_.emplace(lookUpTableName, table).first;
    }
    if (!it->second) return nullptr;
    return it->second->apply(*image, intensity);
}
