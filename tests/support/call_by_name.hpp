#pragma once
// Test support: runs a registered operation of a component by its name, as a bound control does,
// so a test table can name the buttons it presses.

#include <string_view>

#include "engine/scene/component.hpp"

namespace tf::test {

/// False when `target` is null or its class registers no operation `op` (or the argument does not
/// convert); the operation's coroutine, if it returns one, is started on `target`.
bool call_by_name(Component* target, std::string_view op, const Arg& arg = {});

} // namespace tf::test
