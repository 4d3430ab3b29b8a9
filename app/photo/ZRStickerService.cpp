/*
 * Reads the template list, filters it, cuts it into pages and renders a chosen template. Both list
 * builders filter before paging, so a removed template leaves no gap and only the last page can be
 * short. The same running-type test decides which templates are left out and which ones receive
 * run data.
 */
#include "app/photo/ZRStickerService.h"

#include <cmath>
#include <cstdlib>

#include "app/photo/ZRStickerImageView.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/PropertyList.h"

std::optional<phone::Json> ZRStickerService::getList() const {
    const std::string path = phone::AppFolders::pathForResource("sticker2", "plist");
    if (path.empty()) return std::nullopt;
    auto list = phone::PropertyList::readFile(path);
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}

phone::Json ZRStickerService::getNeedListWithOriginalList(const phone::Json& list) {
    phone::Json pages = phone::Json::array();
    if (!list.is_array()) return pages;
    const size_t c = list.size();
    // p * 8 is the first index of page p, so no empty page is made: 19 templates give pages of 8,
    // 8 and 3, and 16 give exactly two.
    for (size_t p = 0; p * 8 < c; ++p) {
        phone::Json page = phone::Json::array();
        for (size_t i = p * 8; i < std::min(c, p * 8 + 8); ++i) page.push_back(list[i]);
        pages.push_back(page);
    }
    return pages;
}

phone::Json ZRStickerService::getAllStickersList(bool isIndoor) const {
    phone::Json list = getList().value_or(phone::Json::array());
    // The second template (the route sticker) has nothing to show indoors.
    if (isIndoor && list.size() > 1) list.erase(list.begin() + 1);
    return getNeedListWithOriginalList(list);
}

namespace {
// Accepts a boolean or a non-zero number. A missing key or another type, such as the text "1",
// counts as not running.
bool stickerIsRunningType(const phone::Json& t) {
    if (!t.is_object()) return false;
    auto it = t.find("is_running_type");
    if (it == t.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}
}  // namespace

phone::Json ZRStickerService::getStickersListBesideRunningRelated() const {
    phone::Json kept = phone::Json::array();
    for (const auto& t : getList().value_or(phone::Json::array()))
        if (!stickerIsRunningType(t)) kept.push_back(t);
    return getNeedListWithOriginalList(kept);
}

// Even rows map to row / 2 and odd rows to 4 + row / 2, rounded down: row 3 gives 5.
std::optional<phone::IndexPath> ZRStickerService::indexPathChange(const phone::IndexPath& p) {
    static const int map[8] = {0, 4, 1, 5, 2, 6, 3, 7};
    if (p.row < 0 || p.row > 7) return std::nullopt;
    return phone::IndexPath(map[p.row], p.section);
}

std::shared_ptr<ZRStickerImage> ZRStickerService::creatStickerItemWith(const phone::Json& params,
                                                                      const std::optional<ZRShareRunningData>& runningData,
                                                                      const std::shared_ptr<ZRCalendarCard>& calendarCard) const {
    // The view serves only to render the picture and work out its frame; the returned item keeps
    // those two results.
    auto view = std::make_shared<ZRStickerImageView>(params, stickerIsRunningType(params) ? runningData : std::nullopt,
                                                     calendarCard);
    auto item = std::make_shared<ZRStickerImage>();
    item->image = view->needImage();
    item->defaultFrame = view->defaultFrame();
    return item;
}

// Texts are read by strtof, so "12km" counts as 12 and a text with no leading number as 0. Other
// types count as 0 and still take part: for "7.5", 3 and true the largest is 7.5 and the smallest
// 0.
double ZRStickerService::sortValue(const phone::Json& values, bool isMax) {
    if (!values.is_array() || values.empty()) return 0;
    auto valueOf = [](const phone::Json& v) -> float {
        if (v.is_number()) return v.get<float>();
        if (v.is_string()) return std::strtof(v.get<std::string>().c_str(), nullptr);
        return 0.f;
    };
    float best = valueOf(values[0]);
    for (const auto& v : values) {
        const float x = valueOf(v);
        if (isMax ? x > best : x < best) best = x;
    }
    return best;
}
