#pragma once
// TextRasterizer: UI texts as pictures, with SDL2_ttf and fonts found through fontconfig.
//
//   find_font_file(family)   the font file fontconfig matches for a family name ("" = the game's
//                            default, "DejaVu Sans"); "" when fontconfig has no font at all.
//                            Fontconfig stays loaded while a TextRasterizer lives, and is shut
//                            down (FcFini) after the last one
//   TextRasterizer           render(request) -> a white picture of the text (alpha = coverage),
//                            tinted by the renderer; measure(request) -> its size without drawing;
//                            best_fit_size(...) -> the largest size in a range that fits a box
//   cache                    the last `capacity` pictures by (text, font, size, wrap width,
//                            alignment); older ones are dropped (least recently used first)
//
// Each line is cut into runs of one script (Latin, Cyrillic, Greek, Arabic, Hebrew, Thai, CJK,
// Hangul) and shaped with HarfBuzz in that script and direction; a run whose font lacks a glyph
// goes on in the first fallback font that has it (Noto and DejaVu families per script, found
// through fontconfig). A line whose first strong letter is right to left is laid out right to
// left (runs of left-to-right text and numbers inside it keep their own order).
//
// Lines wrap at wrap_width pixels (0: only at line breaks) at spaces, and between the characters of
// CJK text or of a word too long for the line, and line up left, centred or right as the
// alignment's column says. Pictures larger than max_texture_size on a side are not made.
// A font that does not open is logged once and another one stands in; letters no installed font
// has are logged once per script and show as the font's missing-glyph boxes.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/vector.hpp"
#include "engine/ui/text.hpp"

typedef struct _TTF_Font TTF_Font;

namespace tf {

class Texture;

/// The font file fontconfig matches best for `family` ("" asks for the default family).
std::string find_font_file(std::string_view family);

struct TextRequest {
    std::string_view text;
    std::string_view family; ///< "" = the default font
    int pixel_size = 14;
    int wrap_width = 0; ///< pixels; 0 = no wrapping
    TextAnchor alignment = TextAnchor::UpperLeft;
};

class TextRasterizer {
public:
    explicit TextRasterizer(std::size_t capacity = 256);
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    /// The text drawn white on clear (RGBA, bottom row first); nullptr for empty text or no font.
    std::shared_ptr<Texture> render(const TextRequest& request);
    /// Width and height in pixels that render() would give (0, 0 without a font).
    Vector2 measure(const TextRequest& request);
    /// The largest size in min_size..max_size whose text fits width x height (min_size when none does).
    int best_fit_size(const TextRequest& request, int min_size, int max_size, float width, float height);

    std::size_t cached() const { return lru_.size(); }
    std::size_t capacity() const { return capacity_; }
    /// Whether a font could be found and opened at all.
    bool has_font();

    struct Layout; ///< lines of shaped runs (text_rasterizer.cpp)

private:
    struct FontFile {
        std::string path; ///< "" when fontconfig has none
        int index = 0;    ///< face within a collection
    };
    TTF_Font* font(std::string_view family, int pixel_size);
    TTF_Font* open(const FontFile& file, int pixel_size);
    const FontFile& file_for(std::string_view family);
    Layout layout(const TextRequest& request);

    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
    };
    std::size_t capacity_;
    std::list<Entry> lru_; ///< most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::map<std::string, FontFile, std::less<>> files_;     ///< family -> file
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_; ///< (path#index, size) -> font
    std::map<std::string, bool, std::less<>> failed_files_;
    std::map<int, bool> uncovered_logged_; ///< scripts logged as having no font
    bool ttf_ready_ = false;
    struct FontconfigHold; ///< keeps fontconfig loaded between lookups
    std::unique_ptr<FontconfigHold> fontconfig_;
};

} // namespace tf
