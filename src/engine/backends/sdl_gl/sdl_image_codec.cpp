/*
 * Turns encoded picture bytes into packed RGBA pixels and writes such pixels out as PNG, with an
 * SDL surface as the go-between in both directions. Either method first makes sure SDL_image is
 * started, and reports failure by returning false with a reason in error. Pixels are copied row by
 * row, since a surface's pitch may be larger than width * 4.
 */
#include "engine/backends/sdl_gl/sdl_image_codec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace tf {
namespace {

// The once flag lets several threads arrive together: one runs IMG_Init while the others wait for
// it.
void init_image_library() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

} // namespace

bool SdlImageCodec::decode(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) const {
    init_image_library();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to SDL_image, which closes it whether or not loading works.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("picture could not be decoded: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("picture could not be converted: ") + SDL_GetError();
        return false;
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        SDL_FreeSurface(rgba);
        error = "decoded picture has an unusable size";
        return false;
    }
    // out is first touched here, so a failed decode leaves it as it was.
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t row = size_t(rgba->w) * 4;
    out.rgba.resize(row * size_t(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * row],
                    static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), row);
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlImageCodec::write_png(const std::filesystem::path& path, int width, int height,
                              std::span<const std::uint8_t> rgba, std::string& error) const {
    init_image_library();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("no surface: ") + SDL_GetError();
        return false;
    }
    // rgba must hold width * height * 4 bytes without padding: a 3 x 2 picture has 12-byte rows,
    // 24 bytes in all.
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    &rgba[size_t(y) * row], row);
    bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tf
