#pragma once
// quillon::GLProgramStateCache: one shared GLProgramState per GLProgram, so nodes drawn with
// the same program and no uniforms of their own share one state (and batch).
#include "quillon/base/QLMap.h"
#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class GLProgram;
class GLProgramState;

class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();

    // The cached state of the program, made (and held only by the cache) on first request;
    // null when it cannot be made.
    GLProgramState* getGLProgramState(GLProgram* program);

protected:
    GLProgramStateCache() = default;
    ~GLProgramStateCache();

    Map<GLProgram*, GLProgramState*> _glProgramStates;
    static GLProgramStateCache* s_instance;
};

NS_QL_END
