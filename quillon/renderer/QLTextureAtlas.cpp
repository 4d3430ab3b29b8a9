/*
 * Keeps an array of textured quads in memory with a matching index array, mirrors both into two GL
 * buffers, and draws any run of the quads with one call and one texture. Edits touch only the
 * memory copy and raise _dirty; the next draw uploads the live quads and clears the flag. Indices
 * depend on capacity alone, so they are rebuilt on creation and resize, not when quads move. One
 * of two paths is chosen at init: a vertex array that remembers the attribute setup, or plain
 * buffers whose attributes are set at each draw. The count of live quads stays within the
 * capacity, which sizes both arrays and both buffers.
 */
#include "quillon/renderer/QLTextureAtlas.h"

#include <cstdlib>
#include <cstring>

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLQuadLayout.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTexture2D.h"

NS_QL_BEGIN

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return createAutoreleased<TextureAtlas>([&](TextureAtlas* atlas) {
        return atlas->initWithTexture(texture, capacity);
    });
}

TextureAtlas::TextureAtlas() {}

// The memory arrays are freed in every case, while GL names are deleted only in the run that
// created them. The atlas also gives up its own reference to the texture.
TextureAtlas::~TextureAtlas() {
    free(_quads);
    free(_indices);
    // Buffers of an ended run went with its context; their names may be another run's now.
    if (_glRun == GL::currentRun()) {
        if (_atlasVBO[0] || _atlasVBO[1]) glDeleteBuffers(2, _atlasVBO);
        if (_usesVAO && _atlasVAO) {
            glext::deleteVertexArrays(1, &_atlasVAO);
            GL::bindVAO(0);
        }
    }
    QL_SAFE_RELEASE(_texture);
}

void TextureAtlas::setTexture(Texture2D* texture) {
    // Retaining before releasing matters when the same texture is set again: releasing first could
    // destroy it if the atlas held the last reference. Null is accepted and leaves the atlas
    // without a texture.
    QL_SAFE_RETAIN(texture);
    QL_SAFE_RELEASE(_texture);
    _texture = texture;
}

// The flag is raised at the call, not at the write. A pointer kept across a draw must therefore be
// fetched again before further writes, or they may not be uploaded. A resize can move or free the
// array, which also ends the pointer's life.
ColoredTexturedQuad* TextureAtlas::getQuads() {
    _dirty = true;
    return _quads;
}

std::string TextureAtlas::getDescription() const {
    char text[64];
    snprintf(text, sizeof text, "<TextureAtlas | totalQuads = %d>", static_cast<int>(_totalQuads));
    return text;
}

// Succeeds once per atlas, since existing arrays make it return false. Memory is obtained before
// any GL object, so an allocation failure only has to undo the arrays and the texture reference.
bool TextureAtlas::initWithTexture(Texture2D* texture, ssize_t capacity) {
    QLASSERT(capacity >= 0, "Capacity must be >= 0");
    QLASSERT(_quads == nullptr && _indices == nullptr, "_quads and _indices should be nullptr.");
    // 16-bit indices cannot address the vertices of more quads.
    QLASSERT(capacity <= MAX_QUADS, "capacity must be <= 16384");
    if (capacity < 0 || capacity > MAX_QUADS || _quads || _indices) return false;
    _capacity = capacity;
    _totalQuads = 0;
    _texture = texture;
    QL_SAFE_RETAIN(_texture);
    _usesVAO = Configuration::getInstance()->supportsShareableVAO();

    _quads = static_cast<ColoredTexturedQuad*>(malloc(_capacity * sizeof(ColoredTexturedQuad)));
    _indices = static_cast<GLushort*>(malloc(_capacity * 6 * sizeof(GLushort)));
    // malloc may return null for zero bytes, so a null array counts as failure only when the
    // capacity is above zero.
    if (!(_quads && _indices) && _capacity > 0) {
        QL_SAFE_FREE(_quads);
        QL_SAFE_FREE(_indices);
        QL_SAFE_RELEASE_NULL(_texture);
        return false;
    }
    if (_quads) memset(static_cast<void*>(_quads), 0, _capacity * sizeof(ColoredTexturedQuad));
    if (_indices) memset(_indices, 0, _capacity * 6 * sizeof(GLushort));
    fillIndices();
    if (_usesVAO) {
        setupVBOandVAO();
    } else {
        setupPlainVBO();
    }
    _dirty = true;
    return true;
}

void TextureAtlas::fillIndices() {
    // Covers the whole capacity at six indices per quad, not just the live quads, so adding quads
    // later needs no index work.
    fillQuadIndices(_indices, _capacity);
}

void TextureAtlas::setupVBOandVAO() {
    _glRun = GL::currentRun();
    glext::genVertexArrays(1, &_atlasVAO);
    GL::bindVAO(_atlasVAO);
    glGenBuffers(2, &_atlasVBO[0]);
    glBindBuffer(GL_ARRAY_BUFFER, _atlasVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(_quads[0]) * _capacity, _quads, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    pointQuadVertexAttribs();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _atlasVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(_indices[0]) * _capacity * 6, _indices, GL_STATIC_DRAW);
    // The vertex array records the index buffer binding, so it is unbound first. Clearing the
    // index buffer while it was still bound would leave it with no indices to draw from.
    GL::bindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QL_CHECK_GL_ERROR();
}

void TextureAtlas::setupPlainVBO() {
    _glRun = GL::currentRun();
    glGenBuffers(2, &_atlasVBO[0]);
    mapBuffers();
}

void TextureAtlas::mapBuffers() {
    // With no vertex array bound, the index buffer binds and unbinds below cannot alter the one
    // recorded in _atlasVAO.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, _atlasVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(_quads[0]) * _capacity, _quads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _atlasVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(_indices[0]) * _capacity * 6, _indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    QL_CHECK_GL_ERROR();
}

void TextureAtlas::insertQuad(ColoredTexturedQuad* quad, ssize_t index) {
    QLASSERT(index >= 0 && index < _capacity, "insertQuadWithTexture: Invalid index");
    QLASSERT(_totalQuads + 1 <= _capacity, "invalid totalQuads");
    if (index < 0 || index >= _capacity || _totalQuads + 1 > _capacity) return;
    _totalQuads++;
    // The count is already raised here. Inserting at 1 among 3 quads gives 4 - 1 - 1 = 2, so quads
    // 1 and 2 move to 2 and 3 and slot 1 becomes free. Appending gives 0 and moves nothing.
    const ssize_t remaining = (_totalQuads - 1) - index;
    if (remaining > 0) memmove(&_quads[index + 1], &_quads[index], sizeof(_quads[0]) * remaining);
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::removeQuadAtIndex(ssize_t index) {
    QLASSERT(index >= 0 && index < _totalQuads, "removeQuadAtIndex: Invalid index");
    if (index < 0 || index >= _totalQuads) return;
    const ssize_t remaining = (_totalQuads - 1) - index;
    // The ranges overlap, hence memmove rather than memcpy. Removing index 1 of 4 moves quads 2
    // and 3 down to 1 and 2, keeping the draw order.
    if (remaining) memmove(&_quads[index], &_quads[index + 1], sizeof(_quads[0]) * remaining);
    _totalQuads--;
    _dirty = true;
}

// Only the count drops; capacity, memory and GL buffers stay for reuse, and drawing stops at the
// zero count.
void TextureAtlas::removeAllQuads() { _totalQuads = 0; }

bool TextureAtlas::resizeCapacity(ssize_t newCapacity) {
    QLASSERT(newCapacity >= 0, "capacity >= 0");
    if (newCapacity < 0 || newCapacity > MAX_QUADS) return false;
    if (newCapacity == _capacity) return true;
    const ssize_t oldCapacity = _capacity;
    if (newCapacity == 0) {
        QL_SAFE_FREE(_quads);
        QL_SAFE_FREE(_indices);
    } else {
        // A failed grow keeps the atlas as it was: a block that already grew only holds more room
        // than the capacity says. A failed shrink keeps the larger block.
        const bool grow = newCapacity > oldCapacity;
        auto* tmpQuads = static_cast<ColoredTexturedQuad*>(realloc(_quads, sizeof(_quads[0]) * newCapacity));
        if (tmpQuads) {
            // realloc leaves the added part undefined, so it is zeroed: growing from 4 to 6 clears
            // quads 4 and 5.
            if (grow)
                memset(static_cast<void*>(tmpQuads + oldCapacity), 0, (newCapacity - oldCapacity) * sizeof(_quads[0]));
            _quads = tmpQuads;
        }
        auto* tmpIndices = tmpQuads || !grow
                               ? static_cast<GLushort*>(realloc(_indices, sizeof(_indices[0]) * newCapacity * 6))
                               : nullptr;
        if (tmpIndices) {
            if (grow) memset(tmpIndices + oldCapacity * 6, 0, (newCapacity - oldCapacity) * 6 * sizeof(_indices[0]));
            _indices = tmpIndices;
        }
        if (grow && !(tmpQuads && tmpIndices)) {
            log("quillon: TextureAtlas: not enough memory to grow from %d to %d quads", static_cast<int>(oldCapacity),
                static_cast<int>(newCapacity));
            return false;
        }
    }
    // Shrinking drops quads from the end: 10 live quads cut to a capacity of 6 leave the first 6.
    _totalQuads = std::min(_totalQuads, newCapacity);
    _capacity = newCapacity;
    fillIndices();
    // The buffers get storage of the new size under their old names, so a vertex array that refers
    // to them stays valid.
    mapBuffers();
    _dirty = true;
    return true;
}

// Raises the count without touching quad data or _dirty, so the quads it takes in have to be
// written through getQuads, which requests the upload.
bool TextureAtlas::increaseTotalQuadsWith(ssize_t amount) {
    QLASSERT(amount >= 0, "amount >= 0");
    // Past the capacity the next draw would read beyond the quad array.
    QLASSERT(_totalQuads + amount <= _capacity, "invalid totalQuads");
    if (amount < 0 || _totalQuads + amount > _capacity) return false;
    _totalQuads += amount;
    return true;
}

void TextureAtlas::drawQuads() { drawNumberOfQuads(_totalQuads, 0); }

void TextureAtlas::drawNumberOfQuads(ssize_t numberOfQuads, ssize_t start) {
    QLASSERT(numberOfQuads >= 0 && start >= 0, "numberOfQuads and start must be >= 0");
    if (numberOfQuads <= 0 || start < 0) return;
    // Draw only quads that exist in the buffers.
    if (start >= _totalQuads) return;
    // With 5 live quads, asking for 10 from start 2 draws 3: 18 indices, beginning at byte 2 * 6 *
    // 2 = 24 of the index buffer.
    if (start + numberOfQuads > _totalQuads) numberOfQuads = _totalQuads - start;
    // Kept from an ended run: its buffers are gone, and their names may be this run's.
    if (_glRun != GL::currentRun()) return;

    GL::bindTexture2D(_texture ? _texture->getName() : 0);
    if (_usesVAO) {
        if (_dirty) {
            glBindBuffer(GL_ARRAY_BUFFER, _atlasVBO[0]);
            // Passing null gives the buffer fresh storage, so the driver need not wait for earlier
            // draws that still read the old contents. All live quads are then uploaded, not just
            // the requested range, because clearing _dirty vouches for the whole array.
            glBufferData(GL_ARRAY_BUFFER, sizeof(_quads[0]) * _capacity, nullptr, GL_DYNAMIC_DRAW);
            glext::uploadMapped(GL_ARRAY_BUFFER, _quads, sizeof(_quads[0]) * _totalQuads);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            _dirty = false;
        }
        GL::bindVAO(_atlasVAO);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(numberOfQuads * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<GLvoid*>(start * 6 * sizeof(_indices[0])));
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _atlasVBO[0]);
        if (_dirty) {
            // Writes into storage that mapBuffers sized for the full capacity, so the live quads
            // always fit.
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(_quads[0]) * _totalQuads, _quads);
            _dirty = false;
        }
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        // Attribute pointers capture the array buffer bound at this moment, so _atlasVBO[0] must
        // still be bound here.
        pointQuadVertexAttribs();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _atlasVBO[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(numberOfQuads * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<GLvoid*>(start * 6 * sizeof(_indices[0])));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (Director* director = Director::getInstanceIfExists()) {
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            // Counts indices rather than distinct corners: 3 quads add 18.
            renderer->addDrawnVertices(numberOfQuads * 6);
        }
    }
    QL_CHECK_GL_ERROR();
}

NS_QL_END
