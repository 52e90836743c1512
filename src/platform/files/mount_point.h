#pragma once
// Whether a folder is a file system of its own: a removable drive is a
// mounted file system (a mount point), not a folder that happens to have
// the drive's name. A folder left behind when the stick was pulled, or one
// made by hand on the internal disk, is no drive.
#include <functional>
#include <string>

namespace platform {

// Whether folder (links followed) is the root of a mounted file system: its
// device differs from its parent folder's, or the system lists it among
// its mounts (a bind mount of the same device).
bool IsMountPoint(const std::string& folder);

// The check a caller uses for a drive's folder; empty: IsMountPoint. Tests
// that cannot mount give their own.
using MountCheck = std::function<bool(const std::string& folder)>;
bool IsMountedDrive(const MountCheck& check, const std::string& folder);

}  // namespace platform
