#pragma once
// quillon::VertexData: vertex streams (one per attribute semantic) over vertex buffers, and the
// set-up of those streams for a draw. quillon::VertexStreamFormat describes one stream.
#include <GLES2/gl2.h>

#include <map>
#include <utility>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class VertexBuffer;

struct VertexStreamFormat {
    VertexStreamFormat() = default;
    VertexStreamFormat(int semantic_, GLenum type_, int size_, int offset_ = 0, bool normalize_ = false)
        : normalize(normalize_), offset(offset_), semantic(semantic_), type(type_), size(size_) {}

    bool normalize = false;
    int offset = 0;    // byte offset of the attribute inside one vertex
    int semantic = 0;  // the vertex attribute index
    GLenum type = GL_FLOAT;
    int size = 0;      // component count
};
using VertexStreamAttribute = VertexStreamFormat;

class VertexData : public Ref {
public:
    static VertexData* create();
    ~VertexData() override;

    // False for a null buffer; otherwise the stream of format.semantic is added or replaced
    // (the buffer is retained, a replaced one released).
    bool setStream(VertexBuffer* buffer, const VertexStreamFormat& format);

    // Enables exactly the streams' attribute arrays and points them into their buffers (each
    // distinct buffer bound once for consecutive streams). The array buffer stays bound.
    void use();

protected:
    friend struct CreateAccess;
    VertexData() = default;
    std::map<int, std::pair<VertexBuffer*, VertexStreamFormat>> _streams;
};

NS_QL_END
