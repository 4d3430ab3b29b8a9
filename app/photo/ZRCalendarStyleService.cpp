#include "app/photo/ZRCalendarStyleService.h"

#include <filesystem>
#include <optional>

#include "app/Category/ColorHelper.h"
#include "app/Category/DictionaryHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRPath.h"
#include "app/Services/ZRCardService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Logger.h"
#include "phone/store/SQLiteDatabase.h"
#include "phone/ui/ImageNamed.h"

ZRCalendarStyleService& ZRCalendarStyleService::sharedService() {
    static ZRCalendarStyleService service;
    return service;
}

namespace {
ZRCalendarStyle calendarStyleFromRow(const phone::Json& r) {
    auto text = [&](const char* column) {
        auto v = DictionaryHelper::zr_stringForKey(r, column);
        return v ? *v : std::string();
    };
    ZRCalendarStyle s;
    s.styleId = r.value("id", int64_t(0));
    s.cityName = text("city_name");
    s.cityPinyin = text("city_pinyin");
    s.cityBuilding = text("city_building");
    s.cityDescription = text("city_description");
    s.cityImage = text("city_image");
    s.cityCardImage = text("city_card_image");
    s.calendarBackground = text("calendar_background");
    s.backgroundColor = text("calendar_background_color");
    s.monthColor = text("month_color");
    s.dayColor = text("day_color");
    return s;
}

std::vector<phone::Json> calendarStyleRows(const std::string& sql, const std::vector<phone::Json>& args) {
    const std::string path = ZRCardService::sharedService().catalogueDatabasePath();
    if (path.empty()) return {};
    try {
        phone::SQLiteDatabase db(path);
        return db.query(sql, args);
    } catch (const std::exception& e) {
        phone::Logger::shared().warn(std::string("calendar styles: ") + e.what());
        return {};
    }
}

bool calendarStyleIdIsPlain(const std::string& id) {
    const bool negative = !id.empty() && id[0] == '-';
    const std::string digits = negative ? id.substr(1) : id;
    return !digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

bool ZRCalendarStyleService::styleWithId(const std::string& id, ZRCalendarStyle& out) const {
    auto style = styleWithCityId(id);
    if (!style) return false;
    out = *style;
    return true;
}

std::optional<ZRCalendarStyle> ZRCalendarStyleService::styleWithCityId(const std::string& cityId) const {
    if (!calendarStyleIdIsPlain(cityId)) return std::nullopt;
    auto rows = calendarStyleRows("SELECT * FROM CALENDAR_STYLE WHERE id = ?", {phone::Json(std::stoll(cityId))});
    if (rows.empty()) return std::nullopt;
    return calendarStyleFromRow(rows[0]);
}

std::vector<ZRCalendarStyle> ZRCalendarStyleService::allCalendarStyles() const {
    std::vector<ZRCalendarStyle> out;
    for (const auto& row : calendarStyleRows("SELECT * FROM CALENDAR_STYLE WHERE id >= 0", {})) out.push_back(calendarStyleFromRow(row));
    return out;
}

bool ZRCalendarStyleService::hasCurrentStyle() {
    currentStyle();
    return fromTable_;
}

namespace {
std::optional<std::string> calendarStyleChoicePath() {
    auto folder = ZRDataService::sharedService().currentUserPath();
    if (!folder) return std::nullopt;
    return phone::AppFolders::join(*folder, ZRCalendarStyleService::kChoiceFileName);
}
}  // namespace

bool ZRCalendarStyleService::useCustomStyle() const {
    auto path = calendarStyleChoicePath();
    return path && phone::AppFolders::fileExists(*path);
}

void ZRCalendarStyleService::loadCacheStyle() {
    std::optional<std::string> id = std::string("0");
    if (auto path = calendarStyleChoicePath(); path && phone::AppFolders::fileExists(*path)) {
        id.reset();
        try {
            if (auto file = JSONAdapter::jsonValue(phone::AppFolders::readFile(*path)); file && file->is_object())
                id = DictionaryHelper::zr_stringForKey(*file, "cityId");
        } catch (const phone::Exception&) {
        }
    }
    if (id) setCityId(*id);
    // An unreadable or foreign choice file leaves the default style rather than clear colours.
    if (!loaded_) setCityId("0");
}

const ZRCalendarStyle& ZRCalendarStyleService::currentStyle() {
    if (!loaded_) loadCacheStyle();
    if (!loaded_) {
        // No readable skin table: a plain light skin so the screens still paint.
        loaded_ = true;
        fromTable_ = false;
        current_ = ZRCalendarStyle();
        current_.backgroundColor = "F1F1F1";
        current_.monthColor = "FFFFFF";
        current_.dayColor = "FFDF48";
    }
    return current_;
}

// The route's city (or the default) is only made current: storing it as the user's choice would
// stop the skin from following the route from then on.
void ZRCalendarStyleService::setCityId(const std::string& cityId) {
    if (cityId.empty() || cityId.find_first_not_of("0123456789") != std::string::npos || cityId.size() > 9) return;
    if (loaded_ && std::to_string(current_.styleId) == cityId) return;
    ZRCalendarStyle style;
    if (!styleWithId(cityId, style)) return;
    current_ = style;
    loaded_ = true;
    fromTable_ = true;
}

void ZRCalendarStyleService::setCalendarStyle(const ZRCalendarStyle& style) {
    current_ = style;
    loaded_ = true;
    fromTable_ = true;
    auto path = calendarStyleChoicePath();
    if (!path) return;
    auto text = JSONAdapter::jsonString(phone::Json{{"cityId", std::to_string(style.styleId)}});
    try {
        if (text) phone::AppFolders::writeFileAtomically(*path, *text);
    } catch (const phone::Exception&) {
        // A failed write leaves the skin current for this run only.
    }
}

phone::Color ZRCalendarStyleService::calendarBackgroundColor() {
    return ColorHelper::colorWithHexString(currentStyle().backgroundColor);
}
phone::Color ZRCalendarStyleService::calendarMonthColor() {
    return ColorHelper::colorWithHexString(currentStyle().monthColor);
}
phone::Color ZRCalendarStyleService::calendarDayColor() {
    return ColorHelper::colorWithHexString(currentStyle().dayColor);
}
phone::ImagePtr ZRCalendarStyleService::cityImage() {
    const std::string& name = currentStyle().cityImage;
    return name.empty() ? nullptr : phone::imageNamed(name);
}
