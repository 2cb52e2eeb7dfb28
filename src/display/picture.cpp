// picture.cpp -- showing a full-screen run-length picture.
#include <vector>

#include "core/files.h"
#include "display/display.h"
#include "platform/platform.h"

void showPicture(const std::string& fileName)
{
    if (!display || !display->ready()) return;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(dataFile(fileName), bytes)) return;
    // What a short file leaves out shows black.
    std::vector<uint8_t> image(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
    decodeRunLengthImage(bytes.data(), bytes.size(), image.data());
    display->copyPictureToBackBuffer(image.data());
    display->present();
}
