#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vx30 {

struct FileReplaceResult {
    bool Ok = false;
    // Why not, for a person, without the file's name: "not a regular file
    // (a FIFO)", "Permission denied" and the like; empty when Ok.
    std::string Error;
};

// Whether ReplaceFile would take path as its target, checked before any
// work whose result would then have nowhere to go (a picture download).
FileReplaceResult CheckReplaceable(const std::string& path);

// Replaces the file at path with size bytes, atomically: they go to a new
// temporary file beside it (created afresh, never through a link), which is
// written whole, flushed to the disk, closed and renamed over the old one,
// and the rename is made durable too (the folder flushed; on Windows
// MoveFileExW with MOVEFILE_WRITE_THROUGH). Path then holds either its old content or
// all of the new; on failure the temporary file is removed.
//
// Only a regular file is replaced, or a new one made where nothing is: a
// folder, FIFO, device or socket is refused before anything is written. A
// symbolic link is written through: the regular file it leads to is
// replaced, in that file's own folder, and the link stays; a link to
// anything else, or to nothing, is refused. A file this process cannot both
// read and write is refused too, as a plain write would be: what it holds
// would be lost unseen. On POSIX systems the new file keeps the old one's
// permission bits, and its owner and group where the system allows; on
// Windows it takes the access rules its folder hands down, and a file that
// another program holds open without sharing is refused.
FileReplaceResult ReplaceFile(const std::string& path, const void* bytes, size_t size);

// Writes one piece of new content; false when the system refused it.
using FileContentWriter = std::function<bool(const void* bytes, size_t size)>;
// Makes the new content piece by piece through write; true when it is
// whole, false to give up.
using FileContentMaker = std::function<bool(const FileContentWriter& write)>;

// ReplaceFile for content made while it is written, which need never be
// held whole in memory (a CSV of a million events). The same checks and
// the same atomic rename: when make gives up, or a piece is refused, the
// temporary file is removed and path keeps its old content or stays
// absent. A refused piece gives its reason in Error; a maker that gave up
// of its own accord (a Cancel) leaves Error empty.
FileReplaceResult ReplaceFileWith(const std::string& path, const FileContentMaker& make);

} // namespace vx30
