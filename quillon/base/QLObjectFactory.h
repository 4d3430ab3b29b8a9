#pragma once
// quillon::ObjectFactory: creates engine objects by class name (the names written in editor
// files). Classes register during static initialisation, before any lookup.
#include <functional>
#include <string>
#include <unordered_map>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    struct TypeEntry {
        TypeEntry() = default;
        // Also registers a copy of the entry with the factory.
        TypeEntry(const std::string& className, Instance creator);
        TypeEntry(const std::string& className, const InstanceFunc& creator);
        TypeEntry(const TypeEntry& other) = default;
        TypeEntry& operator=(const TypeEntry& other) = default;

        std::string _class;
        Instance _fun = nullptr;
        InstanceFunc _func;
    };

    static ObjectFactory* getInstance();

    // Keeps the entry that was registered first under a name.
    void registerType(const TypeEntry& entry);
    // The creator's object (whatever it hands out), or nullptr for an unknown name or no creator.
    Ref* createObject(const std::string& name);

    virtual ~ObjectFactory();

private:
    ObjectFactory();

    std::unordered_map<std::string, TypeEntry> _typeMap;
};

NS_QL_END
