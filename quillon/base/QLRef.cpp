/*
 * Keeps the count in a plain integer without a lock: retain adds one, release takes one away and
 * deletes the object at zero. autorelease leaves the count alone, adds the object to the current
 * pool and returns it, so calls can be chained.
 */
#include "quillon/base/QLRef.h"

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLScriptSupport.h"

NS_QL_BEGIN

namespace {
unsigned int s_lastObjectId = 0;
}

Ref::Ref()
    : _referenceCount(1), _ID(++s_lastObjectId), _scriptID(0), _scriptObject(nullptr), _rooted(false) {}

Ref::~Ref() {
    // Never creates the manager: objects may die on any thread and at exit.
    ScriptEngineManager* manager = ScriptEngineManager::getInstanceIfExists();
    ScriptEngine* engine = manager ? manager->getScriptEngine() : nullptr;
    // An engine of kind 2 is told of each dying object, other kinds only of those with a script
    // id.
    if (engine && (_scriptID != 0 || engine->getScriptKind() == 2)) {
        engine->removeObjectBinding(this);
    }
}

void Ref::retain() {
    QLASSERT(_referenceCount > 0, "reference count should be greater than 0");
    ++_referenceCount;
}

void Ref::release() {
    QLASSERT(_referenceCount > 0, "reference count should be greater than 0");
    --_referenceCount;
    if (_referenceCount == 0) {
        PoolManager* poolManager = PoolManager::getInstance();
        // The pools are not searched while the current one is clearing.
        if (!poolManager->getCurrentPool()->isClearing() && poolManager->isObjectInPools(this)) {
            // Destroying it now would leave a dangling pointer in the pool.
            QLASSERT(false, "The reference shouldn't be 0 because it is still in autorelease pool.");
        }
        delete this;
    }
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

NS_QL_END
