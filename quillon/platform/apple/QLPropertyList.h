#pragma once
// Property-list reading (XML, binary "bplist00" and the old ASCII form, whose scalars are all
// strings) into engine values, and XML writing.
//
// Reading: string -> STRING, integer -> INTEGER (values beyond 32 bits keep all 64 bits as their
// decimal text, see integerValue), real -> DOUBLE (a binary 4-byte real -> FLOAT), true/false -> BOOLEAN,
// dict -> MAP, array -> VECTOR; date, data and other objects are left out.
// Writing: MAP, VECTOR, STRING, INTEGER, FLOAT and DOUBLE (as real), BOOLEAN; NONE, BYTE and
// INT_KEY_MAP are left out.
#include <cstddef>
#include <cstdint>
#include <string>

#include "quillon/base/QLValue.h"

NS_QL_BEGIN

namespace plist {

// Parses a whole property list of either form into `root`. False (root untouched) for bytes
// that are not a property list.
bool parse(const unsigned char* bytes, size_t size, Value& root);

// The XML form of a MAP or VECTOR value (any other root is written as an empty dict). Empty for
// a value XML cannot carry: a string or key holding a control character other than tab, LF and
// CR, or nesting deeper than 90 levels. The XML reader refuses such strings the same way.
std::string serialize(const Value& root);

// The engine value for a property-list integer: INTEGER when it fits 32 bits, else a STRING
// holding the exact decimal text, which keeps every bit of the 64-bit number.
Value integerValue(int64_t v);

}  // namespace plist

NS_QL_END
