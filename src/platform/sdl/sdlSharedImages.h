// sdlSharedImages.h -- the window's pixels in two shared-memory images of our own, sent to the X
// server in turn.
#pragma once

#include <cstdint>

struct SDL_Window;

// Opens a connection of our own to the X server of `window` and keeps it
// when the server offers shared-memory images on a local connection in the
// window's 32-bit true colour; false elsewhere (another system, Wayland, a
// remote display), and then nothing is kept.
bool sharedImagesOpen(SDL_Window* window);
// Whether two images of the window's size in pixels are ready, made anew
// (black) when the size changed since, and then `remade` is set; false when
// they could not be made, and then they are closed for good.
bool sharedImagesFit(int& width, int& height, bool& remade);
// Whether the server may still be reading image `index` (not waited for).
bool sharedImageBusy(int index);
// The pixels of image `index` (0 or 1) once the server has read all it was
// sent: a wait only if it has not yet. Null on a failure (an X error on our
// connection, a completion that never came); the images are then closed.
uint8_t* sharedImageToDraw(int index, int& pitch);
// Sends a rectangle of image `index` to the window without waiting for the
// server; it is not drawn into again until the server has read it.
void sharedImageSend(int index, int x, int y, int width, int height);
// Fills image `index` black, sends it whole and waits until the server has
// read it: its memory, ours and the server's, is touched first here and not
// in the first picture.
void sharedImageTouch(int index);
void sharedImagesClose();
