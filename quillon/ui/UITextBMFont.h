#pragma once
// quillon::ui::TextBMFont: a widget showing one string through a bitmap-font label (a .fnt
// file), scaled to the widget's size when it uses a custom size. Engine thread only.
#include "quillon/2d/QLLabel.h"
#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    static Ref* createInstance();
    ~TextBMFont() override;

    std::string getDescription() const override;

    // An empty name changes nothing.
    void setFntFile(const std::string& fileName);
    void setString(const std::string& value);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabelRenderer() const { return _bmFontRenderer; }

protected:
    friend struct quillon::CreateAccess;
    TextBMFont() = default;
    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void scaleRendererToContentSize();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _bmFontRenderer = nullptr;  // protected child
    std::string _fntFile;
    std::string _stringValue;
    bool _rendererDirty = true;
};

}  // namespace quillon::ui
