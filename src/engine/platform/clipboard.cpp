/*
 * Keeps the process's one clipboard in a function-local static, made on first use; installing
 * another backend destroys the previous object, so a reference taken earlier from clipboard() must
 * not be kept.
 */
#include "engine/platform/clipboard.hpp"

namespace tf {
namespace {

class MemoryClipboard : public Clipboard {
public:
    void set_text(const std::string& text) override { text_ = text; }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

std::unique_ptr<Clipboard>& installed() {
    static std::unique_ptr<Clipboard> c = std::make_unique<MemoryClipboard>();
    return c;
}

} // namespace

Clipboard& clipboard() {
    return *installed();
}

void set_clipboard(std::unique_ptr<Clipboard> backend) {
    installed() = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

} // namespace tf
