#pragma once
// quillon::ui::ImageView: a widget showing one image, stretched whole or nine-sliced with its
// corners kept, through one nine-slice sprite. Touch is off unless turned on. Engine thread only.
#include <string>

#include "quillon/ui/UIWidget.h"

namespace quillon {
class SpriteFrame;
}

namespace quillon::ui {

class Scale9Sprite;

class ImageView : public Widget {
public:
    static ImageView* create();
    // Contract of the loaders: an empty name changes nothing.
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    ~ImageView() override;

    std::string getDescription() const override;

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void loadTexture(SpriteFrame* spriteFrame);
    // On: the custom size rules (ignore size goes off and comes back when slicing goes off).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Stored restricted to the image; handed to the renderer while nine-sliced.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // Refuses to ignore the size while nine-sliced.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return _imageTextureSize; }
    const std::string& getTextureFile() const { return _textureFile; }
    TextureResType getTextureType() const { return _imageTexType; }

protected:
    friend struct quillon::CreateAccess;
    ImageView() = default;
    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType);

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    void applyTexture();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    Scale9Sprite* _imageRenderer = nullptr;  // protected child
    TextureResType _imageTexType = TextureResType::LOCAL;
    Size _imageTextureSize;
    bool _imageRendererAdaptDirty = true;
    std::string _textureFile;
};

}  // namespace quillon::ui
