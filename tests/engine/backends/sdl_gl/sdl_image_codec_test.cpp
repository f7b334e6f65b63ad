// Picture decoding and encoding: PNG and JPEG round trips, bad bytes refused with a report.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backends/sdl_gl/sdl_image_codec.hpp"
#include "engine/render/texture.hpp"
#include "support/engine_fixture.hpp"

using namespace tf;

namespace {

// Each test gets a codec and a temporary directory of its own. The tests make pictures in it with
// SDL2_image or the engine's own encoder, bring them back through decode_texture (bytes in memory)
// or load_texture (a path), and compare size, name and pixels. Rows need care: files store the top
// row first, while the engine's y = 0 is the bottom row.
class TextureTest : public ::testing::Test {
protected:
    TextureTest() {
        tf::test::install_failure_hooks();
        // The test's name keeps directories of different tests apart. A fixture is constructed
        // while its test is the current one, so current_test_info() is not null here.
        dir = std::filesystem::temp_directory_path() /
              ("tf_texture_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~TextureTest() override { std::filesystem::remove_all(dir); }

    // A file that cannot be opened gives an empty vector, because the stream iterator then equals
    // the end iterator at once.
    static std::vector<std::uint8_t> read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// Writes a 3 x 2 picture through SDL2_image; its file rows go top down.
    std::filesystem::path write_png_with_sdl() {
        // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, so the table
        // below can be copied in unchanged.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        const std::uint8_t rows[2][3][4] = {
            {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},      // top
            {{10, 20, 30, 40}, {200, 100, 50, 0}, {255, 255, 255, 128}}, // bottom
        };
        // Rows are copied one at a time because the pitch may be larger than the 12 bytes that 3
        // pixels of 4 bytes take.
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, rows[y], 12);
        auto path = dir / "small.png";
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a path.
        EXPECT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
        return path;
    }

    SdlImageCodec codec;
    std::filesystem::path dir;
};

TEST_F(TextureTest, DecodesAPngFromMemoryBottomRowFirst) {
    std::vector<std::uint8_t> bytes = read(write_png_with_sdl());
    auto tex = decode_texture(codec, bytes, "small");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->name, "small");
    // Pixel (0, 0) is the bottom-left: the file's second row.
    EXPECT_EQ(tex->get_pixel(0, 0), Color::from_rgba32(10, 20, 30, 40));
    // Alpha is 0 here, yet the colour must survive; multiplying colour by alpha while decoding
    // would turn it into 0, 0, 0.
    EXPECT_EQ(tex->get_pixel(1, 0), Color::from_rgba32(200, 100, 50, 0));
    EXPECT_EQ(tex->get_pixel(2, 0), Color::from_rgba32(255, 255, 255, 128));
    EXPECT_EQ(tex->get_pixel(0, 1), Color::red());
    EXPECT_EQ(tex->get_pixel(1, 1), Color::green());
    EXPECT_EQ(tex->get_pixel(2, 1), Color::blue());
    EXPECT_EQ(tex->get_pixel(3, 0), Color::clear()); // outside
}

TEST_F(TextureTest, EncodedPngLoadsBackTheSamePixels) {
    Texture t(4, 3, Color::black());
    t.name = "shot";
    // The largest values are 3 * 60 = 180 and 2 * 100 = 200, so nothing wraps in a byte. Each
    // pixel differs from the others, so a flipped or shifted picture cannot pass.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            t.set_pixel(x, y, Color::from_rgba32(std::uint8_t(x * 60), std::uint8_t(y * 100), 7, 255));
    auto path = dir / "shot.png";
    ASSERT_TRUE(t.encode_png(codec, path));
    auto back = load_texture(codec, path);
    ASSERT_TRUE(back);
    // load_texture is handed just the codec and the path; the name expected is the file name
    // without its extension.
    EXPECT_EQ(back->name, "shot");
    EXPECT_EQ(back->pixels(), t.pixels());
}

TEST_F(TextureTest, DecodesAJpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // One flat colour keeps the compression error small, so a single pixel can stand for the whole
    // picture.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
    auto path = dir / "solid.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.string().c_str(), 95), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    auto tex = load_texture(codec, path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 16);
    EXPECT_EQ(tex->height(), 8);
    auto px = tex->get_pixel(5, 5).to_rgba32(); // lossy: near the colour written
    EXPECT_NEAR(px[0], 200, 6);
    EXPECT_NEAR(px[1], 120, 6);
    EXPECT_NEAR(px[2], 40, 6);
    // JPEG stores no alpha, so the decoded picture has to come out opaque.
    EXPECT_EQ(px[3], 255);
}

TEST_F(TextureTest, BadPicturesAreReportedAndGiveNothing) {
    std::vector<std::uint8_t> png = read(write_png_with_sdl());
    // Overwrites the big-endian width and height of a good PNG. They start at bytes 16 and 20,
    // after the 8-byte signature and the header chunk's 4-byte length and 4-byte type; 9000
    // becomes 00 00 23 28. The chunk's checksum is left as it was, and the size must be reported
    // all the same.
    auto with_size = [&](std::uint32_t w, std::uint32_t h) {
        std::vector<std::uint8_t> b = png;
        for (int i = 0; i < 4; ++i) {
            b[size_t(16 + i)] = std::uint8_t(w >> (24 - 8 * i));
            b[size_t(20 + i)] = std::uint8_t(h >> (24 - 8 * i));
        }
        return b;
    };
    // Signature and header chunk end at byte 33, so they stay whole and the failure has to come
    // from decoding what follows.
    std::vector<std::uint8_t> damaged = png;
    for (size_t i = 40; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    // The report is a part of the message expected, not all of it. Cutting the PNG at 8 bytes
    // leaves the signature, at 33 also the header chunk (8 + 25). In the last JPEG the bytes EA 60
    // are 60000, for height and then width.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* report;
    } cases[] = {
        {"empty", {}, "no picture data"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "not a PNG or JPEG"},
        {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), "header is damaged"},
        {"png truncated after its header", std::vector<std::uint8_t>(png.begin(), png.begin() + 33),
         "could not be decoded"},
        {"png with damaged data", damaged, "could not be decoded"},
        {"png claiming 100000 x 100000", with_size(100000, 100000), "outside 1..8192"},
        {"png claiming 9000 x 1", with_size(9000, 1), "outside 1..8192"},
        {"png claiming no width", with_size(0, 2), "outside 1..8192"},
        {"jpeg without a frame",
         {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9},
         "header is damaged"},
        {"jpeg claiming 60000 x 60000",
         {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03, 0x01, 0x22, 0x00},
         "outside 1..8192"},
    };
    for (const Case& k : cases) {
        // Declared inside the loop so that a report from one case cannot satisfy the next.
        tf::test::ExpectBadData bad;
        EXPECT_EQ(decode_texture(codec, k.bytes, k.what), nullptr) << k.what;
        EXPECT_TRUE(bad.any_contains(k.report)) << k.what << ": " << ::testing::PrintToString(bad.reports());
    }
}

TEST_F(TextureTest, MissingFileIsReported) {
    tf::test::ExpectBadData bad;
    EXPECT_EQ(load_texture(codec, dir / "nothing_here.png"), nullptr);
    EXPECT_EQ(bad.reports().size(), 1u);
}

TEST_F(TextureTest, SpriteShowsAClippedPartOfItsTexture) {
    auto tex = std::make_shared<Texture>(64, 32);
    tex->name = "atlas";
    // The part asked for spans x 48 to 80 and y 16 to 48 in a 64 x 32 texture. Cutting at 64 and
    // 32 leaves 16 x 16, and the offset stays, as only the far edges are cut.
    SpriteRef s = sprite_from_texture(tex, {48, 16, 32, 32}, {0, 1});
    EXPECT_EQ(s->name, "atlas");
    EXPECT_EQ(s->texture, tex);
    EXPECT_EQ(s->texture_offset, Vector2(48, 16));
    EXPECT_EQ(s->width, 16); // clipped at the texture's right edge
    EXPECT_EQ(s->height, 16);
    EXPECT_EQ(s->pivot, Vector2(0, 1));
}

} // namespace
