#pragma once

// The new files that saves write their tables to, and the clean-up of those that killed saves
// left behind.
#include "scores/storage_calls.h"

#include <string>
#include <string_view>

// Whether name is one that a save gives its new file: ".HELMALA.SCR.<16 hex digits>.tmp" (random,
// lowercase), or ".HELMALA.SCR.<pid>.<n>.tmp" as older saves named theirs. The same whatever the
// name of the file that a link leads to, so that every name the file system allows saves.
bool IsTemporaryName(std::string_view name);

// A new file in a folder, for a save's table, locked (LOCK_EX) from its creation until the save
// is over, so that no other game's clean-up removes it. It stays unnamed (O_TMPFILE) until it is
// complete; on a file system without unnamed files it is created under a random name, never over
// an existing file. No name that another user creates ahead can stop it: each name that is taken
// gives way to another random one.
class NewFile
{
public:
    NewFile(FileOperations &files, int folder);
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Creates the file with mode (before the umask), named from the start when named is set.
    // False on failure.
    bool Create(mode_t mode, bool named = false);
    int Get() const { return file_.Get(); }
    // Whether the file has no name yet.
    bool Unnamed() const { return unnamed_; }
    // Gives the unnamed file the name wanted, or a random one when wanted is empty; never over an
    // existing file. A file created named keeps its name. False on failure; ENOENT as Error()
    // when the system cannot name an unnamed file (no /proc): then a file created named will do.
    bool GiveName(const std::string &wanted = {});
    const std::string &Name() const { return name_; }
    // Closes the file and tells whether the close reported no error. The lock stays with any
    // duplicate of it.
    bool Close() { return file_.Close(); }
    // Removes the name that the file was given, if any.
    void RemoveName();
    // The error of the call that failed last.
    int Error() const { return error_; }

private:
    bool CreateNamed(mode_t mode);

    FileOperations &files_;
    int folder_;
    Descriptor file_;
    bool unnamed_ = false;
    std::string name_;
    int error_ = 0;
};

// Removes the new files that killed saves left in folder: regular files named as IsTemporaryName
// says that belong to the game's user or to owner (the score file's owner, to whom a save by root
// gives its new file), and of those only the ones that it can open and lock. A save in progress
// holds the lock on its own new file, so no other game's new table is ever removed, and a file of
// another user that only looks like a leftover stays, even for root. Failures are ignored.
void RemoveLeftovers(FileOperations &files, int folder, uid_t owner);
