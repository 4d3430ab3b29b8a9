#include "app/photo/ZRCalendarStyleService.h"

#include <optional>

#include "app/Category/ColorHelper.h"
#include "app/Category/JSONAdapter.h"
#include "app/DataCenter/ZRDataService.h"
#include "app/Services/ZRCardService.h"
#include "phone/foundation/AppFolders.h"
#include "phone/foundation/LenientJson.h"
#include "phone/foundation/Logger.h"
#include "phone/store/JsonMapper.h"
#include "phone/store/SQLiteDatabase.h"
#include "phone/ui/ImageNamed.h"

const phone::Schema& ZRCalendarStyle::schema() {
    static const phone::Schema s = phone::SchemaBuilder<ZRCalendarStyle>("ZRCalendarStyle")
                                       .property("cityId", &ZRCalendarStyle::cityId)
                                       .property("cityName", &ZRCalendarStyle::cityName)
                                       .property("cityPinyin", &ZRCalendarStyle::cityPinyin)
                                       .property("cityBuilding", &ZRCalendarStyle::cityBuilding)
                                       .property("cityDescription", &ZRCalendarStyle::cityDescription)
                                       .property("cityImage", &ZRCalendarStyle::cityImage)
                                       .property("cityCardImage", &ZRCalendarStyle::cityCardImage)
                                       .property("calendarBackground", &ZRCalendarStyle::calendarBackground)
                                       .property("calendarBackgroundColor", &ZRCalendarStyle::calendarBackgroundColor)
                                       .property("calendarMonthColor", &ZRCalendarStyle::calendarMonthColor)
                                       .property("calendarDayColor", &ZRCalendarStyle::calendarDayColor)
                                       .jsonKeys({{"cityId", "id"},
                                                  {"cityName", "city_name"},
                                                  {"cityPinyin", "city_pinyin"},
                                                  {"cityBuilding", "city_building"},
                                                  {"cityDescription", "city_description"},
                                                  {"cityImage", "city_image"},
                                                  {"cityCardImage", "city_card_image"},
                                                  {"calendarBackground", "calendar_background"},
                                                  {"calendarBackgroundColor", "calendar_background_color"},
                                                  {"calendarMonthColor", "month_color"},
                                                  {"calendarDayColor", "day_color"}})
                                       .build();
    return s;
}

ZRCalendarStyleService& ZRCalendarStyleService::sharedService() {
    static ZRCalendarStyleService service;
    return service;
}

namespace {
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

// Decimal text of a whole number the table can hold, with its sign: what the lookup binds.
std::optional<int64_t> calendarStyleIdValue(const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    const bool negative = !id->empty() && (*id)[0] == '-';
    const std::string digits = negative ? id->substr(1) : *id;
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(*id);
}

std::optional<std::string> calendarStyleChoicePath() {
    auto folder = ZRDataService::sharedService().currentUserPath();
    if (!folder) return std::nullopt;
    return phone::AppFolders::join(*folder, ZRCalendarStyleService::kChoiceFileName);
}

// The city id the user's choice file names; nothing without a file, or for one that cannot be
// read, is not a JSON object or has no "cityId" of text or number (a damaged file is no choice).
std::optional<std::string> storedCalendarStyleChoice() {
    auto path = calendarStyleChoicePath();
    if (!path || !phone::AppFolders::fileExists(*path)) return std::nullopt;
    try {
        auto file = JSONAdapter::jsonValue(phone::AppFolders::readFile(*path));
        if (!file || !file->is_object()) return std::nullopt;
        auto id = file->find("cityId");
        if (id != file->end() && (id->is_string() || id->is_number())) return phone::LenientJson::stringValue(*id);
    } catch (const phone::Exception&) {
    }
    return std::nullopt;
}
}  // namespace

std::optional<ZRCalendarStyle> ZRCalendarStyleService::styleWithCityId(const std::optional<std::string>& cityId) const {
    const auto id = calendarStyleIdValue(cityId);
    if (!id) return std::nullopt;
    auto rows = calendarStyleRows("SELECT * FROM CALENDAR_STYLE WHERE id = ?", {phone::Json(*id)});
    if (rows.empty()) return std::nullopt;
    auto style = phone::JsonMapper::fromJson<ZRCalendarStyle>(rows[0]);
    return style ? std::optional<ZRCalendarStyle>(*style) : std::nullopt;
}

std::vector<ZRCalendarStyle> ZRCalendarStyleService::allCalendarStyles() const {
    std::vector<ZRCalendarStyle> out;
    for (const auto& row : calendarStyleRows("SELECT * FROM CALENDAR_STYLE WHERE id >= 0", {}))
        if (auto style = phone::JsonMapper::fromJson<ZRCalendarStyle>(row)) out.push_back(*style);
    return out;
}

bool ZRCalendarStyleService::useCustomStyle() const { return storedCalendarStyleChoice().has_value(); }

void ZRCalendarStyleService::loadCacheStyle() {
    loaded_ = true;
    if (auto folder = ZRDataService::sharedService().currentUserPath())
        phone::AppFolders::removeLeftoverTemporaries(*folder, kChoiceFileName);
    const auto choice = storedCalendarStyleChoice();
    setCityId(choice ? *choice : std::string("0"));
    // A chosen city the table no longer has leaves the default style rather than clear colours.
    if (!current_) setCityId(std::string("0"));
}

std::shared_ptr<const ZRCalendarStyle> ZRCalendarStyleService::currentStyle() {
    if (!loaded_) loadCacheStyle();
    return current_;
}

bool ZRCalendarStyleService::isCurrentStyle(const std::optional<std::string>& cityId) {
    auto style = currentStyle();
    return style && cityId && style->cityId == cityId;
}

void ZRCalendarStyleService::setCityId(const std::optional<std::string>& cityId) {
    if (current_ && cityId && current_->cityId == cityId) return;
    auto style = styleWithCityId(cityId);
    if (!style) return;
    current_ = std::make_shared<const ZRCalendarStyle>(std::move(*style));
}

bool ZRCalendarStyleService::setCalendarStyle(const ZRCalendarStyle& style) {
    current_ = std::make_shared<const ZRCalendarStyle>(style);
    loaded_ = true;
    auto path = calendarStyleChoicePath();
    if (!path) return true;
    auto text = JSONAdapter::jsonString(phone::Json{{"cityId", style.cityId ? phone::Json(*style.cityId) : phone::Json()}});
    try {
        if (text) phone::AppFolders::writeFileAtomically(*path, *text);
        return text.has_value();
    } catch (const phone::Exception& e) {
        phone::Logger::shared().error(std::string("calendar style choice not saved: ") + e.what());
        return false;
    }
}

namespace {
phone::Color calendarStyleColor(const std::shared_ptr<const ZRCalendarStyle>& style,
                                std::optional<std::string> ZRCalendarStyle::*member) {
    if (!style || !((*style).*member)) return phone::Color::clear();
    return ColorHelper::colorWithHexString(*((*style).*member));
}
}  // namespace

phone::Color ZRCalendarStyleService::calendarBackgroundColor() {
    return calendarStyleColor(currentStyle(), &ZRCalendarStyle::calendarBackgroundColor);
}
phone::Color ZRCalendarStyleService::calendarMonthColor() {
    return calendarStyleColor(currentStyle(), &ZRCalendarStyle::calendarMonthColor);
}
phone::Color ZRCalendarStyleService::calendarDayColor() {
    return calendarStyleColor(currentStyle(), &ZRCalendarStyle::calendarDayColor);
}
phone::ImagePtr ZRCalendarStyleService::cityImage() {
    auto style = currentStyle();
    if (!style || !style->cityImage || style->cityImage->empty()) return nullptr;
    return phone::imageNamed(*style->cityImage);
}
