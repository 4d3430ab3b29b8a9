#pragma once
// quillon::BundleReader: the little-endian byte reader over a binary model bundle. Reads count
// whole elements only: an element cut off by the end of the data is not read, so a short read is
// always a failure its caller sees.
#include <cstdint>
#include <string>

#include "quillon/base/QLRef.h"
#include "quillon/math/QLMat4.h"

NS_QL_BEGIN

class BundleReader : public Ref {
public:
    BundleReader() = default;
    ~BundleReader() override = default;

    // The bytes are not owned: they belong to the bundle, which outlives its reader.
    void init(char* buffer, int64_t length);
    // Copies as many whole elements as the data holds (at most count) and answers how many; a
    // short read logs "warning: bundle reader out of range".
    int64_t read(void* ptr, int64_t size, int64_t count);
    template <typename T>
    bool readValue(T* value) { return read(value, sizeof(T), 1) == 1; }
    // Reads an array of count elements of T, refusing a count the data cannot hold before
    // anything is allocated.
    template <typename T>
    bool readArray(unsigned int* count, std::vector<T>* values);
    // A uint32 byte count and that many bytes; empty when either cannot be read.
    std::string readString();
    bool readMatrix(float* m) { return read(m, sizeof(float), 16) == 16; }

    // Origin 0 start, 1 current, 2 end. A target outside [0, length] is refused.
    bool seek(int64_t offset, int origin);
    int64_t tell() const { return _buffer ? _position : -1; }
    int64_t length() const { return _length; }
    int64_t remaining() const { return _buffer && _position < _length ? _length - _position : 0; }
    bool eof() const { return !_buffer || _position >= _length; }
    bool rewind() { return seek(0, 0); }

private:
    int64_t _position = 0;
    int64_t _length = 0;
    char* _buffer = nullptr;
};

template <typename T>
bool BundleReader::readArray(unsigned int* count, std::vector<T>* values) {
    if (!readValue(count)) return false;
    if (static_cast<int64_t>(*count) * static_cast<int64_t>(sizeof(T)) > remaining()) return false;
    values->resize(*count);
    if (*count == 0) return true;
    return read(values->data(), sizeof(T), *count) == static_cast<int64_t>(*count);
}

NS_QL_END
