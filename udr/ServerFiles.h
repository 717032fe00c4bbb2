#pragma once

// The file work behind the server file procedures (FILEOPERATION, DIRECTORYTEST,
// LONGTOSHORTFILENAME) and the file-transfer functions (SP_FILETOBLOB, SP_BLOBTOFILE).
// It runs inside the database server on behalf of any attached user, so every path is
// checked before it is used:
// - a path must be absolute and name its target plainly: empty paths, relative paths,
//   NUL characters and "." or ".." components are refused;
// - nothing is read from /proc, /sys or /dev;
// - nothing is created, replaced or deleted at the root, directly under it, or inside the
//   system folders (/bin, /boot, /dev, /etc, /lib*, /proc, /run, /sbin, /sys, /usr); the
//   check is made on the path with its folders' symbolic links resolved, so a link cannot
//   lead a change into them;
// - the database file that runs the call is never deleted or replaced, and the folder
//   that holds it is never removed;
// - a change acts on the entry the path names and never goes through a symbolic link:
//   a deleted link goes, not its target; a replaced file is replaced by a rename, not
//   written through a link; a folder is removed with what it holds without following
//   links or crossing into another file system.
// Written files appear under their name only when complete (a temporary file beside them,
// synced, then renamed), so a failed copy or transfer never leaves half a file and keeps
// the file that was there.
//
// This code is part of the engine plugin and uses nothing but the C++ and POSIX libraries.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace serverfiles {

// What a call may not touch besides the fixed rules: the database file that runs it.
struct Guard {
    std::string databaseFile;
};

// A file that cannot be read or written; the text says which and why.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why the path may not be read or tested, or empty when it may.
std::string refusalToRead(std::string_view path);
// Why the path may not be created, replaced or deleted, or empty when it may.
std::string refusalToChange(std::string_view path, const Guard& guard);

// FILEOPERATION: `mode` "FEXIST" (a regular file is there), "FCOPY" (copy `path1` to
// `path2`; into it under the source's name when `path2` is a folder; an existing file is
// replaced), "FDEL" (delete the file or link `path1`). True on success or existence; false
// for anything else, a refused path or an unknown mode included.
bool fileOperation(std::string_view mode, std::string_view path1, std::string_view path2, const Guard& guard);

// DIRECTORYTEST: `mode` "DEXIST" (a folder is there), "MKDIR" (create it with its missing
// parents; true when it is there afterwards), "RMDIR" (remove it with everything in it).
bool directoryTest(std::string_view mode, std::string_view path, const Guard& guard);

// LONGTOSHORTFILENAME: Linux file systems have no short (8.3) names; a path is its own.
std::string longToShortFileName(std::string_view longName);

// SP_FILETOBLOB: hands the content of the regular file `path` to `sink` in pieces.
void readFile(std::string_view path, const std::function<void(const char*, std::size_t)>& sink);

// SP_BLOBTOFILE: writes what `source` gives (it fills the buffer and answers how much, 0
// at the end) into the file `path`, replacing a file of that name only once complete. The
// folder must exist. New files are readable by the server's user only.
void writeFile(std::string_view path, const Guard& guard, const std::function<std::size_t(char*, std::size_t)>& source);

} // namespace serverfiles
