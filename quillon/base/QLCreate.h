#pragma once
// The one way the engine's `create` factories make their objects: allocate without throwing,
// run the initialiser, hand the object back autoreleased. A failed allocation or a failed
// initialiser gives nullptr and frees what was made, so a factory never leaks nor returns a
// half-built object.
//
//   Sprite* Sprite::create(const std::string& file) {
//       return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
//   }
#include <new>
#include <utility>

namespace quillon {

template <typename T, typename Init>
T* createAutoreleased(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object && std::forward<Init>(init)(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The common case: the object's own init().
template <typename T>
T* createAutoreleased() {
    return createAutoreleased<T>([](T* object) { return object->init(); });
}

}  // namespace quillon
