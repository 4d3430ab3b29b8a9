#pragma once
// quillon::GLProgramCache: the thirty built-in shader programs by key, compiled and linked on
// first use. The five lit programs are rebuilt in place when the configuration announces
// "config_file_loaded". Engine thread only.
#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class EventListenerCustom;
class GLProgram;

class GLProgramCache : public Ref {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    GLProgramCache();
    ~GLProgramCache() override;

    bool init();
    // Builds every built-in not built yet.
    void loadDefaultGLPrograms();
    void loadDefaultGLProgram(GLProgram* program, int type);
    // Deletes the built lit programs' GL objects and builds them again with the current light counts.
    void reloadLightPrograms();
    // A built-in key builds its program on the first call; nullptr for a key the cache does not know.
    GLProgram* getGLProgram(const std::string& key);
    std::string getShaderMacrosForLight() const;
    // The programs built so far.
    size_t size() const { return _programs.size(); }

private:
    GLProgram* buildDefaultGLProgram(int type);

    std::unordered_map<std::string, GLProgram*> _programs;
    // Held so the destructor can take it out of the dispatcher: a cache destroyed while the
    // Director lives must not be called back by its listener.
    EventListenerCustom* _lightListener = nullptr;
};

NS_QL_END
