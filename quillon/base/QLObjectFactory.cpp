/*
 * Keeps creators by class name in one process-wide table. Constructing a TypeEntry with a name and
 * creator copies it into that table; createObject later finds the name and calls the creator.
 */
#include "quillon/base/QLObjectFactory.h"

#include <new>

NS_QL_BEGIN

ObjectFactory::TypeEntry::TypeEntry(const std::string& className, Instance creator)
    : _class(className), _fun(creator) {
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TypeEntry::TypeEntry(const std::string& className, const InstanceFunc& creator)
    : _class(className), _func(creator) {
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory* ObjectFactory::getInstance() {
    // A function-local slot: registrations from static initialisers of other files find it.
    static ObjectFactory* s_sharedFactory = new (std::nothrow) ObjectFactory();
    return s_sharedFactory;
}

ObjectFactory::ObjectFactory() { _typeMap.max_load_factor(1.0f); }

ObjectFactory::~ObjectFactory() { _typeMap.clear(); }

void ObjectFactory::registerType(const TypeEntry& entry) { _typeMap.emplace(entry._class, entry); }

Ref* ObjectFactory::createObject(const std::string& name) {
    auto found = _typeMap.find(name);
    if (found == _typeMap.end()) return nullptr;
    const TypeEntry& entry = found->second;
    // The plain function pointer goes first. An empty std::function is tested before the call, as
    // calling it would throw std::bad_function_call.
    if (entry._fun) return entry._fun();
    if (entry._func) return entry._func();
    return nullptr;
}

NS_QL_END
