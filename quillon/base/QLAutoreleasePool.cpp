/*
 * Puts off the release of Ref objects: a pool keeps each object handed to addObject until clear
 * gives the reference back. Pools enter and leave the PoolManager stack in their own constructor
 * and destructor, so they must be destroyed newest first. The top of that stack is the current
 * pool.
 */
#include "quillon/base/QLAutoreleasePool.h"

#include <algorithm>
#include <new>

NS_QL_BEGIN

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name), _isClearing(false) {
    _managedObjectArray.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) {
    _managedObjectArray.push_back(object);
    // A count, not a flag: an object added twice is released twice, and isObjectInPools needs no
    // search.
    ++object->_autoreleaseEntries;
}

void AutoreleasePool::clear() {
    _isClearing = true;
    std::vector<Ref*> releasings;
    // The list is emptied before the loop because a release can run a destructor that adds to this
    // pool, and growing the vector being walked would invalidate the loop.
    releasings.swap(_managedObjectArray);
    for (Ref* object : releasings) {
        // Counted down first, since release may delete the object.
        --object->_autoreleaseEntries;
        object->release();
    }
    _isClearing = false;
}

bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_managedObjectArray.begin(), _managedObjectArray.end(), object) !=
           _managedObjectArray.end();
}

PoolManager* PoolManager::s_singleInstance = nullptr;

PoolManager* PoolManager::getInstance() {
    if (s_singleInstance == nullptr) {
        // The slot is filled before the first pool is made: its constructor asks for us again.
        s_singleInstance = new (std::nothrow) PoolManager();
        new AutoreleasePool("quillon autorelease pool");
    }
    return s_singleInstance;
}

void PoolManager::destroyInstance() {
    // The pointer stays set during the delete: each pool's destructor reaches pop through
    // getInstance, which would build a second manager if it found null.
    delete s_singleInstance;
    s_singleInstance = nullptr;
}

PoolManager::PoolManager() { _releasePoolStack.reserve(10); }

PoolManager::~PoolManager() {
    while (!_releasePoolStack.empty()) {
        delete _releasePoolStack.back();  // the pool pops itself
    }
}

AutoreleasePool* PoolManager::getCurrentPool() const { return _releasePoolStack.back(); }

bool PoolManager::isObjectInPools(Ref* object) const { return object->_autoreleaseEntries > 0; }

void PoolManager::push(AutoreleasePool* pool) { _releasePoolStack.push_back(pool); }

void PoolManager::pop() {
    QLASSERT_PLAIN(!_releasePoolStack.empty());
    _releasePoolStack.pop_back();
}

NS_QL_END
