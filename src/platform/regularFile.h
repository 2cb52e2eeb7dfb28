// regularFile.h -- reading a file from outside: only a regular file, and only so much of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads at most `limit` bytes of the file at `path` (the rest is ignored).
// A FIFO, a device (also through a symlink) or a directory is never read
// and counts as missing: false, with `why` saying "not a regular file";
// likewise a file that cannot be opened or read ("no such file ..."). A
// FIFO is opened without waiting for a writer.
bool readRegularFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit,
                     std::string& why);
// True for an existing regular file (a symlink to one counts).
bool isRegularFile(const std::string& path);
