#pragma once
// What the engine's frame benchmarks share: the calling thread's CPU time, a colour-only frame
// buffer, and the Director on a clock the benchmark moves by hand. (A frame with depth and
// stencil on a context of its own is the engine tests' GLFrame, tests/quillon/2d/GLFrame.h.)
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <malloc.h>
#include <sys/time.h>

#include <time.h>

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLStateCache.h"

namespace zestrel::bench {

// Mesa's software rasteriser allocates its scene (megabytes of binned triangles) anew each frame,
// and a model load grows vectors of megabytes. With glibc's default, self-adjusting thresholds
// such blocks may be mapped and unmapped, or the heap's top returned to the system, on every
// repetition, and each pays a page fault for every page it touches; whether that happens depends
// on what the process allocated before (a hand-written particle frame measured 7 ms after the
// engine's and 98 ms alone; the same OBJ parse 20 ms or 70 ms by the order of its allocations).
// Benchmarks of that kind call this first, so that both sides keep freed memory for reuse alike.
inline void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

// CPU seconds of the calling thread: a frame's main-thread work without Mesa's raster threads.
inline double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A colour-only frame buffer of width x height pixels on the current context, left bound with
// its viewport set.
struct ColourTarget {
    GLuint fbo = 0, rb = 0;
    int width, height;

    ColourTarget(int w, int h) : width(w), height(h) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
        glViewport(0, 0, w, h);
    }
    ~ColourTarget() {
        glDeleteRenderbuffers(1, &rb);
        glDeleteFramebuffers(1, &fbo);
    }
    ColourTarget(const ColourTarget&) = delete;
    ColourTarget& operator=(const ColourTarget&) = delete;

    // The target as the Director's view, in points of its pixel size.
    void install(quillon::Director* director) const {
        director->setDefaultFrameBuffer(fbo);
        director->setOpenGLView(quillon::Size(static_cast<float>(width), static_cast<float>(height)));
    }
};

// The Director reading its frame time from `*now` (seconds), which the benchmark moves. The GL
// state cache is reset first: what it remembers of another context would skip calls this one needs.
inline quillon::DisplayLinkDirector* benchDirector(const double* now) {
    quillon::GL::resetStateCache();
    quillon::Director* director = quillon::Director::getInstance();
    director->setClock([now](struct timeval* tv) {
        tv->tv_sec = static_cast<time_t>(*now);
        tv->tv_usec = static_cast<suseconds_t>((*now - static_cast<double>(tv->tv_sec)) * 1e6);
        return true;
    });
    return static_cast<quillon::DisplayLinkDirector*>(director);
}

}  // namespace zestrel::bench
