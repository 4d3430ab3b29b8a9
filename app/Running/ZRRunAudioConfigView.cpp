/*
 * Lays out the chooser on construction, fills it with the packs from the run config service, and
 * puts it over the key window on show(). A tap on an item goes through itemClick to selectItem,
 * which moves the check mark and stores the pack. A tap on a sample button arrives instead as a
 * router event and is passed to the sample player base, leaving the choice unchanged. The view
 * must be owned by a shared_ptr before show() is called.
 */
#include "app/Running/ZRRunAudioConfigView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/FontHelper.h"
#include "app/Foundation/ZRResponderView.h"
#include "app/Services/ZRRunConfigService.h"
#include "phone/foundation/LenientJson.h"
#include "phone/ui/Button.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Label.h"
#include "phone/ui/Screen.h"
#include "phone/ui/Window.h"

ZRRunAudioConfigView::ZRRunAudioConfigView() : phone::View(phone::Screen::main().bounds()) { initUI(); }

// Static, and given the packs and the tap handler, so it needs no instance of this view. The item
// order follows the pack order.
std::vector<std::shared_ptr<ZRRunAudioItemView>> ZRRunAudioConfigView::makeItems(
    phone::View& container, const std::vector<ZRRunAudioConfig>& packs, std::function<void(ZRRunAudioItemView&)> onTap) {
    std::vector<std::shared_ptr<ZRRunAudioItemView>> items;
    // The stored index is loose JSON; when no integer can be read from it, no item starts out
    // selected.
    const auto stored = phone::LenientJson::integerValue(ZRRunConfigService::sharedService().voiceTypeIndex());
    for (size_t i = 0; i < packs.size(); ++i) {
        auto item = std::make_shared<ZRRunAudioItemView>(packs[i]);
        // Two items cover 0 to 100 and 180 to 280, which fills the 280-point container made in
        // initUI.
        item->setFrame(phone::Rect(180.0 * double(i), 0, 100, 160));
        item->setSelected(stored && *stored == packs[i].configId);
        // The handler keeps its own copy of onTap, since it runs long after this call has
        // returned. The cast holds because the action is registered on an item of that very type.
        item->addAction(phone::ControlEventTouchUpInside, [onTap](phone::Control& c) {
            if (onTap) onTap(static_cast<ZRRunAudioItemView&>(c));
        });
        container.addSubview(item);
        items.push_back(item);
    }
    return items;
}

bool ZRRunAudioConfigView::selectItem(ZRRunAudioItemView& tapped, const std::vector<std::shared_ptr<ZRRunAudioItemView>>& items) {
    // A second tap on the chosen pack ends here, so nothing is stored again.
    if (tapped.isSelected()) return false;
    // Items are compared by address, so tapped must be one of items, or none would stay selected.
    for (const auto& item : items) item->setSelected(item.get() == &tapped);
    ZRRunConfigService::sharedService().setVoiceTypeIndex(phone::Json(tapped.config().configId));
    return true;
}

void ZRRunAudioConfigView::initUI() {
    const double w = bounds().width(), h = bounds().height();
    setBackgroundColor(ColorHelper::rgbColorWithRed(240, 240, 240));
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, 60));
    bar->setBackgroundColor(phone::Color::white());
    auto title = std::make_shared<phone::Label>(bar->bounds());
    title->setText(kTitle);
    title->setTextAlignment(phone::TextAlignment::Center);
    title->setFont(FontHelper::customFontOfSize(18));
    title->setTextColor(ColorHelper::rgbColorWithRed(87, 94, 107));
    bar->addSubview(title);
    auto back = std::make_shared<phone::Button>(phone::Rect(10, 0, 60, 60));
    back->setImage(phone::imageNamed("btn_fh"));
    back->setAccessibilityLabel("返回");
    // A raw this is enough for a subview's handler; a shared pointer would make the view own
    // itself.
    back->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { hide(); });
    bar->addSubview(back);
    addSubview(bar);

    // The body starts 20 points below the 60-point bar, and the grey background shows through the
    // gap.
    auto body = std::make_shared<ZRResponderView>(phone::Rect(0, 80, w, h - 80));
    body->setBackgroundColor(phone::Color::white());
    // Centred across the width: on a screen 320 points wide it starts at x = 20.
    auto container = std::make_shared<ZRResponderView>(phone::Rect((w - 280) / 2, 25, 280, 160));
    // The packs are read once, here; later changes in the service do not reach an open chooser.
    configArray_ = ZRRunConfigService::sharedService().voiceTypeArray();
    itemViews_ = makeItems(*container, configArray_, [this](ZRRunAudioItemView& item) { itemClick(item); });
    body->addSubview(container);
    auto hint = std::make_shared<phone::Label>(phone::Rect(0, container->frame().maxY() + 20, w, 20));
    hint->setText(kHintText);
    hint->setTextAlignment(phone::TextAlignment::Center);
    hint->setTextColor(ColorHelper::colorWithHexString("9fa3aa"));
    hint->setFont(phone::Font::systemFont(14));
    body->addSubview(hint);
    addSubview(body);
}

// Without a key window nothing is shown. shared_from_this() also rules out calling this from the
// constructor.
void ZRRunAudioConfigView::show() {
    if (auto* window = phone::Window::keyWindow()) window->addSubview(shared_from_this());
}

void ZRRunAudioConfigView::hide() {
    // Runs before the removal, because leaving the superview may drop the last reference to this
    // view.
    if (finishBlock) finishBlock();
    removeFromSuperview();
}

void ZRRunAudioConfigView::itemClick(ZRRunAudioItemView& item) { selectItem(item, itemViews_); }

void ZRRunAudioConfigView::routerEventWithName(const std::string& name, const phone::UserInfo& userInfo) {
    if (name == ZRRunAudioItemView::kAudioButtonClickEvent) {
        // A sample event without a readable pack plays nothing, but is still consumed here.
        if (const auto* config = phone::userInfoValue<ZRRunAudioConfig>(userInfo, "config")) playSampleOf(*config);
        return;
    }
    // Other events go on up the chain, so the hosts above still receive them.
    phone::View::routerEventWithName(name, userInfo);
}
