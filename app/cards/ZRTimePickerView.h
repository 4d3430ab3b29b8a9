#pragma once
// A bottom sheet with a one-column wheel: a reminder hour ("00:00".."23:00") or the unit of a
// custom card ("分钟", "个", "米", "次"). "完成" answers the entry turned to (or the preset one),
// "取消" and a tap on the dimmed area answer nothing; the sheet then slides out and the view
// removes itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phone/ui/PickerView.h"
#include "phone/ui/View.h"

namespace phone {
class Button;
}

class ZRTimePickerViewDelegate {
public:
    virtual ~ZRTimePickerViewDelegate() = default;
    virtual void selectedPickerTimeWithTimeStr(const std::string& text) { (void)text; }
};

class ZRTimePickerView : public phone::View, public phone::PickerViewDataSource, public phone::PickerViewDelegate {
public:
    static constexpr double kSheetHeight = 260;
    static constexpr double kSlideSeconds = 0.3;

    // Takes the main screen's bounds. Made with std::make_shared; call a list setter next.
    ZRTimePickerView();
    ~ZRTimePickerView() override;

    ZRTimePickerViewDelegate* delegate = nullptr;  // not owned

    void setUpTimeArr();
    void setUpMotorUnitArr();
    // Turns the wheel to the entry: a unit by its row, any other text by the hour before ":".
    void setTimeStr(const std::string& text);
    const std::vector<std::string>& hours() const { return hours_; }

    void hiddenPickerViewIsSelect();
    void hiddenPickerViewUnSelect();
    // A tap on the dimmed area: out, answering nothing.
    void tapHandelnAction();

    int numberOfRowsInComponent(phone::PickerView&, int component) override;
    std::optional<std::string> titleForRow(phone::PickerView&, int row, int component) override;
    // 100 points.
    std::optional<double> widthForComponent(phone::PickerView&, int component) override;
    void didSelectRow(phone::PickerView&, int row, int component) override;

    phone::View* contentView() const { return contentView_.get(); }
    phone::PickerView* pickerView() const { return pickerView_.get(); }
    phone::Button* cancelButton() const { return cancelButton_.get(); }
    phone::Button* sueButton() const { return sueButton_.get(); }

    void didMoveToSuperview() override;

private:
    void setupUI();
    // The sheet slides up into view, or down and the view goes.
    void translateInView();
    void translateOutView();
    // The slide out ended: the view goes.
    void animationDidStop(bool finished);

    std::string timeStr_;
    std::optional<std::string> hour_;
    std::vector<std::string> hours_;
    std::shared_ptr<phone::View> dim_;
    std::shared_ptr<phone::View> contentView_;
    std::shared_ptr<phone::PickerView> pickerView_;
    std::shared_ptr<phone::Button> cancelButton_, sueButton_;
    bool shown_ = false;
    bool leaving_ = false;
};
