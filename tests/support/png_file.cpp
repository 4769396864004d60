/*
 * Converts between frames and PNG files through libpng's simplified interface, with one negative
 * stride turning the rows over in both directions.
 */
#include "png_file.h"

#include <png.h>

namespace {

// libpng's simplified interface takes a negative stride for rows stored bottom to top.
png_int_32 bottomUpStride(const Frame &frame) { return -3 * frame.width; }

} // namespace

bool writePng(const std::string &path, const Frame &frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, frame.rgb.data(),
                                               bottomUpStride(frame), nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool readPng(const std::string &path, Frame &frame, std::string *error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  bool read = png_image_begin_read_from_file(&image, path.c_str()) != 0;
  if (read) {
    // Set only after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    read = png_image_finish_read(&image, nullptr, frame.rgb.data(), bottomUpStride(frame),
                                 nullptr) != 0;
  }
  if (!read && error)
    *error = image.message;
  png_image_free(&image);
  return read;
}
