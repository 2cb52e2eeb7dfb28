// webPage.cpp -- what the page shows and keeps for the game: message boxes
// as its own modal dialog, and the save directory copied into IndexedDB.
#include <emscripten.h>

#include "platform/web/webBackend.h"

// Waits, as the desktop's box does, until the player closes the dialog.
EM_ASYNC_JS(void, jsMessageBox, (const char* caption, const char* text),
            { await Module.ravmelMessageBox(UTF8ToString(caption), UTF8ToString(text)); });

void webMessageBox(const std::string& captionUtf8, const std::string& textUtf8)
{
    jsMessageBox(captionUtf8.c_str(), textUtf8.c_str());
}

void webFilesChanged()
{
    EM_ASM({ Module.ravmelSaves.sync(); });
}
