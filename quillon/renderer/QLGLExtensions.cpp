/*
 * Looks up the optional GL entry points on first use and hides their absence behind helpers, so
 * callers need no checks of their own.
 */
#include "quillon/renderer/QLGLExtensions.h"

#include <EGL/egl.h>

#include <cstring>

#include "quillon/base/QLConfiguration.h"

NS_QL_BEGIN

namespace glext {

const Functions& get() {
    // Initialised by the first call only; later calls return the same table.
    static const Functions f = [] {
        Functions r;
        r.genVertexArrays = reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
        r.bindVertexArray = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
        r.deleteVertexArrays =
            reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(eglGetProcAddress("glDeleteVertexArraysOES"));
        r.mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
        r.unmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
        return r;
    }();
    return f;
}

void genVertexArrays(GLsizei n, GLuint* arrays) {
    if (get().genVertexArrays) {
        get().genVertexArrays(n, arrays);
    } else {
        // Name 0 is never a generated array, so callers can tell that they got none.
        for (GLsizei i = 0; i < n; ++i) arrays[i] = 0;
    }
}

void bindVertexArray(GLuint array) {
    if (get().bindVertexArray) get().bindVertexArray(array);
}

void deleteVertexArrays(GLsizei n, const GLuint* arrays) {
    if (get().deleteVertexArrays) get().deleteVertexArrays(n, arrays);
}

// Writes from the start of the buffer bound to target, which must already have storage for the
// bytes: neither path below can enlarge it.
void uploadMapped(GLenum target, const void* data, GLsizeiptr bytes) {
    if (bytes <= 0) return;
    // Both entry points are required, since a buffer left mapped cannot be drawn from.
    if (Configuration::getInstance()->supportsMapBuffer() && get().mapBuffer && get().unmapBuffer) {
        void* buf = get().mapBuffer(target, GL_WRITE_ONLY_OES);
        if (buf) {
            memcpy(buf, data, static_cast<size_t>(bytes));
            get().unmapBuffer(target);
            return;
        }
    }
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace glext

NS_QL_END
