#pragma once
// quillon::ui::TextAtlas: a widget showing one string through a character-map label (equal
// cells of one image for consecutive character codes from a first character), scaled to the
// widget's size when it uses a custom size. Engine thread only.
#include "quillon/2d/QLLabel.h"
#include "quillon/ui/UIWidget.h"

namespace quillon::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    static Ref* createInstance();
    ~TextAtlas() override;

    std::string getDescription() const override;

    // The first byte of startCharMap is the first cell's character (0 for an empty text).
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabelRenderer() const { return _atlasRenderer; }

protected:
    friend struct quillon::CreateAccess;
    TextAtlas() = default;
    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void scaleRendererToContentSize();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _atlasRenderer = nullptr;  // protected child
    std::string _stringValue;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    std::string _startCharMap;
    bool _rendererDirty = true;
};

}  // namespace quillon::ui
