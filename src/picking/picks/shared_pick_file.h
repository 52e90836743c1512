#pragma once
// A survey line's pick file, which the traveltime and dispersion programs
// write too (a user corrects picks there, or a program adds its model
// blocks): it is a shared file (platform/files/shared_file.h). A save
// rewrites it from its current content: each shot whose picks this program
// changed since its last write of the file takes the set's picks (by its
// source position), every other shot, the blocks and the format level stay
// as the file holds them. A file that cannot be read as a pick file is kept
// as it is, and the set takes the next free name beside it.
#include <string>

#include "platform/files/shared_file.h"

class CPickDataSet;

// Writes the set (times in ms; phaseVelocity as FormatPickFile) into the
// shared pick file at path.
platform::SharedFileWrite WriteSharedPickFile(CPickDataSet& set, const std::string& path, int phaseVelocity);
