#pragma once
// A full-screen page that offers one run setting as a single-choice list (the map display or
// the announcement distance) and stores the choice in the run settings. Which setting it serves
// follows from which of its two blocks is set; with neither it marks and stores nothing. A choice
// closes the page a second later unless it is embedded in a host (isRunSettingVC), which then
// closes it itself through dismissBlock. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Category/ZRObserverGuard.h"
#include "phone/ui/Button.h"
#include "phone/ui/Label.h"
#include "phone/ui/TableView.h"
#include "phone/ui/View.h"

class ZRRunConfigSelectView : public phone::View, public phone::TableViewDataSource, public phone::TableViewDelegate {
public:
    static constexpr double kBarHeight = 60;
    static constexpr double kRowHeight = 54;
    static constexpr double kCloseDelay = 1.0;
    static constexpr double kDismissSeconds = 0.35;

    ZRRunConfigSelectView(const phone::Rect& frame, const std::string& titleName);
    ~ZRRunConfigSelectView() override;

    std::function<void(int64_t)> changeMapTypeBlock;
    std::function<void(int64_t)> changeVoiceBlock;
    bool isRunSettingVC = false;
    std::function<void()> dismissBlock;

    // The option texts; the first call fixes the list's height.
    void setDataArray(std::vector<std::string> options);
    const std::vector<std::string>& dataArray() const { return options_; }
    // Onto the key window, above everything.
    void pop();
    void dismiss();
    // The row of the current choice; nullopt until the list is first drawn with one.
    std::optional<int64_t> currentSelectCell() const { return currentSelectCell_; }
    // Choosing a row, as a tap does.
    void chooseRow(int row);

    phone::View* backView() const { return backView_.get(); }
    phone::Button* backButton() const { return backButton_.get(); }
    phone::Label* backLabel() const { return backLabel_.get(); }
    phone::TableView* mapTypeTableView() const { return table_.get(); }

    void touchesBegan(const phone::TouchSet& touches, const phone::Event* event) override;

    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

private:
    void initUI(const std::string& title);
    // The stored choice of the setting served; -1 for none.
    int64_t chosenIndex() const;

    std::vector<std::string> options_;
    bool heightFixed_ = false;
    std::optional<int64_t> currentSelectCell_;
    std::shared_ptr<phone::View> backView_;
    std::shared_ptr<phone::Button> backButton_;
    std::shared_ptr<phone::Label> backLabel_;
    std::shared_ptr<phone::TableView> table_;
    ZRObserverGuard guard_;
};
