#include "engine/scene/block_pool.hpp"

#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TF_POOL_TO_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_POOL_TO_HEAP 1
#endif
#endif

namespace tf {

namespace {

constexpr std::size_t kStep = 16;
static_assert(kStep % alignof(std::max_align_t) == 0);
constexpr std::size_t kClasses = kMaxPooled / kStep;
/// Chunks of one huge page: a level's thousands of objects then sit in a few pages, and a frame
/// that visits every creature does not spend its time refilling the address translation cache.
constexpr std::size_t kChunk = 2 * 1024 * 1024;

void* new_chunk() {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (!chunk) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(chunk, kChunk, MADV_HUGEPAGE); // only advice: without huge pages it is plain memory
#endif
    return chunk;
}

struct Free {
    Free* next;
};

struct Pool {
    std::array<Free*, kClasses> free{};
    std::byte* next = nullptr; ///< where the next new block is cut in the current chunk
    std::size_t left = 0;      ///< bytes left after it
    std::vector<void*> chunks;
};

/// Made on first use and never destroyed: objects of static engines may be freed after every
/// other static has gone.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

std::size_t class_of(std::size_t size) {
    return (size + kStep - 1) / kStep - 1;
}

} // namespace

void* pooled_new(std::size_t size) {
    if (size == 0 || size > kMaxPooled) return ::operator new(size);
#ifdef TF_POOL_TO_HEAP
    return ::operator new(size);
#else
    Pool& p = pool();
    const std::size_t c = class_of(size);
    if (Free* block = p.free[c]) {
        p.free[c] = block->next;
        return block;
    }
    const std::size_t bytes = (c + 1) * kStep;
    if (p.left < bytes) {
        // The tail of the old chunk (less than the largest block) is left unused.
        p.next = static_cast<std::byte*>(new_chunk());
        p.left = kChunk;
        p.chunks.push_back(p.next);
    }
    void* block = p.next;
    p.next += bytes;
    p.left -= bytes;
    return block;
#endif
}

void pooled_delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
#ifdef TF_POOL_TO_HEAP
    ::operator delete(p);
#else
    Pool& pl = pool();
    const std::size_t c = class_of(size);
    pl.free[c] = ::new (p) Free{pl.free[c]};
#endif
}

} // namespace tf
