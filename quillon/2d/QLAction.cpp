/*
 * Supplies the default behaviour of the action roots: binding to a node, letting go of it, and
 * placeholder versions of clone, reverse, step and update that assert or just log until a concrete
 * class overrides them.
 */
#include "quillon/2d/QLAction.h"

#include <cstdio>

#include "quillon/base/QLConsole.h"
#include "quillon/base/QLScriptSupport.h"

NS_QL_BEGIN

Action::Action() {
    ScriptEngine* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    // Without a script engine the kind stays 0, so sendUpdateEventToScript returns false and the
    // caller runs the native update.
    _scriptKind = engine ? engine->getScriptKind() : 0;
}

std::string Action::getDescription() const {
    char text[48];
    snprintf(text, sizeof text, "<Action | Tag = %d", _tag);
    return text;
}

Action* Action::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

Action* Action::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

void Action::startWithTarget(Node* target) { _startTarget = _target = target; }

void Action::stop() { _target = nullptr; }

void Action::step(float) { log("[Action step]. override me"); }

void Action::update(float) { log("[Action update]. override me"); }

// The kind is the one read at construction, so a later engine change goes unnoticed.
bool Action::sendUpdateEventToScript(float t, Action* actionObject) {
    if (_scriptKind == 2) return ScriptEngineManager::sendActionEventToScript(actionObject, 0, &t);
    return false;
}

FiniteTimeAction* FiniteTimeAction::clone() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    QLASSERT_PLAIN(0);
    return nullptr;
}

NS_QL_END
