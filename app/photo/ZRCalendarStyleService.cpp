#include "app/photo/ZRCalendarStyleService.h"

#include <filesystem>

#include "app/Category/ColorHelper.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Foundation/ZRPath.h"
#include "app/Services/ZRCardService.h"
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

bool ZRCalendarStyleService::useCustomStyle() const { return false; }

void ZRCalendarStyleService::loadCacheStyle() { currentStyle(); }

const ZRCalendarStyle& ZRCalendarStyleService::currentStyle() {
    if (!loaded_) {
        loaded_ = true;
        ZRCalendarStyle style;
        if (!styleWithId("0", style)) {
            style.backgroundColor = "F1F1F1";
            style.monthColor = "FFFFFF";
            style.dayColor = "FFDF48";
        }
        current_ = style;
    }
    return current_;
}

void ZRCalendarStyleService::setCityId(const std::string& cityId) {
    if (cityId.empty() || cityId.find_first_not_of("0123456789") != std::string::npos || cityId.size() > 9) return;
    currentStyle();
    if (std::to_string(current_.styleId) == cityId) return;
    ZRCalendarStyle style;
    if (styleWithId(cityId, style)) current_ = style;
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
