// The program's operator new: blocks from 1 MB on start on a 2 MB boundary
// (whole large pages), smaller ones come from malloc, and both kinds are
// written whole and given back through every form of delete.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;

bool onLargePage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % largePage == 0; }

TEST(LargeBlocks, FromOneMegabyteOnStartOnALargePage) {
  for (size_t bytes : {size_t(1) << 20, (size_t(1) << 20) + 1, size_t(2) << 20, (size_t(5) << 20) + 3}) {
    auto block = std::make_unique<char[]>(bytes);
    EXPECT_TRUE(onLargePage(block.get())) << bytes;
    std::memset(block.get(), 0x5A, bytes);  // every byte of the block is the caller's
    EXPECT_EQ(block[bytes - 1], 0x5A);
  }
  void* sized = ::operator new(size_t(3) << 20);
  EXPECT_TRUE(onLargePage(sized));
  ::operator delete(sized, size_t(3) << 20);
}

TEST(LargeBlocks, AVectorGrowingPastTheLimitKeepsItsValues) {
  std::vector<double> v;
  for (int i = 0; i < 300000; ++i) v.push_back(i * 0.5);  // 2.4 MB at the end
  EXPECT_TRUE(onLargePage(v.data()));
  for (int i = 0; i < 300000; i += 997) ASSERT_EQ(v[size_t(i)], i * 0.5);
  auto small = std::make_unique<char[]>((size_t(1) << 20) - 1);
  small[0] = 1;
  EXPECT_EQ(small[0], 1);
}

TEST(LargeBlocks, AnImpossibleSizeFailsAsNewMust) {
#if defined(__SANITIZE_ADDRESS__) || defined(ORDINEX_SANITIZED)
  // The address sanitizer's allocator ends the program on such a size by design.
  GTEST_SKIP() << "the address sanitizer aborts on an impossible size";
#endif
  // Beyond any memory, and so near the largest size that rounding it up to
  // whole pages would wrap around.
  for (size_t bytes : {size_t(1) << 62, std::numeric_limits<size_t>::max() - 4096}) {
    volatile size_t size = bytes;  // not known to the compiler, which would warn
    EXPECT_THROW(static_cast<void>(::operator new(size)), std::bad_alloc) << bytes;
    EXPECT_EQ(::operator new(size, std::nothrow), nullptr) << bytes;
    EXPECT_EQ(::operator new[](size, std::nothrow), nullptr) << bytes;
  }
}

}  // namespace
