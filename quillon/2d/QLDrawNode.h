#pragma once
// quillon::DrawNode: collects coloured polygons in client memory and draws them every frame
// with one custom command (plus one for points and one for lines when those hold vertices).
// Each buffer has a vertex array object where the GPU offers them, plain attributes otherwise.
#include <GLES2/gl2.h>

#include "quillon/2d/QLNode.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class DrawNode : public Node {
public:
    static DrawNode* create(int defaultLineWidth = 2);
    explicit DrawNode(int lineWidth = 2);
    ~DrawNode() override;
    bool init() override;

    // Appends a convex polygon (a fan from vertex 0) with an optional border centred on the
    // outline. Fewer than 2 vertices draw nothing.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void clear();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    virtual void onDraw(const Mat4& transform, uint32_t flags);
    virtual void onDrawGLLine(const Mat4& transform, uint32_t flags);
    virtual void onDrawGLPoint(const Mat4& transform, uint32_t flags);

    int getBufferCapacity() const { return _triangles.capacity; }
    int getBufferCount() const { return _triangles.count; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Whether the buffers were set up with vertex array objects (decided when GL objects are made).
    bool usesVertexArrayObjects() const { return _useVAO; }

protected:
    struct Buffer {
        GLuint vao = 0;
        GLuint vbo = 0;
        int capacity = 0;
        int count = 0;
        ColoredTexturedVertex2D* data = nullptr;
        bool dirty = false;
    };
    // Room for count more vertices in the triangle, point or line buffer; false (the buffer as it
    // was) when memory runs out.
    bool ensureCapacity(int count) { return reserve(_triangles, count); }
    bool ensureCapacityGLPoint(int count) { return reserve(_points, count); }
    bool ensureCapacityGLLine(int count) { return reserve(_lines, count); }
    static bool reserve(Buffer& buffer, int count);
    static void describeAttributes();
    void drawBuffer(Buffer& buffer, GLProgram* program, GLenum mode, const Mat4& transform);

    Buffer _triangles, _points, _lines;
    BlendFunc _blendFunc;
    CustomCommand _customCommand, _customCommandGLPoint, _customCommandGLLine;
    int _lineWidth;
    int _defaultLineWidth;
    bool _glObjects = false;
    bool _useVAO = false;
};

NS_QL_END
