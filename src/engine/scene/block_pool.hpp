#pragma once
// BlockPool: fixed-size blocks for what scenes make and free in great numbers (their objects and
// components). Blocks are cut from chunks the pool keeps for the life of the process: a freed
// block goes on the pool's free list instead of back to the C heap (whose free and consolidation
// grow with the size of what a scene unload frees), and objects made one after the other lie side
// by side. Used by the main loop only; not locked.
//
//   BlockPool(size, per_chunk)   blocks of `size` bytes (rounded up to the strictest alignment),
//                                `per_chunk` of them cut at a time
//   allocate() / release(p)      a block; back to the pool (p from this pool's allocate)
//   pooled_new(size) / pooled_delete(p, size)   the sized allocation of the scene's types: sizes
//                                up to kMaxPooled in pools of 16-byte steps, larger ones from the
//                                C heap
//
// Under AddressSanitizer every block comes from the C heap, so a use after a destroy is caught.

#include <cstddef>
#include <vector>

namespace tf {

class BlockPool {
public:
    BlockPool(std::size_t size, std::size_t per_chunk);
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    void* allocate();
    void release(void* p) noexcept;

private:
    struct Free {
        Free* next;
    };
    void grow();

    std::size_t size_;
    std::size_t per_chunk_;
    Free* free_ = nullptr;
    std::vector<void*> chunks_;
};

inline constexpr std::size_t kMaxPooled = 1024;

void* pooled_new(std::size_t size);
void pooled_delete(void* p, std::size_t size) noexcept;

} // namespace tf
