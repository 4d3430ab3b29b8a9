/*
 * Serves one picker from four fixed lists and remembers the text chosen last. The pointer current_
 * names the active list, and the picker's callbacks read from it, so changing the kind means
 * moving the pointer and reloading. A caller sets the kind first and the default value second,
 * because the default is looked up in the active list. Units appear in the row titles alone; the
 * stored and returned text is the bare value.
 */
#include "app/account/ZRModifyInfoView.h"

#include <algorithm>
#include <cstdio>

#include "app/Category/ColorHelper.h"

// current_ starts on a real list so that the picker can ask for rows as soon as it has its data
// source, before a kind was set.
ZRModifyInfoView::ZRModifyInfoView(const phone::Rect& frame) : phone::View(frame), current_(&sexArr()) {
    const double w = frame.width();
    setBackgroundColor(phone::Color::white());
    auto bar = std::make_shared<phone::View>(phone::Rect(0, 0, w, kBarHeight));
    bar->setBackgroundColor(ColorHelper::colorWithHexString("ffde00"));
    addSubview(bar);
    finishBtn_ = std::make_shared<phone::Button>(phone::Rect(w - 15 - 100, 0, 100, kBarHeight));
    finishBtn_->setTitle(std::string("完成"));
    finishBtn_->setTitleColor(ColorHelper::colorWithHexString("222222").withAlpha(0.8));
    finishBtn_->titleLabel()->setFont(phone::Font::systemFont(16));
    finishBtn_->titleLabel()->setTextAlignment(phone::TextAlignment::Right);
    finishBtn_->addAction(phone::ControlEventTouchUpInside, [this](phone::Control&) { finishBtnClick(); });
    bar->addSubview(finishBtn_);
    infoPickerView_ = std::make_shared<phone::PickerView>(phone::Rect(0, 65, w, frame.height() - 45));
    infoPickerView_->setDataSource(this);
    infoPickerView_->setDelegate(this);
    addSubview(infoPickerView_);
}

// The picker is shared and may outlive this view, so its plain pointers back to it are cleared.
ZRModifyInfoView::~ZRModifyInfoView() {
    infoPickerView_->setDataSource(nullptr);
    infoPickerView_->setDelegate(nullptr);
}

const std::vector<std::string>& ZRModifyInfoView::sexArr() {
    static const std::vector<std::string> list = {"男", "女"};
    return list;
}
// 77 years, built once at the first call and shared by all pickers.
const std::vector<std::string>& ZRModifyInfoView::ageArr() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        for (int y = 1940; y <= 2016; ++y) l.push_back(std::to_string(y));
        return l;
    }();
    return list;
}
const std::vector<std::string>& ZRModifyInfoView::weightArr() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        char text[16];
        // Counting whole tenths keeps rounding errors from adding up, as they would with steps of
        // 0.1. 201 gives "20.1" and 2000 gives "200.0", which makes 1800 rows.
        for (int tenths = 201; tenths <= 2000; ++tenths) {
            std::snprintf(text, sizeof text, "%.1f", tenths / 10.0);
            l.push_back(text);
        }
        return l;
    }();
    return list;
}
const std::vector<std::string>& ZRModifyInfoView::heightArr() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l;
        // 120 rows; row n holds 100 + n, so "170" is row 70.
        for (int cm = 100; cm <= 219; ++cm) l.push_back(std::to_string(cm));
        return l;
    }();
    return list;
}

// A kind outside 1 to 3 falls back to the sex list, while infoType_ keeps the number as given. The
// chosen text is not touched here and may still belong to the former kind until setDefaultInfo or
// a selection replaces it.
void ZRModifyInfoView::setInfoType(int32_t type) {
    infoType_ = type;
    switch (type) {
        case 1: current_ = &ageArr(); break;
        case 2: current_ = &weightArr(); break;
        case 3: current_ = &heightArr(); break;
        default: current_ = &sexArr(); break;
    }
    infoPickerView_->reloadAllComponents();
}

// The choice is set even if the user then moves nothing, so "完成" returns the value that was
// already there.
void ZRModifyInfoView::setDefaultInfo(const std::string& text) {
    selectedStr_ = text;
    auto it = std::find(current_->begin(), current_->end(), text);
    if (it != current_->end()) infoPickerView_->selectRow(static_cast<int>(it - current_->begin()), 0, false);
}

// A row outside the list gets no title. The row is tested for being negative before the cast,
// which would turn -1 into a huge index.
std::optional<std::string> ZRModifyInfoView::titleForRow(phone::PickerView&, int row, int) {
    if (row < 0 || static_cast<size_t>(row) >= current_->size()) return std::nullopt;
    const std::string& v = (*current_)[static_cast<size_t>(row)];
    switch (infoType_) {
        case 1: return v + " 年";
        case 2: return v + " kg";
        case 3: return v + " cm";
        default: return v;
    }
}

// A row outside the list leaves the earlier choice in place.
void ZRModifyInfoView::didSelectRow(phone::PickerView&, int row, int) {
    if (row >= 0 && static_cast<size_t>(row) < current_->size()) selectedStr_ = (*current_)[static_cast<size_t>(row)];
}

void ZRModifyInfoView::finishBtnClick() {
    if (delegate) delegate->modifyInfoView(*this, *finishBtn_, infoType_, selectedStr_);
}
