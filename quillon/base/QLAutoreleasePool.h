#pragma once
// Autorelease pools and their process-wide stack. Engine thread only.
#include <string>
#include <vector>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class AutoreleasePool {
public:
    // Pushes itself on the pool manager's stack: it becomes the current pool.
    explicit AutoreleasePool(const std::string& name);
    // Clears, then pops itself (it must be the top pool).
    ~AutoreleasePool();

    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // Takes over one reference of the caller; the object is not retained.
    void addObject(Ref* object);
    // Releases every managed object once, in the order they were added. Objects autoreleased
    // meanwhile wait for the next clear.
    void clear();
    bool contains(Ref* object) const;
    bool isClearing() const { return _isClearing; }
    const std::string& getName() const { return _name; }

private:
    std::vector<Ref*> _managedObjectArray;
    std::string _name;
    bool _isClearing;
};

class PoolManager {
public:
    // Creates the manager and its pool "quillon autorelease pool" on first use.
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    ~PoolManager();

    void push(AutoreleasePool* pool);
    void pop();

    static PoolManager* s_singleInstance;
    std::vector<AutoreleasePool*> _releasePoolStack;
};

NS_QL_END
