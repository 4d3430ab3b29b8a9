/*
 * Registers the first application constructed as the running one; destruction frees the slot, then
 * destroys the script engine manager before the pool manager.
 */
#include "quillon/platform/QLApplicationProtocol.h"

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLScriptSupport.h"

NS_QL_BEGIN

ApplicationProtocol* ApplicationProtocol::s_instance = nullptr;

ApplicationProtocol::ApplicationProtocol() {
    if (!s_instance) s_instance = this;
}

ApplicationProtocol::~ApplicationProtocol() {
    if (s_instance == this) s_instance = nullptr;
    ScriptEngineManager::destroyInstance();
    PoolManager::destroyInstance();
}

NS_QL_END
