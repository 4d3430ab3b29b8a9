// Vertex streams, primitives and vertex attribute bindings drawn into real frames on both
// buffer paths: streams over one or two buffers, indexed draws with 16- and 32-bit indices from
// an offset, and mesh parts bound to a material's pass through a shared binding.
#include <vector>

#include "RendererTestSupport.h"
#include "quillon/3d/QLMeshVertexIndexData.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLMaterial.h"
#include "quillon/renderer/QLPass.h"
#include "quillon/renderer/QLTechnique.h"
#include "quillon/renderer/QLMeshCommand.h"
#include "quillon/renderer/QLPrimitive.h"
#include "tests/quillon/base/LogTestSupport.h"
#include "quillon/renderer/QLPrimitiveCommand.h"
#include "quillon/renderer/QLVertexAttribBinding.h"
#include "quillon/renderer/QLVertexData.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"

using namespace quillon;
using namespace quillon::test;
using quillon::testing::LogLines;

namespace {

// Makes a new state object at each call, though all share the cached program. The binding tests
// depend on this: two calls have to count as two different states.
GLProgramState* colourProgramState() {
    return GLProgramState::create(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR));
}

// Describes one float attribute; byteSize is components x 4, so 12 for a position and 16 for a
// colour. No offset is stored, which makes the order of the attributes in the mesh significant.
MeshVertexAttrib attrib(int semantic, int components) {
    MeshVertexAttrib a;
    a.size = components;
    a.type = GL_FLOAT;
    a.attribute = semantic;
    a.byteSize = components * 4;
    return a;
}

// Position, normal (which the colour program lacks) and colour: 10 floats a vertex.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float r, g, b, a;
};

// A quad over the frame's lower-left quarter, in one colour, as a mesh part.
MeshIndexData* quadPart(float red, float green) {
    const MeshVertex v[4] = {{-1, -1, 0, 0, 0, 1, red, green, 0, 1},
                             {0, -1, 0, 0, 0, 1, red, green, 0, 1},
                             {-1, 0, 0, 0, 0, 1, red, green, 0, 1},
                             {0, 0, 0, 0, 0, 1, red, green, 0, 1}};
    const unsigned short i[6] = {0, 1, 2, 2, 1, 3};
    MeshData mesh;
    // The order has to follow the fields of MeshVertex: position at byte 0, normal at 12, colour
    // at 24, 40 bytes in all. Swapping two entries would feed one attribute with another's floats.
    mesh.attributes = {attrib(GLProgram::VERTEX_ATTRIB_POSITION, 3), attrib(GLProgram::VERTEX_ATTRIB_NORMAL, 3),
                       attrib(GLProgram::VERTEX_ATTRIB_COLOR, 4)};
    const float* floats = &v[0].x;
    // The struct holds nothing but floats and so has no padding, which lets four vertices be
    // copied as one run of 4 x 10 = 40 floats.
    mesh.vertices.assign(floats, floats + 40);
    mesh.partIndices.push_back(MeshData::IndexArray(i, i + 6));
    // Ids pair with partIndices by position, and this one is the key for the lookup below.
    mesh.partIds.push_back("quad");
    // The part does not hold its vertex data; the pool does until the frame ends.
    return MeshVertexData::create(mesh)->getMeshIndexDataById("quad");
}

}  // namespace

// Runs each test once per buffer path: true draws with plain buffers, false with vertex array
// objects.
class VertexPaths : public GLFrameTest, public ::testing::WithParamInterface<bool> {
protected:
    // Replaces the base SetUp instead of extending it, because the choice of path has to be made
    // when the frame is set up.
    void SetUp() override { setUpFrame(GetParam()); }
};

TEST_P(VertexPaths, PrimitivesDrawStreamsFromOneOrTwoBuffersIndexedOrNot) {
    // Positions and colours in separate buffers; a triangle strip over the left half.
    const float positions[4][3] = {{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0}};
    const float greens[4][4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    VertexBuffer* posBuffer = VertexBuffer::create(sizeof positions[0], 4);
    VertexBuffer* colourBuffer = VertexBuffer::create(sizeof greens[0], 4);
    posBuffer->updateVertices(positions, 4, 0);
    colourBuffer->updateVertices(greens, 4, 0);
    VertexData* strip = VertexData::create();
    // A null buffer is refused and the object stays usable: the same attribute is set properly on
    // the next line.
    EXPECT_FALSE(strip->setStream(nullptr, VertexStreamFormat(GLProgram::VERTEX_ATTRIB_POSITION, GL_FLOAT, 3)));
    ASSERT_TRUE(strip->setStream(posBuffer, VertexStreamFormat(GLProgram::VERTEX_ATTRIB_POSITION, GL_FLOAT, 3)));
    ASSERT_TRUE(strip->setStream(colourBuffer, VertexStreamFormat(GLProgram::VERTEX_ATTRIB_COLOR, GL_FLOAT, 4)));
    Primitive* arrays = Primitive::create(strip, nullptr, GL_TRIANGLE_STRIP);
    // There are no indices, so the count is in vertices: four make a strip of two triangles.
    arrays->setCount(4);

    // Interleaved position + colour in one buffer, eight vertices: the right half's quad is
    // vertices 4..7, reached through indices that start at an offset.
    struct PC {
        float x, y, z, r, g, b, a;
    };
    // Vertices 0..3 would paint the left half white: the leading indices name them and must be
    // skipped. Vertices 4..7 are the right half in blue.
    std::vector<PC> interleaved = {{-1, -1, 0, 1, 1, 1, 1}, {0, -1, 0, 1, 1, 1, 1}, {-1, 1, 0, 1, 1, 1, 1},
                                   {0, 1, 0, 1, 1, 1, 1},   {0, -1, 0, 0, 0, 1, 1}, {1, -1, 0, 0, 0, 1, 1},
                                   {0, 1, 0, 0, 0, 1, 1},   {1, 1, 0, 0, 0, 1, 1}};
    VertexBuffer* shared = VertexBuffer::create(sizeof(PC), 8);
    shared->updateVertices(interleaved.data(), 8, 0);
    VertexData* quads = VertexData::create();
    quads->setStream(shared, VertexStreamFormat(GLProgram::VERTEX_ATTRIB_POSITION, GL_FLOAT, 3, 0));
    // The colour follows three floats of position, hence offset 12 within the 28-byte vertex. Both
    // streams share one buffer and differ only in this offset and their format.
    quads->setStream(shared, VertexStreamFormat(GLProgram::VERTEX_ATTRIB_COLOR, GL_FLOAT, 4, 12));
    // The right half's lower triangle from 16-bit indices, its upper one from 32-bit indices.
    const unsigned short shortIndices[6] = {0, 1, 2, 4, 5, 7};
    IndexBuffer* ib16 = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16, 6);
    ib16->updateIndices(shortIndices, 6, 0);
    const unsigned int wideIndices[6] = {0, 1, 2, 4, 7, 6};
    IndexBuffer* ib32 = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_UINT_32, 6);
    ib32->updateIndices(wideIndices, 6, 0);
    Primitive* lowerRight = Primitive::create(quads, ib16, GL_TRIANGLES);
    // Start counts indices, not bytes: index 3 lies at byte 6 of the 16-bit buffer and at byte 12
    // of the 32-bit one. From there they read 4, 5, 7 and 4, 7, 6, the two halves of the
    // right-hand quad; a wrong index size would pick other vertices.
    lowerRight->setStart(3);
    lowerRight->setCount(3);
    Primitive* upperRight = Primitive::create(quads, ib32, GL_TRIANGLES);
    upperRight->setStart(3);
    upperRight->setCount(3);
    // Indices alone aren't enough; without vertex data no primitive is made.
    EXPECT_EQ(Primitive::create(nullptr, ib16, GL_TRIANGLES), nullptr);

    GLProgramState* state = colourProgramState();
    PrimitiveCommand a, b, c;
    // Blending is off, so a pixel holds exactly the colour of the last triangle over it. The strip
    // is queued first, so a white triangle drawn by mistake from the leading indices would show on
    // top of the green.
    a.init(0, 0, state, BlendFunc::DISABLE, arrays, Mat4(), 0);
    b.init(0, 0, state, BlendFunc::DISABLE, lowerRight, Mat4(), 0);
    c.init(0, 0, state, BlendFunc::DISABLE, upperRight, Mat4(), 0);
    EXPECT_EQ(a.getType(), RenderCommand::Type::PRIMITIVE_COMMAND);
    renderer->clear();
    renderer->addCommand(&a);
    renderer->addCommand(&b);
    renderer->addCommand(&c);
    renderer->render();
    EXPECT_TRUE(near(pixel(8, 8), {0, 255, 0, 255})) << "the skipped leading indices draw nothing";
    // Lies in the strip's second triangle and outside the white one, so it shows that all four
    // vertices were drawn. The pixel at (8, 8) lies where the white triangle would be.
    EXPECT_TRUE(near(pixel(16, 48), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(56, 8), {0, 0, 255, 255})) << "16-bit indices from the offset";
    EXPECT_TRUE(near(pixel(40, 56), {0, 0, 255, 255})) << "32-bit indices from the offset";
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "primitives leave no array buffer bound";
}

TEST_P(VertexPaths, APassDrawsAMeshPartThroughItsAttributeBinding) {
    // Has to exist before the binding is created, since that is when the missing normal is logged;
    // the text is searched at the end.
    LogLines log;
    MeshIndexData* part = quadPart(1.0f, 0.0f);
    GLProgramState* state = colourProgramState();
    VertexAttribBinding* binding = VertexAttribBinding::create(part, state);
    ASSERT_NE(binding, nullptr);
    // Position and colour are bound; the program has no normal, so its bit stays clear.
    EXPECT_EQ(binding->getVertexAttribsFlags(), (1u << GLProgram::VERTEX_ATTRIB_POSITION) |
                                                    (1u << GLProgram::VERTEX_ATTRIB_COLOR));
    // The parameter is true for plain buffers, so a non-zero object is expected exactly when it is
    // false.
    EXPECT_EQ(binding->getVAO() != 0, !GetParam()) << "a vertex array object exactly on the VAO path";
    ASSERT_NE(binding->getAttributeValue(GLProgram::ATTRIBUTE_NAME_COLOR), nullptr);
    EXPECT_TRUE(binding->getAttributeValue(GLProgram::ATTRIBUTE_NAME_COLOR)->isEnabled());
    EXPECT_EQ(binding->getAttributeValue(GLProgram::ATTRIBUTE_NAME_NORMAL), nullptr);

    Material* material = Material::createWithGLStateProgram(state);
    material->getStateBlock()->setDepthTest(false);
    Pass* pass = material->getTechnique()->getPassByIndex(0);
    pass->setVertexAttribBinding(binding);
    Pass* copy = pass->clone();
    EXPECT_EQ(copy->getVertexAttribBinding(), binding) << "clones share the binding";

    MeshCommand cmd;
    // The command takes raw buffer names while the attribute layout comes from the binding on the
    // pass. The 6 and GL_UNSIGNED_SHORT have to match the indices that quadPart wrote.
    cmd.init(0, material, part->getVertexBuffer()->getVBO(), part->getIndexBuffer()->getVBO(), GL_TRIANGLES,
             GL_UNSIGNED_SHORT, 6, Mat4(), 0);
    cmd.setTransparent(false);
    renderer->clear();
    renderer->addCommand(&cmd);
    renderer->render();
    EXPECT_TRUE(near(pixel(16, 16), {255, 0, 0, 255}));
    // The quad ends at the middle of the frame, so this pixel keeps the clear colour. A layout
    // with the wrong stride or offset would be likely to disturb one of the two.
    EXPECT_TRUE(near(pixel(48, 48), {0, 0, 0, 255}));
    EXPECT_EQ(GL::boundVAO(), 0u) << "the pass unbinds its binding";
    EXPECT_NE(log.text().find("quillon: warning: Attribute not found: a_normal"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BufferPaths, VertexPaths, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PlainBuffers" : "VertexArrayObjects";
                         });

class AttributeBindings : public GLFrameTest {};

TEST_F(AttributeBindings, OnePairSharesOneLiveBindingUntilItDies) {
    LogLines log;
    MeshIndexData* part = quadPart(0.0f, 1.0f);
    GLProgramState* state = colourProgramState();
    // The live count is shared by the whole process, so the checks below compare with this
    // baseline instead of a fixed number.
    const size_t before = VertexAttribBinding::getLiveCount();
    VertexAttribBinding* first = VertexAttribBinding::create(part, state);
    // The lookup goes by the part and state together and returns the live object, not an equal
    // copy.
    EXPECT_EQ(VertexAttribBinding::create(part, state), first);
    VertexAttribBinding* other = VertexAttribBinding::create(part, colourProgramState());
    EXPECT_NE(other, first) << "another program state object is another pair";
    EXPECT_EQ(VertexAttribBinding::getLiveCount(), before + 2);

    // Pass references are counted; setting the held binding again changes nothing.
    Material* material = Material::createWithGLStateProgram(state);
    Pass* pass = material->getTechnique()->getPassByIndex(0);
    // Taken just before the pass is involved, so the check sees only the reference the pass adds.
    // Setting the same binding twice adds one and not two, and setting null gives it back.
    const unsigned int refs = first->getReferenceCount();
    pass->setVertexAttribBinding(first);
    pass->setVertexAttribBinding(first);
    EXPECT_EQ(first->getReferenceCount(), refs + 1);
    pass->setVertexAttribBinding(nullptr);
    EXPECT_EQ(first->getReferenceCount(), refs);

    // Once nobody holds them the bindings leave the live list, and the pair gets a new one.
    part->retain();
    // Needs a reference of its own, because the part doesn't keep its vertex data alive. With
    // part, data and state all held here, clearing the pool ends the bindings but leaves the pair
    // usable for a second one.
    part->getMeshVertexData()->retain();
    state->retain();
    // Drops the references the pool holds for autoreleased objects, the material among them, so
    // first and other lose their last holders and have to remove themselves from the live list.
    // From here on both pointers dangle.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(VertexAttribBinding::getLiveCount(), before);
    // A stale entry in the list would return the dead binding here. The new pointer isn't compared
    // with first, since the allocator may reuse the address.
    VertexAttribBinding* again = VertexAttribBinding::create(part, state);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(VertexAttribBinding::getLiveCount(), before + 1);
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(VertexAttribBinding::getLiveCount(), before);
    // Goes before the part's release: the vertex data is reached through the part, which may be
    // gone one line later.
    part->getMeshVertexData()->release();
    part->release();
    state->release();
}

TEST_F(AttributeBindings, NullPartsOrStatesAreContractViolations) {
    ThrowingAssertions assertions;
    // The state is valid, so the null part alone sets off the assertion.
    EXPECT_THROW(VertexAttribBinding::create(nullptr, colourProgramState()), AssertionFailure);
    EXPECT_EQ(assertions.lastMessage(), "Invalid MeshIndexData and/or GLProgramState");
}

TEST_F(AttributeBindings, APassTargetsItsMaterialsNodeAndNeedsATechniqueAndAMaterial) {
    Material* material = Material::createWithGLStateProgram(colourProgramState());
    EXPECT_EQ(material->getTechnique()->getPassByIndex(0)->getTarget(), nullptr);  // nothing sets a target

    // The technique is built with no material, so its pass has a technique but can't go further up
    // to a node. The earlier getTarget call has the whole chain and returns null merely because no
    // target was set.
    Technique* orphan = Technique::createWithGLProgramState(nullptr, colourProgramState());
    ThrowingAssertions assertions;
    EXPECT_THROW(orphan->getPassByIndex(0)->getTarget(), AssertionFailure);
    EXPECT_EQ(assertions.lastMessage(), "Pass must have a Technique and Material");
}

TEST_F(AttributeBindings, ReplacingAStreamReleasesTheOldBuffer) {
    VertexBuffer* a = VertexBuffer::create(12, 4);
    VertexBuffer* b = VertexBuffer::create(12, 4);
    a->retain();
    b->retain();
    {
        VertexData* data = VertexData::create();
        data->retain();
        data->setStream(a, VertexStreamFormat(0, GL_FLOAT, 3));
        EXPECT_EQ(a->getReferenceCount(), 3u);  // ours, the pool's and the stream's
        // Uses the same semantic, 0, so it replaces the stream instead of adding a second one. The
        // old buffer loses one reference, 3 to 2, and the new one gains it.
        data->setStream(b, VertexStreamFormat(0, GL_FLOAT, 3));
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(b->getReferenceCount(), 3u);
        // Gives back only the reference taken above; the pool still holds the vertex data, which
        // lives until the clear below.
        data->release();
    }
    // Removes the pool's reference to each buffer and destroys the vertex data, which gives up its
    // stream. For b that is 3 - 1 - 1 = 1 and for a 2 - 1 = 1, leaving just the references
    // retained at the top.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u) << "the vertex data released its stream's buffer";
    a->release();
    b->release();
}
