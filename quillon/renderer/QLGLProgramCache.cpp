/*
 * Keeps the engine's built-in shader programs in one shared table and builds each the first time
 * its key is asked for. A lookup goes from the key string to the stored program or, failing that,
 * to a type number, which selects the shader sources to compile, link and store. The type enum,
 * the key table and the build switch therefore have to agree. Five lit programs have the
 * configured light counts compiled in as macros; a configuration event rebuilds those already
 * built inside the same objects, so pointers handed out earlier stay valid. The table holds one
 * reference to each program and drops it when the cache is destroyed.
 */
#include "quillon/renderer/QLGLProgramCache.h"

#include <new>

#include "quillon/base/QLConfiguration.h"
#include "quillon/base/QLConsole.h"
#include "quillon/base/QLDirector.h"
#include "quillon/base/QLEventDispatcher.h"
#include "quillon/base/QLEventListenerCustom.h"
#include "quillon/renderer/QLGLProgram.h"
#include "quillon/renderer/QLGLStateCache.h"
#include "quillon/renderer/QLShaders.h"

NS_QL_BEGIN

namespace {

// The values index the key table in keyFor and are written as plain numbers in
// loadDefaultGLPrograms, so inserting or moving an entry means changing both. kMaxType must stay
// last: it is the table size and the bound of the search in getGLProgram.
enum {
    kPositionTextureColor,
    kPositionTextureColor_noMVP,
    kPositionTextureColorAlphaTest,
    kPositionTextureColorAlphaTestNoMV,
    kPositionColor,
    kPositionColorTextureAsPointsize,
    kPositionColor_noMVP,
    kPositionTexture,
    kPositionTexture_uColor,
    kPositionTextureA8Color,
    kPosition_uColor,
    kPositionLengthTexureColor,
    kLabelDistanceFieldNormal,
    kLabelDistanceFieldGlow,
    kUIGrayScale,
    kLabelNormal,
    kLabelOutline,
    k3DPosition,
    k3DPositionTexture,
    k3DSkinPositionTexture,
    k3DPositionNormal,
    k3DPositionNormalTexture,
    k3DSkinPositionNormalTexture,
    k3DPositionBumpedNormalTexture,
    k3DSkinPositionBumpedNormalTexture,
    k3DParticleTexture,
    k3DParticleColor,
    k3DSkyBox,
    k3DTerrain,
    kCameraClear,
    kMaxType,
};

// Takes a type from 0 to kMaxType - 1 and does no range check.
const char* keyFor(int type) {
    // Entries stand in enum order, so keys[4] is the key of kPositionColor. An entry left out at
    // the end would be a null pointer, which getGLProgram would then compare with a string. Being
    // local, the table is filled on the first call rather than at program start.
    static const char* const keys[kMaxType] = {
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
    return keys[type];
}

GLProgramCache* s_sharedGLProgramCache = nullptr;

}  // namespace

// Creates the cache on first use. The result is null if the allocation fails, and the next call
// then tries again.
GLProgramCache* GLProgramCache::getInstance() {
    if (!s_sharedGLProgramCache) {
        s_sharedGLProgramCache = new (std::nothrow) GLProgramCache();
        if (s_sharedGLProgramCache && !s_sharedGLProgramCache->init()) QL_SAFE_DELETE(s_sharedGLProgramCache);
    }
    return s_sharedGLProgramCache;
}

void GLProgramCache::destroyInstance() { QL_SAFE_RELEASE_NULL(s_sharedGLProgramCache); }

GLProgramCache::GLProgramCache() {}

// Asks for the Director only if it exists, so that tearing down the cache does not create one. The
// listener's callback holds a bare pointer to this cache, so it has to leave the dispatcher before
// the cache goes.
GLProgramCache::~GLProgramCache() {
    if (_lightListener) {
        Director* director = Director::getInstanceIfExists();
        if (EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr)
            dispatcher->removeEventListener(_lightListener);
        // Balances the retain in init, and is needed even when there is no dispatcher left to
        // remove the listener from.
        _lightListener->release();
    }
    // Gives up the reference each program was created with; a program that someone else has
    // retained lives on.
    for (auto& e : _programs) e.second->release();
}

bool GLProgramCache::init() {
    // The built-ins are built when first asked for: all thirty built up front took the demo's
    // default scene (heaptrack, peak resident size) to a heap peak of 43.5 MB against 21.6 MB and
    // 103.0 MiB resident against 100.7, its text scene to 114.2 MiB against 106.0: the GL
    // driver's compiler memory for programs a 2D scene never draws with.
    // The lit programs follow the configuration's light counts when it reports a loaded file.
    Director* director = Director::getInstanceIfExists();
    // Without a running Director no listener is registered, and lit programs then keep the light
    // counts they were built with until reloadLightPrograms is called directly.
    if (EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr) {
        _lightListener = EventListenerCustom::create("config_file_loaded",
                                                     [this](EventCustom*) { reloadLightPrograms(); });
        if (_lightListener) {
            // The cache's own reference keeps the pointer usable until the destructor, whatever
            // the dispatcher does with its own.
            _lightListener->retain();
            dispatcher->addEventListenerWithFixedPriority(_lightListener, -1);
        }
    }
    return true;
}

// Builds whatever is still missing; types already in the table are returned untouched by
// buildDefaultGLProgram. The list names each type from 0 to 29 once, so a new type has to be added
// here to be included.
void GLProgramCache::loadDefaultGLPrograms() {
    static const int order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 25, 27, 28, 29};
    // Must outlive the loop: the driver's shader compiler is let go once when the batch ends, not
    // after each of up to thirty links.
    GLProgram::CompilerBatch batch;
    for (int type : order) buildDefaultGLProgram(type);
}

// Returns the stored program or builds and stores a new one, whose initial reference passes to the
// table; callers get a pointer without a reference of their own. If the allocation fails, nothing
// is stored and a later request tries again.
GLProgram* GLProgramCache::buildDefaultGLProgram(int type) {
    auto it = _programs.find(keyFor(type));
    if (it != _programs.end()) return it->second;
    auto* p = new (std::nothrow) GLProgram();
    if (!p) return nullptr;
    // Built in the middle of someone's drawing: the program in use stays in use. Asked of GL, not
    // of the state cache, whose program may have been deleted since; one deleted while in use
    // goes once it is replaced, and cannot be put back.
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    loadDefaultGLProgram(p, type);
    const GLuint previous = static_cast<GLuint>(inUse);
    // If program 7 was in use and still exists, 7 is bound again; if none was in use, or its name
    // is no longer a program, 0 is bound. Going through GL::useProgram keeps the state cache in
    // step with GL.
    GL::useProgram(previous != 0 && glIsProgram(previous) ? previous : 0);
    _programs.emplace(keyFor(type), p);
    return p;
}

// Fills an empty program object: picks the sources for the type, compiles them, then links and
// looks up the uniforms. It serves first builds and light reloads alike, so p must hold no GL
// objects on entry.
void GLProgramCache::loadDefaultGLProgram(GLProgram* p, int type) {
    using namespace shaders;
    const std::string lights = getShaderMacrosForLight();
    // The bumped types use the same sources as the plain normal-textured ones; this extra macro is
    // the only difference.
    const std::string bump = lights + "\n#define USE_NORMAL_MAPPING 1 \n";
    switch (type) {
        case kPositionTextureColor: p->initWithByteArrays(positionTextureColor_vert, positionTextureColor_frag); break;
        case kPositionTextureColor_noMVP:
            p->initWithByteArrays(positionTextureColor_noMVP_vert, positionTextureColor_frag);
            break;
        case kPositionTextureColorAlphaTest:
            p->initWithByteArrays(positionTextureColor_vert, positionTextureColorAlphaTest_frag);
            break;
        case kPositionTextureColorAlphaTestNoMV:
            p->initWithByteArrays(positionTextureColor_noMVP_vert, positionTextureColorAlphaTest_frag);
            break;
        case kPositionColor: p->initWithByteArrays(positionColor_vert, positionColor_frag); break;
        case kPositionColorTextureAsPointsize:
            p->initWithByteArrays(positionColorTextureAsPointsize_vert, positionColor_frag);
            break;
        case kPositionColor_noMVP: p->initWithByteArrays(positionTextureColor_noMVP_vert, positionColor_frag); break;
        case kPositionTexture: p->initWithByteArrays(positionTexture_vert, positionTexture_frag); break;
        case kPositionTexture_uColor: p->initWithByteArrays(positionTexture_vert, positionTexture_uColor_frag); break;
        case kPositionTextureA8Color:
            p->initWithByteArrays(positionTextureColor_vert, positionTextureA8Color_frag);
            break;
        case kPosition_uColor:
            p->initWithByteArrays(position_uColor_vert, positionColor_frag);
            // Has to come between compiling and linking, because GL applies attribute bindings
            // only at link time.
            p->bindAttribLocation("aVertex", GLProgram::VERTEX_ATTRIB_POSITION);
            break;
        case kPositionLengthTexureColor:
            p->initWithByteArrays(positionColorLengthTexture_vert, positionColorLengthTexture_frag);
            break;
        case kLabelDistanceFieldNormal:
            p->initWithByteArrays(positionTextureColor_vert, labelDistanceFieldNormal_frag);
            break;
        case kLabelDistanceFieldGlow:
            p->initWithByteArrays(positionTextureColor_vert, labelDistanceFieldGlow_frag);
            break;
        case kUIGrayScale: p->initWithByteArrays(positionTextureColor_noMVP_vert, grayScale_frag); break;
        case kLabelNormal: p->initWithByteArrays(positionTextureColor_vert, labelNormal_frag); break;
        case kLabelOutline: p->initWithByteArrays(positionTextureColor_vert, labelOutline_frag); break;
        case k3DPosition: p->initWithByteArrays(position3D_vert, color3D_frag); break;
        case k3DPositionTexture: p->initWithByteArrays(position3D_vert, colorTexture3D_frag); break;
        case k3DSkinPositionTexture: p->initWithByteArrays(skinPosition3D_vert, colorTexture3D_frag); break;
        case k3DPositionNormal:
            // The macros go in front of both sources so the two stages agree on the light counts.
            // The joined strings are temporaries that live until the call returns, so the pointers
            // are good only for its duration.
            p->initWithByteArrays((lights + positionNormalTexture3D_vert).c_str(), (lights + colorNormal3D_frag).c_str());
            break;
        case k3DPositionNormalTexture:
            p->initWithByteArrays((lights + positionNormalTexture3D_vert).c_str(),
                                  (lights + colorNormalTexture3D_frag).c_str());
            break;
        case k3DSkinPositionNormalTexture:
            p->initWithByteArrays((lights + skinPositionNormalTexture3D_vert).c_str(),
                                  (lights + colorNormalTexture3D_frag).c_str());
            break;
        case k3DPositionBumpedNormalTexture:
            p->initWithByteArrays((bump + positionNormalTexture3D_vert).c_str(),
                                  (bump + colorNormalTexture3D_frag).c_str());
            break;
        case k3DSkinPositionBumpedNormalTexture:
            p->initWithByteArrays((bump + skinPositionNormalTexture3D_vert).c_str(),
                                  (bump + colorNormalTexture3D_frag).c_str());
            break;
        case k3DParticleTexture: p->initWithByteArrays(particle3D_vert, particleTexture3D_frag); break;
        case k3DParticleColor: p->initWithByteArrays(particle3D_vert, particleColor3D_frag); break;
        case k3DSkyBox: p->initWithByteArrays(skybox_vert, skybox_frag); break;
        case k3DTerrain: p->initWithByteArrays(terrain_vert, terrain_frag); break;
        case kCameraClear: p->initWithByteArrays(cameraClear_vert, cameraClear_frag); break;
        // Returns before the link, since no shaders were compiled for an unknown type.
        default: log("quillon: %s:%d, error shader type", "loadDefaultGLProgram", __LINE__); return;
    }
    // The order matters: uniform locations exist only once the program has been linked.
    p->link();
    p->updateUniforms();
    QL_CHECK_GL_ERROR();
}

// Rebuilds in place, so the table entry and pointers held elsewhere still refer to the same
// object. The list has to name each type whose case in loadDefaultGLProgram uses the light macros;
// one left out would keep its old counts after a configuration load.
void GLProgramCache::reloadLightPrograms() {
    static const int lit[] = {k3DPositionNormal, k3DPositionNormalTexture, k3DSkinPositionNormalTexture,
                              k3DPositionBumpedNormalTexture, k3DSkinPositionBumpedNormalTexture};
    GLProgram::CompilerBatch batch;
    for (int type : lit) {
        // One not built yet is built with the new counts when first asked for.
        auto it = _programs.find(keyFor(type));
        if (it == _programs.end()) continue;
        GLProgram* p = it->second;
        // Delete the old program and shaders first: forgetting them would leak them per reload.
        p->deleteGLObjects();
        p->reset();
        loadDefaultGLProgram(p, type);
    }
}

// Looks in the table first, then compares the key with the thirty built-in ones and builds the
// match. An unknown key gives null. The caller does not own the result.
GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    auto it = _programs.find(key);
    if (it != _programs.end()) return it->second;
    for (int type = 0; type < kMaxType; ++type) {
        if (key == keyFor(type)) return buildDefaultGLProgram(type);
    }
    return nullptr;
}

// Reads the counts at the time of the call, so a program keeps the values that were current when
// it was built. Each define starts and ends with a newline and so stays on its own line wherever
// the text is joined to a source.
std::string GLProgramCache::getShaderMacrosForLight() const {
    char def[256];
    auto* conf = Configuration::getInstance();
    // The fixed text is 98 characters and an int prints as at most 11, so the longest result is 98
    // + 33 = 131 characters, well inside the buffer.
    snprintf(def, sizeof(def) - 1,
             "\n#define MAX_DIRECTIONAL_LIGHT_NUM %d \n"
             "\n#define MAX_POINT_LIGHT_NUM %d \n"
             "\n#define MAX_SPOT_LIGHT_NUM %d \n",
             conf->getMaxDirectionalLights(), conf->getMaxPointLights(), conf->getMaxSpotLights());
    return def;
}

NS_QL_END
