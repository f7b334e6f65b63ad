/*
 * Turns down each request to decode or write a picture, leaving its output untouched, putting a
 * reason in error and returning false.
 */
#include "engine/backends/null/null_image_codec.hpp"

namespace tf {

bool NullImageCodec::decode(std::span<const std::uint8_t>, DecodedImage&, std::string& error) const {
    error = "no picture decoder in a headless run";
    return false;
}

bool NullImageCodec::write_png(const std::filesystem::path&, int, int, std::span<const std::uint8_t>,
                               std::string& error) const {
    error = "no picture encoder in a headless run";
    return false;
}

} // namespace tf
