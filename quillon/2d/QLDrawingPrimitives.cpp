/*
 * Draws connected lines at once from the caller's memory, in the colour held by s_drawColor, with
 * one shared program. lazy_init fetches and retains that program and sets s_ready last;
 * drawPolyline calls it every time. releaseShader gives the program back and clears s_ready, so
 * the next drawing call starts afresh.
 */
#include "quillon/2d/QLDrawingPrimitives.h"

#include <GLES2/gl2.h>

#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderer.h"

NS_QL_BEGIN

namespace DrawingPrimitives {

namespace {
bool s_ready = false;
GLProgram* s_program = nullptr;
GLint s_colorUniform = -1;
GLint s_pointSizeUniform = -1;
Color4F s_drawColor(1.0f, 1.0f, 1.0f, 1.0f);
}  // namespace

void lazy_init() {
    if (s_ready) return;
    s_program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    // s_ready stays false, so the next drawing call tries again.
    if (s_program == nullptr) return;
    s_program->retain();
    s_colorUniform = s_program->getUniformLocationForName("u_color");
    QL_CHECK_GL_ERROR();
    s_pointSizeUniform = s_program->getUniformLocationForName("u_pointSize");
    QL_CHECK_GL_ERROR();
    s_ready = true;
}

void releaseShader() {
    if (s_program) {
        s_program->release();
        s_program = nullptr;
    }
    s_ready = false;
}

bool isReady() { return s_ready; }

void drawPolyline(const Vec2* points, uint32_t count, bool closed) {
    lazy_init();
    if (!s_ready || points == nullptr) return;
    s_program->use();
    s_program->setUniformsForBuiltins();
    s_program->setUniformLocationWith4fv(s_colorUniform, reinterpret_cast<const GLfloat*>(&s_drawColor), 1);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
    // With no array buffer bound, GL reads straight from points, and does so during glDrawArrays,
    // so the caller may free them after the return. Stride 0 means tightly packed pairs of floats.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(closed ? GL_LINE_LOOP : GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
    if (Director* director = Director::getInstanceIfExists()) {
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(count);
        }
    }
}

}  // namespace DrawingPrimitives

NS_QL_END
