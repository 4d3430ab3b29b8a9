// What each GL object costs in this driver, in malloc's bytes in use and in resident size: a
// texture of the game map's half (1311 x 1800) in each upload format the engine or the map could
// use, the half decoded, the map surface's renderbuffers at 750 x 1334 (colour, stencil only,
// packed depth-stencil; single and 4x multisampled) and the programs (the first, which brings
// the driver's compiler in, and each one after it, linked and drawn once). The figures tell what
// a scene's memory over the GL floor (bench_gl_floor) is made of before anything is chosen. Each
// object is made and measured in a fresh process of this program, so that one object's driver
// set-up is not counted in the next.
//
//   bench_gl_costs            all objects, one line each
//   bench_gl_costs OBJECT     one of them
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "phone/gl/GLContext.h"

namespace {

constexpr int kHalfWidth = 1311, kHalfHeight = 1800;
constexpr int kSurfaceWidth = 750, kSurfaceHeight = 1334;

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heapKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

GLuint compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A program of its own (the constant differs) linked, its shaders gone, and one triangle drawn.
void linkAndDraw(int serial) {
    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER,
                                  "attribute vec4 a_position; varying vec2 v_xy;\n"
                                  "void main() { gl_Position = a_position; v_xy = a_position.xy; }\n");
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, "precision mediump float; varying vec2 v_xy;\n"
                                                        "void main() { gl_FragColor = vec4(v_xy, " +
                                                            std::to_string(serial) + ".0 / 64.0, 1.0); }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glUseProgram(program);
    static const float triangle[] = {-1, -1, 1, -1, 0, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void texture(GLenum format, GLenum type, const std::vector<unsigned char>& texels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), kHalfWidth, kHalfHeight, 0, format, type, texels.data());
}

void renderbuffer(GLenum format, GLsizei samples = 0) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, kSurfaceWidth, kSurfaceHeight);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, kSurfaceWidth, kSurfaceHeight);
    }
}

struct Object {
    const char* name;
    const char* what;
};

const Object kObjects[] = {
    {"texture-rgb888", "map half 1311x1800, GL_RGB bytes (the decoded JPEG as it is)"},
    {"texture-rgba8888", "map half 1311x1800, GL_RGBA bytes (the JPEG as uploaded today)"},
    {"texture-rgb565", "map half 1311x1800, GL_RGB 5-6-5"},
    {"texture-etc1", "map half 1311x1800, ETC1 blocks"},
    {"decoded-rgb888", "map half 1311x1800 decoded, RGB bytes in memory"},
    {"renderbuffer-rgb565", "surface 750x1334, RGB565 colour"},
    {"renderbuffer-rgba8", "surface 750x1334, RGBA8 colour"},
    {"renderbuffer-stencil8", "surface 750x1334, stencil only (GL_STENCIL_INDEX8)"},
    {"renderbuffer-depth24-stencil8", "surface 750x1334, packed depth-stencil (0x88F0)"},
    {"renderbuffer-rgb565-4x", "surface 750x1334, RGB565 colour, 4 samples"},
    {"renderbuffer-stencil8-4x", "surface 750x1334, stencil only, 4 samples"},
    {"renderbuffer-depth24-stencil8-4x", "surface 750x1334, packed depth-stencil, 4 samples"},
    {"program-first", "the first program, linked and drawn once"},
    {"program-next", "each further program, linked and drawn once (mean of 8)"},
};

// Makes one object in this process and prints its cost; false when the name is unknown or GL fails.
bool measure(const std::string& name) {
    const Object* object = nullptr;
    for (const Object& o : kObjects)
        if (name == o.name) object = &o;
    if (!object) {
        std::fprintf(stderr, "bench_gl_costs: no object %s\n", name.c_str());
        return false;
    }
    auto context = phone::GLContext::create();
    if (!context || !context->makeCurrent()) {
        std::fprintf(stderr, "bench_gl_costs: no GL context\n");
        return false;
    }
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 32, 32);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glViewport(0, 0, 32, 32);
    if (name == "program-next") linkAndDraw(0);  // the compiler and the first program are not counted
    // The source texels exist before the first figure: they are the caller's, not the texture's.
    std::vector<unsigned char> texels;
    if (name.compare(0, 8, "texture-") == 0) {
        texels.resize(size_t(kHalfWidth) * kHalfHeight * 4);
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>(i * 31);
    }
    glFinish();
    const long heap0 = heapKiB(), resident0 = residentKiB();
    std::vector<unsigned char> decoded;
    int count = 1;
    if (name == "texture-rgb888") texture(GL_RGB, GL_UNSIGNED_BYTE, texels);
    else if (name == "texture-rgba8888") texture(GL_RGBA, GL_UNSIGNED_BYTE, texels);
    else if (name == "texture-rgb565") texture(GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels);
    else if (name == "texture-etc1") {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        const GLsizei size = ((kHalfWidth + 3) / 4) * ((kHalfHeight + 3) / 4) * 8;
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, kHalfWidth, kHalfHeight, 0, size, texels.data());
    } else if (name == "decoded-rgb888") {
        decoded.assign(size_t(kHalfWidth) * kHalfHeight * 3, 1);
    } else if (name == "renderbuffer-rgb565") renderbuffer(GL_RGB565);
    else if (name == "renderbuffer-rgba8") renderbuffer(GL_RGBA8_OES);
    else if (name == "renderbuffer-stencil8") renderbuffer(GL_STENCIL_INDEX8);
    else if (name == "renderbuffer-depth24-stencil8") renderbuffer(GL_DEPTH24_STENCIL8_OES);
    else if (name == "renderbuffer-rgb565-4x") renderbuffer(GL_RGB565, 4);
    else if (name == "renderbuffer-stencil8-4x") renderbuffer(GL_STENCIL_INDEX8, 4);
    else if (name == "renderbuffer-depth24-stencil8-4x") renderbuffer(GL_DEPTH24_STENCIL8_OES, 4);
    else if (name == "program-first") linkAndDraw(1);
    else if (name == "program-next") {
        count = 8;
        for (int i = 1; i <= count; ++i) linkAndDraw(i);
    }
    glFinish();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::fprintf(stderr, "bench_gl_costs: %s: GL error 0x%04X\n", name.c_str(), error);
        return false;
    }
    std::printf("%-32s %6.2f MiB heap %6.2f MiB resident  %s\n", object->name,
                double(heapKiB() - heap0) / 1024 / count, double(residentKiB() - resident0) / 1024 / count,
                object->what);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return measure(argv[1]) ? 0 : 1;
    bool ok = true;
    for (const Object& object : kObjects) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const bool measured = measure(object.name);
            std::fflush(stdout);  // _exit leaves stdio's buffers unwritten
            _exit(measured ? 0 : 1);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ok = false;
    }
    return ok ? 0 : 1;
}
