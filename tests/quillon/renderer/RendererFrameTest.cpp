// Whole frames through the renderer: queued, sorted and batched commands drawn into a real
// frame buffer and read back, on both buffer paths (vertex array objects with mapping, and
// plain buffers).
#include <vector>

#include "RendererTestSupport.h"
#include "quillon/renderer/QLBatchCommand.h"
#include "quillon/renderer/QLCustomCommand.h"
#include "quillon/renderer/QLFrameBuffer.h"
#include "tests/quillon/platform/StubGLView.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGroupCommand.h"
#include "quillon/renderer/QLQuadCommand.h"
#include "quillon/renderer/QLTexture2D.h"
#include "quillon/renderer/QLTextureAtlas.h"
#include "quillon/renderer/QLTrianglesCommand.h"

using namespace quillon;
using namespace quillon::test;

namespace {

ColoredTexturedQuad quadAt(float x, float y, float w, float h) {
    ColoredTexturedQuad q;
    const Color4B white(255, 255, 255, 255);
    q.topLeft = {Vec3(ndc(x), ndc(y + h), 0), white, {0, 0}};
    q.bottomLeft = {Vec3(ndc(x), ndc(y), 0), white, {0, 1}};
    q.topRight = {Vec3(ndc(x + w), ndc(y + h), 0), white, {1, 0}};
    q.bottomRight = {Vec3(ndc(x + w), ndc(y), 0), white, {1, 1}};
    return q;
}

Texture2D* solidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
    unsigned char px[4 * 4];
    for (int i = 0; i < 4; ++i) {
        px[i * 4] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = a;
    }
    auto* t = new Texture2D();
    EXPECT_TRUE(t->initWithData(px, sizeof px, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    t->autorelease();
    return t;
}

GLProgramState* batchedState() {
    return GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

}  // namespace

class RendererFrame : public GLFrameTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        setUpFrame(GetParam());
        // Mesa offers both extensions; the switch alone decides the path.
        EXPECT_EQ(Configuration::getInstance()->supportsShareableVAO(), !GetParam());
    }
};

TEST_P(RendererFrame, BatchesQuadsByTextureRunAndDrawsThemWhereTheyBelong) {
    Texture2D* red = solidTexture(255, 0, 0);
    Texture2D* blue = solidTexture(0, 0, 255);
    GLProgramState* state = batchedState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getUniformCount(), 0);

    // Three red quads, then a blue one, then red again: the blue one splits the run.
    std::vector<ColoredTexturedQuad> quads = {quadAt(0, 0, 16, 16), quadAt(16, 0, 16, 16), quadAt(32, 0, 16, 16),
                                              quadAt(0, 32, 16, 16), quadAt(48, 48, 16, 16)};
    QuadCommand cmds[5];
    Texture2D* textures[5] = {red, red, red, blue, red};
    Mat4 mv;
    for (int i = 0; i < 5; ++i) {
        cmds[i].init(0, textures[i]->getName(), state, BlendFunc::ALPHA_PREMULTIPLIED, &quads[i], 1, mv, 0);
        renderer->addCommand(&cmds[i]);
    }
    EXPECT_EQ(cmds[0].getMaterialID(), cmds[1].getMaterialID());
    EXPECT_NE(cmds[0].getMaterialID(), cmds[3].getMaterialID());

    renderer->setClearColor(Color4F(0, 1, 0, 1));
    renderer->clear();
    renderer->resetDrawStats();
    renderer->render();

    EXPECT_EQ(renderer->getDrawnBatches(), 3);
    EXPECT_EQ(renderer->getDrawnVertices(), 5 * 6);
    EXPECT_TRUE(near(pixel(8, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(40, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(8, 40), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(56, 56), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(56, 8), {0, 255, 0, 255}));  // nothing drawn there: the clear colour
    EXPECT_TRUE(near(pixel(40, 40), {0, 255, 0, 255}));
}

TEST_P(RendererFrame, TransformsPositionsOnTheCpuAndDrawsTrianglesAfterPendingQuads) {
    Texture2D* red = solidTexture(255, 0, 0);
    Texture2D* white = solidTexture(255, 255, 255);
    GLProgramState* state = batchedState();
    ColoredTexturedQuad quad = quadAt(0, 0, 8, 8);
    Mat4 moved;
    Mat4::createTranslation(24 / 32.0f, 24 / 32.0f, 0, &moved);
    QuadCommand quadCommand;
    quadCommand.init(0, red->getName(), state, BlendFunc::DISABLE, &quad, 1, moved, 0);

    // A triangle list covering the lower-left 16 x 16 pixels, yellow through its vertex colour.
    const Color4B yellow(255, 255, 0, 255);
    ColoredTexturedVertex verts[4] = {{Vec3(ndc(0), ndc(0), 0), yellow, {0, 0}},
                                      {Vec3(ndc(16), ndc(0), 0), yellow, {1, 0}},
                                      {Vec3(ndc(0), ndc(16), 0), yellow, {0, 1}},
                                      {Vec3(ndc(16), ndc(16), 0), yellow, {1, 1}}};
    unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
    TrianglesCommand triangles;
    triangles.init(0, white->getName(), state, BlendFunc::DISABLE, {verts, indices, 4, 6}, Mat4(), 0);

    renderer->addCommand(&quadCommand);
    renderer->addCommand(&triangles);
    renderer->clear();
    renderer->resetDrawStats();
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_TRUE(near(pixel(28, 28), {255, 0, 0, 255}));  // the moved quad
    EXPECT_TRUE(near(pixel(4, 4), {255, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(20, 20), {0, 0, 0, 255}));
}

TEST_P(RendererFrame, DrawsATextureAtlasThroughABatchCommandAndUploadsOnlyWhenDirty) {
    Texture2D* blue = solidTexture(0, 0, 255);
    TextureAtlas* atlas = TextureAtlas::createWithTexture(blue, 4);
    ASSERT_NE(atlas, nullptr);
    ColoredTexturedQuad q0 = quadAt(0, 0, 16, 16), q1 = quadAt(32, 32, 16, 16);
    atlas->updateQuad(&q0, 0);
    atlas->updateQuad(&q1, 1);
    BatchCommand batch;
    batch.init(0, GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
               BlendFunc::DISABLE, atlas, Mat4(), 0);
    renderer->addCommand(&batch);
    renderer->clear();
    renderer->resetDrawStats();
    renderer->render();
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_TRUE(near(pixel(8, 8), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(40, 40), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(40, 8), {0, 0, 0, 255}));
}

// A batch of plain quads draws with the shared quad indices; one command of other indices (here
// four vertices, the first triangle twice) turns the batch to indices of its own, the quads
// before it included. The next frame's quads alone go back to the shared ones.
TEST_P(RendererFrame, QuadBatchesShareTheQuadIndicesUntilACommandBringsOthers) {
    Texture2D* white = solidTexture(255, 255, 255);
    GLProgramState* state = batchedState();
    ColoredTexturedQuad quads[4] = {quadAt(0, 0, 16, 16), quadAt(16, 0, 16, 16), quadAt(32, 0, 16, 16),
                                    quadAt(0, 32, 16, 16)};
    unsigned short quadIndices[6] = {0, 1, 2, 3, 2, 1};
    unsigned short firstTriangleTwice[6] = {0, 1, 2, 0, 1, 2};
    auto triangles = [&](int i, unsigned short* indices) {
        return TrianglesCommand::TriangleList{&quads[i].topLeft, indices, 4, 6};
    };
    TrianglesCommand cmds[4];
    for (int i = 0; i < 4; ++i) {
        cmds[i].init(0, white->getName(), state, BlendFunc::DISABLE,
                     triangles(i, i == 1 ? firstTriangleTwice : quadIndices), Mat4(), 0);
    }
    const RGBA clear = {0, 0, 0, 255}, drawn = {255, 255, 255, 255};
    const struct {
        std::vector<int> commands;
        std::vector<std::pair<int, int>> drawnAt, clearAt;
    } frames[] = {
        // Quads, the odd one, a quad: the first quad whole (both its triangles), the odd one's
        // upper-left triangle only, the last quad whole.
        {{0, 1, 2}, {{2, 2}, {14, 2}, {2, 14}, {18, 14}, {34, 2}, {46, 14}}, {{30, 2}, {8, 40}}},
        // Quads alone, after that frame.
        {{0, 3}, {{14, 2}, {2, 14}, {14, 34}, {2, 46}}, {{24, 8}, {40, 8}}},
        // The odd one first, then quads.
        {{1, 2, 3}, {{18, 14}, {34, 2}, {46, 14}, {14, 34}}, {{30, 2}, {8, 8}}},
    };
    for (const auto& frame : frames) {
        for (int i : frame.commands) renderer->addCommand(&cmds[i]);
        renderer->clear();
        renderer->resetDrawStats();
        renderer->render();
        EXPECT_EQ(renderer->getDrawnBatches(), 1);
        for (auto [x, y] : frame.drawnAt) EXPECT_TRUE(near(pixel(x, y), drawn)) << x << "," << y;
        for (auto [x, y] : frame.clearAt) EXPECT_TRUE(near(pixel(x, y), clear)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BufferPaths, RendererFrame, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PlainBuffers" : "VertexArrayObjects";
                         });

class RendererQueues : public GLFrameTest {};

TEST_F(RendererQueues, DrawsListsByGlobalOrderAndTransparent3DByDepth) {
    std::vector<int> order;
    CustomCommand c[6];
    const float z[] = {2, 0, -1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        c[i].init(z[i]);
        c[i]._func = [&order, i] { order.push_back(i); };
    }
    c[4].set3D(true);
    c[5].set3D(true);
    // transparent 3D: deeper first
    Mat4 mv;
    c[4].init(0, mv, RenderCommand::VISIT_RENDER_3D);
    c[5].init(0, mv, RenderCommand::VISIT_RENDER_3D);
    for (auto& cmd : c) renderer->addCommand(&cmd);
    renderer->render();
    // list 0 (-1), list 2 (3D transparent), list 3 (0), list 4 (1, 2)
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), 2);
    EXPECT_EQ(order[3], 1);
    EXPECT_EQ(order[4], 3);
    EXPECT_EQ(order[5], 0);
}

TEST_F(RendererQueues, GroupCommandsDrawTheirQueueInPlaceAndReuseIds) {
    std::vector<int> order;
    GroupCommand group(renderer);
    group.init(0);
    const int id = group.getRenderQueueID();
    group.init(0);
    EXPECT_EQ(group.getRenderQueueID(), id);

    CustomCommand before, inside, after;
    before._func = [&] { order.push_back(0); };
    inside._func = [&] { order.push_back(1); };
    after._func = [&] { order.push_back(2); };
    renderer->addCommand(&before);
    renderer->addCommand(&group);
    renderer->pushGroup(id);
    renderer->addCommand(&inside);
    renderer->popGroup();
    renderer->addCommand(&after);
    renderer->render();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    const size_t queues = renderer->getRenderQueueCount();
    { GroupCommand other(renderer); }
    GroupCommand reused(renderer);
    EXPECT_EQ(renderer->getRenderQueueCount(), queues + 1);  // the freed id came back before a new queue
}

TEST_F(RendererQueues, RefusesQueueIdsItNeverHandedOutAndCommandsAddedWhileRendering) {
    ThrowingAssertions assertions;
    CustomCommand cmd;
    bool ran = false;
    cmd._func = [&] { ran = true; };
    EXPECT_THROW(renderer->addCommand(&cmd, 7), AssertionFailure);
    EXPECT_EQ(assertions.lastMessage(), "Invalid render queue");
    renderer->render();
    EXPECT_FALSE(ran);

    CustomCommand adder;
    adder._func = [&] { renderer->addCommand(&cmd); };
    renderer->addCommand(&adder);
    EXPECT_THROW(renderer->render(), AssertionFailure);
    EXPECT_EQ(assertions.lastMessage(), "Cannot add command while rendering");
}

TEST_F(RendererQueues, SkipBatchingAndUniformStatesCostADrawEach) {
    Texture2D* red = solidTexture(255, 0, 0);
    // A program with a user uniform: its commands never batch.
    GLProgramState* uniformState =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_LABEL_NORMAL);
    ASSERT_NE(uniformState, nullptr);
    EXPECT_GT(uniformState->getUniformCount(), 0);
    ColoredTexturedQuad quads[2] = {quadAt(0, 0, 4, 4), quadAt(8, 0, 4, 4)};
    QuadCommand a, b;
    a.init(0, red->getName(), uniformState, BlendFunc::DISABLE, &quads[0], 1, Mat4(), 0);
    b.init(0, red->getName(), uniformState, BlendFunc::DISABLE, &quads[1], 1, Mat4(), 0);
    EXPECT_EQ(a.getMaterialID(), 0u);
    EXPECT_TRUE(a.isSkipBatching());

    ColoredTexturedVertex v[3] = {};
    unsigned short idx[7] = {0, 1, 2, 0, 1, 2, 0};
    TrianglesCommand t;
    t.init(0, red->getName(), uniformState, BlendFunc::DISABLE, {v, idx, 3, 7}, Mat4(), 0);
    EXPECT_EQ(t.getIndexCount(), 6);  // trimmed to whole triangles
    EXPECT_EQ(t.getMaterialID(), 0u);
    EXPECT_FALSE(t.isSkipBatching());

    renderer->addCommand(&a);
    renderer->addCommand(&b);
    renderer->resetDrawStats();
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
}

TEST_F(RendererQueues, ClearFillsColourAndDepthAndLeavesDepthWritesOff) {
    renderer->setClearColor(Color4F(0, 0, 1, 1));
    renderer->clear();
    EXPECT_TRUE(near(pixel(1, 1), {0, 0, 255, 255}));
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    EXPECT_FALSE(RenderState::StateBlock::_defaultState->isDepthWrite());

    renderer->setDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    renderer->setDepthTest(false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

// The Director clears the renderer's buffers, then every frame buffer object's: the second
// clear finds the depth writes the first turned off, so depth stays as that clear left it, and
// whatever stencil mask a clipping node left, which does not keep it from clearing all of the
// stencil. It leaves the masks as it found them.
TEST_F(RendererQueues, AFrameBufferClearLeavesDepthToTheRenderersClearAndClearsAllOfTheStencil) {
    quillon::testing::StubGLView view;
    experimental::FrameBuffer* fbo = experimental::FrameBuffer::getOrCreateDefaultFBO(&view);
    ASSERT_NE(fbo, nullptr);
    fbo->retain();
    glClearDepthf(0);
    renderer->clear();  // depth to 0 (the clear value GL holds) and depth writes off
    glStencilMask(0xFF);
    glClearStencil(6);
    glClear(GL_STENCIL_BUFFER_BIT);  // bits the mask below leaves out
    glStencilMask(0x01);
    fbo->clearFBO();
    GLboolean depthMask = GL_TRUE;
    GLint stencilMask = 0;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    EXPECT_EQ(depthMask, GL_FALSE);
    EXPECT_EQ(stencilMask, 0x01);

    // A square at depth 0.5 where the stencil is 0: nearer than the depth left (GL_LESS) it
    // draws nothing, farther (GL_GREATER) it draws red.
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithByteArrays("attribute vec4 a_position; void main(){ gl_Position = a_position; }",
                                            "void main(){ gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }"));
    ASSERT_TRUE(program->link());
    program->use();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    const float square[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, square);
    glDepthFunc(GL_LESS);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(near(pixel(10, 10), {0, 0, 0, 255})) << "depth was cleared again";
    glDepthFunc(GL_GREATER);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(near(pixel(10, 10), {255, 0, 0, 255})) << "the stencil kept bits the mask left out";
    glDisableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LESS);
    glStencilMask(0xFF);
    glClearDepthf(1);
    program->release();
    GL::resetStateCache();
    fbo->release();  // takes the test frame's GL object with it; the frame's own delete then finds it gone
}
