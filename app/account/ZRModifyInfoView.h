#pragma once
// The profile editor's picker sheet: a yellow bar with "完成" over a one-column picker of the
// kind being edited (0 sex, 1 birth year 1940–2016, 2 weight 20.1–200.0 kg, 3 height
// 100–219 cm). "完成" hands the kind and the chosen text to the delegate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/Button.h"
#include "phone/ui/PickerView.h"
#include "phone/ui/View.h"

class ZRModifyInfoView;

class ZRModifyInfoViewDelegate {
public:
    virtual ~ZRModifyInfoViewDelegate() = default;
    virtual void modifyInfoView(ZRModifyInfoView& view, phone::Button& finishBtn, int32_t type, const std::string& str) = 0;
};

class ZRModifyInfoView : public phone::View, public phone::PickerViewDataSource, public phone::PickerViewDelegate {
public:
    static constexpr double kBarHeight = 54;
    static constexpr double kRowHeight = 35;

    explicit ZRModifyInfoView(const phone::Rect& frame);
    ~ZRModifyInfoView() override;

    int32_t infoType() const { return infoType_; }
    // Chooses the list of the kind and reloads the picker.
    void setInfoType(int32_t type);
    // Selects `text` in the list without animation and makes it the choice; a text that is not
    // in the list keeps the picker where it is and is handed back unchanged.
    void setDefaultInfo(const std::string& text);
    void finishBtnClick();

    ZRModifyInfoViewDelegate* delegate = nullptr;  // not owned

    const std::vector<std::string>& currentArr() const { return *current_; }
    const std::string& selectedStr() const { return selectedStr_; }
    phone::PickerView* infoPickerView() const { return infoPickerView_.get(); }
    phone::Button* finishBtn() const { return finishBtn_.get(); }

    int numberOfRowsInComponent(phone::PickerView&, int) override { return static_cast<int>(current_->size()); }
    std::optional<std::string> titleForRow(phone::PickerView&, int row, int component) override;
    std::optional<double> rowHeightForComponent(phone::PickerView&, int) override { return kRowHeight; }
    void didSelectRow(phone::PickerView&, int row, int component) override;

    static const std::vector<std::string>& sexArr();
    static const std::vector<std::string>& ageArr();
    static const std::vector<std::string>& weightArr();
    static const std::vector<std::string>& heightArr();

private:
    std::shared_ptr<phone::PickerView> infoPickerView_;
    std::shared_ptr<phone::Button> finishBtn_;
    int32_t infoType_ = -1;
    const std::vector<std::string>* current_;
    std::string selectedStr_;
};
