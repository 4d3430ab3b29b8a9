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

    int getBufferCapacity() const { return _bufferCapacity; }
    int getBufferCount() const { return _bufferCount; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Whether the buffers were set up with vertex array objects (decided when GL objects are made).
    bool usesVertexArrayObjects() const { return _useVAO; }

protected:
    // The fields of one of the three buffers, so that one routine serves them all.
    struct Buffer {
        GLuint& vao;
        GLuint& vbo;
        int& capacity;
        int& count;
        ColoredTexturedVertex2D*& data;
        bool& dirty;
    };
    Buffer triangles() { return {_vao, _vbo, _bufferCapacity, _bufferCount, _buffer, _dirty}; }
    Buffer glPoints() {
        return {_vaoGLPoint, _vboGLPoint, _bufferCapacityGLPoint, _bufferCountGLPoint, _bufferGLPoint, _dirtyGLPoint};
    }
    Buffer glLines() {
        return {_vaoGLLine, _vboGLLine, _bufferCapacityGLLine, _bufferCountGLLine, _bufferGLLine, _dirtyGLLine};
    }
    // Room for count more vertices in the triangle, point or line buffer; false (the buffer as it
    // was) when memory runs out.
    bool ensureCapacity(int count) { return reserve(triangles(), count); }
    bool ensureCapacityGLPoint(int count) { return reserve(glPoints(), count); }
    bool ensureCapacityGLLine(int count) { return reserve(glLines(), count); }
    static bool reserve(Buffer buffer, int count);
    static void describeAttributes();
    void drawBuffer(Buffer buffer, GLProgram* program, GLenum mode, const Mat4& transform);

    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _vaoGLPoint = 0;
    GLuint _vboGLPoint = 0;
    GLuint _vaoGLLine = 0;
    GLuint _vboGLLine = 0;
    int _bufferCapacity = 0;
    int _bufferCount = 0;
    ColoredTexturedVertex2D* _buffer = nullptr;
    int _bufferCapacityGLPoint = 0;
    int _bufferCountGLPoint = 0;
    ColoredTexturedVertex2D* _bufferGLPoint = nullptr;
    int _bufferCapacityGLLine = 0;
    int _bufferCountGLLine = 0;
    ColoredTexturedVertex2D* _bufferGLLine = nullptr;
    BlendFunc _blendFunc;
    CustomCommand _customCommand, _customCommandGLPoint, _customCommandGLLine;
    bool _dirty = false;
    bool _dirtyGLPoint = false;
    bool _dirtyGLLine = false;
    int _lineWidth;
    int _defaultLineWidth;
    bool _glObjects = false;
    bool _useVAO = false;
};

NS_QL_END
