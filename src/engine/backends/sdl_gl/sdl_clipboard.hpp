#pragma once
// SdlClipboard: the desktop's clipboard through SDL (needs SDL's video subsystem, so the window
// front-end installs it while its window is open).

#include "engine/platform/clipboard.hpp"

namespace tf {

class SdlClipboard : public Clipboard {
public:
    void set_text(const std::string& text) override;
    std::string text() const override;
};

} // namespace tf
