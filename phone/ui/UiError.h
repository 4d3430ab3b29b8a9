#pragma once
// Error codes of phone/ui. A synchronous misuse of the UI (a call the views, layers,
// controllers, recognisers or lists cannot honour) throws phone::Exception with the domain
// "phone.ui" and one of these codes; the message says what was wrong. Each throwing call says
// so in its header.
#include <cstdint>
#include <string>

#include "phone/foundation/Error.h"

namespace phone {

inline constexpr const char* kUiErrorDomain = "phone.ui";

enum class UiError : int {
    UnknownKeyPath = 1,            // a layer key path no layer class knows
    WrongValueType = 2,            // a value of another type than the key path holds
    InvalidHierarchy = 3,          // a null subview / sublayer, or one that would make a cycle
    NoCell = 4,                    // a data source or cell factory gave no cell
    UnregisteredReuseIdentifier = 5,  // dequeueing an identifier with no factory and no queued cell
    InvalidIndexPath = 6,          // a row, item or section the list does not have
    InconsistentUpdate = 7,        // the data source's counts do not match a row update
    InvalidArgument = 8,           // a size, scale or other value out of its range
    IndexOutOfRange = 9,           // a touch or button index past the end
    AlreadyLaunched = 10,          // the application was launched already
    AnimationValueMismatch = 20,   // animation values that do not fit their key path
    FingerAlreadyDown = 30,        // a touch began for a finger that is down
    FingerNotDown = 31,            // a touch moved or ended for a finger that is not down
    NotChildController = 40,       // a child transition between controllers that are not children
    NoContainerView = 41,          // the leaving controller's view is in no superview
    ViewNotShared = 51,            // the view must be held by a std::shared_ptr for this call
    ControllerAlreadyInStack = 60,
    ControllerNotInStack = 61,
    InvalidConstraint = 80,        // a constraint between views that do not share a superview, or a conflict
    UnsatisfiableConstraints = 81, // constraints that depend on each other in a circle
    NotMainThread = 90,            // a main-thread-only call made on another thread
};

[[noreturn]] inline void throwUiError(UiError code, const std::string& message) {
    throw Exception(kUiErrorDomain, static_cast<int64_t>(code), message);
}

}  // namespace phone
