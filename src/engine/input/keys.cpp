/*
 * Maps key names to integer codes and back through one constant table built on first use. A code
 * is just the name's position in the list, so the order in which the constructor appends names
 * fixes all the codes. Mouse buttons come last, which lets one subtraction tell them from keyboard
 * keys. A failed lookup gives an empty result and reports nothing.
 */
#include "engine/input/keys.hpp"

#include <string>
#include <unordered_map>
#include <vector>

namespace tf {
namespace {

struct KeyTable {
    std::vector<std::string> names;
    // Copying the table would leave the copy's views pointing into the original's strings.
    std::unordered_map<std::string_view, int> codes;
    int first_mouse = 0;

    KeyTable() {
        for (char c = 'a'; c <= 'z'; ++c)
            names.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c)
            names.emplace_back(1, c);
        // Letters take 0..25 and digits 26..35, so "space" is 36; inserting a name shifts the
        // codes after it.
        for (const char* n :
             {"space",    "return",     "escape",      "backspace", "tab",        "delete",   "insert",
              "home",     "end",        "page up",     "page down", "up",         "down",     "left",
              "right",    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
              "left cmd", "right cmd",  "caps lock",   "[+]",       "[-]",        "[*]",      "[/]",
              "[.]",      "enter",      "-",           "=",         "[",          "]",        ";",
              "'",        ",",          ".",           "/",         "\\",         "`"})
            names.emplace_back(n);
        for (int i = 1; i <= 12; ++i)
            names.push_back("f" + std::to_string(i));
        for (int i = 0; i <= 9; ++i)
            names.push_back("[" + std::to_string(i) + "]");
        // Taken before the mouse names are added: 26 + 10 + 41 + 12 + 10 = 99.
        first_mouse = static_cast<int>(names.size());
        for (int i = 0; i < mouse_button_count; ++i)
            names.push_back("mouse " + std::to_string(i));
        // The map holds views into `names`, which is complete and never grows again.
        for (size_t i = 0; i < names.size(); ++i)
            codes.emplace(names[i], static_cast<int>(i));
    }
};

const KeyTable& table() {
    static const KeyTable t;
    return t;
}

} // namespace

std::optional<int> key_code(std::string_view name) {
    const auto& t = table();
    auto it = t.codes.find(name);
    if (it == t.codes.end()) return std::nullopt;
    return it->second;
}

std::string_view key_name(int code) {
    const auto& t = table();
    if (code < 0 || code >= static_cast<int>(t.names.size())) return {};
    return t.names[static_cast<size_t>(code)];
}

int key_count() {
    return static_cast<int>(table().names.size());
}

int first_mouse_key() {
    return table().first_mouse;
}

int mouse_button_of(int code) {
    // Code 101 gives 2; code 36 gives -63 and so -1.
    int b = code - table().first_mouse;
    return b >= 0 && b < mouse_button_count ? b : -1;
}

} // namespace tf
