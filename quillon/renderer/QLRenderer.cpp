/*
 * Collects render commands into queues during a frame and draws them with few GL calls. addCommand
 * files a pointer into a queue; render sorts the queues and visits queue 0, from which a group
 * command visits its own queue. Triangles and quads are transformed on the CPU into two shared
 * arrays, and a change of command kind, a full array or the end of a list draws what is pending.
 * Keeping one kind of batch open at a time makes the drawing order follow the queue order. clean
 * then empties everything for the next frame.
 */
#include "quillon/renderer/QLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "quillon/base/QLConfiguration.h"
#include "quillon/2d/QLCamera.h"
#include "quillon/2d/QLScene.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLStencilStateManager.h"
#include "quillon/renderer/QLBatchCommand.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLGLExtensions.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLGroupCommand.h"
#include "quillon/renderer/QLMeshCommand.h"
#include "quillon/renderer/QLPrimitiveCommand.h"
#include "quillon/renderer/QLQuadCommand.h"
#include "quillon/renderer/QLQuadLayout.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLTrianglesCommand.h"

NS_QL_BEGIN

namespace {

// Records a value that was sent to GL directly. Without it StateBlock would compare against an
// outdated record and could leave out a call that is needed. With no default block there is
// nothing to record.
void setDefaultState(void (RenderState::StateBlock::*setter)(bool), bool value) {
    if (auto* def = RenderState::StateBlock::_defaultState) (def->*setter)(value);
}

// For use with a VAO bound: the enabled arrays and the pointers are stored in that VAO, so plain
// GL calls at setup are enough and drawing only has to bind it.
void vertexLayoutPointers() {
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    pointQuadVertexAttribs();
}

void plainVertexLayout() {
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    pointQuadVertexAttribs();
}

// Draws `quadCount` quads of the bound quad buffer from quad `firstQuad` on. The attribute
// pointers start at the run's first vertex, so every run reads indices 0.. of the shared quad
// pattern: a software rasteriser then processes the run's vertices only, not every vertex
// before it.
void drawQuadRun(int firstQuad, int quadCount) {
    // With 24-byte vertices, a run starting at quad 10 begins at byte 960, while its indices still
    // start from 0.
    pointQuadVertexAttribs(static_cast<size_t>(firstQuad) * 4 * sizeof(ColoredTexturedVertex));
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace

// ---- RenderQueue

RenderQueue::RenderQueue() {}

ssize_t RenderQueue::size() const {
    ssize_t n = 0;
    for (const auto& l : _commands) n += static_cast<ssize_t>(l.size());
    return n;
}

// Three of the lists are sorted; OPAQUE_3D and GLOBALZ_ZERO keep the order in which their commands
// were added.
void RenderQueue::sort() {
    // Larger depth comes first, since blended surfaces drawn without depth writes depend on their
    // drawing order.
    std::sort(_commands[TRANSPARENT_3D].begin(), _commands[TRANSPARENT_3D].end(),
              [](RenderCommand* a, RenderCommand* b) { return a->getDepth() > b->getDepth(); });
    auto byOrder = [](RenderCommand* a, RenderCommand* b) { return a->getGlobalOrder() < b->getGlobalOrder(); };
    std::sort(_commands[GLOBALZ_NEG].begin(), _commands[GLOBALZ_NEG].end(), byOrder);
    std::sort(_commands[GLOBALZ_POS].begin(), _commands[GLOBALZ_POS].end(), byOrder);
}

// Treats the lists as one sequence in storage order. With sizes 2, 0 and 3, index 3 becomes 1
// after the first two lists and picks the second command of the third. The index must not be
// negative; one beyond the last command asserts and gives null.
RenderCommand* RenderQueue::operator[](ssize_t index) const {
    for (const auto& l : _commands) {
        if (index < static_cast<ssize_t>(l.size())) return l[index];
        index -= static_cast<ssize_t>(l.size());
    }
    QLASSERT(false, "invalid index");
    return nullptr;
}

void RenderQueue::clear() {
    for (auto& l : _commands) l.clear();
}

void RenderQueue::realloc(size_t reserveSize) {
    for (auto& l : _commands) {
        l.clear();
        l.reserve(reserveSize);
    }
}

// Reads the values from GL itself into this queue, so that nested visits of different queues each
// have their own copy to restore.
void RenderQueue::saveRenderState() {
    _savedDepthTest = glIsEnabled(GL_DEPTH_TEST) != GL_FALSE;
    _savedCullFace = glIsEnabled(GL_CULL_FACE) != GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &_savedDepthWrite);
    QL_CHECK_GL_ERROR();
}

void RenderQueue::restoreRenderState() {
    if (_savedCullFace) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    setDefaultState(&RenderState::StateBlock::setCullFace, _savedCullFace);
    if (_savedDepthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    setDefaultState(&RenderState::StateBlock::setDepthTest, _savedDepthTest);
    glDepthMask(_savedDepthWrite);
    setDefaultState(&RenderState::StateBlock::setDepthWrite, _savedDepthWrite != GL_FALSE);
    QL_CHECK_GL_ERROR();
}

// ---- Renderer

Renderer::Renderer() {
    _groupCommandManager = new (std::nothrow) GroupCommandManager(this);
    // Queue 0 is the root queue that render starts from, and the bottom stack entry refers to it
    // for as long as the renderer lives.
    _groupStack.push(0);
    _renderQueues.emplace_back();
    _pendingTriangles.reserve(BATCH_TRIAGCOMMAND_RESERVED_SIZE);
    _pendingQuads.reserve(BATCH_TRIAGCOMMAND_RESERVED_SIZE);
}

Renderer::~Renderer() {
    _renderQueues.clear();
    if (_groupCommandManager) _groupCommandManager->detachRenderer();
    QL_SAFE_RELEASE(_groupCommandManager);
    if (_glViewReady) {
        glDeleteBuffers(2, _triVBO);
        glDeleteBuffers(2, _quadVBO);
        if (_usesVAO) {
            glext::deleteVertexArrays(1, &_triVAO);
            glext::deleteVertexArrays(1, &_quadVAO);
            GL::bindVAO(0);
        }
    }
}

void Renderer::initGLView() {
    // One pattern for the whole vertex array: 65,536 vertices make 16,384 quads, whose highest
    // index, 65,535, still fits 16 bits. It has to be filled before setupBuffers uploads it.
    fillQuadIndices(_quadIndices, VBO_SIZE / 4);
    setupBuffers();
    _glViewReady = true;
}

void Renderer::setupBuffers() {
    _usesVAO = Configuration::getInstance()->supportsShareableVAO();
    if (_usesVAO) {
        setupVBOAndVAO();
    } else {
        setupPlainVBO();
    }
}

void Renderer::setupVBOAndVAO() {
    glext::genVertexArrays(1, &_triVAO);
    GL::bindVAO(_triVAO);
    glGenBuffers(2, &_triVBO[0]);
    // The batch buffers get their store from the first batch, sized to it (each batch gives them
    // a new one): a store made here would be zeroed by the driver, 65,536 vertices of it.
    glBindBuffer(GL_ARRAY_BUFFER, _triVBO[0]);
    // The pointers capture the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind above
    // has to come first.
    vertexLayoutPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _triVBO[1]);
    // The VAO is unbound before the element buffer: that binding belongs to the VAO, and clearing
    // it while the VAO is bound would leave it without indices.
    GL::bindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    glext::genVertexArrays(1, &_quadVAO);
    GL::bindVAO(_quadVAO);
    glGenBuffers(2, &_quadVBO[0]);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVBO[0]);
    vertexLayoutPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadVBO[1]);
    uploadQuadPattern();
    GL::bindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QL_CHECK_GL_ERROR();
}

void Renderer::uploadQuadPattern() {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(_quadIndices), _quadIndices, GL_STATIC_DRAW);
}

void Renderer::setupPlainVBO() {
    glGenBuffers(2, &_triVBO[0]);
    glGenBuffers(2, &_quadVBO[0]);
    mapBuffers();
}

// Only the quad index pattern is uploaded here; the batch buffers get their store from each
// batch (see setupVBOAndVAO).
void Renderer::mapBuffers() {
    GL::bindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadVBO[1]);
    uploadQuadPattern();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    QL_CHECK_GL_ERROR();
}

void Renderer::addCommand(RenderCommand* command, int renderQueue) {
    QLASSERT(!_isRendering, "Cannot add command while rendering");
    QLASSERT(renderQueue >= 0, "Invalid render queue");
    QLASSERT(command && command->getType() != RenderCommand::Type::UNKNOWN_COMMAND, "Invalid Command Type");
    // An id the group-command manager never handed out would index past the queues.
    QLASSERT(renderQueue < static_cast<int>(_renderQueues.size()), "Invalid render queue");
    if (_isRendering || renderQueue < 0 || renderQueue >= static_cast<int>(_renderQueues.size()) || !command ||
        command->getType() == RenderCommand::Type::UNKNOWN_COMMAND)
        return;
    _renderQueues[renderQueue].push_back(command);
}

void Renderer::pushGroup(int renderQueueID) {
    QLASSERT(!_isRendering, "Cannot change render queue while rendering");
    _groupStack.push(renderQueueID);
    _currentGroup = renderQueueID;
}

void Renderer::popGroup() {
    QLASSERT(!_isRendering, "Cannot change render queue while rendering");
    // The bottom entry is never popped, so top() stays valid and surplus pops leave queue 0
    // current.
    if (_groupStack.size() > 1) _groupStack.pop();
    _currentGroup = _groupStack.top();
}

int Renderer::addRenderQueue() {
    _renderQueues.emplace_back();
    return static_cast<int>(_renderQueues.size()) - 1;
}

// A quad, as most sprites are: the vertices copied whole and their positions transformed in one
// unrolled pass, the indices moved in two stores. The same sums as the general fill. Apart from
// it and inline in the command pass: the matrix stays in registers, with no frame of its own.
inline void Renderer::fillQuad(const TrianglesCommand* cmd) {
    const Mat4 modelView = cmd->getModelView();
    const ColoredTexturedVertex* source = cmd->getVertices();
    const unsigned short* indices = cmd->getIndices();
    const int firstVertex = _triVertexCount;
    const int firstIndex = _triIndexCount;
    ColoredTexturedVertex* target = &_triVertices[firstVertex];
    std::memcpy(static_cast<void*>(target), source, 4 * sizeof(ColoredTexturedVertex));
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        const Vec3& p = source[i].position;
        MathUtil::transformPoint(modelView.m, p.x, p.y, p.z, &target[i].position.x);
    }
    // While each quad of the batch uses the standard pattern, no index is written and only the
    // counts advance. The first quad that differs has the earlier quads' indices written out, then
    // adds its own below; _triIndexCount still excludes this quad at that point.
    if (_indicesFollowQuadPattern) {
        if (isQuadPattern(indices)) {
            _triVertexCount = firstVertex + 4;
            _triIndexCount = firstIndex + 6;
            return;
        }
        writeQuadPatternIndices();
    }
    GLushort* targetIndices = &_triIndices[firstIndex];
#if defined(__SSE2__)
    // Adds the batch position to each index: with firstVertex 8, the indices 0 1 2 3 2 1 become 8
    // 9 10 11 10 9. The cast turns values above 32,767 negative, but 16-bit addition yields the
    // same bits.
    const __m128i offset = _mm_set1_epi16(static_cast<short>(firstVertex));
    const __m128i low = _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices)), offset);
    int lastTwo;
    // Four indices fill the 8-byte load above, and the last two are read as 4 bytes, so nothing
    // past the sixth index is touched.
    std::memcpy(&lastTwo, indices + 4, sizeof lastTwo);
    const int highSum = _mm_cvtsi128_si32(_mm_add_epi16(_mm_cvtsi32_si128(lastTwo), offset));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(targetIndices), low);
    std::memcpy(targetIndices + 4, &highSum, sizeof highSum);
#else
    for (int i = 0; i < 6; ++i) targetIndices[i] = static_cast<GLushort>(firstVertex + indices[i]);
#endif
    _triVertexCount = firstVertex + 4;
    _triIndexCount = firstIndex + 6;
}

// The common triangles command of a 2D frame, one after another of its kind: no mesh or quad batch
// open, not to be drawn alone, and room left in the batch, so its vertices join the batch. False,
// with nothing done, for anything else, which processRenderCommand handles (with the same result
// for this case).
inline bool Renderer::batchTriangles(RenderCommand* command) {
    if (command->getType() != RenderCommand::Type::TRIANGLES_COMMAND || _lastMeshCommand || _pendingQuadCount > 0)
        return false;
    auto* cmd = static_cast<TrianglesCommand*>(command);
    if (cmd->isSkipBatching() || _triVertexCount + cmd->getVertexCount() > VBO_SIZE ||
        _triIndexCount + cmd->getIndexCount() > INDEX_VBO_SIZE)
        return false;
    _pendingTriangles.push_back(cmd);
    if (cmd->getVertexCount() == 4 && cmd->getIndexCount() == 6) {
        fillQuad(cmd);
    } else {
        appendTriangles(cmd);
    }
    return true;
}

// The commands of a frame live in their nodes, spread over the heap, and are rarely in the
// cache when the frame is rendered. Two steps ahead of the pass: a command's own lines eight
// commands ahead; then, four ahead, with those arrived, a triangles command's matrix and
// vertices, which its fill reads. Prefetches never fault.
inline void Renderer::fetchCommandsAhead(RenderCommand* const* commands, size_t i, size_t count) {
    if (i + 8 < count) {
        const char* p = reinterpret_cast<const char*>(commands[i + 8]);
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
    }
    if (i + 4 < count && commands[i + 4]->getType() == RenderCommand::Type::TRIANGLES_COMMAND) {
        const auto* cmd = static_cast<const TrianglesCommand*>(commands[i + 4]);
        const char* vertices = reinterpret_cast<const char*>(cmd->getVertices());
        __builtin_prefetch(&cmd->getModelView());
        __builtin_prefetch(vertices);
        // Four vertices take 96 bytes, more than one 64-byte cache line, so their last byte is
        // requested as well.
        __builtin_prefetch(vertices + 4 * sizeof(ColoredTexturedVertex) - 1);
    }
}

// Draws or batches one command. The branches first close batches of other kinds, so that what was
// queued earlier is drawn earlier.
void Renderer::processRenderCommand(RenderCommand* command) {
    const auto commandType = command->getType();
    if (commandType == RenderCommand::Type::TRIANGLES_COMMAND) {
        // Checked here: most commands of a 2D frame follow one of their own kind.
        if (_lastMeshCommand) flush3D();
        if (_pendingQuadCount > 0) flushQuads();
        auto* cmd = static_cast<TrianglesCommand*>(command);
        // Makes room by drawing what is pending: with 65,000 vertices waiting, a command of 1,000
        // would reach 66,000 of 65,536, so the 65,000 are drawn and the command starts a new batch
        // at vertex 0. A command that skips batching also needs an empty batch to start with.
        if (cmd->isSkipBatching() || _triVertexCount + cmd->getVertexCount() > VBO_SIZE ||
            _triIndexCount + cmd->getIndexCount() > INDEX_VBO_SIZE) {
            QLASSERT(cmd->getVertexCount() >= 0 && cmd->getVertexCount() < VBO_SIZE,
                     "VBO for vertex is not big enough, please break the data down or use customized render command");
            QLASSERT(cmd->getIndexCount() >= 0 && cmd->getIndexCount() < INDEX_VBO_SIZE,
                     "VBO for index is not big enough, please break the data down or use customized render command");
            drawBatchedTriangles();
            // Too large even for empty arrays: it is not drawn, since copying it would write past
            // their end.
            if (cmd->getVertexCount() > VBO_SIZE || cmd->getIndexCount() > INDEX_VBO_SIZE) return;
        }
        _pendingTriangles.push_back(cmd);
        if (cmd->getVertexCount() == 4 && cmd->getIndexCount() == 6) {
            fillQuad(cmd);
        } else {
            appendTriangles(cmd);
        }
        if (cmd->isSkipBatching()) drawBatchedTriangles();
    } else if (commandType == RenderCommand::Type::QUAD_COMMAND) {
        flush3D();
        flushTriangles();
        auto* cmd = static_cast<QuadCommand*>(command);
        if (cmd->isSkipBatching() || (_pendingQuadCount + cmd->getQuadCount()) * 4 > VBO_SIZE) {
            QLASSERT(cmd->getQuadCount() >= 0 && cmd->getQuadCount() * 4 < VBO_SIZE,
                     "VBO for vertex is not big enough, please break the data down or use customized render command");
            drawBatchedQuads();
            if (cmd->getQuadCount() * 4 > VBO_SIZE) return;
        }
        _pendingQuads.push_back(cmd);
        appendQuads(cmd);
        if (cmd->isSkipBatching()) drawBatchedQuads();
    } else if (commandType == RenderCommand::Type::MESH_COMMAND) {
        flush2D();
        auto* cmd = static_cast<MeshCommand*>(command);
        // A mesh with the material of the open batch only adds its own draw, between the
        // beginBatch of the first mesh and the endBatch that flush3D calls later.
        if (!cmd->isSkipBatching() && _lastMeshCommand &&
            _lastMeshCommand->getMaterialID() == cmd->getMaterialID()) {
            cmd->drawInBatch();
            return;
        }
        flush3D();
        if (cmd->isSkipBatching()) {
            cmd->execute();
        } else {
            cmd->beginBatch();
            cmd->drawInBatch();
            // Remembered because flush3D has to call endBatch on the same command that began the
            // batch.
            _lastMeshCommand = cmd;
        }
    } else if (commandType == RenderCommand::Type::GROUP_COMMAND) {
        // The nested queue sets GL state of its own, so pending work is drawn under the current
        // state first. visitRenderQueue comes back into this method for the group's commands,
        // which lets groups nest.
        flush();
        const int renderQueueID = static_cast<GroupCommand*>(command)->getRenderQueueID();
        if (renderQueueID >= 0 && renderQueueID < static_cast<int>(_renderQueues.size()))
            visitRenderQueue(_renderQueues[renderQueueID]);
    } else if (commandType == RenderCommand::Type::CUSTOM_COMMAND) {
        // Custom, batch and primitive commands do their work inside execute, so everything queued
        // before them has to reach GL first.
        flush();
        static_cast<CustomCommand*>(command)->execute();
    } else if (commandType == RenderCommand::Type::BATCH_COMMAND) {
        flush();
        static_cast<BatchCommand*>(command)->execute();
    } else if (commandType == RenderCommand::Type::PRIMITIVE_COMMAND) {
        flush();
        static_cast<PrimitiveCommand*>(command)->execute();
    } else {
        log("Unknown commands in renderQueue");
    }
}

// Sets depth, blending and culling for a list, in GL and in the default block together. Opaque 3D
// writes depth without blending; transparent 3D blends and tests against that depth without
// writing, so one transparent surface does not hide another drawn after it.
void Renderer::setGLStateForList(int list) {
    auto* def = RenderState::StateBlock::_defaultState;
    if (list == RenderQueue::OPAQUE_3D || list == RenderQueue::TRANSPARENT_3D) {
        const bool opaque = list == RenderQueue::OPAQUE_3D;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(opaque ? GL_TRUE : GL_FALSE);
        if (opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        glEnable(GL_CULL_FACE);
        if (def) {
            def->setDepthTest(true);
            def->setDepthWrite(opaque);
            def->setBlend(!opaque);
            def->setCullFace(true);
        }
        return;
    }
    if (_depthTestFor2D) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    glEnable(GL_BLEND);
    if (def) {
        def->setDepthTest(_depthTestFor2D);
        def->setDepthWrite(_depthTestFor2D);
        def->setBlend(true);
    }
    glDisable(GL_CULL_FACE);
    if (def) def->setCullFace(false);
}

void Renderer::visitRenderQueue(RenderQueue& queue) {
    queue.saveRenderState();
    // Negative order first, then 3D, then order zero and positive. Opaque precedes transparent so
    // that the depth it wrote can hide what lies behind it.
    static const int order[] = {RenderQueue::GLOBALZ_NEG, RenderQueue::OPAQUE_3D, RenderQueue::TRANSPARENT_3D,
                                RenderQueue::GLOBALZ_ZERO, RenderQueue::GLOBALZ_POS};
    for (int list : order) {
        auto& commands = queue.getSubQueue(static_cast<RenderQueue::QUEUE_GROUP>(list));
        if (commands.empty()) continue;
        setGLStateForList(list);
        const size_t count = commands.size();
        for (size_t i = 0; i < count; ++i) {
            fetchCommandsAhead(commands.data(), i, count);
            RenderCommand* command = commands[i];
            if (!batchTriangles(command)) processRenderCommand(command);
        }
        // What the list left pending is drawn while its state still applies, before the next list
        // changes it or the saved state returns.
        flush();
    }
    queue.restoreRenderState();
}

void Renderer::render() {
    _isRendering = true;
    if (_glViewReady) {
        // Group queues are sorted here as well, since visitRenderQueue takes the lists as they
        // are.
        for (auto& queue : _renderQueues) queue.sort();
        visitRenderQueue(_renderQueues[0]);
    }
    // Runs even without a ready GL view; otherwise the commands of undrawn frames would pile up
    // and could point into nodes that are gone.
    clean();
    _isRendering = false;
}

void Renderer::clean() {
    for (auto& queue : _renderQueues) queue.clear();
    _pendingTriangles.clear();
    _pendingQuads.clear();
    _triVertexCount = 0;
    _triIndexCount = 0;
    _indicesFollowQuadPattern = true;
    _pendingQuadCount = 0;
    _lastMaterialId = 0;
    _lastMeshCommand = nullptr;
}

void Renderer::clear() {
    // glClear obeys the depth mask, so writes must be on for the depth buffer to be cleared; they
    // are off again when the method ends.
    glDepthMask(GL_TRUE);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    // The stencil too: clipping nodes then start from bits known to be zero and clear only what
    // their stencils reach, not the whole viewport each.
    GLint stencilWriteMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilWriteMask);
    // The stencil mask limits glClear too, so all bits are opened for the clear and the previous
    // mask is put back afterwards.
    glStencilMask(~0u);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glStencilMask(static_cast<GLuint>(stencilWriteMask));
    // A scissor left on clears only its box: then nothing is known of the rest.
    if (!glIsEnabled(GL_SCISSOR_TEST)) StencilStateManager::stencilCleared();
    glDepthMask(GL_FALSE);
    setDefaultState(&RenderState::StateBlock::setDepthWrite, false);
}

void Renderer::setDepthTest(bool enable) {
    auto* def = RenderState::StateBlock::_defaultState;
    if (enable) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // GL_LEQUAL lets a fragment at the same depth as an earlier one pass, so 2D content on one
        // plane still covers in drawing order.
        glDepthFunc(GL_LEQUAL);
        if (def) {
            def->setDepthTest(true);
            def->setDepthFunction(GL_LEQUAL);
        }
    } else {
        glDisable(GL_DEPTH_TEST);
        if (def) def->setDepthTest(false);
    }
    // Read by setGLStateForList, which would otherwise undo the setting at the next 2D list.
    _depthTestFor2D = enable;
    QL_CHECK_GL_ERROR();
}

// The quads' own indices, 0 1 2 3 2 1: those of the quad index buffer, which a batch of such
// quads alone draws with in place of indices of its own.
inline bool Renderer::isQuadPattern(const unsigned short* indices) {
    static const unsigned short pattern[6] = {0, 1, 2, 3, 2, 1};
    return std::memcmp(indices, pattern, sizeof pattern) == 0;
}

// The batch so far as indices of its own: what the quad pattern holds for its quads.
void Renderer::writeQuadPatternIndices() {
    // Whole quads of the pattern; past _triIndexCount, what the next command writes over.
    fillQuadIndices(_triIndices, (_triIndexCount + 5) / 6);
    // Twelve pending indices give two quads, and none give none. From here to the next draw the
    // batch collects the indices of each command and uploads them itself.
    _indicesFollowQuadPattern = false;
}

void Renderer::appendTriangles(const TrianglesCommand* cmd) {
    // Shapes other than a quad cannot use the shared pattern, so the earlier quads get their
    // indices written before this command's follow. The caller has already made sure that both
    // arrays have room.
    if (_indicesFollowQuadPattern) writeQuadPatternIndices();
    // Each vertex written once: its colour and coordinates copied, its position transformed from
    // the command's (no copy first and transform in place after). The matrix, counts and offsets
    // are held in locals: the colour bytes are stored as characters, which may alias anything, so
    // read through the command they would be loaded again after every vertex.
    const Mat4 modelView = cmd->getModelView();
    const ColoredTexturedVertex* source = cmd->getVertices();
    const ssize_t vertexCount = cmd->getVertexCount();
    const ssize_t indexCount = cmd->getIndexCount();
    const int firstVertex = _triVertexCount;
    const int firstIndex = _triIndexCount;
    ColoredTexturedVertex* target = &_triVertices[firstVertex];
    GLushort* targetIndices = &_triIndices[firstIndex];
    const unsigned short* indices = cmd->getIndices();
    for (ssize_t i = 0; i < vertexCount; ++i) {
        modelView.transformPoint(source[i].position, &target[i].position);
        // Colour and coordinates sit side by side: one 12-byte copy.
        std::memcpy(reinterpret_cast<char*>(target + i) + offsetof(ColoredTexturedVertex, color),
                    reinterpret_cast<const char*>(source + i) + offsetof(ColoredTexturedVertex, color),
                    sizeof(ColoredTexturedVertex) - offsetof(ColoredTexturedVertex, color));
    }
    // Indices are relative to the command: with 100 vertices already in the batch, its index 2
    // becomes 102.
    for (ssize_t i = 0; i < indexCount; ++i) targetIndices[i] = static_cast<GLushort>(firstVertex + indices[i]);
    _triVertexCount = firstVertex + static_cast<int>(vertexCount);
    _triIndexCount = firstIndex + static_cast<int>(indexCount);
}

// Adds the command's quads behind the pending ones. No indices are written, as drawing uses the
// fixed pattern, and the room was checked by the caller.
void Renderer::appendQuads(const QuadCommand* cmd) {
    const Mat4& modelView = cmd->getModelView();
    // A quad is four vertices without a gap, 96 bytes, so the quads can be walked as one vertex
    // array.
    const ColoredTexturedVertex* quads = reinterpret_cast<const ColoredTexturedVertex*>(cmd->getQuads());
    for (ssize_t i = 0; i < cmd->getQuadCount() * 4; ++i) {
        _quadVertices[i + _pendingQuadCount * 4] = quads[i];
        modelView.transformPoint(quads[i].position, &_quadVertices[i + _pendingQuadCount * 4].position);
    }
    _pendingQuadCount += static_cast<int>(cmd->getQuadCount());
}

// Uploads the batch once, then draws it in runs of commands that share a material. Commands with
// 6, 6 and 12 indices and materials A, A and B give two draws: 12 indices from byte 0, then 12
// from byte 24, as an index takes 2 bytes.
void Renderer::drawBatchedTriangles() {
    if (_triVertexCount <= 0 || _triIndexCount <= 0 || _pendingTriangles.empty()) return;
    if (_usesVAO) {
        GL::bindVAO(_triVAO);
        glBindBuffer(GL_ARRAY_BUFFER, _triVBO[0]);
        // Passing null asks for a new store of this size, so the driver need not wait for draws
        // still reading the old one.
        glBufferData(GL_ARRAY_BUFFER, sizeof(_triVertices[0]) * _triVertexCount, nullptr, GL_DYNAMIC_DRAW);
        glext::uploadMapped(GL_ARRAY_BUFFER, _triVertices, sizeof(_triVertices[0]) * _triVertexCount);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _triVBO[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(_triVertices[0]) * _triVertexCount, _triVertices, GL_DYNAMIC_DRAW);
        plainVertexLayout();
    }
    // A batch of quads alone draws with the fixed quad pattern, uploaded once; any other uploads
    // its own indices.
    if (_indicesFollowQuadPattern) {
        // Set for each batch, because _triVAO keeps the element buffer of the previous batch,
        // which may be the other one.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadVBO[1]);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _triVBO[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(_triIndices[0]) * _triIndexCount, _triIndices, GL_STATIC_DRAW);
    }

    int indexToDraw = 0;
    int startIndex = 0;
    for (const auto* cmd : _pendingTriangles) {
        const uint32_t newMaterialID = cmd->getMaterialID();
        // A change of material ends the run. MATERIAL_ID_DO_NOT_BATCH ends it even between two
        // equal ids.
        if (_lastMaterialId != newMaterialID || newMaterialID == MATERIAL_ID_DO_NOT_BATCH) {
            if (indexToDraw > 0) {
                glDrawElements(GL_TRIANGLES, indexToDraw, GL_UNSIGNED_SHORT,
                               reinterpret_cast<GLvoid*>(sizeof(_triIndices[0]) * startIndex));
                _drawnBatches++;
                _drawnVertices += indexToDraw;
                startIndex += indexToDraw;
                indexToDraw = 0;
            }
            // Comes after the previous run has been drawn, as it changes the state that run
            // needed.
            cmd->useMaterial();
            _lastMaterialId = newMaterialID;
        }
        indexToDraw += static_cast<int>(cmd->getIndexCount());
    }
    if (indexToDraw > 0) {
        glDrawElements(GL_TRIANGLES, indexToDraw, GL_UNSIGNED_SHORT,
                       reinterpret_cast<GLvoid*>(sizeof(_triIndices[0]) * startIndex));
        _drawnBatches++;
        _drawnVertices += indexToDraw;
    }
    if (_usesVAO) {
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Empties the batch but leaves _lastMaterialId, so a batch drawn straight after can continue
    // with the material in place; flushTriangles is what resets it.
    _pendingTriangles.clear();
    _triVertexCount = 0;
    _triIndexCount = 0;
    _indicesFollowQuadPattern = true;
}

// Same scheme as drawBatchedTriangles, but each run moves the attribute pointers instead of the
// index offset.
void Renderer::drawBatchedQuads() {
    if (_pendingQuadCount <= 0 || _pendingQuads.empty()) return;
    if (_usesVAO) {
        GL::bindVAO(_quadVAO);
        glBindBuffer(GL_ARRAY_BUFFER, _quadVBO[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(_quadVertices[0]) * _pendingQuadCount * 4, nullptr, GL_DYNAMIC_DRAW);
        glext::uploadMapped(GL_ARRAY_BUFFER, _quadVertices, sizeof(_quadVertices[0]) * _pendingQuadCount * 4);
        // The vertex buffer stays bound here, unlike for triangles, because drawQuadRun sets the
        // pointers again and they capture the bound buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadVBO[1]);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, _quadVBO[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(_quadVertices[0]) * _pendingQuadCount * 4, _quadVertices, GL_DYNAMIC_DRAW);
        plainVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadVBO[1]);
    }

    int indexToDraw = 0;
    int startIndex = 0;
    for (const auto* cmd : _pendingQuads) {
        const uint32_t newMaterialID = cmd->getMaterialID();
        if (_lastMaterialId != newMaterialID || newMaterialID == MATERIAL_ID_DO_NOT_BATCH) {
            if (indexToDraw > 0) {
                // Counts are kept in indices, six per quad: a run of 18 after one of 12 draws 3
                // quads starting at quad 2, byte 192.
                drawQuadRun(startIndex / 6, indexToDraw / 6);
                _drawnBatches++;
                _drawnVertices += indexToDraw;
                startIndex += indexToDraw;
                indexToDraw = 0;
            }
            _lastMaterialId = newMaterialID;
            cmd->useMaterial();
        }
        indexToDraw += static_cast<int>(cmd->getQuadCount() * 6);
    }
    if (indexToDraw > 0) {
        drawQuadRun(startIndex / 6, indexToDraw / 6);
        _drawnBatches++;
        _drawnVertices += indexToDraw;
    }
    if (_usesVAO) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        GL::bindVAO(0);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    _pendingQuads.clear();
    _pendingQuadCount = 0;
}

void Renderer::flush() {
    flush2D();
    flush3D();
}

void Renderer::flush2D() {
    flushQuads();
    flushTriangles();
}

void Renderer::flushQuads() {
    if (_pendingQuadCount > 0) {
        drawBatchedQuads();
        // What runs after a flush may bind another program or texture, so the id is forgotten and
        // the next batch does not take its material as still in place.
        _lastMaterialId = 0;
    }
}

void Renderer::flushTriangles() {
    if (_triIndexCount > 0) {
        drawBatchedTriangles();
        _lastMaterialId = 0;
    }
}

void Renderer::flush3D() {
    if (_lastMeshCommand) {
        _lastMeshCommand->endBatch();
        _lastMeshCommand = nullptr;
    }
}

// Stores what checkVisibility needs for one camera visit, so that the checks made during the visit
// share one matrix and rectangle.
void Renderer::refreshCullView(const Camera* camera) {
    _cullView.camera = camera;
    _cullView.visitSerial = Camera::getVisitSerial();
    Director* director = Director::getInstanceIfExists();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    // Only the running scene's default camera culls; other cameras see everything.
    _cullView.culls = scene && camera == scene->getDefaultCamera();
    if (!_cullView.culls) return;
    _cullView.viewProjection = camera->getViewProjectionMatrix();
    _cullView.viewport = director->getWinSize();
    _cullView.visible = Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// Tells whether a node's box may be on screen. The centre is projected to window points and tested
// against the visible rectangle grown by half the transformed box. For a 100 by 50 box without
// rotation or scale and a visible area of 960 by 640 at the origin, x may run from -50 to 1010 and
// y from -25 to 665. With no visiting camera, or one that does not cull, the answer is true.
bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    const Camera* camera = Camera::getVisitingCamera();
    if (!camera) return true;
    // The serial also catches a new visit by the same camera, whose matrix may have changed in
    // between.
    if (camera != _cullView.camera || Camera::getVisitSerial() != _cullView.visitSerial) refreshCullView(camera);
    if (!_cullView.culls) return true;

    const float hSizeX = size.width / 2;
    const float hSizeY = size.height / 2;
#if QL_MATH_SSE
    // The scalar steps below, two or four lanes at a time: the same operations in the same
    // order, so the same results.
    const float* m = transform.m;
    const __m128 col0 = _mm_loadu_ps(m), col1 = _mm_loadu_ps(m + 4);
    const __m128 hx = _mm_set1_ps(hSizeX), hy = _mm_set1_ps(hSizeY);
    // The centre through the transform, as transformPoint.
    const __m128 xTerm = _mm_mul_ps(col0, hx), yTerm = _mm_mul_ps(col1, hy);
    __m128 centre = _mm_add_ps(yTerm, xTerm);
    centre = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(m + 8), _mm_setzero_ps()), centre);
    centre = _mm_add_ps(_mm_loadu_ps(m + 12), centre);
    // Through the view-projection with w = 1, as transformVector.
    const float* vp = _cullView.viewProjection.m;
    __m128 clip = _mm_mul_ps(_mm_loadu_ps(vp), _mm_shuffle_ps(centre, centre, _MM_SHUFFLE(0, 0, 0, 0)));
    clip = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(vp + 4), _mm_shuffle_ps(centre, centre, _MM_SHUFFLE(1, 1, 1, 1))), clip);
    clip = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(vp + 8), _mm_shuffle_ps(centre, centre, _MM_SHUFFLE(2, 2, 2, 2))), clip);
    clip = _mm_add_ps(_mm_loadu_ps(vp + 12), clip);
    const __m128 w = _mm_shuffle_ps(clip, clip, _MM_SHUFFLE(3, 3, 3, 3));
    __m128 point = _mm_setzero_ps();
    if (_mm_cvtss_f32(w) != 0.0f) {
        const __m128 ndc = _mm_div_ps(clip, w);
        // Maps -1..1 to 0..size: 0.5 on a width of 960 gives 1.5 * 0.5 * 960 = 720.
        point = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(ndc, _mm_set1_ps(1.0f)), _mm_set1_ps(0.5f)),
                           _mm_setr_ps(_cullView.viewport.width, _cullView.viewport.height, 0.0f, 0.0f));
    }
    // Half the extent of the transformed size: x in lane 0, y in lane 1.
    const __m128 signBits = _mm_set1_ps(-0.0f);
    // Clearing the sign bit gives the absolute value. The larger of |a + b| and |a - b| equals |a|
    // + |b|: x terms of 30 and -20 give 10 and 50, so half the width is 50.
    const __m128 sum = _mm_andnot_ps(signBits, _mm_add_ps(xTerm, yTerm));
    const __m128 difference = _mm_andnot_ps(signBits, _mm_sub_ps(xTerm, yTerm));
    const __m128 half = _mm_max_ps(difference, sum);
    const Rect& visible = _cullView.visible;
    const __m128 origin =
        _mm_sub_ps(_mm_setr_ps(visible.origin.x, visible.origin.y, 0.0f, 0.0f), half);
    const __m128 extent = _mm_add_ps(_mm_setr_ps(visible.size.width, visible.size.height, 0.0f, 0.0f),
                                     _mm_mul_ps(half, _mm_set1_ps(2.0f)));
    const __m128 inside = _mm_and_ps(_mm_cmpge_ps(point, origin), _mm_cmple_ps(point, _mm_add_ps(origin, extent)));
    return (_mm_movemask_ps(inside) & 3) == 3;
#else
    Vec3 v3p(hSizeX, hSizeY, 0);
    transform.transformPoint(&v3p);
    // The centre to window points, as Camera::projectGL does.
    Vec2 v2p;
    Vec4 clip;
    _cullView.viewProjection.transformVector(Vec4(v3p.x, v3p.y, v3p.z, 1.0f), &clip);
    if (clip.w != 0.0f) {
        const float ndcX = clip.x / clip.w;
        const float ndcY = clip.y / clip.w;
        v2p = Vec2((ndcX + 1.0f) * 0.5f * _cullView.viewport.width, (ndcY + 1.0f) * 0.5f * _cullView.viewport.height);
    }
    // Matrix elements 0 and 4 carry the half sizes into x, 1 and 5 into y, so a rotated box counts
    // with its full reach: 100 by 50 turned by 90 degrees gives 25 and 50.
    const float wshw = std::max(fabsf(hSizeX * transform.m[0] + hSizeY * transform.m[4]),
                                fabsf(hSizeX * transform.m[0] - hSizeY * transform.m[4]));
    const float wshh = std::max(fabsf(hSizeX * transform.m[1] + hSizeY * transform.m[5]),
                                fabsf(hSizeX * transform.m[1] - hSizeY * transform.m[5]));
    Rect visibleRect = _cullView.visible;
    visibleRect.origin.x -= wshw;
    visibleRect.origin.y -= wshh;
    visibleRect.size.width += wshw * 2;
    visibleRect.size.height += wshh * 2;
    return visibleRect.containsPoint(v2p);
#endif
}

NS_QL_END
