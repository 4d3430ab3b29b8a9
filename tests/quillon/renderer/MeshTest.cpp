// Mesh commands drawn by the renderer from real vertex and index buffers, in program-state
// mode on both buffer paths and in material mode with two passes.
#include "RendererTestSupport.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLMeshCommand.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

using namespace quillon;
using namespace quillon::test;

namespace {

// Each test uploads one quad, describes its vertex layout to the position-colour program, and
// hands mesh commands the raw buffer names to draw from. The commands live on the test's stack and
// are queued by address, so they have to stay in place until render() returns. Results are judged
// by reading back single pixels of the 64 x 64 frame, where clip-space -1..0 covers pixels 0..32.
struct V {
    float x, y, z;
    float r, g, b, a;
};

// A counter-clockwise quad over the lower-left quarter of the frame, in one colour.
struct QuadMesh {
    VertexBuffer* vb;
    IndexBuffer* ib;
    explicit QuadMesh(float red) {
        const V v[4] = {{-1, -1, 0, red, 0, 0, 1}, {0, -1, 0, red, 0, 0, 1}, {-1, 0, 0, red, 0, 0, 1},
                        {0, 0, 0, red, 0, 0, 1}};
        // Both triangles wind counter-clockwise: 2, 1, 3 runs (-1, 0), (0, -1), (0, 0), sharing
        // the diagonal 1-2 with the first.
        const unsigned short i[6] = {0, 1, 2, 2, 1, 3};
        vb = VertexBuffer::create(sizeof(V), 4);
        // The 16-bit index type has to agree with the unsigned short array and with the
        // GL_UNSIGNED_SHORT the tests pass to init().
        ib = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16, 6);
        vb->updateVertices(v, 4, 0);
        ib->updateIndices(i, 6, 0);
    }
};

GLProgramState* colourState() {
    GLProgramState* state =
        GLProgramState::create(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR));
    state->setVertexAttribPointer("a_position", 3, GL_FLOAT, GL_FALSE, sizeof(V), nullptr);
    // The pointer is a byte offset into the vertex buffer: the colour follows x, y and z, three
    // floats of 4 bytes, hence 12. Reordering V means changing this and the stride-based call
    // above.
    state->setVertexAttribPointer("a_color", 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<GLvoid*>(12));
    return state;
}

}  // namespace

class Meshes : public GLFrameTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is the plain-buffers switch: true forces plain buffers, false leaves them
    // unforced.
    void SetUp() override { setUpFrame(GetParam()); }
};

TEST_P(Meshes, ProgramStateMeshesOfOneIdShareABatchAndDraw) {
    QuadMesh mesh(1.0f);
    GLProgramState* state = colourState();
    auto* block = RenderState::StateBlock::create();
    block->setDepthTest(false);
    MeshCommand a, b;
    Mat4 right;
    // Moving by 1 in clip space is half the frame, so the second quad covers x 32..64 and pixel
    // (48, 16) falls in its middle, while (16, 48) stays above both.
    Mat4::createTranslation(1, 0, 0, &right);
    a.init(0, 0, state, block, mesh.vb->getVBO(), mesh.ib->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT, 6, Mat4(), 0);
    b.init(0, 0, state, block, mesh.vb->getVBO(), mesh.ib->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT, 6, right, 0);
    a.setTransparent(false);
    b.setTransparent(false);
    // Identical state, buffers and blend function go into both ids, which is what makes them
    // comparable below.
    a.generateMaterialID(0, state, mesh.vb->getVBO(), mesh.ib->getVBO(), BlendFunc::DISABLE);
    b.generateMaterialID(0, state, mesh.vb->getVBO(), mesh.ib->getVBO(), BlendFunc::DISABLE);
    EXPECT_EQ(a.getMaterialID(), b.getMaterialID());
    renderer->clear();
    renderer->addCommand(&a);
    renderer->addCommand(&b);
    renderer->render();
    EXPECT_TRUE(near(pixel(16, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(48, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(16, 48), {0, 0, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(BufferPaths, Meshes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PlainBuffers" : "VertexArrayObjects";
                         });

class Materials : public GLFrameTest {};

TEST_F(Materials, EveryPassOfTheCurrentTechniqueDrawsTheMesh) {
    QuadMesh mesh(0.25f);
    Material* material = Material::createWithGLStateProgram(colourState());
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->getTechniques().size(), 1);
    Technique* technique = material->getTechnique();
    EXPECT_EQ(technique->getName(), "");
    // The clone gives the technique a second pass with the same program and vertex layout.
    technique->addPass(technique->getPassByIndex(0)->clone());
    EXPECT_EQ(technique->getPassCount(), 2);
    // Additive blending: two passes of 0.25 red give 0.5 red.
    for (Pass* pass : technique->getPasses()) pass->getStateBlock()->setBlendFunc({GL_ONE, GL_ONE});
    // Both passes draw at the same depth, so a strict depth test with depth writes on would reject
    // the second.
    material->getStateBlock()->setDepthTest(false);

    MeshCommand cmd;
    cmd.init(0, material, mesh.vb->getVBO(), mesh.ib->getVBO(), GL_TRIANGLES, GL_UNSIGNED_SHORT, 6, Mat4(), 0);
    cmd.setTransparent(false);
    renderer->clear();
    renderer->addCommand(&cmd);
    renderer->render();
    // One pass alone would leave red near 64, far outside the tolerance of 4; alpha saturates at
    // 255.
    EXPECT_TRUE(near(pixel(16, 16), {128, 0, 0, 255}, 4));

    // The clone has to keep both passes yet own its technique and program state, rather than point
    // at the original's.
    Material* copy = material->clone();
    EXPECT_NE(copy->getTechnique(), technique);
    EXPECT_EQ(copy->getTechnique()->getPassCount(), 2);
    EXPECT_NE(copy->getTechnique()->getPassByIndex(0)->getGLProgramState(),
              technique->getPassByIndex(0)->getGLProgramState());
}
