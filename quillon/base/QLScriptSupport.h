#pragma once
// Hooks for an attached script engine, and the engine version.
//
// No script engine is ever installed in this system; the manager still answers every hook
// (and failed assertions are offered to it first, see QLMacros.h).
#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class Ref;
class Node;

enum ScriptEventType {
    kNodeEvent = 0,
    kScheduleEvent = 3,
    kTouchEvent = 4,
    kTouchesEvent = 5,
    kKeypadEvent = 6,
    kAccelerometerEvent = 7,
    kCommonEvent = 9,
    kRestartGame = 11,
    kActionEvent = 12,
};

// Node event codes carried by BasicScriptData.
enum {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

struct ScriptEvent {
    int type;
    void* data;
    ScriptEvent(int inType, void* inData) : type(inType), data(inData) {}
};

struct BasicScriptData {
    void* nativeObject;
    void* value;
    BasicScriptData(void* inObject, void* inValue = nullptr) : nativeObject(inObject), value(inValue) {}
};

struct ActionScriptData {
    void* nativeObject;
    int* eventType;
    void* param;
    ActionScriptData(void* inObject, int* inType, void* inParam)
        : nativeObject(inObject), eventType(inType), param(inParam) {}
};

// The data of a kScheduleEvent: the script's per-frame handler and the frame's seconds.
struct SchedulerScriptData {
    int handler;
    float elapse;
    void* node;
    SchedulerScriptData(int inHandler, float inElapse, void* inNode = nullptr)
        : handler(inHandler), elapse(inElapse), node(inNode) {}
};

// The data of a kTouchEvent: the touch's phase (0 began, 1 moved, 2 ended, 3 cancelled), the
// layer, the touch and its event.
struct ScriptTouchData {
    int actionType;
    void* nativeObject;
    void* touch;
    void* event;
    ScriptTouchData(int inActionType, void* inObject, void* inTouch, void* inEvent)
        : actionType(inActionType), nativeObject(inObject), touch(inTouch), event(inEvent) {}
};

// The data of a kTouchesEvent: as ScriptTouchData, with the list of touches.
struct ScriptTouchesData {
    int actionType;
    void* nativeObject;
    const void* touches;
    void* event;
    ScriptTouchesData(int inActionType, void* inObject, const void* inTouches, void* inEvent)
        : actionType(inActionType), nativeObject(inObject), touches(inTouches), event(inEvent) {}
};

// The data of a kKeypadEvent: the released key's code and the layer.
struct ScriptKeyData {
    int actionType;
    void* nativeObject;
    ScriptKeyData(int inActionType, void* inObject) : actionType(inActionType), nativeObject(inObject) {}
};

// The data of a kCommonEvent: the script handler, the event's name, the object it concerns and
// an optional second name (names cut to 63 bytes, zero-padded).
struct HandlerScriptData {
    int handler;
    char eventName[64];
    Ref* target;
    char eventSourceClassName[64];
    HandlerScriptData(int inHandler, const char* name, Ref* inTarget = nullptr, const char* sourceClass = nullptr)
        : handler(inHandler), eventName{}, target(inTarget), eventSourceClassName{} {
        for (int i = 0; name && name[i] && i < 63; ++i) eventName[i] = name[i];
        for (int i = 0; sourceClass && sourceClass[i] && i < 63; ++i) eventSourceClassName[i] = sourceClass[i];
    }
};

// What a script engine would implement.
class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;
    // 1 or 2 for the two kinds the engine knows, 0 for none.
    virtual int getScriptKind() const { return 0; }
    virtual void removeObjectBinding(Ref* object) { (void)object; }
    // Forgets the script function registered under `handler`.
    virtual void removeScriptHandler(int handler) { (void)handler; }
    // Non-zero when the script handled the event.
    virtual int dispatchScriptEvent(ScriptEvent* event) { (void)event; return 0; }
    // True when the script engine took the assertion message.
    virtual bool offerAssertion(const char* message) { (void)message; return false; }
    virtual void setCalledFromScript(bool called) { _calledFromScript = called; }
    virtual bool isCalledFromScript() const { return _calledFromScript; }

private:
    bool _calledFromScript = false;
};

class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    // The manager when one exists; never creates it (safe from any thread and at exit).
    static ScriptEngineManager* getInstanceIfExists();
    static void destroyInstance();

    ScriptEngine* getScriptEngine() const { return _scriptEngine; }
    // Installs an engine, owned from now on; a previous one is deleted.
    void setScriptEngine(ScriptEngine* engine);
    void removeScriptEngine();

    static bool sendAssertToScript(const char* message);
    static bool sendActionEventToScript(void* action, int eventType, void* param);
    static bool sendNodeEventToScript(Node* node, int action);
    static bool sendNodeEventToScriptExtended(Node* node, int action);
    static void sendNodeEventToScriptAlways(Node* node, int action);

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngine* _scriptEngine = nullptr;
};

// The engine's version text, the same on every call.
const char* engineVersion();

NS_QL_END
