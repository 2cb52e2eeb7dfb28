// pngShot.cpp -- screenshots for the headless run, through libpng.
#include "platform/pngShot.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace {

// libpng calls this repeatedly with successive parts of the file. The io pointer is the vector
// that encodeScreenPng handed to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Passed instead of null, for which libpng would use its default flush and treat the io pointer as
// a FILE.
void flushNothing(png_structp) {}

// The whole PNG in memory, so that it is written by the output rule in one go.
bool encodeScreenPng(const uint8_t* pixels, const uint8_t rgb[768], std::vector<uint8_t>& out)
{
    // Allocated before setjmp, so an encoder error jumping back skips no destructor.
    std::vector<png_byte> row(SCREEN_WIDTH * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp gives 0 at first; an error in any later libpng call jumps back here with a nonzero
    // value, and the structs are freed. If png is null, info is null too, so png_jmpbuf is not
    // reached.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint8_t* src = pixels + y * SCREEN_WIDTH;
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // Each palette entry takes three bytes: index 5 reads bytes 15, 16 and 17.
            const uint8_t* colour = rgb + 3 * src[x];
            row[3 * x] = colour[0];
            row[3 * x + 1] = colour[1];
            row[3 * x + 2] = colour[2];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool writeScreenPng(const std::string& path, const uint8_t* pixels, const uint8_t rgb[768],
                    std::string& error)
{
    std::vector<uint8_t> bytes;
    // Encoding finishes before the output is touched, so an encoder error leaves whatever is at
    // the path as it was.
    if (!encodeScreenPng(pixels, rgb, bytes)) {
        error = "cannot encode " + path;
        return false;
    }
    std::string why;
    if (platformWriteOutput(path, bytes.data(), bytes.size(), why)) return true;
    error = "cannot write " + path + " (" + why + ")";
    return false;
}
