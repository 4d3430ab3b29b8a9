#pragma once
// An owned byte buffer: file contents, decoder input, byte values of the user defaults.
#include <cstdint>
#include <sys/types.h>

#include <cstdlib>

#include "quillon/base/QLMacros.h"

NS_QL_BEGIN

class Data {
public:
    // The process-wide empty buffer.
    static const Data Null;

    Data() = default;
    // A copy of the other's bytes.
    Data(const Data& other);
    // Takes the other's block; the other becomes empty.
    Data(Data&& other) noexcept;
    ~Data();

    Data& operator=(const Data& other);
    // Releases this buffer's block, then takes the other's.
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }
    // True when there is no block or the size is 0.
    bool isNull() const { return _bytes == nullptr || _size == 0; }

    // Releases the current block, then copies size bytes (none for a size of 0 or below).
    void copy(const unsigned char* bytes, ssize_t size);
    // Releases the current block and owns the caller's malloc'ed block (freed with free()).
    void adoptBytes(unsigned char* bytes, ssize_t size);
    // Frees the block; null pointer, size 0.
    void clear();

private:
    unsigned char* _bytes = nullptr;
    ssize_t _size = 0;
};

NS_QL_END
