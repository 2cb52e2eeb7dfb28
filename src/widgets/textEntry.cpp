// textEntry.cpp -- finding an entry of "say.txt" or "demo.txt" in a file image.
//
// The files are read as a text-mode stream through an 80-byte line buffer, so
// a read yields at most 79 bytes and stops after a newline; each read counts
// as a line of its own. Everything here works on that model so that a file of
// any shape (no final newline, NUL bytes, endless lines) is read safely.
#include <cstring>
#include <string>
#include <vector>

#include "widgets/widgets.h"

namespace {

constexpr size_t LINE_BUFFER = 80;

// Reads like fgets into an 80-byte buffer from a text-mode stream: "\r\n"
// arrives as "\n". Returns false at the end of the file.
bool readLine(const std::string& image, size_t& pos, std::string& line)
{
    line.clear();
    if (pos >= image.size()) return false;
    while (pos < image.size() && line.size() < LINE_BUFFER - 1) {
        char c = image[pos];
        if (c == '\r' && pos + 1 < image.size() && image[pos + 1] == '\n') {
            ++pos;
            continue;
        }
        line.push_back(c);
        ++pos;
        if (c == '\n') break;
    }
    // The buffer is used as a C string: a NUL byte ends it.
    line.resize(std::strlen(line.c_str()));
    return true;
}

} // namespace

std::vector<std::string> findTextEntry(const std::string& fileImage, const char* key)
{
    std::vector<std::string> lines;
    if (key == nullptr) return lines;
    size_t pos = 0;
    std::string line;
    while (readLine(fileImage, pos, line)) {
        if (line.find(key) == std::string::npos) continue;
        // The first text line is always taken; the full-stop test starts after it.
        if (!readLine(fileImage, pos, line)) break;
        do {
            if (!line.empty()) line.pop_back(); // the newline (or the last byte)
            lines.push_back(line);
        } while (readLine(fileImage, pos, line) && (line.empty() || line[0] != '.'));
        break;
    }
    return lines;
}
