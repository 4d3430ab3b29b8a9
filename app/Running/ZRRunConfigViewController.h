#pragma once
// The option screen of the run settings: the announcement frequency (0) or the map type (1) as
// a check-marked list, or the voice source (2) as the voice-pack chooser with samples. Every
// choice is stored at once and reported through dismissBlock with the settings row that opened
// the screen; the screen stays until its back button. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/ZRNavigationViewController.h"
#include "app/Running/ZRRunAudioItemView.h"
#include "app/Running/ZRRunAudioSamplePlayer.h"
#include "phone/ui/IndexPath.h"
#include "phone/ui/TableView.h"

class ZRRunConfigSelectCell;

class ZRRunConfigViewController : public ZRNavigationViewController,
                                  public phone::TableViewDataSource,
                                  public phone::TableViewDelegate,
                                  public ZRRunAudioSamplePlayer {
public:
    enum Type : uint64_t { kVoiceFrequency = 0, kMapType = 1, kVoiceSource = 2 };

    ZRRunConfigViewController() = default;
    ~ZRRunConfigViewController() override;

    uint64_t runConfigType = kVoiceFrequency;
    phone::IndexPath indexPath;
    std::function<void(const phone::IndexPath&)> dismissBlock;

    void viewDidLoad() override;
    void showLeftButtonAction(phone::Button& sender) override;
    void itemClick(ZRRunAudioItemView& item);
    void routerEventWithName(const std::string& name, const phone::UserInfo& userInfo = {}) override;

    const std::vector<std::string>& configList() const { return configList_; }
    phone::TableView* configTableView() const { return configTableView_.get(); }
    std::optional<int64_t> currentSelectNum() const { return currentSelectNum_; }
    const std::vector<std::shared_ptr<ZRRunAudioItemView>>& itemList() const { return itemList_; }

    int numberOfRowsInSection(phone::TableView&, int section) override;
    phone::TableViewCellPtr cellForRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(phone::TableView&, const phone::IndexPath&) override { return 54; }
    void didSelectRowAtIndexPath(phone::TableView&, const phone::IndexPath& indexPath) override;

private:
    void setRunConfigView();
    void setConfigTableView();
    void setConfigVideoSourceView();
    void setConfigList(std::vector<std::string> list);
    int64_t storedIndex() const;
    // The option's text, and the mark on the stored choice (remembered as the current one).
    void reloadZRRunConfigSelectCell(ZRRunConfigSelectCell& cell, const phone::IndexPath& indexPath);

    std::vector<std::string> configList_;
    std::shared_ptr<phone::TableView> configTableView_;
    std::optional<int64_t> currentSelectNum_;
    std::vector<std::shared_ptr<ZRRunAudioItemView>> itemList_;
    bool listHeightSet_ = false;
};
