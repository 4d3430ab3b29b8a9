#pragma once
// quillon::Particle3D: the record of one 3D particle (derived runtimes add their own fields), and
// quillon::Particle3DPool: the particles of a system, active and free, with a walking cursor.
#include <list>

#include "quillon/base/QLMacros.h"
#include "quillon/math/QLQuaternion.h"
#include "quillon/math/QLVec2.h"
#include "quillon/math/QLVec3.h"
#include "quillon/math/QLVec4.h"

NS_QL_BEGIN

struct Particle3D {
    Particle3D() = default;
    virtual ~Particle3D() = default;

    Vec3 position;
    Quaternion orientation;
    Vec4 color = Vec4(1, 1, 1, 1);
    Vec2 uvLeftBottom = Vec2(0, 0);
    Vec2 uvRightTop = Vec2(1, 1);
    float width = 1;
    float height = 1;
    float depth = 1;
};

class Particle3DPool {
public:
    using PoolList = std::list<Particle3D*>;

    Particle3DPool() = default;
    Particle3DPool(const Particle3DPool&) = delete;
    Particle3DPool& operator=(const Particle3DPool&) = delete;
    ~Particle3DPool() { removeAllDatas(); }

    // A free particle made active, or null when none is free.
    Particle3D* createData() {
        if (_locked.empty()) return nullptr;
        Particle3D* p = _locked.front();
        _released.push_back(p);
        _locked.pop_front();
        return p;
    }
    void lockLatestData() {
        if (_released.empty()) return;
        _locked.push_back(_released.back());
        _released.pop_back();
    }
    void lockAllDatas() {
        _locked.splice(_locked.end(), _released);
        _releasedIter = _released.end();
    }
    // Walks the active particles: the first (null when none), then each next (null at the end).
    Particle3D* getFirst() {
        _releasedIter = _released.begin();
        return _releasedIter == _released.end() ? nullptr : *_releasedIter;
    }
    Particle3D* getNext() {
        if (_releasedIter == _released.end()) return nullptr;
        ++_releasedIter;
        return _releasedIter == _released.end() ? nullptr : *_releasedIter;
    }
    // The pool owns what is added to it.
    void addData(Particle3D* data) { _locked.push_back(data); }
    bool empty() const { return _released.empty(); }
    void removeAllDatas() {
        lockAllDatas();
        for (Particle3D* p : _locked) delete p;
        _locked.clear();
        _releasedIter = _released.end();
    }
    const PoolList& getActiveDataList() const { return _released; }
    const PoolList& getUnActiveDataList() const { return _locked; }

private:
    PoolList _released;  // active
    PoolList _locked;    // free
    PoolList::iterator _releasedIter = _released.end();
};

NS_QL_END
