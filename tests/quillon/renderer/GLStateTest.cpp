// The GL state cache, state blocks and shader programs, observed through glGet*.
#include "RendererTestSupport.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLProgramState.h"
#include "quillon/renderer/QLGLProgramStateCache.h"
#include "quillon/renderer/QLRenderState.h"
#include "quillon/renderer/QLVertexIndexBuffer.h"
#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLValue.h"

using namespace quillon;
using namespace quillon::test;

// Adds nothing to GLFrameTest; the empty subclasses in this program only give each group of tests
// its own suite name.
class GLStateCache : public GLFrameTest {};

TEST_F(GLStateCache, BlendPairsSwitchBlendingAndRepeatedPairsReachNoGL) {
    // Source times one plus destination times zero simply overwrites, so this pair turns blending
    // off instead of being set as a function.
    GL::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(RenderState::StateBlock::_defaultState->isBlend());
    glEnable(GL_BLEND);  // behind the cache's back
    // The pair equals the cached one, so the call ends there and the blending enabled by hand
    // stays on. That leftover is the proof that GL was not reached.
    GL::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "an unchanged pair must not reach GL";

    GL::blendFunc(GL_SRC_ALPHA, GL_ONE);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE);
    // The cache also writes the pair into the default state block, so the block's idea of the
    // current state keeps up with direct calls.
    EXPECT_EQ(RenderState::StateBlock::_defaultState->getBlendDst(), static_cast<GLenum>(GL_ONE));
}

TEST_F(GLStateCache, TexturesAreCachedPerUnitAndDeletingForgetsEveryUnit) {
    GLuint names[2];
    glGenTextures(2, names);
    // The first argument is the unit, the second the texture name. Binding also makes that unit
    // active, so the binding query below reads unit 1.
    GL::bindTexture2DN(1, names[0]);
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(bound, static_cast<GLint>(names[0]));

    // The same texture now sits in the cache for units 1 and 3, so deleting it has two entries to
    // clear. GL may hand a deleted name out again, and a stale entry would then suppress a bind
    // that is needed.
    GL::bindTexture2DN(3, names[0]);
    GL::deleteTexture(names[0]);
    // Both units forgot the name: binding the other texture and then a fresh one with the
    // recycled name must reach GL again.
    GL::bindTexture2DN(3, names[1]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(names[1]));
    GL::deleteTexture(names[1]);

    // While this object lives, a failed assertion is thrown as an exception and its message is
    // kept, so the test can go on after it.
    ThrowingAssertions assertions;
    // Units run from 0 to 15, so 16 is the first one refused.
    EXPECT_THROW(GL::bindTexture2DN(16, 1), AssertionFailure);
    EXPECT_EQ(assertions.lastMessage(), "textureUnit is too big");
}

TEST_F(GLStateCache, AttributeMasksSwitchOnlyTheChangedArrays) {
    // Asks GL itself, since the cached mask would only repeat what was requested.
    auto enabled = [](int i) {
        GLint v = 0;
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &v);
        return v != 0;
    };
    // Each bit of the mask stands for one array: 5 is binary 101, so arrays 0 and 2 are on and 1
    // is off.
    GL::enableVertexAttribs(5);
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(1));
    EXPECT_TRUE(enabled(2));
    // 7 is binary 111 and differs from 5 only in bit 1, so only array 1 is switched.
    GL::enableVertexAttribs(7);
    EXPECT_TRUE(enabled(1));
    glDisableVertexAttribArray(0);  // behind the cache's back: bit 0 is unchanged, so untouched
    GL::enableVertexAttribs(7);
    EXPECT_FALSE(enabled(0));
    // Bits 0 to 2 all differ from the cached 7, so the three arrays are switched off, including
    // array 0, which GL already had off.
    GL::enableVertexAttribs(0);
    EXPECT_FALSE(enabled(1));
    EXPECT_FALSE(enabled(2));
    EXPECT_EQ(GL::enabledVertexAttribs(), 0u);
}

TEST_F(GLStateCache, DeletingTheCurrentProgramMakesTheNextUseReachGL) {
    GLProgram* p = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(p, nullptr);
    p->use();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(p->getProgram()));
    EXPECT_EQ(GL::currentProgram(), p->getProgram());
    // Clears the program without telling the cache, so the two disagree and the next use shows
    // which of them is consulted.
    glUseProgram(0);
    p->use();  // cached: no call
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    // Resetting forgets the remembered program. The same use call that was skipped above now has
    // to reach GL.
    GL::resetStateCache();
    p->use();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, static_cast<GLint>(p->getProgram()));
}

class StateBlocks : public GLFrameTest {};

TEST_F(StateBlocks, BitsMarkDifferencesFromTheDefaults) {
    // A new block starts with no bits set. Each bit records that one setting differs from its
    // default, so bind and restore can work from the bits alone.
    auto* block = RenderState::StateBlock::create();
    EXPECT_EQ(block->getBits(), 0u);
    block->setDepthFunction(GL_LEQUAL);
    EXPECT_EQ(block->getBits(), 0x20u);
    // GL_LESS is the default, so setting it clears the bit again. Bits follow the value, not the
    // fact that a setter was called.
    block->setDepthFunction(GL_LESS);
    EXPECT_EQ(block->getBits(), 0u);
    block->setBlend(false);
    block->setCullFace(true);
    // Blending is on by default and culling is off, so turning the one off and the other on marks
    // 0x1 and 0x4.
    EXPECT_EQ(block->getBits(), 0x1u | 0x4u);
    block->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(block->getBits() & 0x2u, 0x2u);
    // This pair is the default blend function, so bit 0x2 is cleared. The mask leaves out the
    // blend and cull bits that are still set from above.
    block->setBlendFunc(BlendFunc::DISABLE);
    EXPECT_EQ(block->getBits() & 0x2u, 0u);
}

TEST_F(StateBlocks, BindAppliesAndRestoreReturnsToDefaults) {
    auto* def = RenderState::StateBlock::_defaultState;
    // Puts GL in the state that the default block describes, so the changes seen after bind come
    // from the block.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    auto* block = RenderState::StateBlock::create();
    block->setCullFace(true);
    block->setCullFaceSide(GL_FRONT);
    block->setDepthFunction(GL_LEQUAL);
    block->bind();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint side = 0, func = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &side);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(side, GL_FRONT);
    EXPECT_EQ(func, GL_LEQUAL);
    // Binding records in the default block what now differs in GL: 0x4 for culling, 0x20 for the
    // depth function and 0x40 for the culled side. Restore relies on these bits to know what to
    // put back.
    EXPECT_EQ(def->getBits() & (0x4u | 0x20u | 0x40u), 0x4u | 0x20u | 0x40u);

    // The argument names the bits that may stay as they are. With 0, each of the three marked
    // settings returns to its default and its bit is cleared.
    RenderState::StateBlock::restore(0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    glGetIntegerv(GL_CULL_FACE_MODE, &side);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(side, GL_BACK);
    EXPECT_EQ(func, GL_LESS);
    EXPECT_EQ(def->getBits() & (0x4u | 0x20u | 0x40u), 0u);
}

class Programs : public GLFrameTest {};

// Each built-in is built when first asked for (a 2D scene uses a handful; building all thirty
// held tens of MB of the driver's compiler memory), and every one of them links.
TEST_F(Programs, TheCacheBuildsEachBuiltInOnFirstUseAndAllThirtyLink) {
    // Starts from a new cache, as programs built by other tests in the same process would spoil
    // the counts.
    GLProgramCache::destroyInstance();
    auto* cache = GLProgramCache::getInstance();
    EXPECT_EQ(cache->size(), 0u);
    GLProgram* first = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR), first);

    // A program built while another is in use leaves that one in use.
    GLProgram* flat = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    flat->use();
    // Builds the terrain program while flat is current, so that a build which leaves its own
    // program in use would be noticed.
    ASSERT_NE(cache->getGLProgram(GLProgram::SHADER_3D_TERRAIN), nullptr);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), flat->getProgram());

    // Thirty keys, three of which were built above. Arriving at a size of exactly 30 also shows
    // that the keys are distinct and that repeated requests add nothing.
    const char* const keys[] = {
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
        GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV,
        GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::SHADER_NAME_POSITION_COLOR_TEXASPOINTSIZE,
        GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, GLProgram::SHADER_NAME_POSITION_TEXTURE,
        GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR,
        GLProgram::SHADER_NAME_POSITION_U_COLOR, GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR,
        GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL, GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW,
        GLProgram::SHADER_UI_GRAY_SCALE, GLProgram::SHADER_NAME_LABEL_NORMAL, GLProgram::SHADER_NAME_LABEL_OUTLINE,
        GLProgram::SHADER_3D_POSITION, GLProgram::SHADER_3D_POSITION_TEXTURE, GLProgram::SHADER_3D_SKINPOSITION_TEXTURE,
        GLProgram::SHADER_3D_POSITION_NORMAL, GLProgram::SHADER_3D_POSITION_NORMAL_TEXTURE,
        GLProgram::SHADER_3D_SKINPOSITION_NORMAL_TEXTURE, GLProgram::SHADER_3D_POSITION_BUMPEDNORMAL_TEXTURE,
        GLProgram::SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE, GLProgram::SHADER_3D_PARTICLE_TEXTURE,
        GLProgram::SHADER_3D_PARTICLE_COLOR, GLProgram::SHADER_3D_SKYBOX, GLProgram::SHADER_3D_TERRAIN,
        GLProgram::SHADER_CAMERA_CLEAR};
    for (const char* key : keys) {
        GLProgram* p = cache->getGLProgram(key);
        ASSERT_NE(p, nullptr) << key;
        GLint linked = 0;
        glGetProgramiv(p->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << key;
        // A linked program keeps no shader object: one left attached holds its source and
        // compiled form in the driver for as long as the program lives.
        GLint attached = -1;
        // The count starts at -1 because 0 is the wanted answer, and a query that failed would
        // otherwise pass.
        glGetProgramiv(p->getProgram(), GL_ATTACHED_SHADERS, &attached);
        EXPECT_EQ(attached, 0) << key;
    }
    EXPECT_EQ(cache->size(), 30u);
    // A uniform the shader does not use would be dropped at linking, so finding it shows that the
    // lighting code is really compiled in.
    EXPECT_NE(cache->getGLProgram(GLProgram::SHADER_3D_POSITION_NORMAL)->getUniform("u_DirLightSourceColor"), nullptr);
    // An unknown key gives null and leaves no entry behind.
    EXPECT_EQ(cache->getGLProgram("NoSuchProgram"), nullptr);
    EXPECT_EQ(cache->size(), 30u);
}

TEST_F(Programs, ReloadingTheLitProgramsDeletesTheOldGLObjects) {
    auto* cache = GLProgramCache::getInstance();
    GLProgram* lit = cache->getGLProgram(GLProgram::SHADER_3D_POSITION_NORMAL_TEXTURE);
    GLProgram* flat = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    // The GL names are copied first, because reloading gives the same GLProgram object a new GL
    // program.
    const GLuint oldLit = lit->getProgram();
    const GLuint oldFlat = flat->getProgram();
    cache->reloadLightPrograms();
    // The object itself stays, so pointers held elsewhere remain valid across a reload.
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_3D_POSITION_NORMAL_TEXTURE), lit);
    EXPECT_NE(lit->getProgram(), 0u);
    // GL may give the new program the freed name. An existing program under the old name is
    // therefore a leak only when the lit program now has a different one.
    EXPECT_FALSE(glIsProgram(oldLit) && oldLit != lit->getProgram()) << "the old program leaked";
    // Programs without lighting are left alone by the reload and keep their GL name.
    EXPECT_EQ(flat->getProgram(), oldFlat);
    GLint linked = 0;
    glGetProgramiv(lit->getProgram(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
}

// The configuration's "config_file_loaded" event rebuilds the lit programs through the Director's
// event dispatcher; a cache destroyed while the Director lives is not called back any more.
TEST(ProgramReload, TheConfigurationEventRebuildsTheLitProgramsWithoutLeaking) {
    // This test does not use the GLFrameTest fixture, since it creates and ends its own Director.
    // It therefore asks for the GL context itself.
    sharedContext();
    // A Director left over from another test would be returned by getInstance, and its state would
    // mix into this one.
    ASSERT_EQ(Director::getInstanceIfExists(), nullptr);
    Director* director = Director::getInstance();
    director->getEventDispatcher()->setEnabled(true);  // as once a view is installed
    Configuration::getInstance()->gatherGPUInfo();
    // The cache may still hold entries from earlier tests, which could suppress calls that are
    // needed here.
    GL::resetStateCache();
    auto* cache = GLProgramCache::getInstance();
    GLProgram* lit = cache->getGLProgram(GLProgram::SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE);
    GLProgram* flat = cache->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    const GLuint oldLit = lit->getProgram(), oldFlat = flat->getProgram();
    const size_t built = cache->size();

    director->getEventDispatcher()->dispatchEvent(Configuration::getInstance()->getLoadedEvent());
    EXPECT_EQ(cache->getGLProgram(GLProgram::SHADER_3D_SKINPOSITION_BUMPEDNORMAL_TEXTURE), lit);
    // Here the name has to change, which makes the deletion check on the next line unambiguous.
    EXPECT_NE(lit->getProgram(), oldLit);
    EXPECT_FALSE(glIsProgram(oldLit)) << "the replaced program must be deleted, not forgotten";
    EXPECT_EQ(flat->getProgram(), oldFlat);
    EXPECT_EQ(cache->size(), built) << "a rebuild builds only what was built";

    // A new cache listens in place of the destroyed one: one event, one rebuild of its own.
    GLProgramCache::destroyInstance();
    auto* fresh = GLProgramCache::getInstance();
    GLProgram* freshLit = fresh->getGLProgram(GLProgram::SHADER_3D_POSITION_NORMAL);
    const GLuint before = freshLit->getProgram();
    // If the destroyed cache were still registered, this event would call into an object that no
    // longer exists.
    director->getEventDispatcher()->dispatchEvent(Configuration::getInstance()->getLoadedEvent());
    EXPECT_NE(freshLit->getProgram(), before);
    EXPECT_FALSE(glIsProgram(before));

    // end only asks for the shutdown; the purge happens in the next pass of the main loop, so both
    // calls are needed before the Director is gone.
    director->end();
    static_cast<DisplayLinkDirector*>(director)->mainLoop();  // purges, and the program cache with it
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
    // The purge deleted programs whose names the state cache may remember. Forgetting them keeps
    // the next test from skipping a call because of a recycled name.
    GL::resetStateCache();
}

TEST_F(Programs, ALinkFailureIsToldByItsStatus) {
    auto* p = new GLProgram();
    // The fragment stage reads a varying the vertex stage never writes with that type.
    ASSERT_TRUE(p->initWithByteArrays("attribute vec4 a_position; varying vec3 v; void main(){ v = a_position.xyz; "
                                      "gl_Position = a_position; }",
                                      "varying vec4 v; void main(){ gl_FragColor = v; }"));
    // Each stage compiles by itself, so the mismatch between vec3 and vec4 shows only when the two
    // are linked.
    EXPECT_FALSE(p->link());
    // After a failed link there are no uniforms to list, and the shader objects must be detached
    // just as after a successful one.
    EXPECT_TRUE(p->getUniforms().empty());
    GLint attached = -1;
    glGetProgramiv(p->getProgram(), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0);
    // Made with new and not held by the cache, so the test owns the reference and has to release
    // it.
    p->release();

    auto* bad = new GLProgram();
    // An undeclared name is a compile error, so this one already fails at initialization and never
    // gets as far as linking.
    EXPECT_FALSE(bad->initWithByteArrays("void main(){ gl_Position = undefinedThing; }", "void main(){}"));
    bad->release();
}

TEST_F(Programs, UserUniformsAreListedByBareNameAndBuiltInsAreNot) {
    auto* p = new GLProgram();
    // QL_MVPMatrix is used without being declared, so its declaration has to be added by
    // GLProgram. Using u_lights[3] keeps the last element active, as a driver may otherwise report
    // a shorter array.
    ASSERT_TRUE(p->initWithByteArrays("attribute vec4 a_position; uniform vec3 u_lights[4]; uniform vec4 QL_mine; void "
                                      "main(){ gl_Position = QL_MVPMatrix * a_position + vec4(u_lights[3], 0.0) + "
                                      "QL_mine; }",
                                      "void main(){ gl_FragColor = vec4(1.0); }",
                                      "HAS_A;HAS_B 2"));
    ASSERT_TRUE(p->link());
    p->updateUniforms();
    // GL reports an array uniform as u_lights[0]. The list drops the suffix, so callers look it up
    // by the name written in the shader.
    const UniformInfo* u = p->getUniform("u_lights");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->size, 4);
    EXPECT_EQ(u->type, static_cast<GLenum>(GL_FLOAT_VEC3));
    // The QL_ prefix alone keeps a uniform out of the user list, even when it is declared by the
    // shader and not a known built-in.
    EXPECT_EQ(p->getUniform("QL_mine"), nullptr);
    EXPECT_EQ(p->getUniforms().size(), 1u);
    EXPECT_NE(p->getBuiltinUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), -1);
    // The shader does not use the time uniform, so it has no location.
    EXPECT_EQ(p->getBuiltinUniformLocation(GLProgram::UNIFORM_TIME), -1);
    // Definitions are separated by semicolons and each becomes a line of its own; a name may carry
    // a value after a space.
    EXPECT_EQ(GLProgram::formatDefines("HAS_A;HAS_B 2"), "#define HAS_A\n#define HAS_B 2\n");
    EXPECT_EQ(GLProgram::formatDefines(""), "");
    p->release();
}

TEST_F(Programs, TheValueCacheUploadsOnlyChangedValues) {
    GLProgram* p = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
    p->use();
    const GLint loc = p->getUniformLocationForName("u_color");
    ASSERT_GE(loc, 0);
    const float v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The size is in bytes, so 16 covers four floats. The result says whether the value differs
    // from the stored copy and needs uploading.
    EXPECT_TRUE(p->updateUniformLocation(loc, v, 16));
    EXPECT_FALSE(p->updateUniformLocation(loc, v, 16));
    // Only 16 bytes are stored so far, so 32 cannot be compared in full and count as changed, even
    // though the first half matches.
    EXPECT_TRUE(p->updateUniformLocation(loc, v, 32)) << "a shorter stored copy never counts as equal";
    // The stored copy now has 32 bytes, and the first 16 equal the request, so a shorter request
    // can still match.
    EXPECT_FALSE(p->updateUniformLocation(loc, v, 16));
    // Location -1 means the uniform does not exist, so nothing needs uploading.
    EXPECT_FALSE(p->updateUniformLocation(-1, v, 16));

    p->setUniformLocationWith4f(loc, 0.25f, 0.5f, 0.75f, 1);
    float back[4] = {};
    glGetUniformfv(p->getProgram(), loc, back);
    EXPECT_FLOAT_EQ(back[2], 0.75f);
    glUniform4f(loc, 0, 0, 0, 0);  // behind the cache's back
    // The stored copy still says 0.25, 0.5, 0.75, 1, so the call is skipped and the zeros written
    // directly remain.
    p->setUniformLocationWith4f(loc, 0.25f, 0.5f, 0.75f, 1);
    glGetUniformfv(p->getProgram(), loc, back);
    EXPECT_FLOAT_EQ(back[2], 0.0f) << "an unchanged value must not be uploaded again";
}

class ProgramStates : public GLFrameTest {};

TEST_F(ProgramStates, SamplersGetUnitsFromFourAndClonesKeepThem) {
    GLProgram* terrain = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_3D_TERRAIN);
    GLProgramState* state = GLProgramState::create(terrain);
    ASSERT_NE(state, nullptr);
    // A sampler gets the next free unit when first set, starting at 4. Setting it again replaces
    // the texture but keeps the unit, so u_texture0 stays at 4 and u_texture1 at 5.
    state->setUniformTexture("u_texture0", 11u);
    state->setUniformTexture("u_texture1", 12u);
    state->setUniformTexture("u_texture0", 13u);
    EXPECT_EQ(state->getTextureUnit("u_texture0"), 4);
    EXPECT_EQ(state->getTextureUnit("u_texture1"), 5);
    // The clone takes over both assignments and the next free unit, so its new sampler gets 6.
    // From then on the two are independent, and the original knows no unit for it.
    GLProgramState* copy = state->clone();
    copy->setUniformTexture("u_lightMap", 14u);
    EXPECT_EQ(copy->getTextureUnit("u_lightMap"), 6);
    EXPECT_EQ(state->getTextureUnit("u_lightMap"), -1);

    // getOrCreate shares one state per program, whereas create makes a new one at each call, for
    // users that need their own values.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(terrain), GLProgramState::getOrCreateWithGLProgram(terrain));
    EXPECT_NE(GLProgramState::create(terrain), GLProgramState::create(terrain));
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("Nope"), nullptr);
}

TEST_F(ProgramStates, ASamplerPastTheLastTextureUnitIsRefused) {
    // Units 4 to 15 serve twelve samplers; a thirteenth would be bound to unit 16, which the
    // state cache does not have.
    std::string fragment = "precision mediump float;";
    // Adding up a sample from each texture keeps all thirteen samplers in use; the linker could
    // drop an unused one and it would not be listed.
    std::string sum = "vec4(0.0)";
    for (int i = 0; i < 13; ++i) {
        fragment += " uniform sampler2D u_s" + std::to_string(i) + ";";
        sum += " + texture2D(u_s" + std::to_string(i) + ", vec2(0.5))";
    }
    fragment += " void main(){ gl_FragColor = " + sum + "; }";
    auto* p = new GLProgram();
    ASSERT_TRUE(p->initWithByteArrays("attribute vec4 a_position; void main(){ gl_Position = a_position; }",
                                      fragment.c_str()));
    ASSERT_TRUE(p->link());
    p->updateUniforms();
    GLProgramState* state = GLProgramState::create(p);
    ASSERT_NE(state, nullptr);
    ::testing::internal::CaptureStdout();
    // Units follow the order of the calls: u_s0 gets 4, u_s1 gets 5, and u_s11 gets 15. Nothing is
    // left for u_s12, which is logged and stays without a unit.
    for (int i = 0; i < 13; ++i) state->setUniformTexture("u_s" + std::to_string(i), 20u + static_cast<GLuint>(i));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(state->getTextureUnit("u_s11"), 15);
    EXPECT_EQ(state->getTextureUnit("u_s12"), -1);
    EXPECT_NE(log.find("no texture unit left for sampler u_s12"), std::string::npos) << log;
    state->setUniformTexture("u_s3", 40u);  // a sampler with a unit keeps it
    // The fourth sampler has unit 4 + 3 = 7. Having run out of units does not stop a sampler that
    // owns one from changing its texture.
    EXPECT_EQ(state->getTextureUnit("u_s3"), 7);
    // Uniforms are uploaded to the current program, so it has to be in use before they are
    // applied.
    p->use();
    state->applyUniforms();  // binds units 4 to 15 only
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    p->release();
}

TEST_F(ProgramStates, TheCacheHoldsTheOnlyReferenceToOneStatePerProgram) {
    GLProgram* plain = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    GLProgram* other = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    GLProgramState* shared = GLProgramStateCache::getInstance()->getGLProgramState(plain);
    ASSERT_NE(shared, nullptr);
    // A count of one means the cache alone owns the state, so draining an autorelease pool cannot
    // change its lifetime.
    EXPECT_EQ(shared->getReferenceCount(), 1u);  // nothing left for a pool to drop
    EXPECT_EQ(GLProgramStateCache::getInstance()->getGLProgramState(plain), shared);
    EXPECT_NE(GLProgramStateCache::getInstance()->getGLProgramState(other), shared);
    // After the teardown a program seen before gets a new state; a kept one outlives the cache.
    shared->retain();
    GLProgramStateCache::destroyInstance();
    // The extra retain made it two; destroying the cache gave back its own reference and left the
    // test's.
    EXPECT_EQ(shared->getReferenceCount(), 1u);
    GLProgramState* fresh = GLProgramStateCache::getInstance()->getGLProgramState(plain);
    // The old state is still alive here, so its address cannot have been reused and the comparison
    // of pointers means something.
    EXPECT_NE(fresh, shared);
    EXPECT_EQ(fresh->getReferenceCount(), 1u);
    shared->release();
}

TEST_F(ProgramStates, UniformValuesReachTheProgramWhenApplied) {
    GLProgram* p = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
    GLProgramState* state = GLProgramState::create(p);
    // Only u_color is counted; the built-in uniforms are handled apart from the user's values.
    EXPECT_EQ(state->getUniformCount(), 1);
    state->setUniformVec4("u_color", Vec4(0.5f, 0.25f, 1, 1));
    state->setUniformFloat("u_missing", 1);  // a warning, nothing else
    // Setting a value only stores it in the state. Apply makes the program current and uploads,
    // which is why the value can be read back from GL afterwards.
    state->apply(Mat4());
    float back[4] = {};
    glGetUniformfv(p->getProgram(), p->getUniformLocationForName("u_color"), back);
    EXPECT_FLOAT_EQ(back[0], 0.5f);
    EXPECT_FLOAT_EQ(back[1], 0.25f);

    ThrowingAssertions assertions;
    // The shader declares u_color as a vec4, so setting a single float fails the type check.
    EXPECT_THROW(state->setUniformFloat("u_color", 1), AssertionFailure);
    EXPECT_EQ(assertions.lastMessage(), "Wrong type: expecting GL_FLOAT");
}

class Buffers : public GLFrameTest {};

TEST_F(Buffers, UpdatesAreClampedIntoTheBufferAndEmptyOnesAreRefused) {
    // Ten vertices of 4 bytes each, so 40 bytes in all. Counts and start positions below are in
    // vertices, not bytes.
    VertexBuffer* vb = VertexBuffer::create(4, 10, GL_DYNAMIC_DRAW);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->getSize(), 40);
    const uint32_t data[4] = {1, 2, 3, 4};
    // A negative start is moved to 0 and the count is kept.
    EXPECT_TRUE(vb->updateVertices(data, 4, -3));  // written at 0..3
    // 8 + 4 would end at 12, so only the two vertices that fit below 10 are written.
    EXPECT_TRUE(vb->updateVertices(data, 4, 8));   // cut to 8..9
    EXPECT_FALSE(vb->updateVertices(data, 0, 0));
    EXPECT_FALSE(vb->updateVertices(nullptr, 2, 0));
    // Begin at or past the end: nothing left to write, no zero-sized upload.
    EXPECT_FALSE(vb->updateVertices(data, 2, 10));
    EXPECT_FALSE(vb->updateVertices(data, 2, 12));
    // The clamped and refused updates must not leave a GL error, which an upload outside the
    // buffer would.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    IndexBuffer* ib = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_UINT_32, 6);
    ASSERT_NE(ib, nullptr);
    EXPECT_EQ(ib->getSizePerIndex(), 4);
    // Indices follow the same clamping: from 4 only two of the four fit into a buffer of six.
    EXPECT_TRUE(ib->updateIndices(data, 4, 4));
    // Position 6 is already the end, so nothing is left to write and the call fails.
    EXPECT_FALSE(ib->updateIndices(data, 1, 6));
    // Creation refuses an element count or element size of zero and gives null, so callers have to
    // check the result.
    EXPECT_EQ(IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16, 0), nullptr);
    EXPECT_EQ(VertexBuffer::create(0, 3), nullptr);
    EXPECT_EQ(VertexBuffer::create(12, -1), nullptr) << "a negative count would reach glBufferData as a huge size";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ConfigurationTest, KnowsNothingOfTheGPUUntilProbedThenReadsItsExtensions) {
    // The configuration is a shared instance that another test may already have probed, so a new
    // one is needed to see the state before probing.
    Configuration::destroyInstance();
    Configuration* conf = Configuration::getInstance();
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
    EXPECT_FALSE(conf->supportsPVRTC());
    EXPECT_FALSE(conf->supportsShareableVAO());
    const std::string info = conf->getInfo();
    for (const char* key : {"quillon.x.version", "quillon.x.compiled_with_profiler",
                            "quillon.x.compiled_with_gl_state_cache", "quillon.x.build_type"})
        EXPECT_NE(info.find(key), std::string::npos) << key;
    // Entries about the GPU appear only after probing, so an early reader gets the library's own
    // entries and nothing that looks like a measured value.
    EXPECT_EQ(info.find("gl."), std::string::npos);
    const Value sixty(60);
    // The key is not set, so the value passed as the default comes back.
    EXPECT_EQ(conf->getValue("quillon.x.fps", sixty).asInt(), 60);

    // Probing asks GL for its limits and extensions, which needs a current context.
    sharedContext();
    conf->gatherGPUInfo();
    EXPECT_GT(conf->getMaxTextureSize(), 0);
    EXPECT_TRUE(conf->supportsNPOT());
    EXPECT_FALSE(conf->supportsETC());
    EXPECT_FALSE(conf->supportsS3TC());
    // Compared with the extension check and not with a fixed answer, since it depends on the
    // driver.
    EXPECT_EQ(conf->supportsShareableVAO(), conf->checkForGLExtension("vertex_array_object"));
    EXPECT_EQ(conf->supportsBGRA8888(), conf->checkForGLExtension("GL_IMG_texture_format_BGRA888"));
    EXPECT_NE(conf->getInfo().find("gl.renderer"), std::string::npos);
    EXPECT_EQ(conf->getMaxDirectionalLights(), 1);
}
