#pragma once
// Camera background brushes: prepare the frame buffer for one camera pass with direct GL calls.
// The base brush does nothing; the depth brush resets depth over the viewport; the sky-box
// brush fills the viewport with a cube-map sky seen through the camera's rotation.
#include <GLES2/gl2.h>

#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class Camera;
class CameraBackgroundDepthBrush;
class GLProgramState;
class TextureCube;

class CameraBackgroundBrush : public Ref {
public:
    enum class BrushType { NONE = 0, DEPTH = 1, SKYBOX = 3 };

    static CameraBackgroundBrush* createNoneBrush();
    static CameraBackgroundDepthBrush* createDepthBrush(float depth = 1.0f);

    ~CameraBackgroundBrush() override;
    virtual BrushType getBrushType() const { return BrushType::NONE; }
    virtual void drawBackground(Camera*) {}
    virtual bool isValid() { return true; }
    virtual bool init() { return true; }

protected:
    friend struct CreateAccess;
    CameraBackgroundBrush() = default;
    GLProgramState* _glProgramState = nullptr;
};

class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(float depth);
    BrushType getBrushType() const override { return BrushType::DEPTH; }
    // Writes the depth over the viewport; colour and stencil stay, and the depth state and the
    // colour and stencil write masks are restored.
    void drawBackground(Camera* camera) override;
    bool init() override;
    float getDepth() const { return _depth; }

protected:
    friend struct CreateAccess;
    CameraBackgroundDepthBrush() = default;
    float _depth = 1.0f;
    ColoredTexturedQuad _quad;
};

class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush {
public:
    // A brush with the cube texture of six images (+X, -X, +Y, -Y, +Z, -Z), filtered linearly and
    // clamped to the edges; null when the texture cannot be made.
    static CameraBackgroundSkyBoxBrush* create(const std::string& positive_x, const std::string& negative_x,
                                               const std::string& positive_y, const std::string& negative_y,
                                               const std::string& positive_z, const std::string& negative_z);
    ~CameraBackgroundSkyBoxBrush() override;

    BrushType getBrushType() const override { return BrushType::SKYBOX; }
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }
    // Fills the viewport at the far plane; leaves depth test and writes on, depth function
    // always, back faces culled and blending off, as the default state block records.
    void drawBackground(Camera* camera) override;
    bool isValid() override { return _actived; }
    void setActived(bool actived) { _actived = actived; }
    bool init() override;
    virtual void setTextureValid(bool valid) { _textureValid = valid; }

protected:
    friend struct CreateAccess;
    CameraBackgroundSkyBoxBrush() = default;
    void initBuffer();

    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    TextureCube* _texture = nullptr;
    bool _actived = true;
    bool _textureValid = true;
};

NS_QL_END
