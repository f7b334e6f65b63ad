/*
 * Turns a string into a white picture whose alpha is the glyph coverage, and keeps recent pictures
 * in a least-recently-used cache. layout() does the main work: it decodes the text, wraps it, cuts
 * each line into runs of one script and font, and puts those in visual order. render() and
 * measure() both go through it, so they agree on the size. A family name leads through fontconfig
 * to a file and from there to one open font per pixel size, with results remembered in unlocked
 * maps, so calls on one rasterizer must not overlap.
 */
#include "engine/backends/sdl_gl/text_rasterizer.hpp"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace tf {
namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
// Applied in open() and best_fit_size(). The cache key holds the size as requested, so requests
// for 600 and 700 both draw at 512 yet fill two cache entries.
constexpr int kMaxPixelSize = 512;

/// The alignment's column: 0 left, 1 centre, 2 right.
int wrapped_align(TextAnchor a) {
    return static_cast<int>(a) % 3;
}

// Builds for example "14|200|1|Noto Sans|Hi" for centred text. Only the alignment's column goes
// in, because the row changes nothing in the picture: upper-left and lower-left requests share one
// entry. Whatever else comes to affect the pixels has to be added here, or render() will hand out
// a picture made for a different request.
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

// ---- scripts ----------------------------------------------------------------------------------

enum class Script { Common, Mark, Digit, Latin, Cyrillic, Greek, Arabic, Hebrew, Thai, Cjk, Hangul };

// The order of the tests matters: Arabic digits and vowel marks, and the Thai marks, lie inside
// the ranges of their scripts, so Digit and Mark must be tested before Arabic and Thai.
Script script_of(char32_t c) {
    // U+00D7 and U+00F7, the multiplication and division signs, sit among the accented letters but
    // are no letters, so they fall through to Common.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
        return Script::Latin;
    if ((c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9))
        return Script::Digit;
    // The zero-width joiners U+200C and U+200D count as marks, which keeps them in the run of the
    // letters they act on and stops a long word from being cut right before them.
    if ((c >= 0x300 && c <= 0x36F) || (c >= 0x64B && c <= 0x65F) || c == 0x670 || c == 0xE31 ||
        (c >= 0xE34 && c <= 0xE3A) || (c >= 0xE47 && c <= 0xE4E) || c == 0x200D || c == 0x200C)
        return Script::Mark;
    if (c >= 0x370 && c <= 0x3FF) return Script::Greek;
    if (c >= 0x400 && c <= 0x52F) return Script::Cyrillic;
    if (c >= 0x590 && c <= 0x5FF) return Script::Hebrew;
    if ((c >= 0x600 && c <= 0x6FF) || (c >= 0x750 && c <= 0x77F) || (c >= 0x8A0 && c <= 0x8FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return c == 0x60C || c == 0x61B || c == 0x61F ? Script::Common
                                                      : Script::Arabic; // ، ؛ ؟ follow their run
    if (c >= 0xE00 && c <= 0xE7F) return Script::Thai;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xAC00 && c <= 0xD7AF))
        return Script::Hangul;
    if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
        (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
        return Script::Cjk;
    return Script::Common;
}

// Relies on the declaration order of Script: Common, Mark and Digit come before Latin, and
// everything from Latin on decides script and direction. A new value that is not a letter script
// must go before Latin.
bool is_strong(Script s) {
    return s >= Script::Latin;
}
bool is_rtl(Script s) {
    return s == Script::Arabic || s == Script::Hebrew;
}

/// HarfBuzz's ISO 15924 tag of a script.
const char* script_tag(Script s) {
    switch (s) {
    case Script::Cyrillic:
        return "Cyrl";
    case Script::Greek:
        return "Grek";
    case Script::Arabic:
        return "Arab";
    case Script::Hebrew:
        return "Hebr";
    case Script::Thai:
        return "Thai";
    case Script::Cjk:
        return "Hani";
    case Script::Hangul:
        return "Hang";
    case Script::Common:
    case Script::Mark:
    // Of these three only Digit reaches a run, since itemize() gives common characters and marks
    // the script of the text around them.
    case Script::Digit:
        return "Zyyy";
    default:
        return "Latn";
    }
}

// Indexed by the enum's value, so the names must keep the order and the number of the Script
// enumerators.
const char* script_name(Script s) {
    static const char* const names[] = {"common", "marks",  "digits", "Latin", "Cyrillic", "Greek",
                                        "Arabic", "Hebrew", "Thai",   "CJK",   "Hangul"};
    return names[static_cast<int>(s)];
}

/// The families tried after the text's own font, in order, for letters of a script.
std::vector<std::string_view> fallback_families(Script s) {
    switch (s) {
    case Script::Arabic:
        return {"Noto Sans Arabic", "Noto Naskh Arabic", "Noto Sans Arabic UI", "DejaVu Sans"};
    case Script::Hebrew:
        return {"Noto Sans Hebrew", "DejaVu Sans"};
    case Script::Thai:
        return {"Noto Sans Thai", "Noto Sans Thai UI", "Noto Serif Thai", "Noto Looped Thai"};
    case Script::Cjk:
        return {"Noto Sans CJK JP", "Noto Serif CJK JP", "Noto Sans CJK SC"};
    case Script::Hangul:
        return {"Noto Sans CJK KR", "Noto Serif CJK KR"};
    default:
        return {kDefaultFamily, "Noto Sans", "DejaVu Sans Mono"};
    }
}

// Never fails: each byte that does not begin a well-formed sequence becomes U+FFFD and decoding
// resumes at the next byte. The bytes E2 82 41 give U+FFFD, U+FFFD, 'A': E2 wants two continuation
// bytes but meets 41, then 82 cannot start a character.
std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The leading bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx
        // is 4. A continuation byte or anything else gets 0, which makes ok false below.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // Surrogates and values above U+10FFFF are rejected even when their bytes are well formed,
        // so append_utf8() later receives only code points it can encode.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Expects a code point as decode_utf8() yields it and checks nothing. U+00E9 takes the two-byte
// branch: 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Sets the shaping of the next size or render call on `f`.
void shape_as(TTF_Font* f, Script s, bool rtl) {
    // Direction and script stick to the font object, and one TTF_Font serves runs of several
    // scripts, so this has to be called right before every measuring or drawing of a run.
    // Otherwise the run takes the settings of whichever was handled last.
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script_tag(s));
}

// A stretch of text that is shaped in one go. The font is borrowed from the rasterizer's fonts_,
// which closes it only in the destructor; width stays 0 until run_width() fills it in.
struct Run {
    std::string utf8;
    TTF_Font* font = nullptr;
    Script script = Script::Latin;
    bool rtl = false;
    int width = 0;
};

struct Line {
    std::vector<Run> runs; ///< in visual order, left to right
    int width = 0;
    // Distance from the line's top to the baseline shared by all its runs.
    int ascent = 0;
    int height = 0;
};

/// Fontconfig stays loaded while anyone uses it and is shut down after the last user, so that
/// its configuration does not outlive the program's text drawing.
class FontconfigUse {
public:
    FontconfigUse() {
        std::lock_guard lock(mutex());
        // Only the step from 0 to 1 users loads fontconfig, and only the step back to 0 unloads
        // it. The count, the flag and the mutex are function statics, shared by all instances.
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

// The header only declares this type, so the rasterizer's constructor and destructor must be
// defined below this point, where the unique_ptr can see the whole type.
struct TextRasterizer::FontconfigHold {
    FontconfigUse use;
};

struct TextRasterizer::Layout {
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
};

namespace {

std::pair<std::string, int> find_font(std::string_view family) {
    // Lets the function work without a living TextRasterizer. While one exists its own hold keeps
    // the count above zero, so this neither loads nor unloads anything; without one, every call
    // does both.
    FontconfigUse use;
    if (!use.ok()) return {"", 0};
    std::string name(family.empty() ? kDefaultFamily : family);
    // The name is parsed as a fontconfig pattern, so "DejaVu Sans:bold" asks for a style as well
    // as a family.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return {"", 0};
    // Both substitutions have to run before FcFontMatch: they add the configured aliases and fill
    // in the properties the pattern leaves open, which the matching counts on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    int index = 0;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        // path points into match, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return {file, index};
}

} // namespace

std::string find_font_file(std::string_view family) {
    return find_font(family).first;
}

TextRasterizer::TextRasterizer(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)), fontconfig_(std::make_unique<FontconfigHold>()) {
    // When this fails, open() returns null for every font, so layouts stay empty and render()
    // gives nullptr instead of touching SDL_ttf.
    ttf_ready_ = TTF_Init() == 0;
    if (!ttf_ready_) log_warn("text: SDL_ttf did not start ({}); texts are not drawn", TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit. TTF_Quit is
    // called only if TTF_Init succeeded, to keep its use balanced.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_ready_) TTF_Quit();
}

// An empty path is stored too, so a family without a font is looked up and logged once. The
// returned reference stays valid while further families are added, because std::map does not move
// its elements.
const TextRasterizer::FontFile& TextRasterizer::file_for(std::string_view family) {
    auto fi = files_.find(family);
    if (fi == files_.end()) {
        auto [path, index] = find_font(family);
        if (path.empty())
            log_warn("text: no font found for \"{}\"", family.empty() ? kDefaultFamily : family);
        fi = files_.emplace(std::string(family), FontFile{path, index}).first;
    }
    return fi->second;
}

// Returns a font that fonts_ owns; callers must not close it. Null means that SDL_ttf is not
// running, that there is no file, or that the file did not open.
TTF_Font* TextRasterizer::open(const FontFile& file, int pixel_size) {
    if (!ttf_ready_ || file.path.empty()) return nullptr;
    const std::string id = file.path + "#" + std::to_string(file.index);
    // A failure is remembered for the face, not for the size: once it fails at one size, it is not
    // tried at any other.
    if (failed_files_.count(id)) return nullptr;
    // Clamped before the key is made, so all sizes above the limit share one open font.
    pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
    auto key = std::make_pair(id, pixel_size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), pixel_size, file.index);
    if (!f) {
        log_warn("text: cannot open font {}: {}; another font stands in", file.path, TTF_GetError());
        failed_files_[id] = true;
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

TTF_Font* TextRasterizer::font(std::string_view family, int pixel_size) {
    if (TTF_Font* f = open(file_for(family), pixel_size)) return f;
    // The family's font is missing or broken: the default one, then any fallback that opens.
    if (!family.empty())
        if (TTF_Font* f = open(file_for(""), pixel_size)) return f;
    for (std::string_view other : fallback_families(Script::Latin))
        if (TTF_Font* f = open(file_for(other), pixel_size)) return f;
    return nullptr;
}

// Without a font or text the result has no lines and measures 0 by 0, which callers take as
// nothing to draw. Otherwise there is at least one line for each paragraph, even an empty one.
TextRasterizer::Layout TextRasterizer::layout(const TextRequest& request) {
    Layout out;
    TTF_Font* primary = font(request.family, request.pixel_size);
    if (!primary || request.text.empty()) return out;

    // The fonts tried for a script: the text's own, then the script's fallbacks that open.
    std::map<Script, std::vector<TTF_Font*>> chains;
    auto chain_for = [&](Script s) -> const std::vector<TTF_Font*>& {
        auto it = chains.find(s);
        if (it != chains.end()) return it->second;
        std::vector<TTF_Font*> chain{primary};
        // Several families can resolve to the same file and so to the same TTF_Font; the search
        // keeps it from being asked twice for a glyph.
        for (std::string_view family : fallback_families(s))
            if (TTF_Font* f = open(file_for(family), request.pixel_size);
                f && std::find(chain.begin(), chain.end(), f) == chain.end())
                chain.push_back(f);
        return chains.emplace(s, std::move(chain)).first->second;
    };

    // Cuts a line of text into runs of one script, direction and font, in logical order.
    auto itemize = [&](const std::u32string& text) {
        std::vector<Run> runs;
        // Characters before the first letter take that letter's script, so an opening bracket
        // joins the word after it. Text without any letter, such as "12:30", is treated as Latin.
        Script first_strong = Script::Latin;
        for (char32_t c : text)
            if (Script s = script_of(c); is_strong(s)) {
                first_strong = s;
                break;
            }
        Script current = first_strong;
        for (char32_t c : text) {
            Script s = script_of(c);
            bool rtl_run = false;
            if (is_strong(s)) {
                current = s;
            } else if (s == Script::Digit && is_rtl(current)) {
                s = Script::Digit; // numbers read left to right inside right-to-left text
            } else {
                s = current;
            }
            rtl_run = is_rtl(s);
            const std::vector<TTF_Font*>& chain = chain_for(s == Script::Digit ? Script::Latin : s);
            TTF_Font* f = nullptr;
            Run* last = runs.empty() ? nullptr : &runs.back();
            // A run keeps its font as long as that has the glyph, even where the text's own font
            // has it too. This avoids needless cuts, across which letters would not join and marks
            // would not attach.
            if (last && last->script == s && TTF_GlyphIsProvided32(last->font, c)) {
                f = last->font;
            } else {
                for (TTF_Font* candidate : chain)
                    if (TTF_GlyphIsProvided32(candidate, c)) {
                        f = candidate;
                        break;
                    }
            }
            if (!f) {
                // Spaces and control characters are not worth a warning. The flag belongs to the
                // rasterizer, so each script is reported once in its lifetime, not once per text.
                if (c > 0x20 && !uncovered_logged_[static_cast<int>(s)]) {
                    uncovered_logged_[static_cast<int>(s)] = true;
                    log_warn("text: no installed font has {} letters such as U+{:04X}; they show as boxes",
                             script_name(s), static_cast<std::uint32_t>(c));
                }
                // Staying in the run's font lets the missing-glyph box go into the current run; at
                // the start of a new script the text's own font draws it.
                f = last && last->script == s ? last->font : chain.front();
            }
            if (!last || last->script != s || last->font != f || last->rtl != rtl_run)
                runs.push_back({"", f, s, rtl_run, 0});
            append_utf8(runs.back().utf8, c);
        }
        return runs;
    };

    // Digits, marks and punctuation are passed over; a paragraph without letters reads left to
    // right.
    auto base_rtl = [](const std::u32string& text) {
        for (char32_t c : text)
            if (Script s = script_of(c); is_strong(s)) return is_rtl(s);
        return false;
    };

    auto run_width = [](Run& r) {
        int w = 0, h = 0;
        shape_as(r.font, r.script, r.rtl);
        if (TTF_SizeUTF8(r.font, r.utf8.c_str(), &w, &h) != 0) w = 0;
        r.width = w;
        return w;
    };

    // Cuts the text just as make_line() does, so the width that decides a wrap is the width the
    // finished line gets. It shapes the whole string on every call, which makes it the costly part
    // of wrapping.
    auto width_of = [&](const std::u32string& text) {
        int w = 0;
        for (Run& r : itemize(text))
            w += run_width(r);
        return w;
    };

    auto trimmed = [](std::u32string s) {
        while (!s.empty() && s.back() == U' ')
            s.pop_back();
        return s;
    };

    auto make_line = [&](const std::u32string& text, bool rtl_base) {
        Line line;
        // Trailing spaces are dropped so that they neither widen the line nor push centred and
        // right-aligned text aside.
        std::vector<Run> runs = itemize(trimmed(text));
        // Embedding levels as the bidirectional algorithm gives them to whole runs, then its
        // reordering: reverse every stretch at or above each level, highest first.
        std::vector<int> levels;
        for (Run& r : runs) {
            run_width(r);
            // Odd levels read right to left. In a right-to-left line, runs A L1 L2 B get 1 2 2 1:
            // the pass for level 2 gives A L2 L1 B, the pass for level 1 reverses everything to B
            // L1 L2 A, and so the Latin pair keeps its own order.
            levels.push_back(rtl_base ? (r.rtl ? 1 : 2) : (r.rtl ? 1 : 0));
        }
        const int top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
        for (int level = top; level >= 1; --level)
            for (std::size_t i = 0; i < runs.size();) {
                if (levels[i] < level) {
                    ++i;
                    continue;
                }
                std::size_t j = i;
                while (j < runs.size() && levels[j] >= level)
                    ++j;
                std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                             runs.begin() + static_cast<std::ptrdiff_t>(j));
                // The levels move along with their runs, since the next lower pass reads them by
                // position.
                std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i),
                             levels.begin() + static_cast<std::ptrdiff_t>(j));
                i = j;
            }
        // SDL_ttf gives the descent as a negative number, hence the minus. Starting from the
        // text's own font gives an empty line its normal height, and a taller fallback font can
        // only enlarge the line.
        int ascent = TTF_FontAscent(primary), descent = -TTF_FontDescent(primary);
        for (const Run& r : runs) {
            line.width += r.width;
            ascent = std::max(ascent, TTF_FontAscent(r.font));
            descent = std::max(descent, -TTF_FontDescent(r.font));
        }
        line.ascent = ascent;
        line.height = std::max(TTF_FontLineSkip(primary), ascent + descent);
        line.runs = std::move(runs);
        return line;
    };

    const int wrap = std::max(request.wrap_width, 0);
    const std::u32string all = decode_utf8(request.text);
    std::size_t at = 0;
    while (true) {
        const std::size_t nl = all.find(U'\n', at);
        const std::u32string para =
            all.substr(at, nl == std::u32string::npos ? std::u32string::npos : nl - at);
        // Taken once for the whole paragraph, so a wrapped line that happens to begin with a Latin
        // word still follows the direction of its Arabic paragraph.
        const bool rtl_base = base_rtl(para);
        // Pieces that end where a line may break: after spaces, and between CJK characters.
        std::vector<std::u32string> pieces;
        std::u32string piece;
        for (std::size_t i = 0; i < para.size(); ++i) {
            piece += para[i];
            const bool next_is_space = i + 1 < para.size() && para[i + 1] == U' ';
            const bool cjk_break = script_of(para[i]) == Script::Cjk && i + 1 < para.size() &&
                                   script_of(para[i + 1]) != Script::Mark && !next_is_space;
            // A break comes after the last of several spaces: "ab  cd" becomes "ab  " and "cd".
            // Spaces thus end up at a line's end, where trimming removes them, and not at the
            // start of the next.
            if ((para[i] == U' ' && !next_is_space) || cjk_break) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
        }
        // An empty paragraph still gets one empty piece, so a blank line takes up its height; "a"
        // followed by a line break makes two lines.
        if (!piece.empty() || pieces.empty()) pieces.push_back(std::move(piece));

        std::u32string line;
        for (const std::u32string& p : pieces) {
            std::u32string candidate = line + p;
            // Measured without trailing spaces, so a word that just fits is not wrapped because of
            // the space after it.
            if (wrap > 0 && !line.empty() && width_of(trimmed(candidate)) > wrap) {
                out.lines.push_back(make_line(line, rtl_base));
                candidate = p;
            }
            line = std::move(candidate);
            // A piece wider than the line breaks between its characters (never before a mark).
            while (wrap > 0 && line.size() > 1 && width_of(trimmed(line)) > wrap) {
                // At least one character is taken per pass, so the loop ends even when wrap is
                // narrower than a single glyph. The search then lengthens the cut until the prefix
                // is too wide.
                std::size_t cut = 1;
                for (std::size_t k = 2; k < line.size(); ++k) {
                    if (script_of(line[k]) == Script::Mark) continue;
                    if (width_of(trimmed(line.substr(0, k))) > wrap) break;
                    cut = k;
                }
                while (cut < line.size() && script_of(line[cut]) == Script::Mark)
                    ++cut;
                out.lines.push_back(make_line(line.substr(0, cut), rtl_base));
                line = line.substr(cut);
            }
        }
        out.lines.push_back(make_line(line, rtl_base));
        if (nl == std::u32string::npos) break;
        at = nl + 1;
    }
    for (const Line& l : out.lines) {
        out.width = std::max(out.width, l.width);
        out.height += l.height;
    }
    return out;
}

// Opens the font as a side effect and leaves it in fonts_, so the next use at this size finds it
// ready.
bool TextRasterizer::has_font() {
    return font("", 14) != nullptr;
}

std::shared_ptr<Texture> TextRasterizer::render(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    std::string key = cache_key(request);
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node to the front without copying it, so the iterators held in index_
        // stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    const Layout lay = layout(request);
    // Failures are not cached: such a request goes through layout() again each time. Text of line
    // breaks alone has a height but no width and ends here too.
    if (lay.width <= 0 || lay.height <= 0 || lay.width > max_texture_size || lay.height > max_texture_size)
        return nullptr;

    // Coverage of every run, laid side by side on each line; the picture is white with it as alpha.
    const std::size_t w = static_cast<std::size_t>(lay.width);
    std::vector<std::uint8_t> alpha(w * static_cast<std::size_t>(lay.height), 0);
    const int column = static_cast<int>(request.alignment) % 3;
    int top = 0;
    for (const Line& line : lay.lines) {
        int x = column == 1 ? (lay.width - line.width) / 2 : column == 2 ? lay.width - line.width : 0;
        for (const Run& run : line.runs) {
            shape_as(run.font, run.script, run.rtl);
            SDL_Surface* drawn = run.utf8.empty() ? nullptr
                                                  : TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(),
                                                                           SDL_Color{255, 255, 255, 255});
            SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (drawn) SDL_FreeSurface(drawn);
            if (rgba) {
                // Puts all baselines of the line at the same height: with a line ascent of 20 and
                // a font ascent of 15, the run's picture starts 5 rows further down.
                const int y0 = top + line.ascent - TTF_FontAscent(run.font);
                for (int y = 0; y < rgba->h; ++y) {
                    const int ty = y0 + y;
                    if (ty < 0 || ty >= lay.height) continue;
                    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                                      std::size_t(y) * std::size_t(rgba->pitch);
                    for (int px = 0; px < rgba->w; ++px) {
                        const int tx = x + px;
                        if (tx < 0 || tx >= lay.width) continue;
                        std::uint8_t& dst = alpha[std::size_t(ty) * w + std::size_t(tx)];
                        // Glyphs of neighbouring runs may overlap; the larger coverage wins, so
                        // the empty margin of one cannot erase the other.
                        dst = std::max(dst, row[std::size_t(px) * 4 + 3]);
                    }
                }
                SDL_FreeSurface(rgba);
            }
            // Advances by the measured width even when drawing failed, so the following runs keep
            // their places.
            x += run.width;
        }
        top += line.height;
    }

    auto tex = std::make_shared<Texture>(lay.width, lay.height);
    tex->name = "text";
    tex->wrap = TextureWrapMode::Clamp;
    auto px = tex->pixel_data();
    for (int y = 0; y < lay.height; ++y) // the layout runs top down, textures bottom up
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(std::size_t(lay.height - 1 - y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha[std::size_t(y) * w + x];
        }
    if (!tex) return nullptr;

    lru_.push_front({key, tex});
    index_[key] = lru_.begin();
    // The new entry is at the front and the capacity is at least 1, so it is never the one
    // dropped. The index entry goes first, because its key is read from the node about to be
    // removed. Callers that still hold a dropped texture keep it alive.
    while (lru_.size() > capacity_) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return tex;
}

Vector2 TextRasterizer::measure(const TextRequest& request) {
    const Layout lay = layout(request);
    return {static_cast<float>(lay.width), static_cast<float>(lay.height)};
}

// Binary search that takes for granted that a smaller size fits wherever a larger one does. With
// 10 to 40, 25 is tried first; if it fits, 33 is next, otherwise 17. Wrapping follows the
// request's wrap_width, not width. Each size tried leaves its font open in fonts_.
int TextRasterizer::best_fit_size(const TextRequest& request, int min_size, int max_size, float width,
                                  float height) {
    min_size = std::clamp(min_size, 1, kMaxPixelSize);
    // min_size is limited first, so the lower bound given to this clamp cannot exceed the upper
    // one, which std::clamp requires.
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
