/*
 * Looks up card icon names in a bundled list that is parsed afresh for every lookup, so no list is
 * cached between calls.
 */
#include "app/Services/ZRReadWritePlistData.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/foundation/PropertyList.h"

ZRReadWritePlistData& ZRReadWritePlistData::sharedPlistData() {
    static ZRReadWritePlistData data;
    return data;
}

std::optional<phone::Json> ZRReadWritePlistData::readCustomCardPlist() {
    auto path = phone::AppFolders::pathForResource("customCard", "plist");
    if (path.empty()) {
        phone::Logger::shared().error("资源 customCard.plist 不存在");
        return std::nullopt;
    }
    std::string error;
    auto list = phone::PropertyList::readFile(path, &error);
    // A file that parses to something other than an array leaves no parser error, so the log names
    // that case itself.
    if (!list || !list->is_array()) {
        phone::Logger::shared().error("customCard.plist 读取失败: " + (list ? std::string("不是数组") : error));
        return std::nullopt;
    }
    return list;
}

std::optional<std::string> ZRReadWritePlistData::customCardIconAtIndex(int64_t index) {
    auto list = readCustomCardPlist();
    // The bounds are checked while the index is still signed; cast first, -1 would become a huge
    // position.
    if (!list || index < 0 || index >= static_cast<int64_t>(list->size())) return std::nullopt;
    const auto& name = (*list)[static_cast<size_t>(index)];
    if (!name.is_string()) return std::nullopt;
    return name.get<std::string>();
}
