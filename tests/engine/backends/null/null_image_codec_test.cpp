// The null picture codec: decoding reports bad data and gives no texture, writing fails.
#include "engine/backends/null/null_image_codec.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/render/texture.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

EngineBackends null_codec_backends() {
    EngineBackends b = test::headless_backends();
    b.image_codec = std::make_unique<NullImageCodec>();
    return b;
}

class NullImageCodecTest : public test::EngineTest {
protected:
    NullImageCodecTest() : EngineTest(null_codec_backends()) {}
};

// The smallest valid PNG header: signature and an IHDR chunk for 1 x 1 pixels.
std::vector<std::uint8_t> png_header() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
            'R',  0,   0,   0,   1,    0,    0,    0,    1, 8, 6, 0,  0,   0};
}

TEST_F(NullImageCodecTest, DecodingReportsAndGivesNothing) {
    test::ExpectBadData bad;
    EXPECT_EQ(decode_texture(png_header(), "splash"), nullptr);
    ASSERT_EQ(bad.reports().size(), 1u);
    EXPECT_TRUE(bad.any_contains("texture splash"));
    EXPECT_TRUE(bad.any_contains("headless"));
}

TEST_F(NullImageCodecTest, WritingFailsWithoutAFile) {
    // Unique per process: other test programs run at the same time.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tf-null-codec-never-" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    Texture t(2, 2, Color::white());
    EXPECT_FALSE(t.encode_png(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(NullImageCodec, WithoutARunningEngineNothingIsDecoded) {
    test::install_failure_hooks();
    test::ExpectBadData bad;
    EXPECT_EQ(decode_texture(png_header(), "orphan"), nullptr);
    EXPECT_TRUE(bad.any_contains("no engine"));
}

} // namespace
} // namespace tf
