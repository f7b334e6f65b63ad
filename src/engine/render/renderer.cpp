/*
 * Refuses a screenshot by naming the path in a warning, without writing a file.
 */
#include "engine/render/renderer.hpp"

#include "engine/core/log.hpp"

namespace tf {

bool NullRenderer::screenshot(const std::filesystem::path& path) {
    log_warn("screenshot {}: needs a renderer (this run draws nothing)", path.string());
    return false;
}

} // namespace tf
