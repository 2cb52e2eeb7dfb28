// canvas.h -- clipped pixel writes for the text and box drawing.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/hostCalls.h"
#include "display/display.h"
#include "platform/platform.h"

// One drawing call's view of a surface; writes off the surface are dropped.
struct Canvas {
    uint8_t* pixels = nullptr;
    DrawTarget target = BACK;

    explicit Canvas(DrawTarget t) : pixels(display ? display->surface(t) : nullptr), target(t) {}
    // What is drawn straight onto the shown image must reach the window:
    // the rows written are noted as they are written.
    ~Canvas()
    {
        if (pixels && target == VISIBLE && top < bottom) host.visibleChanged(top, bottom);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    explicit operator bool() const { return pixels != nullptr; }
    void put(int x, int y, uint8_t colour)
    {
        if (x >= 0 && y >= 0 && x < SCREEN_WIDTH && y < SCREEN_HEIGHT) {
            pixels[y * SCREEN_WIDTH + x] = colour;
            top = y < top ? y : top;
            bottom = y >= bottom ? y + 1 : bottom;
        }
    }

    // Pixels [x1, x2) of row y, clipped to the surface.
    void fillRow(int y, int x1, int x2, uint8_t colour)
    {
        if (y < 0 || y >= SCREEN_HEIGHT) return;
        x1 = x1 < 0 ? 0 : x1;
        x2 = x2 > SCREEN_WIDTH ? SCREEN_WIDTH : x2;
        if (x1 >= x2) return;
        std::memset(pixels + y * SCREEN_WIDTH + x1, colour, size_t(x2 - x1));
        top = y < top ? y : top;
        bottom = y >= bottom ? y + 1 : bottom;
    }

  private:
    int top = SCREEN_HEIGHT, bottom = 0;
};
