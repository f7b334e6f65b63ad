#pragma once
// Pooled blocks for what scenes make and free in great numbers (their objects, components and
// life tokens). Blocks are cut one after the other from chunks the pool keeps for the life of the
// process, whatever their size, so an object and the components made with it lie side by side as
// the C heap would place them; a freed block goes on the free list of its size instead of back to
// the C heap (whose free and consolidation grow with what a scene unload frees) and serves the
// next block of that size. Used by the main loop only; not locked.
//
//   pooled_new(size)            a block of at least `size` bytes (the strictest alignment): sizes
//                               up to kMaxPooled in 16-byte steps, larger ones from the C heap
//   pooled_delete(p, size)      gives it back; `size` as asked of pooled_new
//
// Under AddressSanitizer every block comes from the C heap, so a use after a destroy is caught.

#include <cstddef>

namespace tf {

inline constexpr std::size_t kMaxPooled = 1024;

void* pooled_new(std::size_t size);
void pooled_delete(void* p, std::size_t size) noexcept;

} // namespace tf
