/*
 * Filters GL state changes through file-level copies of what was last set. Texture binds funnel
 * into bindTextureN, which selects the unit through activeTexture, and both blend functions end in
 * applyBlending, which also keeps the default state block in step. An unknown marker forces the
 * next request through after a reset or after a cached name is deleted. Attribute flags describe
 * vertex array object 0, so enableVertexAttribs returns to it before comparing.
 */
#include "quillon/renderer/QLGLStateCache.h"

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLRenderState.h"

NS_QL_BEGIN

namespace GL {

namespace {
// All bits set: ordinary names and enums differ from it, so the next request after it is stored
// reaches GL.
constexpr GLuint kUnknown = static_cast<GLuint>(-1);
GLuint s_currentProjectionMatrix = kUnknown;
uint32_t s_attributeFlags = 0;
GLuint s_currentShaderProgram = kUnknown;
GLuint s_currentBoundTexture[MAX_ACTIVE_TEXTURE] = {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                   kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown,
                                                   kUnknown, kUnknown, kUnknown, kUnknown};
GLenum s_blendingSource = kUnknown;
GLenum s_blendingDest = kUnknown;
GLenum s_activeTexture = kUnknown;
GLuint s_VAO = 0;
unsigned s_run = 1;

// One and zero give source * 1 + destination * 0, the plain source colour, so blending is switched
// off instead. The default state block is given the same values to keep describing what GL holds;
// when it is null only GL is set.
void applyBlending(GLenum sfactor, GLenum dfactor) {
    auto* def = RenderState::StateBlock::_defaultState;
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
        if (def) def->setBlend(false);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
        if (def) {
            def->setBlend(true);
            def->setBlendSrc(sfactor);
            def->setBlendDst(dfactor);
        }
    }
}
}  // namespace

unsigned currentRun() { return s_run; }
void endRun() { ++s_run; }

void invalidateStateCache() { resetStateCache(); }

void resetStateCache() {
    if (Director* director = Director::getInstanceIfExists()) director->resetMatrixStacks();
    s_currentShaderProgram = kUnknown;
    for (auto& t : s_currentBoundTexture) t = kUnknown;
    s_blendingSource = kUnknown;
    s_blendingDest = kUnknown;
    // Unlike the marker above, 0 is a real state here: no arrays enabled and no vertex array
    // object bound, as in a new context.
    s_attributeFlags = 0;
    s_VAO = 0;
    s_currentProjectionMatrix = kUnknown;
}

void useProgram(GLuint program) {
    if (program != s_currentShaderProgram) {
        s_currentShaderProgram = program;
        glUseProgram(program);
    }
}

void deleteProgram(GLuint program) {
    // GL may hand the freed name out again; with the old value kept, useProgram would skip the new
    // program.
    if (program == s_currentShaderProgram) s_currentShaderProgram = kUnknown;
    glDeleteProgram(program);
}

void blendFunc(GLenum sfactor, GLenum dfactor) {
    if (sfactor != s_blendingSource || dfactor != s_blendingDest) {
        s_blendingSource = sfactor;
        s_blendingDest = dfactor;
        applyBlending(sfactor, dfactor);
    }
}

void blendResetToCache() {
    glBlendEquation(GL_FUNC_ADD);
    applyBlending(s_blendingSource, s_blendingDest);
}

void bindTexture2D(GLuint textureId) { bindTexture2DN(0, textureId); }

void bindTexture2DN(GLuint textureUnit, GLuint textureId) { bindTextureN(textureUnit, textureId, GL_TEXTURE_2D); }

void bindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType) {
    QLASSERT(textureUnit < MAX_ACTIVE_TEXTURE, "textureUnit is too big");
    if (textureUnit >= MAX_ACTIVE_TEXTURE) return;
    if (s_currentBoundTexture[textureUnit] != textureId) {
        s_currentBoundTexture[textureUnit] = textureId;
        // glBindTexture acts on the active unit, so the unit is chosen first: unit 3 becomes
        // GL_TEXTURE0 + 3.
        activeTexture(GL_TEXTURE0 + textureUnit);
        glBindTexture(textureType, textureId);
    }
}

void deleteTexture(GLuint textureId) {
    for (auto& t : s_currentBoundTexture) {
        if (t == textureId) t = kUnknown;
    }
    glDeleteTextures(1, &textureId);
}

void activeTexture(GLenum texture) {
    if (s_activeTexture != texture) {
        s_activeTexture = texture;
        glActiveTexture(texture);
    }
}

void bindVAO(GLuint vaoId) {
    if (Configuration::getInstance()->supportsShareableVAO() && s_VAO != vaoId) {
        s_VAO = vaoId;
        glext::bindVertexArray(vaoId);
    }
}

void enableVertexAttribs(uint32_t flags) {
    bindVAO(0);
    for (int i = 0; i < 16; ++i) {
        const uint32_t bit = 1u << i;
        // Only changed bits cause a call: going from 0b011 to 0b101 disables array 1, enables
        // array 2 and leaves array 0 alone.
        if ((flags & bit) != (s_attributeFlags & bit)) {
            if (flags & bit) {
                glEnableVertexAttribArray(i);
            } else {
                glDisableVertexAttribArray(i);
            }
        }
    }
    s_attributeFlags = flags;
}

void markProjectionUnknown() { s_currentProjectionMatrix = kUnknown; }

GLuint currentProgram() { return s_currentShaderProgram; }
uint32_t enabledVertexAttribs() { return s_attributeFlags; }
GLuint boundVAO() { return s_VAO; }

}  // namespace GL

NS_QL_END
