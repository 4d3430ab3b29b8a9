#pragma once
// quillon::ParticlePool: a fixed set of particles moved between a free list and an active list
// without allocating, walked with a cursor that survives removal of the current particle.
#include <list>

#include "quillon/3d/QLParticle3D.h"

NS_QL_BEGIN

class ParticlePool {
public:
    using PoolList = std::list<Particle3D*>;

    ParticlePool() : _cursor(_active.end()) {}
    // A copy refers to the same particles; walk it from first().
    ParticlePool(const ParticlePool& other) : _active(other._active), _free(other._free), _cursor(_active.end()) {}
    ParticlePool& operator=(const ParticlePool& other) {
        if (this != &other) {
            _active = other._active;
            _free = other._free;
            _cursor = _active.end();
        }
        return *this;
    }

    void addFreeData(Particle3D* data) { _free.push_back(data); }
    // The oldest free particle made active (at the end of the active list), or null.
    Particle3D* acquire() {
        if (_free.empty()) return nullptr;
        _active.splice(_active.end(), _free, _free.begin());
        return _active.back();
    }
    Particle3D* first() {
        _cursor = _active.begin();
        _removedAtCursor = false;
        return _cursor == _active.end() ? nullptr : *_cursor;
    }
    Particle3D* next() {
        if (_removedAtCursor) {
            // releaseCurrent left the cursor on the follower already
            _removedAtCursor = false;
            return _cursor == _active.end() ? nullptr : *_cursor;
        }
        if (_cursor == _active.end()) return nullptr;
        ++_cursor;
        return _cursor == _active.end() ? nullptr : *_cursor;
    }
    // The particle under the cursor goes to the end of the free list; next() gives its follower.
    void releaseCurrent() {
        if (_cursor == _active.end() || _removedAtCursor) return;
        PoolList::iterator follower = std::next(_cursor);
        _free.splice(_free.end(), _active, _cursor);
        _cursor = follower;
        _removedAtCursor = true;
    }
    void releaseAll() {
        _free.splice(_free.end(), _active);
        _cursor = _active.begin();
        _removedAtCursor = false;
    }
    // Deletes every particle (the holder releases what they carry first).
    void deleteAll() {
        releaseAll();
        for (Particle3D* p : _free) delete p;
        _free.clear();
        _cursor = _active.end();
    }
    size_t getActiveCount() const { return _active.size(); }
    const PoolList& getActiveDataList() const { return _active; }
    const PoolList& getFreeDataList() const { return _free; }
    bool empty() const { return _active.empty(); }

private:
    PoolList _active;
    PoolList _free;
    PoolList::iterator _cursor;
    bool _removedAtCursor = false;
};

NS_QL_END
