#pragma once
// A row of a table: a content view for the row's subviews, an optional text label, a
// selected background that shows while selected or highlighted, the separator line under it
// and, while the table edits, a delete control at the left and a reorder grip at the right.
#include <memory>
#include <string>

#include "phone/ui/Label.h"
#include "phone/ui/View.h"

namespace phone {

enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };
// What the cell shows at its right edge: nothing, or the grey chevron of a row that opens more.
enum class TableViewCellAccessoryType { None, DisclosureIndicator };

class TableViewCell : public View {
public:
    // How wide the editing controls are (the content moves aside by this much).
    static constexpr double kEditingControlWidth = 38;

    explicit TableViewCell(std::string reuseIdentifier = std::string());

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View* contentView() const { return contentView_.get(); }
    // Made on first use, inside the content view.
    Label* textLabel();

    // The accessory takes kAccessoryWidth points off the content view's right (not while editing).
    static constexpr double kAccessoryWidth = 33;
    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle s) { selectionStyle_ = s; }
    bool isSelected() const { return selected_; }
    // Animated, the selected background fades (kDeselectDuration).
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, bool animated = false);
    View* selectedBackgroundView() const { return selectedBackground_.get(); }

    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);
    TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
    bool showsReorderControl() const { return showsReorderControl_; }

    // Called before the table hands the cell out again from its reuse queue.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    void draw(GraphicsContext& ctx, const Rect& rect) override;

    static constexpr double kDeselectDuration = 0.3;

private:
    friend class TableView;
    void updateSelectionLook(bool animated);

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> selectedBackground_;
    std::shared_ptr<Label> textLabel_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    bool showsReorderControl_ = false;
    // Set by the table.
    bool separatorVisible_ = false;
    double separatorInsetLeft_ = 15;
    Color separatorColor_{0.78, 0.78, 0.8};
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

}  // namespace phone
