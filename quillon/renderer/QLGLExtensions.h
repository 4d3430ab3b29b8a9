#pragma once
// The ES 2 extension entry points the renderer uses (vertex array objects, buffer mapping),
// fetched from EGL once. Each is null when the driver lacks it.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

namespace glext {

struct Functions {
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays = nullptr;
    PFNGLMAPBUFFEROESPROC mapBuffer = nullptr;
    PFNGLUNMAPBUFFEROESPROC unmapBuffer = nullptr;
};

const Functions& get();

// Helpers that do nothing (or return false) when the entry point is missing.
void genVertexArrays(GLsizei n, GLuint* arrays);
void bindVertexArray(GLuint array);
void deleteVertexArrays(GLsizei n, const GLuint* arrays);
// Orphans nothing: maps the bound buffer write-only, copies `bytes` and unmaps; falls back to
// glBufferSubData when mapping is missing, switched off, or the map fails.
void uploadMapped(GLenum target, const void* data, GLsizeiptr bytes);

}  // namespace glext

NS_QL_END
