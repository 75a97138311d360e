// The program's own operator new: large blocks in 2 MB pages.
//
// A first touch of a 4 KB page costs a page fault (about 15 us on a virtual
// machine), and a value store, a sort's buffer or a count's work space of a
// few megabytes is touched once, page after page; in 2 MB pages the same
// megabytes cost a few faults (4 MB: 17 ms in 4 KB pages, 0.5 ms in 2 MB
// ones). Blocks from 1 MB on are aligned to 2 MB and rounded up to whole
// pages, which the kernel is asked to back with 2 MB pages; the rest go to
// malloc as before. Everything is released with free, which takes both.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t largePage = std::size_t(2) << 20;
constexpr std::size_t largeFrom = std::size_t(1) << 20;

void* allocate(std::size_t bytes) noexcept {
  if (bytes < largeFrom) return std::malloc(bytes == 0 ? 1 : bytes);
  const std::size_t rounded = (bytes + largePage - 1) & ~(largePage - 1);
  if (rounded < bytes) return nullptr;  // no such size
  void* p = std::aligned_alloc(largePage, rounded);
  if (p) madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

void* allocateOrThrow(std::size_t bytes) {
  for (;;) {
    if (void* p = allocate(bytes)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void* operator new(std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  try {
    return allocateOrThrow(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t bytes, const std::nothrow_t& t) noexcept {
  return operator new(bytes, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
