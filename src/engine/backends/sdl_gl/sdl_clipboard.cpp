/*
 * Reads and writes the desktop's text clipboard through SDL; a failed write is logged and dropped,
 * and missing or unreadable text comes back empty.
 */
#include "engine/backends/sdl_gl/sdl_clipboard.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace tf {

void SdlClipboard::set_text(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) log_warn("clipboard: {}", SDL_GetError());
}

std::string SdlClipboard::text() const {
    if (!SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

} // namespace tf
