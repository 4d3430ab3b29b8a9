/*
 * Fills the table from two lists matched by row index, both built on first use. A tap is
 * dispatched on the same index, so the order of titles, the order of values and the cases in
 * didSelectRowAtIndexPath have to change together. Copied values come from the cached list, while
 * the group and web site actions read the settings again at the tap.
 */
#include "app/account/ZRContactViewController.h"

#include "app/Foundation/ZRAppConfig.h"
#include "app/Foundation/ZRHTMLViewController.h"
#include "app/account/ZRAccountParts.h"
#include "app/account/ZRContactCell.h"
#include "app/account/ZRTopTipsView.h"
#include "phone/services/Pasteboard.h"
#include "phone/ui/Application.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/NavigationController.h"
#include "phone/ui/Screen.h"

namespace {
// Replaces the "%@" marks from left to right, one per value: "uin=%@&key=%@" with 12 and ab gives
// "uin=12&key=ab". Surplus values are ignored and surplus marks stay in the text.
std::string contactFillTemplate(std::string text, const std::vector<std::string>& values) {
    size_t at = 0;
    for (const std::string& v : values) {
        at = text.find("%@", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        // Moves past the inserted text, so a "%@" inside a value is not taken for the next mark.
        at += v.size();
    }
    return text;
}
}  // namespace

ZRContactViewController::~ZRContactViewController() {
    // The table keeps plain pointers to this controller and is also held by the root view, so it
    // may live longer. It is null if the view was never loaded.
    if (tableview_) {
        tableview_->setDataSource(nullptr);
        tableview_->setDelegate(nullptr);
    }
}

const std::vector<std::string>& ZRContactViewController::titleArr() {
    if (titleArr_.empty()) titleArr_ = {"微信公众号", "Zestrel人Q群", "新浪微博", "邮箱账号", "官网"};
    return titleArr_;
}

const std::vector<std::string>& ZRContactViewController::desArr() {
    if (desArr_.empty()) {
        // Settings are read at the first call; a later change does not reach the rows.
        const ZRAppSettings s = ZRAppConfig::settings();
        desArr_ = {s.wechatAccountName, s.qqGroupNumber, "Zestrel", s.makerEmail, ""};
    }
    return desArr_;
}

void ZRContactViewController::viewDidLoad() {
    phone::ViewController::viewDidLoad();
    backBtn_ = ZRAccountParts::addTitleBar(*view(), phone::Screen::main().bounds().width(), "联系我们", 20,
                                           [this] { backBtnClick(); });
    setUpTableview();
}

void ZRContactViewController::setUpTableview() {
    phone::View& root = *view();
    const double w = phone::Screen::main().bounds().width(), h = phone::Screen::main().bounds().height();
    tableview_ = std::make_shared<phone::TableView>(phone::Rect(0, 64, w, h - 64), phone::TableViewStyle::Grouped);
    tableview_->setBackgroundColor(phone::Color::clear());
    tableview_->setDataSource(this);
    tableview_->setDelegate(this);
    tableview_->setSeparatorStyle(phone::TableViewCellSeparatorStyle::None);
    // Has to be registered before the first row is requested: cellForRowAtIndexPath casts the
    // dequeued cell to ZRContactCell without checking its type.
    tableview_->registerCellFactory(ZRContactCell::kReuseIdentifier,
                                    [](const std::string&) { return std::make_shared<ZRContactCell>(); });
    root.addSubview(tableview_);
}

void ZRContactViewController::viewWillAppear(bool animated) {
    phone::ViewController::viewWillAppear(animated);
    // Repeated at each appearance because the bar belongs to the whole navigation stack and
    // another screen may have shown it.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
}

std::optional<double> ZRContactViewController::heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) {
    return phone::Screen::main().bounds().width() * 60 / 375;
}

phone::TableViewCellPtr ZRContactViewController::cellForRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    auto cell = std::static_pointer_cast<ZRContactCell>(table.dequeueReusableCellWithIdentifier(ZRContactCell::kReuseIdentifier, p));
    const size_t row = static_cast<size_t>(p.row);
    cell->titleLab()->setText(row < titleArr().size() ? titleArr()[row] : "");
    cell->desLabel()->setText(row < desArr().size() ? desArr()[row] : "");
    // Cells are reused, so the flag is set both ways; with five titles row 4 hides its line.
    cell->lineView()->setHidden(row + 1 == titleArr().size());
    return cell;
}

void ZRContactViewController::didSelectRowAtIndexPath(phone::TableView& table, const phone::IndexPath& p) {
    table.deselectRowAtIndexPath(p, true);
    switch (p.row) {
        case 1: addQQ(); break;
        case 4: aboutUs(); break;
        case 0: case 2: case 3:
            copyWordsToPasteBoard(p.row);
            ZRTopTipsView::showWithTips("已保存到剪切板", true);
            break;
        default: break;
    }
}

void ZRContactViewController::copyWordsToPasteBoard(int row) {
    // The negative test comes first, before the row is converted to an unsigned index.
    if (row < 0 || static_cast<size_t>(row) >= desArr().size()) return;
    phone::Pasteboard::general().setString(desArr()[static_cast<size_t>(row)]);
}

void ZRContactViewController::addQQ() {
    const ZRAppSettings s = ZRAppConfig::settings();
    joinGroup(s.qqGroupNumber, s.qqGroupKey);
}

bool ZRContactViewController::joinGroup(const std::string& group, const std::string& key) {
    // The values must follow the order of the marks in the template, group number for uin and then
    // key.
    const std::string url = contactFillTemplate(kQQGroupURLTemplate, {group, key});
    auto& app = phone::Application::shared();
    if (!app.canOpenURL(url)) return false;
    app.openURL(url);
    return true;
}

void ZRContactViewController::aboutUs() {
    auto page = std::make_shared<ZRHTMLViewController>();
    // Title and address are set before the push, which may load the page's view.
    page->pageTitle = "官网";
    page->targetUrl = ZRAppConfig::settings().productWebURL;
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

void ZRContactViewController::backBtnClick() {
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
