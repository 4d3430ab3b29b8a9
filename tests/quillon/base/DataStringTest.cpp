/*
 * Checks who owns the bytes in Data and how strings are formatted and compared. Data either copies
 * bytes or adopts a malloc block and frees it later; comparing block addresses shows whether a
 * move handed the block over or a copy made a new one. The __String test opens an AutoreleasePool
 * to release the strings it creates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "quillon/base/QLAutoreleasePool.h"
#include "quillon/base/QLData.h"
#include "quillon/base/QLString.h"

using quillon::Data;
using quillon::__String;

namespace {
// Made with malloc because Data takes the block over and frees it; the terminating zero is not
// copied, so the size must be passed along.
unsigned char* heapBytes(const char* text) {
    const size_t n = std::strlen(text);
    auto* p = static_cast<unsigned char*>(malloc(n));
    std::memcpy(p, text, n);
    return p;
}
}  // namespace

TEST(Data, CopyOfZeroBytesReleasesWhatWasHeld) {
    Data d;
    d.copy(reinterpret_cast<const unsigned char*>("abc"), 3);
    ASSERT_FALSE(d.isNull());
    EXPECT_EQ(0, std::memcmp(d.getBytes(), "abc", 3));
    d.copy(reinterpret_cast<const unsigned char*>("abc"), 0);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), nullptr);
    EXPECT_EQ(d.getSize(), 0);
    // A negative size counts as nothing to copy, like zero.
    d.copy(reinterpret_cast<const unsigned char*>("x"), -5);
    EXPECT_TRUE(d.isNull());
}

TEST(Data, AdoptedBlockOfSizeZeroIsEmptyButStillOwned) {
    Data d;
    unsigned char* block = heapBytes("zz");
    d.adoptBytes(block, 0);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.getBytes(), block);  // freed by the destructor (the sanitizer build checks)
}

TEST(Data, MovesHandTheBlockOverAndCopiesDuplicateIt) {
    Data a;
    a.adoptBytes(heapBytes("hello"), 5);
    unsigned char* const block = a.getBytes();
    Data b(std::move(a));
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(a.getBytes(), nullptr);
    EXPECT_EQ(b.getBytes(), block);

    Data c;
    c.copy(reinterpret_cast<const unsigned char*>("old"), 3);
    // c holds a block of its own, which the move assignment has to free or it would leak.
    c = std::move(b);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(c.getBytes(), block);
    EXPECT_EQ(c.getSize(), 5);

    const Data dup(c);
    EXPECT_NE(dup.getBytes(), c.getBytes());
    EXPECT_EQ(0, std::memcmp(dup.getBytes(), "hello", 5));
    EXPECT_TRUE(Data::Null.isNull());
}

TEST(FormatString, FormatsAndCutsAtTheBufferLimit) {
    EXPECT_EQ(quillon::formatString("%d.%d", 3, 0), "3.0");
    EXPECT_EQ(quillon::formatString("%s|%5.2f", "x", 1.5), "x| 1.50");
    const std::string big(200000, 'a');
    const std::string cut = quillon::formatString("%s", big.c_str());
    // The 200000 characters are cut without an error, to one less than kMaxStringLength.
    EXPECT_EQ(cut.size(), quillon::kMaxStringLength - 1);
}

TEST(String, EqualityCloneAndFormattedCreation) {
    quillon::AutoreleasePool pool("string test");
    __String* a = __String::create("abc");
    __String* b = __String::createFromFormat("%s%c", "ab", 'c');
    EXPECT_TRUE(a->equals(b));
    EXPECT_STREQ(b->getCharacters(), "abc");
    EXPECT_FALSE(a->equals(nullptr));
    EXPECT_FALSE(a->equals(__String::create("abd")));
    EXPECT_FALSE(a->equals(__String::create("ab")));

    struct Other : quillon::Ref {};
    Other* other = new Other();
    // This is another Ref type, so equals has to check the kind of object before it reads
    // characters.
    EXPECT_FALSE(a->equals(other));
    other->release();

    __String* c = a->clone();
    EXPECT_NE(c, a);
    EXPECT_TRUE(c->equals(a));
    EXPECT_EQ(a->getReferenceCount(), 1u);
}
