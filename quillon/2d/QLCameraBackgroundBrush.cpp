/*
 * Resets depth or paints a cube-map sky for a camera, setting GL state by hand around each draw.
 * The depth brush builds its quad without touching GL, then at each draw tries a plain depth clear
 * first and falls back to the quad, fetching its program on first need. The sky-box brush makes
 * its program state and buffers up front, so it has to be created with a GL context current. Both
 * keep one reference to _glProgramState, which the base destructor gives back. The depth brush
 * restores the masks and depth state it saved, while the sky box leaves its state set and reports
 * it to the default state block.
 */
#include "quillon/2d/QLCameraBackgroundBrush.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "quillon/2d/QLCamera.h"
#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLCreate.h"
#include "quillon/base/QLDirector.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramCache.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLRenderer.h"
#include "quillon/renderer/QLTextureCube.h"

NS_QL_BEGIN

CameraBackgroundBrush::~CameraBackgroundBrush() { QL_SAFE_RELEASE(_glProgramState); }

CameraBackgroundBrush* CameraBackgroundBrush::createNoneBrush() {
    return createAutoreleased<CameraBackgroundBrush>([&](CameraBackgroundBrush* brush) {
        brush->init();
        return true;
    });
}

CameraBackgroundDepthBrush* CameraBackgroundBrush::createDepthBrush(float depth) {
    return CameraBackgroundDepthBrush::create(depth);
}

// The depth is fixed here for the life of the brush. Exactly 1.0, the default of createDepthBrush,
// is the one value for which drawBackground may use the clear instead of the quad.
CameraBackgroundDepthBrush* CameraBackgroundDepthBrush::create(float depth) {
    return createAutoreleased<CameraBackgroundDepthBrush>([&](CameraBackgroundDepthBrush* brush) {
        brush->_depth = depth;
        brush->init();
        return true;
    });
}

// Makes no GL call, so the brush can be created before a context exists. The corners span -1 to 1
// in x and y, and the depth to write is not stored in them: it reaches the shader as a uniform at
// draw.
bool CameraBackgroundDepthBrush::init() {
    // The program exists only once a GL context has made the cache; it is looked up again at draw.
    _quad.topLeft.position = Vec3(-1, 1, 0);
    _quad.bottomLeft.position = Vec3(-1, -1, 0);
    _quad.topRight.position = Vec3(1, 1, 0);
    _quad.bottomRight.position = Vec3(1, -1, 0);
    // The colour only fills the vertex layout: drawBackground turns all colour writes off, so it
    // never reaches the frame buffer.
    for (ColoredTexturedVertex* v : {&_quad.topLeft, &_quad.bottomLeft, &_quad.topRight, &_quad.bottomRight}) {
        v->color = Color4B(0, 0, 0, 1);
    }
    _quad.topLeft.uv = Tex2F{0, 1};
    _quad.bottomLeft.uv = Tex2F{0, 0};
    _quad.topRight.uv = Tex2F{1, 1};
    _quad.bottomRight.uv = Tex2F{1, 0};
    return true;
}

namespace {

bool enabled(GLenum capability) { return glIsEnabled(capability) != GL_FALSE; }

// The far-plane quad's depth writes, as a depth clear: the quad covers the viewport, so a clear
// cut to the viewport (and to the scissor box the quad is cut to as well) writes the same pixels
// with the same far value. Only where nothing else would tell them apart: the quad at the far
// end of the default depth range, no stencil test to drop its fragments, no culling of its
// front face, no polygon offset or sample coverage to move or thin its depth. False, with
// nothing done, otherwise.
bool clearDepthAsQuadWould() {
    if (enabled(GL_STENCIL_TEST) || enabled(GL_POLYGON_OFFSET_FILL) || enabled(GL_SAMPLE_COVERAGE)) return false;
    // The clear knows nothing of faces, so it may stand in only where culling would keep the quad.
    // With GL_CW as the front face and GL_BACK culled, for example, the quad would vanish but the
    // clear would still write. Combinations other than back faces with GL_CCW go to the quad, even
    // where it would survive.
    if (enabled(GL_CULL_FACE)) {
        GLint culled = GL_BACK, front = GL_CCW;
        glGetIntegerv(GL_CULL_FACE_MODE, &culled);
        glGetIntegerv(GL_FRONT_FACE, &front);
        if (culled != GL_BACK || front != GL_CCW) return false;
    }
    GLfloat range[2] = {0, 1};
    glGetFloatv(GL_DEPTH_RANGE, range);
    // With a range of 0 to 0.5 a quad at the far end would land at 0.5 while the clear would write
    // 1.0, so any other range is left to the quad.
    if (range[0] != 0.0f || range[1] != 1.0f) return false;

    // glClear ignores the viewport but obeys the scissor box, so the viewport has to be turned
    // into a scissor box. For a viewport of 0, 0, 800, 600 and an active scissor of 700, 500, 200,
    // 200 the edges become 700, 500, 800, 600: a box of 100 by 100.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool scissorWasOn = enabled(GL_SCISSOR_TEST);
    GLint scissor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    GLint left = viewport[0], bottom = viewport[1], right = viewport[0] + viewport[2],
          top = viewport[1] + viewport[3];
    if (scissorWasOn) {
        left = std::max(left, scissor[0]);
        bottom = std::max(bottom, scissor[1]);
        right = std::min(right, scissor[0] + scissor[2]);
        top = std::min(top, scissor[1] + scissor[3]);
    }
    // True tells the caller that the work is done, so it does not draw the quad. Leaving here also
    // keeps negative sizes away from glScissor, which rejects them with an error.
    if (right <= left || top <= bottom) return true;  // the quad would cover no pixel either

    // The clear value and depth mask belong to whoever set them and are read here to be put back
    // after the clear.
    GLfloat clearDepth = 1.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    if (!scissorWasOn) glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    // glClear obeys the depth mask: with writes off it would leave the depth buffer unchanged.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(clearDepth);
    glDepthMask(depthMask);
    // The box goes back even when the test was off, because GL keeps it separately and a later
    // glEnable would otherwise use the box set above.
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissorWasOn) glDisable(GL_SCISSOR_TEST);
    return true;
}

}  // namespace

// Takes the clear when the depth is exactly 1.0 and the GL state allows it, otherwise draws the
// quad. Without a director or a GL context nothing happens, and the brush can be drawn again
// later.
void CameraBackgroundDepthBrush::drawBackground(Camera*) {
    Director* director = Director::getInstanceIfExists();
    if (director == nullptr || !director->hasGLContext()) return;
    // A full-screen quad costs a software rasteriser a pass over every pixel; the clear does not.
    if (_depth == 1.0f && clearDepthAsQuadWould()) return;
    // Looked up once and then kept with a reference. A failed lookup returns before any state is
    // changed, so there is nothing to undo, and the next draw tries again.
    if (_glProgramState == nullptr) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_CAMERA_CLEAR);
        if (program == nullptr) return;
        _glProgramState = GLProgramState::getOrCreateWithGLProgram(program);
        QL_SAFE_RETAIN(_glProgramState);
        if (_glProgramState == nullptr) return;
    }
    // The colour and stencil write masks are put back as found (a fixed "all on" would undo
    // masks that whoever drew before had set).
    GLboolean oldColorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, oldColorMask);
    GLint oldStencilMask = 0xFFFFF;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &oldStencilMask);
    // With colour and stencil masked off, depth is the only thing the quad can change.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0);
    const GLboolean oldDepthTest = glIsEnabled(GL_DEPTH_TEST);
    GLint oldDepthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &oldDepthFunc);
    GLboolean oldDepthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);

    // GL writes depth only while the depth test is enabled, so switching the test off would lose
    // the write. GL_ALWAYS lets the quad replace nearer values already in the buffer.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);

    _glProgramState->setUniformFloat("depth", _depth);
    _glProgramState->apply(Mat4::IDENTITY);
    // The vertices are read straight from _quad in client memory. That needs vertex array 0 and
    // array buffer 0: with a buffer bound, GL would take the pointers below as offsets into it.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // 7 is binary 111: attributes 0, 1 and 2, the three set up below.
    GL::enableVertexAttribs(7);
    const auto* base = reinterpret_cast<const unsigned char*>(&_quad);
    // The offsets follow the vertex layout: three position floats take bytes 0 to 11, four colour
    // bytes take 12 to 15, and the texture coordinates start at 16. A change to
    // ColoredTexturedVertex has to be matched here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredTexturedVertex), base);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColoredTexturedVertex), base + 12);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColoredTexturedVertex), base + 16);
    // Two triangles that share the edge between vertices 1 and 2. With element buffer 0 bound,
    // glDrawElements takes the array's address itself, not an offset.
    static const GLushort indices[6] = {0, 1, 2, 3, 2, 1};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);

    // The test and the mask were both turned on above, so they need undoing only if they were off
    // before.
    if (!oldDepthTest) glDisable(GL_DEPTH_TEST);
    glDepthFunc(static_cast<GLenum>(oldDepthFunc));
    if (!oldDepthMask) glDepthMask(GL_FALSE);
    glStencilMask(static_cast<GLuint>(oldStencilMask));
    glColorMask(oldColorMask[0], oldColorMask[1], oldColorMask[2], oldColorMask[3]);
}

// --- sky box ---

CameraBackgroundSkyBoxBrush* CameraBackgroundSkyBoxBrush::create(const std::string& positive_x,
                                                                 const std::string& negative_x,
                                                                 const std::string& positive_y,
                                                                 const std::string& negative_y,
                                                                 const std::string& positive_z,
                                                                 const std::string& negative_z) {
    // The texture comes first, so a failed load returns null before any brush or GL buffer is
    // made.
    TextureCube* texture = TextureCube::create(positive_x, negative_x, positive_y, negative_y, positive_z, negative_z);
    if (texture == nullptr) return nullptr;
    Texture2D::TexParams params;
    params.minFilter = GL_LINEAR;
    params.magFilter = GL_LINEAR;
    params.wrapS = GL_CLAMP_TO_EDGE;
    params.wrapT = GL_CLAMP_TO_EDGE;
    texture->setTexParameters(params);
    return createAutoreleased<CameraBackgroundSkyBoxBrush>([&](CameraBackgroundSkyBoxBrush* brush) {
        // init has to come before setTexture, which hands the cube to the program state only if
        // that state already exists.
        if (!brush->init()) return false;
        brush->setTexture(texture);
        return true;
    });
}

// Names still 0 are skipped, as for a brush whose init failed before initBuffer; other names need
// their GL context current. The program state is released afterwards by the base destructor.
CameraBackgroundSkyBoxBrush::~CameraBackgroundSkyBoxBrush() {
    QL_SAFE_RELEASE(_texture);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    _vertexBuffer = _indexBuffer = 0;
    if (_vao) {
        glext::deleteVertexArrays(1, &_vao);
        GL::bindVAO(0);
        _vao = 0;
    }
}

bool CameraBackgroundSkyBoxBrush::init() {
    // Needs a current GL context: the program, its state and the buffers are made here.
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_3D_SKYBOX);
    if (program == nullptr) return false;
    _glProgramState = GLProgramState::create(program);
    if (_glProgramState == nullptr) return false;
    // The null pointer is an offset of 0 into the vertex buffer that initBuffer binds, with
    // tightly packed Vec3 positions.
    _glProgramState->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 3, GL_FLOAT, GL_FALSE,
                                            sizeof(Vec3), nullptr);
    _glProgramState->retain();
    // Must follow the creation of the program state, whose attributes initBuffer applies when
    // vertex arrays are supported.
    initBuffer();
    return true;
}

// Can be called again: the old buffers and vertex array are deleted before new ones are made.
void CameraBackgroundSkyBoxBrush::initBuffer() {
    const bool vao = Configuration::getInstance()->supportsShareableVAO();
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    _vertexBuffer = _indexBuffer = 0;
    if (vao && _vao) {
        glext::deleteVertexArrays(1, &_vao);
        GL::bindVAO(0);
        _vao = 0;
    }
    // The vertex array is bound before the element buffer so that it records that binding.
    if (vao) {
        glext::genVertexArrays(1, &_vao);
        GL::bindVAO(_vao);
    }
    static const Vec3 corners[8] = {Vec3(1, -1, 1),  Vec3(1, 1, 1),  Vec3(-1, 1, 1),  Vec3(-1, -1, 1),
                                    Vec3(1, -1, -1), Vec3(1, 1, -1), Vec3(-1, 1, -1), Vec3(-1, -1, -1)};
    // Each triangle runs counter-clockwise as seen from the cube's centre, since the camera looks
    // out from inside. For 2, 1, 0 the edges are (2, 0, 0) and (0, -2, 0), whose cross product (0,
    // 0, -4) points from the z = +1 face back to the centre. Reversing an order turns that
    // triangle's face outwards.
    static const unsigned char indices[36] = {2, 1, 0, 3, 2, 0,  // z = +1
                                              1, 5, 4, 1, 4, 0,  // x = +1
                                              4, 5, 6, 4, 6, 7,  // z = -1
                                              7, 6, 2, 7, 2, 3,  // x = -1
                                              2, 6, 5, 2, 5, 1,  // y = +1
                                              3, 0, 4, 3, 4, 7};  // y = -1
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    if (vao) {
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        // Has to run while both the vertex array and the vertex buffer are bound: the array keeps
        // the buffer that is current when the pointer is set, so unbinding the buffer afterwards
        // does no harm.
        _glProgramState->applyAttributes(false);
        GL::bindVAO(0);
    }
    // The element buffer stays with the vertex array; the plain path rebinds both at each draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!vao) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CameraBackgroundSkyBoxBrush::setTexture(TextureCube* texture) {
    // Retaining first keeps the texture alive when the same one is set again and the brush holds
    // its last reference.
    QL_SAFE_RETAIN(texture);
    QL_SAFE_RELEASE(_texture);
    _texture = texture;
    if (_texture && _glProgramState) _glProgramState->setUniformTexture("u_Env", _texture);
}

void CameraBackgroundSkyBoxBrush::drawBackground(Camera* camera) {
    if (!_actived || camera == nullptr || _glProgramState == nullptr) return;
    // A local copy, so clearing the translation below does not move the camera.
    Mat4 cameraModelMat = camera->getNodeToWorldTransform();
    _glProgramState->setUniformVec4("u_color", Vec4(1, 1, 1, 1));
    // Only the turn matters: the sky stays put however the camera moves.
    cameraModelMat.m[12] = cameraModelMat.m[13] = cameraModelMat.m[14] = 0;
    _glProgramState->setUniformMat4("u_cameraRot", cameraModelMat);
    _glProgramState->apply(Mat4::IDENTITY);

    // Each direct GL call is paired with the matching setter on the default state block, if there
    // is one, so that its record agrees with GL. A state added here needs both halves.
    RenderState::StateBlock* state = RenderState::StateBlock::_defaultState;
    glEnable(GL_DEPTH_TEST);
    if (state) state->setDepthTest(true);
    glDepthMask(GL_TRUE);
    if (state) state->setDepthWrite(true);
    // The test stays enabled because depth writes depend on it, and GL_ALWAYS makes the sky cover
    // whatever depth was there.
    glDepthFunc(GL_ALWAYS);
    if (state) state->setDepthFunction(GL_ALWAYS);
    glEnable(GL_CULL_FACE);
    if (state) state->setCullFace(true);
    glCullFace(GL_BACK);
    if (state) state->setCullFaceSide(GL_BACK);
    glDisable(GL_BLEND);
    if (state) state->setBlend(false);

    // Without a vertex array the attribute pointer and both buffers have to be set again for each
    // draw.
    const bool vao = Configuration::getInstance()->supportsShareableVAO() && _vao != 0;
    if (vao) {
        GL::bindVAO(_vao);
    } else {
        GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    }
    // 36 indices make 12 triangles, two per face. GL_UNSIGNED_BYTE matches the index array's
    // unsigned char, and null is offset 0 in the bound element buffer.
    glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr);
    if (vao) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    if (Director* director = Director::getInstanceIfExists()) {
        if (Renderer* renderer = director->getRenderer()) {
            renderer->addDrawnBatches(1);
            // Counts the 8 shared corners, not the 36 indices.
            renderer->addDrawnVertices(8);
        }
    }
    QL_CHECK_GL_ERROR();
}

NS_QL_END
