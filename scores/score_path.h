#pragma once

// The walk from the current folder to the score file, name by name, and the rule for the
// symbolic links on the way.
#include "scores/storage_calls.h"

#include <filesystem>
#include <string>

// At most this many symbolic links are followed in one walk, as the kernel allows: a loop ends
// there, as a refused link does.
inline constexpr int MaxLinksFollowed = 40;

// Whether a symbolic link with this status may be followed: only a link of this process's user
// or of root. Nobody else's, whoever owns the folder that holds it and whoever may write there:
// the owner of a shared folder can be the one who set the link against the player.
bool MayFollowLink(const struct stat &link);

// Walks path from the current folder (or from "/" for an absolute path), one name at a time,
// each opened relative to the folder before it without following a link; each link on the way,
// a folder's as well as the file's and every link of a chain, passes MayFollowLink and its
// target is walked from the folder that holds the link. On success folder is the folder that
// holds the file, open (O_PATH), and name the file's name in it; the file itself may be missing,
// or be no regular file. False when a link is refused, too many are followed, a folder on the
// way is missing or no folder, or a call fails.
bool WalkToFile(FileOperations &files, const std::filesystem::path &path, Descriptor &folder,
                std::string &name);
