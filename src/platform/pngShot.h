// pngShot.h -- an 8-bit screen written as an RGB PNG through a palette.
#pragma once

#include <cstdint>
#include <string>

// Writes a 640x480 image of palette indices in the colours of `rgb`
// (256 x r g b). False with a reason in `error` when the file cannot be written.
bool writeScreenPng(const std::string& path, const uint8_t* pixels, const uint8_t rgb[768],
                    std::string& error);
