/*
 * Reports failed checks and GL errors, and passes node and action events to a script engine if one
 * is installed. A failed check with a message goes to the engine first and to the log if the
 * engine declines it; then the hook runs, and without a hook assertionFailed aborts. Events are
 * wrapped in data on the stack and dispatched by the engine that the lazily created manager owns.
 * The manager pointer is atomic and the hook sits behind a mutex, because checks can fail on any
 * thread.
 */
#include "quillon/base/QLScriptSupport.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <GLES2/gl2.h>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

namespace {
// Written on the engine thread only; read by assertions on any thread.
std::atomic<ScriptEngineManager*> s_scriptEngineManager{nullptr};

std::mutex s_hookMutex;
AssertionHook s_assertionHook;

// Returns a copy, so the hook runs with the mutex released: a hook that calls setAssertionHook or
// fails a check itself does not deadlock.
AssertionHook currentHook() {
    std::lock_guard<std::mutex> lock(s_hookMutex);
    return s_assertionHook;
}

// Steps 1 and 2 of a failed check: offer to the script engine, else log the message.
void offerAndLog(const AssertionInfo& info) {
    if (info.message == nullptr) return;  // a plain check only stops
    if (!ScriptEngineManager::sendAssertToScript(info.message)) {
        logError("Assert failed: %s", info.message);
    }
}
}  // namespace

void setAssertionHook(AssertionHook hook) {
    std::lock_guard<std::mutex> lock(s_hookMutex);
    s_assertionHook = std::move(hook);
}

void assertionFailed(const AssertionInfo& info) {
    offerAndLog(info);
    if (AssertionHook hook = currentHook()) {
        // The hook gets a copy marked fatal. If it returns, so does this function, and abort() is
        // not reached.
        AssertionInfo fatal = info;
        fatal.fatal = true;
        hook(fatal);
        return;
    }
    // The platform's failed-assertion report, then the stop.
    fprintf(stderr, "%s: %s:%d: %s: Assertion `%s' failed.\n", program_invocation_short_name, info.file,
            info.line, info.function, info.condition);
    fflush(stderr);
    abort();
}

// Unlike assertionFailed, this returns to the caller with or without a hook.
void assertionReported(const AssertionInfo& info) {
    offerAndLog(info);
    if (AssertionHook hook = currentHook()) {
        AssertionInfo report = info;
        report.fatal = false;
        hook(report);
    }
}

void logGLError(unsigned int code, const char* file, const char* operation, int line) {
    logError("OpenGL error 0x%04X in %s %s %d\n", code, file, operation, line);
}

unsigned int checkGLError(const char* file, const char* operation, int line) {
    // glGetError hands back one recorded error and clears it, so further errors may wait for the
    // next call.
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) {
        // Keeps what follows the last slash: "base/a.cpp" is logged as "a.cpp".
        const char* slash = file ? strrchr(file, '/') : nullptr;
        logGLError(code, slash ? slash + 1 : file, operation, line);
    }
    return code;
}

unsigned int checkGLErrorInMethod(const char* method, int line) {
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) {
        logError("OpenGL error 0x%04X in %s %d", code, method, line);
    }
    return code;
}

ScriptEngineManager* ScriptEngineManager::getInstance() {
    // The load and the store are separate steps, so creation relies on the engine thread being the
    // only writer.
    ScriptEngineManager* manager = s_scriptEngineManager.load();
    if (manager == nullptr) {
        manager = new (std::nothrow) ScriptEngineManager();
        s_scriptEngineManager.store(manager);
    }
    return manager;
}

ScriptEngineManager* ScriptEngineManager::getInstanceIfExists() { return s_scriptEngineManager.load(); }

void ScriptEngineManager::destroyInstance() {
    // The pointer is cleared before the delete, so getInstanceIfExists finds no manager while the
    // engine is being destroyed.
    ScriptEngineManager* manager = s_scriptEngineManager.exchange(nullptr);
    delete manager;
}

ScriptEngineManager::~ScriptEngineManager() { removeScriptEngine(); }

void ScriptEngineManager::setScriptEngine(ScriptEngine* engine) {
    // Without this return, setting the same engine again would delete it and keep a dangling
    // pointer.
    if (engine == _scriptEngine) return;
    removeScriptEngine();
    _scriptEngine = engine;
}

void ScriptEngineManager::removeScriptEngine() {
    delete _scriptEngine;
    _scriptEngine = nullptr;
}

bool ScriptEngineManager::sendAssertToScript(const char* message) {
    // A failed check must not create a manager; with none, the false result makes offerAndLog
    // write the message.
    ScriptEngineManager* manager = getInstanceIfExists();
    ScriptEngine* engine = manager ? manager->getScriptEngine() : nullptr;
    return engine ? engine->offerAssertion(message) : false;
}

bool ScriptEngineManager::sendActionEventToScript(void* action, int eventType, void* param) {
    ScriptEngine* engine = getInstance()->getScriptEngine();
    if (!engine) return false;
    // The data points at this call's own parameter, so an engine must read the event type before
    // dispatch returns.
    ActionScriptData data(action, &eventType, param);
    ScriptEvent scriptEvent(kActionEvent, &data);
    return engine->dispatchScriptEvent(&scriptEvent) != 0;
}

bool ScriptEngineManager::sendNodeEventToScript(Node* node, int action) {
    ScriptEngine* engine = getInstance()->getScriptEngine();
    if (!engine) return false;
    // The flag suppresses one event: it is cleared here, so the next event is dispatched.
    if (engine->isCalledFromScript()) {
        engine->setCalledFromScript(false);
        return false;
    }
    BasicScriptData data(node, &action);
    ScriptEvent scriptEvent(kNodeEvent, &data);
    return engine->dispatchScriptEvent(&scriptEvent) != 0;
}

bool ScriptEngineManager::sendNodeEventToScriptExtended(Node* node, int action) {
    ScriptEngine* engine = getInstance()->getScriptEngine();
    // Here the flag stays set, so events sent this way are dropped until something else clears it.
    if (!engine || engine->isCalledFromScript()) return false;
    BasicScriptData data(node, &action);
    ScriptEvent scriptEvent(kNodeEvent, &data);
    return engine->dispatchScriptEvent(&scriptEvent) != 0;
}

void ScriptEngineManager::sendNodeEventToScriptAlways(Node* node, int action) {
    ScriptEngine* engine = getInstance()->getScriptEngine();
    if (!engine) return;
    BasicScriptData data(node, &action);
    ScriptEvent scriptEvent(kNodeEvent, &data);
    engine->dispatchScriptEvent(&scriptEvent);
}

const char* engineVersion() { return "quillon-3.10"; }

NS_QL_END
