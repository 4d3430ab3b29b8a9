#pragma once
// quillon::Configuration: what the GPU can do (probed once per installed GL view) and the
// engine's dictionary of values keyed by text. Engine thread only; the texture loader thread
// only reads the capability flags, which are written during gatherGPUInfo.
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/base/QLValue.h"

NS_QL_BEGIN

class EventCustom;

class Configuration : public Ref {
public:
    static Configuration* getInstance();
    static void destroyInstance();

    ~Configuration() override;

    bool init();
    // Probes the GPU; requires a current GL context.
    void gatherGPUInfo();

    bool checkForGLExtension(const std::string& searchName) const;
    // The stored value, or `defaultValue` itself (which must outlive the use) when the key is absent.
    const Value& getValue(const std::string& key, const Value& defaultValue) const;
    const Value& getValue(const std::string& key) const;
    // The dictionary printed as a map value.
    std::string getInfo() const;

    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    // No ETC1 or S3TC sampling on this platform, whatever the driver lists.
    bool supportsETC() const { return false; }
    bool supportsS3TC() const { return false; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return _supportsShareableVAO && !_plainBuffersForced; }
    // True when write-only buffer mapping (GL_OES_mapbuffer) is there; the VAO path maps its
    // vertex buffers then, and uploads with glBufferSubData otherwise.
    bool supportsMapBuffer() const { return _supportsMapBuffer && !_plainBuffersForced; }
    // Forces the plain-buffer path (no vertex array objects, no buffer mapping) whatever the
    // GPU offers; set it before the renderer and atlases create their buffers.
    void setPlainBuffersForced(bool forced) { _plainBuffersForced = forced; }
    bool isPlainBuffersForced() const { return _plainBuffersForced; }

    int getMaxDirectionalLights() const { return _maxDirLightInShader; }
    int getMaxPointLights() const { return _maxPointLightInShader; }
    int getMaxSpotLights() const { return _maxSpotLightInShader; }
    int getAnimationQuality3D() const { return _animate3DQuality; }

    // The "config_file_loaded" event (nothing dispatches it in this system).
    EventCustom* getLoadedEvent() const { return _loadedEvent; }

protected:
    Configuration();

    int _maxTextureSize = 0;
    bool _supportsPVRTC = false;
    bool _supportsETC1 = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsNPOT = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    bool _supportsMapBuffer = false;
    bool _plainBuffersForced = false;
    int _maxSamplesAllowed = 0;
    int _maxTextureUnits = 0;
    const char* _glExtensions = nullptr;
    int _maxDirLightInShader = 1;
    int _maxPointLightInShader = 1;
    int _maxSpotLightInShader = 1;
    int _animate3DQuality = 1;
    ValueMap _valueDict;
    EventCustom* _loadedEvent = nullptr;

    static Configuration* s_sharedConfiguration;
};

NS_QL_END
