#pragma once
// The system clipboard, as text.
//
//   clipboard()        the clipboard of this process: in memory until a backend installs the
//                      system's (the window backend does)
//   set_clipboard      installs a backend; null restores the in-memory one

#include <memory>
#include <string>

namespace tf {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void set_text(const std::string& text) = 0;
    /// Empty when the clipboard holds no text.
    virtual std::string text() const = 0;
};

Clipboard& clipboard();
void set_clipboard(std::unique_ptr<Clipboard> backend);

} // namespace tf
