#pragma once
// The plain records a 3D model file is read into. Only the vertex-layout record is here so far:
// the renderer's vertex-attribute bindings read it.
#include <GLES2/gl2.h>

#include <cstdint>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

// One attribute of an interleaved vertex layout.
struct MeshVertexAttrib {
    int32_t size = 0;      // number of components
    uint32_t type = 0;     // GL component type (GL_FLOAT)
    int32_t attribute = 0; // engine vertex-attribute index, 0 position ... 10 binormal
    int32_t byteSize = 0;  // bytes of the attribute in one vertex
};

NS_QL_END
