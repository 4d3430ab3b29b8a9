#pragma once
// quillon::TextureAtlas: a fixed-capacity array of quads that all sample one texture, with a
// static index array and the GL buffers mirroring both; any range of its quads draws in one
// call. Indices are 16-bit, so an atlas holds at most 16384 quads. Engine thread only.
#include <GLES2/gl2.h>

#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/renderer/QLRenderTypes.h"

NS_QL_BEGIN

class Texture2D;

class TextureAtlas : public Ref {
public:
    // 65536 vertices of 16-bit indices.
    static constexpr ssize_t MAX_QUADS = 16384;

    static TextureAtlas* createWithTexture(Texture2D* texture, ssize_t capacity);

    TextureAtlas();
    ~TextureAtlas() override;
    virtual std::string getDescription() const;

    // False for a negative capacity or one beyond MAX_QUADS, or when memory runs out.
    bool initWithTexture(Texture2D* texture, ssize_t capacity);

    // Inline: a batch node's sprites call it once each per frame.
    void updateQuad(const ColoredTexturedQuad* quad, ssize_t index) {
        QLASSERT(index >= 0 && index < _capacity, "updateQuadWithTexture: Invalid index");
        if (index < 0 || index >= _capacity) return;
        if (index >= _totalQuads) _totalQuads = index + 1;
        _quads[index] = *quad;
        _dirty = true;
    }
    // The quad at the index for a caller that rewrites part of it in place (a batched sprite's
    // corners), counted and marked for upload as updateQuad does; null outside the capacity
    // (unreported: the caller falls back on updateQuad, which reports it).
    ColoredTexturedQuad* quadToUpdate(ssize_t index) {
        if (index < 0 || index >= _capacity) return nullptr;
        if (index >= _totalQuads) _totalQuads = index + 1;
        _dirty = true;
        return &_quads[index];
    }
    // The quad at the index as it stands, the atlas left unmarked; null outside the capacity.
    const ColoredTexturedQuad* quadAt(ssize_t index) const {
        return index >= 0 && index < _capacity ? &_quads[index] : nullptr;
    }
    void insertQuad(ColoredTexturedQuad* quad, ssize_t index);
    void removeQuadAtIndex(ssize_t index);
    void removeAllQuads();
    bool resizeCapacity(ssize_t capacity);
    // Refused (false) when the total would pass the capacity.
    bool increaseTotalQuadsWith(ssize_t amount);

    void drawQuads();
    // Draws quads [start, start + numberOfQuads), clamped to the quads in use.
    void drawNumberOfQuads(ssize_t numberOfQuads, ssize_t start = 0);

    ssize_t getTotalQuads() const { return _totalQuads; }
    ssize_t getCapacity() const { return _capacity; }
    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    // Marks the atlas for upload, as the caller may write the quads.
    ColoredTexturedQuad* getQuads();
    // The quads for a caller that writes some of those in use in place and marks the atlas
    // itself (setDirty) when it did.
    ColoredTexturedQuad* getQuadsUnmarked() { return _quads; }
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

protected:
    void fillIndices();
    void mapBuffers();
    void setupVBOandVAO();
    void setupPlainVBO();

    GLushort* _indices = nullptr;
    GLuint _atlasVAO = 0;
    unsigned _glRun = 0;  // the engine run its buffers were made in
    GLuint _atlasVBO[2] = {0, 0};
    bool _dirty = false;
    ssize_t _totalQuads = 0;
    ssize_t _capacity = 0;
    Texture2D* _texture = nullptr;
    ColoredTexturedQuad* _quads = nullptr;
    bool _usesVAO = false;
};

NS_QL_END
