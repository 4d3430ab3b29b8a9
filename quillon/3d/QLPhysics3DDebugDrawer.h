#pragma once
// quillon::Physics3DDebugDrawer: takes Bullet's debug lines and draws them in one custom
// command, in world coordinates under the projection the scene loads.
#include <GLES2/gl2.h>
#include <LinearMath/btIDebugDraw.h>

#include <cstddef>

#include "quillon/math/QLTypes.h"
#include "quillon/renderer/QLCustomCommand.h"

NS_QL_BEGIN

class GLProgram;
class Renderer;

class Physics3DDebugDrawer : public btIDebugDraw {
public:
    struct V3F_V4F {
        float position[3];
        float color[4];
    };

    Physics3DDebugDrawer();
    ~Physics3DDebugDrawer() override;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3& pointOnB, const btVector3& normalOnB, btScalar distance, int lifeTime,
                          const btVector3& color) override;
    void reportErrorWarning(const char* warningString) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int debugMode) override { _debugMode = debugMode; }
    int getDebugMode() const override { return _debugMode; }

    void clear();
    void draw(Renderer* renderer);
    int getVertexCount() const { return _count; }

protected:
    void onDraw(const Mat4& transform, uint32_t flags);
    // Room for `needed` vertices; the buffer doubles as it grows.
    void ensureCapacity(int needed);
    // The vertex array of the buffer's layout, where the device has vertex arrays.
    void initVAO();

    GLuint _vao = 0;
    GLuint _vbo = 0;
    int _capacity = 0;
    int _count = 0;
    V3F_V4F* _vertices = nullptr;  // _capacity vertices, owned
    BlendFunc _blendFunc;
    CustomCommand _command;
    GLProgram* _program = nullptr;
    bool _dirty = true;
    int _debugMode = DBG_DrawWireframe | DBG_DrawConstraints | DBG_DrawConstraintLimits;
};

NS_QL_END
