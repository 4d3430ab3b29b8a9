#pragma once
// The largest single heap block the program asked for while a LargestAllocation lives, on any
// thread and from any library (libpng, libjpeg and libsndfile allocate with malloc, not through
// us): for tests that a hostile header costs no allocation out of proportion to its file.
//
//   zestrel::testing::LargestAllocation watch;
//   decode(bytes);
//   EXPECT_LT(watch.bytes(), 64u << 20);
//
// Only one watch at a time. Only the test programs that tests/CMakeLists.txt names compile it in:
// it puts a malloc of the program's own in front of the C library's (the sanitizers' builds use
// their allocator's hook instead).
#include <cstddef>

namespace zestrel::testing {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    std::size_t bytes() const;
};

}  // namespace zestrel::testing
