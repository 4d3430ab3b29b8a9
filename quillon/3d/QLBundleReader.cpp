/*
 * Copies data out of a borrowed byte buffer through one moving position. The sequential reads go
 * through read, which advances the position by what it copied, while seek moves it directly; init
 * must supply the buffer first.
 */
#include "quillon/3d/QLBundleReader.h"

#include <cstring>

#include "quillon/base/QLConsole.h"

NS_QL_BEGIN

void BundleReader::init(char* buffer, int64_t length) {
    _position = 0;
    _buffer = buffer;
    _length = buffer ? length : 0;
}

// Dividing the remaining bytes by size avoids the overflow that size * count could give. With 10
// bytes left, size 4 and count 3, whole is 2: 8 bytes are copied and 2 stay unread.
int64_t BundleReader::read(void* ptr, int64_t size, int64_t count) {
    if (!_buffer || eof() || size <= 0 || count <= 0) {
        if (count > 0) log("warning: bundle reader out of range");
        return 0;
    }
    const int64_t available = _length - _position;
    int64_t whole = count;
    if (available / size < count) whole = available / size;
    if (whole > 0) {
        std::memcpy(ptr, _buffer + _position, static_cast<size_t>(whole * size));
        _position += whole * size;
    }
    if (whole < count) log("warning: bundle reader out of range");
    return whole;
}

std::string BundleReader::readString() {
    unsigned int length = 0;
    if (read(&length, 4, 1) != 1) return std::string();
    std::string str;
    // A count beyond the remaining bytes allocates nothing and leaves the position just after the
    // count.
    if (length > 0 && static_cast<int64_t>(length) <= _length - _position) {
        str.resize(length);
        if (read(&str[0], 1, length) != static_cast<int64_t>(length)) return std::string();
    }
    return str;
}

bool BundleReader::seek(int64_t offset, int origin) {
    if (!_buffer) return false;
    int64_t target = 0;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = _position + offset; break;
    case 2: target = _length + offset; break;
    default: return false;
    }
    if (target < 0 || target > _length) return false;
    _position = target;
    return true;
}

NS_QL_END
