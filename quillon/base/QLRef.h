#pragma once
// The engine's intrusive reference count and the copy interface.
//
// An object is born with one reference; release() at zero destroys it. Engine thread only.
#include <cstdint>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class Ref;
// The create helper's access point (quillon/base/QLCreate.h).
struct CreateAccess;

// A class that can copy itself; clone() returns a new, autoreleased object.
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

class Ref {
public:
    // Adds one reference. Contract: the count is above 0.
    void retain();
    // Removes one reference; at 0 the object is destroyed (contract: no pool still holds it).
    void release();
    // Parks the caller's reference in the current autorelease pool; the count is unchanged.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref();

public:
    virtual ~Ref();

protected:
    unsigned int _referenceCount;

public:
    // Identification only: ids start at 1 and are never reused.
    unsigned int _ID;
    // The fields of a script binding: set by a script engine that binds the object (its id, its
    // handle for the object, whether it holds the object as a root); nothing in this system
    // sets them.
    int _scriptID;
    void* _scriptObject;
    bool _rooted;

private:
    friend class AutoreleasePool;
    friend class PoolManager;
    // Two further fields of a script binding, cleared and unused by the engine.
    int _scriptBindingSlot = 0;
    bool _scriptBindingFlag = false;
    // How many entries of autorelease pools hold this object: release() asks it instead of
    // searching every pool, which made releasing n objects cost n times the pools' length. It
    // sits in the padding after the binding's flag, so it costs a Ref no room.
    unsigned int _autoreleaseEntries = 0;
};

NS_QL_END
