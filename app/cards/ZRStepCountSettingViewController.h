/*
 * Declares a controller that serves as data source and delegate of its own wheel. The wheel's row
 * numbers are indexes into dataSource_, which is empty until viewDidLoad.
 */
#pragma once
// The daily step target screen: a wheel of 5000..30000 steps; saving hands the target to the
// walk service, which stores and sends it.
#include <memory>
#include <string>
#include <vector>

#include "phone/ui/PickerView.h"
#include "phone/ui/ViewController.h"

class ZRExpandButton;
namespace phone {
class Label;
}

class ZRStepCountSettingViewController : public phone::ViewController,
                                         public phone::PickerViewDataSource,
                                         public phone::PickerViewDelegate {
public:
    ~ZRStepCountSettingViewController() override;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void backBtnClick();
    void saveBtnClick();

    int numberOfComponentsInPickerView(phone::PickerView& picker) override;
    int numberOfRowsInComponent(phone::PickerView&, int) override { return int(dataSource_.size()); }
    std::optional<std::string> titleForRow(phone::PickerView&, int row, int) override;
    std::optional<double> rowHeightForComponent(phone::PickerView&, int) override { return 44; }
    void didSelectRow(phone::PickerView& picker, int row, int component) override;

    // Null until viewDidLoad has run, as is unitLabel(); the controller keeps ownership of both.
    phone::PickerView* pickerView() const { return pickerView_.get(); }
    phone::Label* unitLabel() const { return unitLabel_.get(); }
    const std::vector<std::string>& dataSource() const { return dataSource_; }

private:
    std::shared_ptr<phone::PickerView> pickerView_;
    std::shared_ptr<phone::Label> unitLabel_;
    std::shared_ptr<ZRExpandButton> backBtn_;
    // The texts shown on the wheel and also the values parsed on saving, so a change of their
    // format affects both.
    std::vector<std::string> dataSource_;
};
