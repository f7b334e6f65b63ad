#include "engine/scene/block_pool.hpp"

#include <array>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TF_POOL_TO_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_POOL_TO_HEAP 1
#endif
#endif

namespace tf {

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kMaxPooled / kStep;

std::size_t rounded(std::size_t size) {
    const std::size_t at_least = size < sizeof(void*) ? sizeof(void*) : size;
    return (at_least + kAlign - 1) / kAlign * kAlign;
}

/// The pool of each size class, made on first use and never destroyed: objects of static engines
/// may be freed after every other static has gone.
BlockPool& pool_for(std::size_t size) {
    static std::array<BlockPool*, kClasses>* pools = new std::array<BlockPool*, kClasses>{};
    const std::size_t index = (size + kStep - 1) / kStep - 1;
    BlockPool*& pool = (*pools)[index];
    // About 16 KiB a chunk: small enough for a few objects, large enough to cut the heap calls.
    if (!pool) pool = new BlockPool((index + 1) * kStep, (16384 / ((index + 1) * kStep)) + 1);
    return *pool;
}

} // namespace

BlockPool::BlockPool(std::size_t size, std::size_t per_chunk)
    : size_(rounded(size)), per_chunk_(per_chunk > 0 ? per_chunk : 1) {}

BlockPool::~BlockPool() {
    for (void* chunk : chunks_)
        ::operator delete(chunk);
}

void BlockPool::grow() {
    auto* chunk = static_cast<std::byte*>(::operator new(size_* per_chunk_));
    chunks_.push_back(chunk);
    // Threaded from the end, so the blocks go out in address order.
    for (std::size_t i = per_chunk_; i-- > 0;)
        free_ = ::new (chunk + i * size_) Free{free_};
}

void* BlockPool::allocate() {
#ifdef TF_POOL_TO_HEAP
    return ::operator new(size_);
#else
    if (!free_) grow();
    Free* block = free_;
    free_ = block->next;
    return block;
#endif
}

void BlockPool::release(void* p) noexcept {
    if (!p) return;
#ifdef TF_POOL_TO_HEAP
    ::operator delete(p);
#else
    free_ = ::new (p) Free{free_};
#endif
}

void* pooled_new(std::size_t size) {
    if (size == 0 || size > kMaxPooled) return ::operator new(size);
    return pool_for(size).allocate();
}

void pooled_delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    pool_for(size).release(p);
}

} // namespace tf
