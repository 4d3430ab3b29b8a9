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

bool ZRCalendarStyleService::styleWithId(const std::string& id, ZRCalendarStyle& out) const {
    const std::string path = ZRCardService::sharedService().catalogueDatabasePath();
    if (path.empty()) return false;
    try {
        phone::SQLiteDatabase db(path);
        auto rows = db.query("SELECT * FROM CALENDAR_STYLE WHERE id = ?", {phone::Json(std::stoll(id))});
        if (rows.empty()) return false;
        const auto& r = rows[0];
        out.styleId = r.value("id", int64_t(0));
        out.cityName = r.value("city_name", std::string());
        out.cityImage = r.value("city_image", std::string());
        out.backgroundColor = r.value("calendar_background_color", std::string("FFFFFF"));
        out.monthColor = r.value("month_color", std::string("FFFFFF"));
        out.dayColor = r.value("day_color", std::string("FFDF48"));
        return true;
    } catch (const std::exception& e) {
        phone::Logger::shared().warn(std::string("calendar style ") + id + ": " + e.what());
        return false;
    }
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
}

const ZRCalendarStyle& ZRCalendarStyleService::currentStyle() {
    if (!loaded_) loadCacheStyle();
    if (!loaded_) {
        // No readable skin table: a plain light skin so the screens still paint.
        loaded_ = true;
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
}

void ZRCalendarStyleService::setCalendarStyle(const ZRCalendarStyle& style) {
    current_ = style;
    loaded_ = true;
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
