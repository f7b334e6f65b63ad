#include "engine/backends/sdl_gl/text_rasterizer.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace tf {
namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr int kMaxPixelSize = 512;

int wrapped_align(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
    case 1:
        return TTF_WRAPPED_ALIGN_CENTER;
    case 2:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_LEFT;
    }
}

std::string cache_key(const TextRequest& r) {
    std::string k;
    k.reserve(r.text.size() + r.family.size() + 24);
    k += std::to_string(r.pixel_size);
    k += '|';
    k += std::to_string(r.wrap_width);
    k += '|';
    k += std::to_string(wrapped_align(r.alignment));
    k += '|';
    k += r.family;
    k += '|';
    k += r.text;
    return k;
}

int text_width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

/// Fontconfig stays loaded while anyone uses it and is shut down after the last user, so that
/// its configuration does not outlive the program's text drawing.
class FontconfigUse {
public:
    FontconfigUse() {
        std::lock_guard lock(mutex());
        if (users()++ == 0) ready() = FcInit() == FcTrue;
    }
    ~FontconfigUse() {
        std::lock_guard lock(mutex());
        if (--users() == 0 && ready()) {
            FcFini();
            ready() = false;
        }
    }
    FontconfigUse(const FontconfigUse&) = delete;
    FontconfigUse& operator=(const FontconfigUse&) = delete;
    bool ok() const { return ready(); }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static int& users() {
        static int n = 0;
        return n;
    }
    static bool& ready() {
        static bool r = false;
        return r;
    }
};

} // namespace

struct TextRasterizer::FontconfigHold {
    FontconfigUse use;
};

std::string find_font_file(std::string_view family) {
    FontconfigUse use;
    if (!use.ok()) return "";
    std::string name(family.empty() ? kDefaultFamily : family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return "";
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

TextRasterizer::TextRasterizer(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), fontconfig_(std::make_unique<FontconfigHold>()) {
    ttf_ready_ = TTF_Init() == 0;
    if (!ttf_ready_) log_warn("text: SDL_ttf did not start ({}); texts are not drawn", TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextRasterizer::font(std::string_view family, int pixel_size) {
    if (!ttf_ready_) return nullptr;
    auto fi = files_.find(family);
    if (fi == files_.end()) {
        std::string file = find_font_file(family);
        if (file.empty())
            log_warn("text: no font found for \"{}\"", family.empty() ? kDefaultFamily : family);
        fi = files_.emplace(std::string(family), file).first;
    }
    const std::string& file = fi->second;
    if (file.empty() || failed_files_.count(file)) return nullptr;
    pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
    auto key = std::make_pair(file, pixel_size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixel_size);
    if (!f) {
        log_warn("text: cannot open font {}: {}", file, TTF_GetError());
        failed_files_[file] = true;
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

bool TextRasterizer::has_font() {
    return font("", 14) != nullptr;
}

std::shared_ptr<Texture> TextRasterizer::render(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    std::string key = cache_key(request);
    if (auto it = index_.find(key); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    TTF_Font* f = font(request.family, request.pixel_size);
    if (!f) return nullptr;

    std::string text(request.text);
    TTF_SetFontWrappedAlign(f, wrapped_align(request.alignment));
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(request.wrap_width, 0)));
    std::shared_ptr<Texture> tex;
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba && rgba->w > 0 && rgba->h > 0 && rgba->w <= max_texture_size &&
            rgba->h <= max_texture_size) {
            tex = std::make_shared<Texture>(rgba->w, rgba->h);
            tex->name = "text";
            tex->wrap = TextureWrapMode::Clamp;
            const size_t row = size_t(rgba->w) * 4;
            auto px = tex->pixel_data();
            for (int y = 0; y < rgba->h; ++y) // surfaces run top down, textures bottom up
                std::memcpy(&px[size_t(rgba->h - 1 - y) * row],
                            static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                            row);
        }
        if (rgba) SDL_FreeSurface(rgba);
    }
    if (!tex) return nullptr;

    lru_.push_front({key, tex});
    index_[key] = lru_.begin();
    while (lru_.size() > capacity_) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return tex;
}

Vector2 TextRasterizer::measure(const TextRequest& request) {
    TTF_Font* f = font(request.family, request.pixel_size);
    if (!f || request.text.empty()) return {};
    int lines = 0, widest = 0;
    std::string_view rest = request.text;
    while (true) {
        size_t nl = rest.find('\n');
        std::string_view para = rest.substr(0, nl);
        // Greedy word wrap, as close to SDL_ttf's own as a measure needs to be.
        std::string line;
        size_t at = 0;
        bool any = false;
        while (at <= para.size()) {
            size_t sp = para.find(' ', at);
            std::string word(
                para.substr(at, sp == std::string_view::npos ? std::string_view::npos : sp - at));
            std::string candidate = line.empty() ? word : line + " " + word;
            if (request.wrap_width > 0 && !line.empty() && text_width(f, candidate) > request.wrap_width) {
                widest = std::max(widest, text_width(f, line));
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
            any = true;
            if (sp == std::string_view::npos) break;
            at = sp + 1;
        }
        if (any) {
            widest = std::max(widest, text_width(f, line));
            ++lines;
        }
        if (nl == std::string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    if (request.wrap_width > 0) widest = std::min(widest, request.wrap_width);
    return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(f))};
}

int TextRasterizer::best_fit_size(const TextRequest& request, int min_size, int max_size, float width,
                                  float height) {
    min_size = std::clamp(min_size, 1, kMaxPixelSize);
    max_size = std::clamp(max_size, min_size, kMaxPixelSize);
    int lo = min_size, hi = max_size, best = min_size;
    TextRequest r = request;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        r.pixel_size = mid;
        Vector2 size = measure(r);
        if (size.x <= width && size.y <= height) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

} // namespace tf
