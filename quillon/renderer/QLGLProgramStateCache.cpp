/*
 * Looks a state up by program pointer and, on a miss, creates, initialises and stores one. Callers
 * get a borrowed pointer and must retain it to keep it beyond the cache.
 */
#include "quillon/renderer/QLGLProgramStateCache.h"

#include <new>

#include "quillon/renderer/QLGLProgramState.h"

NS_QL_BEGIN

GLProgramStateCache* GLProgramStateCache::s_instance = nullptr;

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) GLProgramStateCache();
    return s_instance;
}

void GLProgramStateCache::destroyInstance() { QL_SAFE_DELETE(s_instance); }

GLProgramStateCache::~GLProgramStateCache() { _glProgramStates.clear(); }

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
    auto it = _glProgramStates.find(program);
    if (it != _glProgramStates.end()) return it->second;
    auto* state = new (std::nothrow) GLProgramState();
    if (!state) return nullptr;
    if (!state->init(program)) {
        delete state;
        return nullptr;
    }
    // Insertion must precede the release: the count goes from 1 to 2 and back to 1, while
    // releasing first would destroy the state.
    _glProgramStates.insert(program, state);
    // The reference taken at creation goes: the cache holds the only one.
    state->release();
    return state;
}

NS_QL_END
