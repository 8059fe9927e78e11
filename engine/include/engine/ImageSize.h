#pragma once
// Reads an image's pixel size from its header (PNG, JPEG) without decoding:
// headless runs need sizes for layout, never pixels.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

bool imageSizeFromBytes(const uint8_t* data, size_t size, int& width, int& height);
// Through FileUtils; false when the file is missing or not a PNG/JPEG.
bool imageSizeOfFile(const std::string& path, int& width, int& height);

}  // namespace engine
