/*
 * Keeps one malloc'ed block and its length. Each path that replaces the block frees the old one
 * through clear(), so a block has a single owner; copying allocates, while moving hands the
 * pointer over.
 */
#include "quillon/base/QLData.h"

#include <cstring>

NS_QL_BEGIN

const Data Data::Null;

Data::Data(const Data& other) {
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept : _bytes(other._bytes), _size(other._size) {
    other._bytes = nullptr;
    other._size = 0;
}

Data::~Data() {
    clear();
}

Data& Data::operator=(const Data& other) {
    if (this != &other) {
        copy(other._bytes, other._size);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        _bytes = other._bytes;
        _size = other._size;
        other._bytes = nullptr;
        other._size = 0;
    }
    return *this;
}

void Data::copy(const unsigned char* bytes, ssize_t size) {
    // Copy from the caller first: the source may be this buffer's own block.
    unsigned char* block = nullptr;
    if (size > 0 && bytes != nullptr) {
        block = static_cast<unsigned char*>(malloc(static_cast<size_t>(size)));
        // A failed allocation leaves an empty buffer, not the old contents.
        if (block == nullptr) {
            size = 0;
        } else {
            std::memcpy(block, bytes, static_cast<size_t>(size));
        }
    } else {
        size = 0;
    }
    clear();
    _bytes = block;
    _size = size;
}

void Data::adoptBytes(unsigned char* bytes, ssize_t size) {
    // Adopting the block already held changes only the size; clear() here would free the very
    // bytes being adopted.
    if (bytes == _bytes) {
        _size = size;
        return;
    }
    clear();
    _bytes = bytes;
    _size = size;
}

void Data::clear() {
    free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

NS_QL_END
