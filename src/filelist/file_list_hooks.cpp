/*
 * Holds the one shared hook table, whose std::function entries start empty.
 */
#include "filelist/file_list_hooks.h"

CFileListHooks g_FileListHooks;
