/*
 * Shows a row of four function buttons above four panels that share one rectangle, with one panel
 * visible at a time. Tags tie the two sets together: button 1001 + i belongs to panel 1101 + i.
 * The constructor builds everything and opens the first pair; after that each tap goes through
 * `functionBtnClick`, which sets all pairs anew.
 */
#include "app/photo/ZRBeautifyOperationView.h"

#include "app/Category/ColorHelper.h"
#include "app/Category/DeviceHelper.h"
#include "phone/ui/ImageNamed.h"
#include "phone/ui/Screen.h"

ZRBeautifyOperationView::ZRBeautifyOperationView(const phone::Rect& frame, bool isRunningData, bool isRunningIndoor)
    : phone::View(frame), isRunningData_(isRunningData), isRunningIndoor_(isRunningIndoor) {
    const double W = phone::Screen::main().bounds().size.width;
    const phone::Rect B = bounds();
    const double h = functionBtnHeight_ = DeviceHelper::iPhone4() || DeviceHelper::iPad() ? 30 : 50;
    buttonRow_ = std::make_shared<phone::ScrollView>(phone::Rect(0, 0, B.size.width, h));
    buttonRow_->setContentSize(phone::Size(W, h));
    buttonRow_->setBackgroundColor(ColorHelper::colorWithHexString("282829"));
    buttonRow_->setShowsHorizontalScrollIndicator(false);
    buttonRow_->setShowsVerticalScrollIndicator(false);
    addSubview(buttonRow_);
    struct Entry {
        const char* normal;
        const char* select;
        const char* text;
    };
    const Entry entries[4] = {{"beautify_btn_grinding", "beautify_btn_grinding_select", "美颜"},
                              {"beautify_btn_filter", "beautify_btn_filter_select", "滤镜"},
                              {"beautify_btn_sticker", "beautify_btn_sticker_select", "贴纸"},
                              {"beautify_btn_photo", "beautify_btn_photo_select", "相框"}};
    // Each button is centred in its quarter of the screen width: at 320 points the centres are 40,
    // 120, 200 and 280.
    double x = W * 0.125;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<ZRBeautifyFunctionBtn>(phone::imageNamed(entries[i].normal), phone::imageNamed(entries[i].select),
                                                         entries[i].text);
        b->setTag(1001 + i);
        b->setCenter(phone::Point(x, h / 2));
        x += W * 0.25;
        // Captures a bare `this`: the view owns the buttons, so an owning pointer in the action
        // would form a cycle and keep both alive.
        b->addAction(phone::ControlEventTouchUpInside, [this](phone::Control& c) { functionBtnClick(static_cast<phone::Button&>(c)); });
        buttonRow_->addSubview(b);
        buttons_[static_cast<size_t>(i)] = b;
    }
    // Must name the same index as the panel left visible in the loop below, or button and panel
    // disagree until the first tap.
    buttons_[0]->setIsSelect(true);
    // The panels get what the row leaves: a view 200 high with a 50-point row gives them 150.
    const phone::Rect panel(0, h, B.size.width, B.size.height - h);
    grindingOperationView_ = std::make_shared<ZRGrindingOperationView>(panel);
    filterOperationView_ = std::make_shared<ZRFilterOperationView>(panel);
    stickerOperationView_ = std::make_shared<ZRStickerOperationView>(panel, isRunningData_, isRunningIndoor_);
    photoOperationView_ = std::make_shared<ZRPhotoOperationView>(panel);
    // All four exist from the start and are only hidden or shown later, so switching does not
    // rebuild a panel.
    const std::shared_ptr<phone::View> panels[4] = {grindingOperationView_, filterOperationView_, stickerOperationView_,
                                                    photoOperationView_};
    for (int i = 0; i < 4; ++i) {
        panels[i]->setTag(1101 + i);
        panels[i]->setHidden(i != 0);
        addSubview(panels[i]);
    }
}

// Works from the tag alone, without remembering the previous choice, so tapping the selected
// button again changes nothing. A tag outside 1001 to 1004 would deselect every button and hide
// every panel.
void ZRBeautifyOperationView::functionBtnClick(phone::Button& button) {
    const int tag = button.tag();
    for (int t = 1001; t <= 1004; ++t) {
        auto* b = dynamic_cast<ZRBeautifyFunctionBtn*>(buttonRow_->viewWithTag(t));
        phone::View* panel = viewWithTag(t + 100);
        if (b) b->setIsSelect(t == tag);
        if (panel) panel->setHidden(t != tag);
    }
}
