// The block pools objects come from: blocks that never overlap, keep the strictest alignment and
// keep their contents while other blocks come and go, across the chunks a pool cuts.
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

void fill(const Held& h) {
    std::memset(h.p, h.mark, h.size);
}

bool intact(const Held& h) {
    for (std::size_t i = 0; i < h.size; ++i)
        if (h.p[i] != h.mark) return false;
    return true;
}

TEST(BlockPool, BlocksAreAlignedApartAndKeepTheirContentsAsOthersComeAndGo) {
    struct Case {
        std::size_t size, per_chunk;
    };
    // Sizes off the alignment step and chunks of one or a few blocks, so that blocks straddle the
    // rounding and every few blocks a new chunk is cut.
    const Case cases[] = {{1, 1}, {24, 3}, {40, 7}, {264, 2}, {1000, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        BlockPool pool(c.size, c.per_chunk);
        std::vector<Held> held;
        unsigned char mark = 1;
        for (int i = 0; i < 20; ++i) {
            held.push_back({static_cast<unsigned char*>(pool.allocate()), c.size, mark++});
            fill(held.back());
        }
        // Every other block back, then as many new ones: the survivors are untouched.
        std::vector<Held> kept;
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (i % 2 == 0)
                pool.release(held[i].p);
            else
                kept.push_back(held[i]);
        }
        for (int i = 0; i < 15; ++i) {
            kept.push_back({static_cast<unsigned char*>(pool.allocate()), c.size, mark++});
            fill(kept.back());
        }
        for (const Held& h : kept) {
            EXPECT_TRUE(intact(h)) << "block " << static_cast<int>(h.mark) << " was overwritten";
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.p) % alignof(std::max_align_t), 0u);
        }
        for (const Held& h : kept)
            pool.release(h.p);
    }
}

TEST(BlockPool, SizedAllocationServesEverySizeAndTakesBackWhatItGave) {
    // Pooled sizes on both sides of a 16-byte step, the largest pooled size and sizes past it.
    const std::size_t sizes[] = {1, 15, 16, 17, 100, kMaxPooled, kMaxPooled + 1, 100000};
    std::vector<Held> held;
    unsigned char mark = 1;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : sizes) {
            held.push_back({static_cast<unsigned char*>(pooled_new(size)), size, mark++});
            fill(held.back());
        }
    for (const Held& h : held) {
        EXPECT_TRUE(intact(h)) << h.size << " bytes overwritten";
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h.p) % alignof(std::max_align_t), 0u);
    }
    for (const Held& h : held)
        pooled_delete(h.p, h.size);
}

} // namespace
} // namespace tf
