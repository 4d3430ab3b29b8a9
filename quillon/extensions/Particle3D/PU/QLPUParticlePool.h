#pragma once
// quillon::ParticlePool: a fixed set of particles moved between a free list and an active list
// without allocating, walked with a cursor that survives removal of the current particle.
//
// The two lists are linked through a slot array of their own (a particle pointer and two slot
// numbers each), so that walking them reads 16 bytes a particle besides the particle, and a
// system's particles can live in one block, adjacent in the order they were added.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "quillon/3d/QLParticle3D.h"
#include "quillon/extensions/Particle3D/PU/QLPUParticle3D.h"

NS_QL_BEGIN

class ParticlePool {
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Slot {
        Particle3D* particle;
        uint32_t prev;
        uint32_t next;
    };
    struct Ends {
        uint32_t head = kNone;
        uint32_t tail = kNone;
        size_t count = 0;
    };

public:
    // One of the pool's two lists, in order: what a std::list of the particles would give to a
    // reader (iteration, size, front and back). It stays valid while the pool lives.
    class PoolList {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Particle3D*;
            using difference_type = std::ptrdiff_t;
            using pointer = Particle3D* const*;
            using reference = Particle3D* const&;

            const_iterator() = default;
            reference operator*() const { return (*_slots)[_slot].particle; }
            const_iterator& operator++() {
                _slot = (*_slots)[_slot].next;
                return *this;
            }
            const_iterator operator++(int) {
                const_iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const const_iterator& other) const { return _slot == other._slot; }
            bool operator!=(const const_iterator& other) const { return _slot != other._slot; }

        private:
            friend class PoolList;
            const_iterator(const std::vector<Slot>* slots, uint32_t slot) : _slots(slots), _slot(slot) {}
            const std::vector<Slot>* _slots = nullptr;
            uint32_t _slot = kNone;
        };
        using iterator = const_iterator;
        using value_type = Particle3D*;

        const_iterator begin() const { return const_iterator(_slots, _ends->head); }
        const_iterator end() const { return const_iterator(_slots, kNone); }
        size_t size() const { return _ends->count; }
        bool empty() const { return _ends->count == 0; }
        Particle3D* front() const { return (*_slots)[_ends->head].particle; }
        Particle3D* back() const { return (*_slots)[_ends->tail].particle; }

    private:
        friend class ParticlePool;
        PoolList(const std::vector<Slot>* slots, const Ends* ends) : _slots(slots), _ends(ends) {}
        const std::vector<Slot>* _slots;
        const Ends* _ends;
    };

    ParticlePool() = default;
    // A copy refers to the same particles; walk it from first().
    ParticlePool(const ParticlePool& other)
        : _slots(other._slots), _active(other._active), _free(other._free), _singles(other._singles),
          _blocks(other._blocks) {}
    ParticlePool& operator=(const ParticlePool& other) {
        if (this != &other) {
            _slots = other._slots;
            _active = other._active;
            _free = other._free;
            _singles = other._singles;
            _blocks = other._blocks;
            _cursor = kNone;
            _removedAtCursor = false;
        }
        return *this;
    }

    // The pool owns what is added to it.
    void addFreeData(Particle3D* data) {
        _singles.push_back(data);
        addSlot(data);
    }
    // `count` new particles in one block, added to the end of the free list in block order; the
    // block, for the caller to set them up.
    PUParticle3D* addFreeParticles(size_t count) {
        if (count == 0) return nullptr;
        auto* block = new PUParticle3D[count];
        _blocks.push_back(block);
        _slots.reserve(_slots.size() + count);
        for (size_t i = 0; i < count; ++i) addSlot(block + i);
        return block;
    }
    // The oldest free particle made active (at the end of the active list), or null.
    Particle3D* acquire() {
        const uint32_t slot = _free.head;
        if (slot == kNone) return nullptr;
        unlink(_free, slot);
        append(_active, slot);
        return _slots[slot].particle;
    }
    Particle3D* first() {
        _cursor = _active.head;
        _removedAtCursor = false;
        return at(_cursor);
    }
    Particle3D* next() {
        if (_removedAtCursor) {
            // releaseCurrent left the cursor on the follower already
            _removedAtCursor = false;
            return at(_cursor);
        }
        if (_cursor == kNone) return nullptr;
        _cursor = _slots[_cursor].next;
        return at(_cursor);
    }
    // The particle under the cursor goes to the end of the free list; next() gives its follower.
    void releaseCurrent() {
        if (_cursor == kNone || _removedAtCursor) return;
        const uint32_t follower = _slots[_cursor].next;
        unlink(_active, _cursor);
        append(_free, _cursor);
        _cursor = follower;
        _removedAtCursor = true;
    }
    void releaseAll() {
        if (_active.head != kNone) {
            if (_free.tail == kNone) {
                _free = _active;
            } else {
                _slots[_free.tail].next = _active.head;
                _slots[_active.head].prev = _free.tail;
                _free.tail = _active.tail;
                _free.count += _active.count;
            }
            _active = Ends();
        }
        _cursor = kNone;
        _removedAtCursor = false;
    }
    // Deletes every particle (the holder releases what they carry first).
    void deleteAll() {
        releaseAll();
        for (Particle3D* p : _singles) delete p;
        for (PUParticle3D* block : _blocks) delete[] block;
        _singles.clear();
        _blocks.clear();
        _slots.clear();
        _free = Ends();
        _cursor = kNone;
    }
    size_t getActiveCount() const { return _active.count; }
    const PoolList& getActiveDataList() const { return _activeList; }
    const PoolList& getFreeDataList() const { return _freeList; }
    bool empty() const { return _active.count == 0; }

private:
    Particle3D* at(uint32_t slot) const { return slot == kNone ? nullptr : _slots[slot].particle; }
    void addSlot(Particle3D* data) {
        const auto slot = static_cast<uint32_t>(_slots.size());
        _slots.push_back(Slot{data, kNone, kNone});
        append(_free, slot);
    }
    void unlink(Ends& list, uint32_t slot) {
        Slot& s = _slots[slot];
        if (s.prev == kNone)
            list.head = s.next;
        else
            _slots[s.prev].next = s.next;
        if (s.next == kNone)
            list.tail = s.prev;
        else
            _slots[s.next].prev = s.prev;
        --list.count;
    }
    void append(Ends& list, uint32_t slot) {
        Slot& s = _slots[slot];
        s.prev = list.tail;
        s.next = kNone;
        if (list.tail == kNone)
            list.head = slot;
        else
            _slots[list.tail].next = slot;
        list.tail = slot;
        ++list.count;
    }

    std::vector<Slot> _slots;
    Ends _active;
    Ends _free;
    std::vector<Particle3D*> _singles;
    std::vector<PUParticle3D*> _blocks;
    uint32_t _cursor = kNone;
    bool _removedAtCursor = false;
    // declared after what they point at; a copy's views point at its own
    PoolList _activeList{&_slots, &_active};
    PoolList _freeList{&_slots, &_free};
};

NS_QL_END
