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

    // Identification only: ids start at 1 and are never reused.
    unsigned int _ID;
    // Set by a script engine that binds the object; nothing in this system sets it.
    int _scriptID;

protected:
    Ref();

public:
    virtual ~Ref();

protected:
    unsigned int _referenceCount;

private:
    friend class AutoreleasePool;
    friend class PoolManager;
    // How many entries of autorelease pools hold this object: release() asks it instead of
    // searching every pool, which made releasing n objects cost n times the pools' length. It
    // sits in the padding after the count, so a Ref stays as large as it was.
    unsigned int _autoreleaseEntries = 0;
};

NS_QL_END
