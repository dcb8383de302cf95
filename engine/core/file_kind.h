// What kind of file a path names, checked before a file is opened: the game reads and
// appends only to regular files, since opening a FIFO blocks until another process opens
// its other end, and a folder reads as nothing.
#pragma once

#include <filesystem>

#include "engine/core/status.h"

namespace nf {

// The path names a regular file (following links); a folder, a FIFO, a device or a
// missing file is an error "<path>: <what is wrong>".
Status CheckRegularFile(const std::filesystem::path& path);

// The path names a regular file or nothing yet (a file the game will create).
Status CheckRegularFileOrAbsent(const std::filesystem::path& path);

}  // namespace nf
