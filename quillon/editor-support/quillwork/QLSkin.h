#pragma once
// The sprite that shows a bone's sprite display. Its quad corners are computed in the
// armature's space and drawn with the armature's model-view matrix, one quad command a skin.
#include <string>

#include "quillon/2d/QLSprite.h"
#include "quillon/editor-support/quillwork/QLBaseData.h"
#include "quillon/renderer/QLQuadCommand.h"

namespace quillwork {

class Armature;
class Bone;

class Skin : public quillon::Sprite {
public:
    static Skin* create();
    static Skin* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Skin* create(const std::string& fileName);

    Skin();
    ~Skin() override = default;

    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    bool initWithFile(const std::string& fileName) override;
    using quillon::Sprite::initWithFile;

    void updateArmatureTransform();
    void updateTransform() override;
    quillon::Mat4 getNodeToWorldTransform() const override;
    void draw(quillon::Renderer* renderer, const quillon::Mat4& transform, uint32_t flags) override;

    virtual void setSkinData(const BaseData& data);
    virtual const BaseData& getSkinData() const { return _skinData; }
    virtual void setBone(Bone* bone);
    virtual Bone* getBone() const { return _bone; }
    virtual const std::string& getDisplayName() const { return _displayName; }
    const quillon::ColoredTexturedQuad& getSkinQuad() const { return _quad; }

protected:
    BaseData _skinData;
    Bone* _bone = nullptr;
    Armature* _armature = nullptr;
    quillon::Mat4 _skinTransform;
    std::string _displayName;
    quillon::QuadCommand _quadCommand;
};

}  // namespace quillwork
