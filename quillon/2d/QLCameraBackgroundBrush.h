#pragma once
// Camera background brushes: prepare the frame buffer for one camera pass with direct GL calls.
// The base brush does nothing; the depth brush resets depth over the viewport.
#include "quillon/base/QLRef.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class Camera;
class CameraBackgroundDepthBrush;
class GLProgramState;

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
    CameraBackgroundBrush() = default;
    GLProgramState* _glProgramState = nullptr;
};

class CameraBackgroundDepthBrush : public CameraBackgroundBrush {
public:
    static CameraBackgroundDepthBrush* create(float depth);
    BrushType getBrushType() const override { return BrushType::DEPTH; }
    // Writes the depth over the viewport; colour and stencil stay, the depth state is restored.
    void drawBackground(Camera* camera) override;
    bool init() override;
    float getDepth() const { return _depth; }

protected:
    CameraBackgroundDepthBrush() = default;
    float _depth = 1.0f;
    ColoredTexturedQuad _quad;
};

NS_QL_END
