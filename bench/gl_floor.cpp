// The GL floor: the least any GL program here is resident with. The project's own set-up
// (phone::GLContext, an off-screen frame buffer of the demo's default 320 x 240), one clear, one
// textured draw with a program of its own (the compiler let go after it, as the engine does) and
// the frame read back, as a scene's first frame does.
// bench/demo_memory.sh prints its peak resident size beside the demo's scenes: what a scene adds
// is what lies above it. It links the GL layer alone: the tests' GLFrame would bring the engine's
// libraries in, which is what the floor leaves out, so its frame buffer is set up here again.
//
//   bench_gl_floor
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <malloc.h>

#include <cstdio>
#include <vector>

#include "phone/gl/GLContext.h"
#include "phone/graphics/Image.h"

namespace {

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int main() {
    auto context = phone::GLContext::create();
    if (!context || !context->makeCurrent()) {
        std::fprintf(stderr, "bench_gl_floor: no GL context\n");
        return 1;
    }
    const int width = 320, height = 240;
    GLuint fbo = 0, rbo[2] = {0, 0};
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(2, rbo);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rbo[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rbo[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rbo[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rbo[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "bench_gl_floor: no frame buffer of %dx%d\n", width, height);
        return 1;
    }
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER,
                                  "attribute vec4 a_position; attribute vec2 a_texCoord; varying vec2 v_texCoord;\n"
                                  "void main() { gl_Position = a_position; v_texCoord = a_texCoord; }\n");
    const GLuint fragment = compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float; varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
                                    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::fprintf(stderr, "bench_gl_floor: the program does not link\n");
        return 1;
    }
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // As the engine does after a frame that built programs: the compiler's tables let go.
    glReleaseShaderCompiler();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    glUseProgram(program);

    std::vector<unsigned char> texels(64 * 64 * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const GLfloat quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), quad + 2);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    const phone::ImagePtr frame = phone::GLContext::readFramebuffer(width, height);
    if (!frame) {
        std::fprintf(stderr, "bench_gl_floor: the frame cannot be read back\n");
        return 1;
    }
    std::printf("bench_gl_floor: one clear and one textured draw of %dx%d\n", width, height);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteRenderbuffers(2, rbo);
    glDeleteFramebuffers(1, &fbo);
    return 0;
}
