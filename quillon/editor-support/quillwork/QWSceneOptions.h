#pragma once
// The options holder's data is an untyped table (qwb::AnyOptions): the entry's class name says
// which kind it is. These turn a kind's table into the holder's type when writing, and the
// holder's table back into a kind when reading, verifying it as that kind first.
#include <flatbuffers/flatbuffers.h>

#include "quillon/editor-support/quillwork/QWSceneFormat_generated.h"

namespace quillwork {

template <typename T>
flatbuffers::Offset<qwb::AnyOptions> asAnyOptions(flatbuffers::Offset<T> table) {
    return flatbuffers::Offset<qwb::AnyOptions>(table.o);
}

// Generated tables inherit flatbuffers::Table privately; the readers pass options as the plain
// table type, and these convert between the views of the same bytes.
template <typename From>
const flatbuffers::Table* asTable(const From* table) {
    return reinterpret_cast<const flatbuffers::Table*>(table);
}

// The table as kind T, without verification: for tables already verified as T, or written by
// this process itself.
template <typename T, typename From>
const T* optionsAs(const From* table) {
    return reinterpret_cast<const T*>(table);
}

// True when the table, read as kind T, stays inside the verifier's buffer throughout.
template <typename T, typename From>
bool verifyOptionsAs(flatbuffers::Verifier& verifier, const From* table) {
    return table == nullptr || reinterpret_cast<const T*>(table)->Verify(verifier);
}

}  // namespace quillwork
