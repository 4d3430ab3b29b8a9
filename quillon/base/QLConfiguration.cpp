/*
 * Collects engine settings and GPU capabilities in one shared object. getInstance creates it and
 * init stores the values known without a GPU, so it can exist before a GL context does.
 * gatherGPUInfo later fills the capability fields and copies them to gl.* keys of _valueDict,
 * apart from buffer mapping. Until then those keys are absent and the support flags are false.
 */
#include "quillon/base/QLConfiguration.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <new>

#include "quillon/base/QLEventCustom.h"
#include "quillon/base/QLMacros.h"
#include "quillon/base/QLScriptSupport.h"

#ifndef GL_MAX_SAMPLES
#define GL_MAX_SAMPLES 0x8D57
#endif

NS_QL_BEGIN

Configuration* Configuration::s_sharedConfiguration = nullptr;

// The event belongs to this object: the destructor deletes it, so getLoadedEvent only lends it.
Configuration::Configuration() : _loadedEvent(new EventCustom("config_file_loaded")) {}

Configuration::~Configuration() { delete _loadedEvent; }

Configuration* Configuration::getInstance() {
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new (std::nothrow) Configuration();
        if (s_sharedConfiguration) s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void Configuration::destroyInstance() { QL_SAFE_RELEASE_NULL(s_sharedConfiguration); }

bool Configuration::init() {
    _valueDict["quillon.x.version"] = Value(engineVersion());
    _valueDict["quillon.x.compiled_with_profiler"] = Value(false);
    _valueDict["quillon.x.compiled_with_gl_state_cache"] = Value(true);
#if defined(QUILLON_RELEASE_BUILD)
    _valueDict["quillon.x.build_type"] = Value("RELEASE");
#else
    _valueDict["quillon.x.build_type"] = Value("DEBUG");
#endif
    return true;
}

namespace {
std::string glText(GLenum name) {
    const char* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on an error, and a std::string must not be built from null.
    return s ? s : "";
}
}  // namespace

void Configuration::gatherGPUInfo() {
    _valueDict["gl.vendor"] = Value(glText(GL_VENDOR));
    _valueDict["gl.renderer"] = Value(glText(GL_RENDERER));
    _valueDict["gl.version"] = Value(glText(GL_VERSION));
    // Kept as a pointer to the GL's own string, not copied. It has to be set before the checks
    // below, since checkForGLExtension answers false while it is null.
    _glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    _valueDict["gl.max_texture_size"] = Value(_maxTextureSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &_maxTextureUnits);
    _valueDict["gl.max_texture_units"] = Value(_maxTextureUnits);
    // A failed query leaves the field as it was, 0 on the first probe. Its error is drained below
    // so that it is not still pending when QL_CHECK_GL_ERROR runs.
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamplesAllowed);
    // ES 2 has no GL_MAX_SAMPLES without the multisample extension; the query then fails.
    while (glGetError() != GL_NO_ERROR) {}
    _valueDict["gl.max_samples_allowed"] = Value(_maxSamplesAllowed);

    // What the driver lists is stored even though supportsETC and supportsS3TC answer false, so
    // the dictionary can say true where the getter says false.
    _supportsETC1 = checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    _valueDict["gl.supports_ETC1"] = Value(_supportsETC1);
    _supportsS3TC = checkForGLExtension("GL_EXT_texture_compression_s3tc");
    _valueDict["gl.supports_S3TC"] = Value(_supportsS3TC);
    _supportsATITC = checkForGLExtension("GL_AMD_compressed_ATC_texture");
    _valueDict["gl.supports_ATITC"] = Value(_supportsATITC);
    _supportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    _valueDict["gl.supports_PVRTC"] = Value(_supportsPVRTC);
    // No query is needed: ES 2 accepts such textures in its core, though only with clamp-to-edge
    // wrapping and without mipmaps.
    _supportsNPOT = true;
    _valueDict["gl.supports_NPOT"] = Value(_supportsNPOT);
    // A substring test: the name with three eights also matches the one with four.
    _supportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    _valueDict["gl.supports_BGRA8888"] = Value(_supportsBGRA8888);
    _supportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    _valueDict["gl.supports_discard_framebuffer"] = Value(_supportsDiscardFramebuffer);
    // Without its prefix the name matches every vendor's form, such as GL_OES_vertex_array_object.
    _supportsShareableVAO = checkForGLExtension("vertex_array_object");
    _valueDict["gl.supports_vertex_array_object"] = Value(_supportsShareableVAO);
    // Has no dictionary key; it is read through supportsMapBuffer, which also honours
    // _plainBuffersForced.
    _supportsMapBuffer = checkForGLExtension("GL_OES_mapbuffer");
    QL_CHECK_GL_ERROR();
}

bool Configuration::checkForGLExtension(const std::string& searchName) const {
    return _glExtensions && strstr(_glExtensions, searchName.c_str()) != nullptr;
}

const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _valueDict.find(key);
    return it != _valueDict.end() ? it->second : defaultValue;
}

const Value& Configuration::getValue(const std::string& key) const {
    // Static because a reference to it is returned; a local would be gone by then.
    static const Value null;
    return getValue(key, null);
}


std::string Configuration::getInfo() const { return Value(_valueDict).getDescription(); }

NS_QL_END
