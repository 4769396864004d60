#pragma once

#include <string>

#include "test_window.h"

// Frames kept as 8-bit RGB PNG files, the format of the checked-in reference pictures.
// Files hold their rows top to bottom, as pictures are viewed; a Frame holds them bottom
// to top, as GL reads them, and the rows are turned over on the way in and out. What is
// written depends on the pixels alone (no time or text chunks), so a picture written again
// from the same pixels is the same file.

// Writes the frame; false if the file could not be written.
bool writePng(const std::string &path, const Frame &frame);

// Reads a PNG file as 8-bit RGB, whatever its own colour type and depth; false if it could
// not be read, with libpng's reason in error.
bool readPng(const std::string &path, Frame &frame, std::string *error = nullptr);
