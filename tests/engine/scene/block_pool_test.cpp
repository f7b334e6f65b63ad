// The pooled blocks objects come from: blocks of mixed sizes that never overlap, keep the strictest
// alignment and keep their contents while other blocks come and go, across many chunks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/scene/block_pool.hpp"

namespace tf {
namespace {

struct Held {
    unsigned char* p;
    std::size_t size;
    unsigned char mark;
};

Held take(std::size_t size, unsigned char mark) {
    Held h{static_cast<unsigned char*>(pooled_new(size)), size, mark};
    std::memset(h.p, mark, size);
    return h;
}

bool intact(const Held& h) {
    for (std::size_t i = 0; i < h.size; ++i)
        if (h.p[i] != h.mark) return false;
    return true;
}

TEST(PooledBlocks, MixedSizesStayApartAlignedAndIntactAsOthersComeAndGo) {
    // Sizes on both sides of a 16-byte step, the largest pooled size and sizes past it (from the
    // C heap), in turns, for enough rounds to fill several chunks.
    const std::size_t sizes[] = {1, 15, 16, 17, 40, 100, 264, kMaxPooled, kMaxPooled + 1, 5000};
    std::vector<Held> held;
    unsigned char mark = 1;
    for (int round = 0; round < 60; ++round)
        for (std::size_t size : sizes)
            held.push_back(take(size, mark++));
    // Every other block back, then as many new ones, which take the freed places.
    std::vector<Held> kept;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (i % 2 == 0)
            pooled_delete(held[i].p, held[i].size);
        else
            kept.push_back(held[i]);
    }
    for (std::size_t i = 0; i < held.size() / 2; ++i)
        kept.push_back(take(sizes[i % std::size(sizes)], mark++));
    for (const Held& h : kept) {
        EXPECT_TRUE(intact(h)) << h.size << "-byte block " << static_cast<int>(h.mark) << " was overwritten";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.p) % alignof(std::max_align_t), 0u);
    }
    for (const Held& h : kept)
        pooled_delete(h.p, h.size);
}

} // namespace
} // namespace tf
