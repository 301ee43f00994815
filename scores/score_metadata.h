#pragma once

// What a replaced score file hands to the new file that takes its place.
#include "scores/storage_calls.h"

// Gives the file to the owner, group, ACL, mode and extended attributes of the file from, whose
// status is old. False when any of them cannot be given: a new file without them is no save.
// The owner first (a change of owner clears the set-id bits that follow), the ACL before the mode
// (the mode's group bits are the ACL's mask, and the old file's mask is no right of the owning
// group). An ACL that the folder hands down to new files is replaced, so it grants nothing.
bool CopyMetadata(FileOperations &files, int from, const struct stat &old, int to);
