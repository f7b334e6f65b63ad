#pragma once
// Key names: the one table from key names to key codes.
//
//   names       lower case: "a".."z", "0".."9", "space", "return", "escape" (also the phone's back
//               key), "backspace", "tab", "delete", "insert", "home", "end", "page up", "page down",
//               "up", "down", "left", "right", "left shift", "right shift", "left ctrl", "right ctrl",
//               "left alt", "right alt", "left cmd", "right cmd", "caps lock", "f1".."f12",
//               keypad "[0]".."[9]", "[+]", "[-]", "[*]", "[/]", "[.]", "enter" (keypad enter),
//               punctuation "-", "=", "[", "]", ";", "'", ",", ".", "/", "\", "`",
//               and the mouse buttons "mouse 0".."mouse 6"
//   key_code    the code of a name; nullopt when the name is not in the table
//   key_name    the name of a code
//   mouse keys  codes from first_mouse_key() on stand for mouse buttons (mouse_button_of)

#include <optional>
#include <string_view>

namespace tf {

/// The code of a key name (exact, lower case); nullopt for a name not in the table.
std::optional<int> key_code(std::string_view name);
/// The name of a code; "" for a code out of range.
std::string_view key_name(int code);
/// Codes run 0 .. key_count() - 1.
int key_count();
/// The code of "mouse 0"; every code from here on is a mouse button.
int first_mouse_key();
/// Number of mouse buttons the table names (0..6).
inline constexpr int mouse_button_count = 7;
/// The mouse button a code stands for, or -1 for a keyboard key.
int mouse_button_of(int code);

} // namespace tf
