/*
 * Shows one logged call as a grouped table and offers the same content as shareable text. Loading
 * the view copies the record into five row strings, builds the share text from them and only then
 * creates the table, whose callbacks read those strings. The record must therefore be set before
 * the view loads; a later change to it reaches neither the table nor the shared text. The share
 * button opens a sheet whose actions copy that text or hand it to the sharing service.
 */
#include "app/Shell/APIDebug/ZRAPIDebugDetailViewController.h"

#include <algorithm>
#include <cmath>

#include "app/Category/StringHelper.h"
#include "app/Foundation/ZRAlertView.h"
#include "app/Foundation/ZRHUD.h"
#include "app/Foundation/ZRThirdOperateService.h"
#include "phone/foundation/DateFormatter.h"
#include "phone/foundation/Json.h"
#include "phone/foundation/TimeZone.h"
#include "phone/services/Pasteboard.h"
#include "phone/services/ShareKit.h"
#include "phone/ui/BarButtonItem.h"
#include "phone/ui/NavigationItem.h"
#include "phone/ui/Screen.h"

namespace zr_api_debug_detail {

// The order must match the indexes of rows_, since a section number picks both the header and the
// text.
const char* const kHeaders[] = {"域名", "URL", "请求时间", "请求参数", "返回参数"};
constexpr const char* kCellId = "ZRAPIDebugDetailCell";

// The date as the platform describes one: UTC with its offset.
std::string standardDescription(phone::Date date) {
    // The formatter has to run in UTC, because the offset appended below is fixed text and would
    // be wrong for any other zone.
    phone::DateFormatter f("yyyy-MM-dd HH:mm:ss");
    f.setTimeZone(phone::TimeZone("UTC"));
    return f.stringFromDate(date) + " +0000";
}

}  // namespace zr_api_debug_detail

// The table is held by shared pointer and may outlive this object, so its raw pointers back to it
// are cleared first.
ZRAPIDebugDetailViewController::~ZRAPIDebugDetailViewController() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

// Parses and prints again with an indent of 4, so {"a":1} becomes three lines. The empty result
// leaves the fallback to the caller: request parameters that do not parse become an empty row, a
// reply keeps its raw text.
std::optional<std::string> ZRAPIDebugDetailViewController::readableJSON(const std::string& text) {
    phone::Json value = phone::parseJsonText(text);
    if (value.is_discarded()) return std::nullopt;
    return value.dump(4);
}

// The range check keeps a section outside 0 to 4 from reading past rows_; it gets an empty text
// instead.
std::string ZRAPIDebugDetailViewController::rowText(int section) const {
    return section >= 0 && section < 5 ? rows_[section] : std::string();
}

void ZRAPIDebugDetailViewController::viewDidLoad() {
    navigationItem()->setTitle("详情");
    navigationItem()->setRightBarButtonItem(std::make_shared<phone::BarButtonItem>(
        phone::BarButtonSystemItem::Action, [this](phone::BarButtonItem&) { shareAction(); }));
    // Without a record the rows stay empty, and the share text below is made of its labels alone.
    if (debugInfo) {
        rows_[0] = debugInfo->domain;
        rows_[1] = debugInfo->url;
        rows_[2] = zr_api_debug_detail::standardDescription(debugInfo->date);
        // A missing text shows an empty row; a reply that is not JSON shows as it came.
        if (debugInfo->params) rows_[3] = readableJSON(*debugInfo->params).value_or(std::string());
        if (debugInfo->response) rows_[4] = readableJSON(*debugInfo->response).value_or(*debugInfo->response);
    }
    shareText_ = "域名:" + rows_[0] + "\nURL:" + rows_[1] + "\n时间:" + rows_[2] + "\n请求参数:" + rows_[3] +
                 "\n返回参数:" + rows_[4] + "\n";

    table_ = std::make_shared<phone::TableView>(view()->bounds(), phone::TableViewStyle::Grouped);
    table_->setAutoresizingMask(phone::AutoresizingFlexibleWidth | phone::AutoresizingFlexibleHeight);
    table_->registerCellFactory(zr_api_debug_detail::kCellId,
                                [](const std::string& id) { return std::make_shared<phone::TableViewCell>(id); });
    // Set after rows_ is filled, so that the table finds the finished texts when it asks for cells
    // and heights.
    table_->setDataSource(this);
    table_->setDelegate(this);
    view()->addSubview(table_);
}

std::optional<std::string> ZRAPIDebugDetailViewController::titleForHeaderInSection(phone::TableView&, int section) {
    return section >= 0 && section < 5 ? std::optional<std::string>(zr_api_debug_detail::kHeaders[section])
                                       : std::nullopt;
}

phone::TableViewCellPtr ZRAPIDebugDetailViewController::cellForRowAtIndexPath(phone::TableView& table,
                                                                              const phone::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(zr_api_debug_detail::kCellId, indexPath);
    cell->setSelectionStyle(phone::TableViewCellSelectionStyle::None);
    phone::Label* label = cell->textLabel();
    // All sections share one reuse identifier, so a cell may have served another section before.
    // Font and line count are therefore set on each call: sections 0 to 2 take one line at 17,
    // sections 3 and 4 wrap at 14.
    label->setFont(phone::Font::systemFont(indexPath.section >= 3 ? 14 : 17));
    label->setNumberOfLines(indexPath.section >= 3 ? 0 : 1);
    label->setText(rowText(indexPath.section));
    return cell;
}

std::optional<double> ZRAPIDebugDetailViewController::heightForRowAtIndexPath(phone::TableView&,
                                                                             const phone::IndexPath& indexPath) {
    if (indexPath.section < 3) return std::nullopt;
    // The long texts: 1.3 times their height in the system font of 17 at the screen's width.
    const double width = phone::Screen::main().bounds().width();
    // The height limit of 1e6 leaves the width as the only real constraint, so long replies are
    // measured whole. Measuring at 17 while the label draws at 14 leaves spare room.
    const phone::Size size = StringHelper::textSizeWithFontConstrainedToSize(
        rowText(indexPath.section), phone::Font::systemFont(17), {width, 1e6});
    // A measured height of 101 gives 131.3 and so a row of 132; a short or empty text still gets
    // the default row height.
    return std::max(phone::TableView::kDefaultRowHeight, std::ceil(size.height * 1.3));
}

void ZRAPIDebugDetailViewController::shareAction() {
    auto sheet = std::make_shared<ZRActionSheet>();
    // The sheet's actions hold the controller weakly and lock it when tapped, so an open sheet
    // does not keep a closed screen alive, and a tap after it has gone does nothing.
    std::weak_ptr<phone::ViewController> weak = shared_from_this();
    sheet->addAction(ZRAlertAction::actionWithTitle("复制", 0, [weak] {
        auto self = std::static_pointer_cast<ZRAPIDebugDetailViewController>(weak.lock());
        if (!self) return;
        phone::Pasteboard::general().setString(self->shareText_);
        ZRHUD::showWithStatus(kCopiedMessage);
    }));
    sheet->addAction(ZRAlertAction::actionWithTitle("分享到QQ", 0, [weak] {
        if (auto self = std::static_pointer_cast<ZRAPIDebugDetailViewController>(weak.lock()))
            self->share(static_cast<int>(phone::SharePlatform::QQFriend));
    }));
    sheet->addAction(ZRAlertAction::actionWithTitle("分享到微信", 0, [weak] {
        if (auto self = std::static_pointer_cast<ZRAPIDebugDetailViewController>(weak.lock()))
            self->share(static_cast<int>(phone::SharePlatform::WechatSession));
    }));
    sheet->show();
}

void ZRAPIDebugDetailViewController::share(int platformType) {
    // The same toast serves as both callbacks, so whichever message the sharing service reports is
    // shown to the user.
    auto toast = [](const std::string& message) { ZRHUD::showWithStatus(message); };
    ZRThirdOperateService::shareTextPlatformType(shareText_, platformType, toast, toast);
}
