#pragma once
// The engine's Director: the one object that owns the per-frame machinery.
//
// Only the lookup that the engine log and other threads need lives here so far; the frame loop,
// the scene stack and the rest of the Director complete this class.
#include <atomic>

#include "quillon/base/QLRef.h"

NS_QL_BEGIN

class Console;

class Director : public Ref {
public:
    // The Director when one exists, else nullptr; never creates one, so it is safe from any
    // thread and after the engine ended.
    static Director* getInstanceIfExists() { return s_SharedDirector.load(std::memory_order_acquire); }

    // The debug console; nullptr when it could not be made or is not made yet.
    Console* getConsole() const { return _console; }

protected:
    Director() = default;

    // The singleton slot: set when the Director is created, cleared by its destructor.
    static inline std::atomic<Director*> s_SharedDirector{nullptr};

    Console* _console = nullptr;
};

NS_QL_END
