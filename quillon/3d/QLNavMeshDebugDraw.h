/*
 * Declares a recorder for Recast's debug shapes and the two records it keeps: coloured vertices,
 * and primitives that refer to them by index range. The vertex overloads all end in the one taking
 * three coordinates and a colour, so the limits and the colour unpacking live in one place. The
 * vectors survive drawing and are emptied by clear.
 */
#pragma once
// quillon::NavMeshDebugDraw: Recast's debug-draw interface over one custom render command: the
// primitives begun and ended between two clears, drawn as lines and triangles.
#include <DebugDraw.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillon/math/QLMat4.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

class GLProgram;
class Renderer;

class NavMeshDebugDraw : public duDebugDraw {
public:
    // Uploaded to GL as it lies in memory, 28 bytes per vertex; a change of fields must be matched
    // by the attribute pointers in drawImplement.
    struct Vertex {
        float position[3];
        float color[4];
    };
    struct Primitive {
        GLenum type = GL_POINTS;
        bool depthMask = true;
        unsigned short start = 0;
        unsigned short end = 0;  // one past the last
        float size = 1.0f;
    };

    NavMeshDebugDraw();
    ~NavMeshDebugDraw() override;

    // Taken over by the next begin; a change inside an open primitive does not affect that
    // primitive.
    void depthMask(bool state) override { _currentDepthMask = state; }
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives prim, float size = 1.0f) override;
    void vertex(const float* pos, unsigned int color) override { vertex(pos[0], pos[1], pos[2], color); }
    void vertex(const float x, const float y, const float z, unsigned int color) override;
    // Texture coordinates are dropped, since the shader in use takes position and colour only.
    void vertex(const float* pos, unsigned int color, const float*) override { vertex(pos[0], pos[1], pos[2], color); }
    void vertex(const float x, const float y, const float z, unsigned int color, const float, const float) override {
        vertex(x, y, z, color);
    }
    void end() override;

    void clear();
    void draw(Renderer* renderer);
    const std::vector<Vertex>& getVertices() const { return _vertices; }
    const std::vector<Primitive*>& getPrimitives() const { return _primitives; }

protected:
    void drawImplement(const Mat4& transform, uint32_t flags);

    std::vector<Vertex> _vertices;
    std::vector<Primitive*> _primitives;  // owned
    // Not null only between begin and end, which then passes it to _primitives.
    Primitive* _currentPrimitive = nullptr;
    GLProgram* _program = nullptr;
    CustomCommand _customCommand;
    RenderState::StateBlock* _stateBlock = nullptr;
    bool _currentDepthMask = true;
    GLuint _vbo = 0;
    bool _dirtyBuffer = true;
};

NS_QL_END
