#pragma once
// Imports of long recordings and recorder folders that are not members of
// the file group (the group's own imports are declared in file_group.h).
#include <string>

// The recorder geometry file: "%d %f %f %f %f \n" per recorder (index,
// latitude, longitude, UTM x and y), then "%d %d %d %f\n" per pair i < j
// (running number, i, j, horizontal distance in m). Returns the number of
// pairs (0 when the file cannot be written).
int WriteRecorderGeometry(const std::string& path, int n, const double* latitudes, const double* longitudes);

// Cuts a three-component CSV recording of the Ombrel seismometer into files
// of one clock minute each, in hour folders of the current folder. Returns
// the number of files written.
int ConvertOmbrelCsvToMinuteFiles(const std::string& path);
