#pragma once
// The one way the engine's `create` factories make their objects: allocate without throwing,
// run the initialiser, hand the object back autoreleased. A failed allocation or a failed
// initialiser gives nullptr and frees what was made, so a factory never leaks nor returns a
// half-built object.
//
//   Sprite* Sprite::create(const std::string& file) {
//       return createAutoreleased<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
//   }
//
// A class whose constructor (or init) is protected, so that only its factories make it, names
// the helper's access point a friend: `friend struct CreateAccess;` (declared in QLRef.h).
#include <new>
#include <utility>

#include "quillon/base/QLRef.h"

namespace quillon {

struct CreateAccess {
    template <typename T>
    static T* allocate() { return new (std::nothrow) T(); }
    template <typename T>
    static void destroy(T* object) { delete object; }
    template <typename T>
    static bool init(T* object) { return object->init(); }
};

template <typename T, typename Init>
T* createAutoreleased(Init&& init) {
    T* object = CreateAccess::allocate<T>();
    if (object && std::forward<Init>(init)(object)) {
        object->autorelease();
        return object;
    }
    CreateAccess::destroy(object);
    return nullptr;
}

// The common case: the object's own init().
template <typename T>
T* createAutoreleased() {
    return createAutoreleased<T>([](T* object) { return CreateAccess::init(object); });
}

}  // namespace quillon
