#pragma once
// The picture codec of headless runs.
//
//   NullImageCodec   decodes and writes nothing: each call fails with a reason, which the caller
//                    reports (a headless run draws nothing, so it needs no pictures)

#include "engine/render/image_codec.hpp"

namespace tf {

class NullImageCodec final : public ImageCodec {
public:
    bool decode(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) const override;
    bool write_png(const std::filesystem::path& path, int width, int height,
                   std::span<const std::uint8_t> rgba, std::string& error) const override;
};

} // namespace tf
