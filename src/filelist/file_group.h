#pragma once
// The file group lives in group/file_group.h; this name keeps the includes
// of the other subsystems resolving.
#include "filelist/group/file_group.h"
