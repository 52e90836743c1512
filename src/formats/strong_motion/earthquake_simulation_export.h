#pragma once
// Export of a three-dimensional finite-difference simulation held as traces
// (receiver position = grid x north, source position = grid y east, in cm)
// to one "NDATA=" waveform text per observation station, which the
// strong-motion import reads back.
#include <string>
#include <vector>

#include "platform/dialog.h"

class CHeader;

struct CObservationStation {
  std::string name;
  float latitude = 0.0f;
  float longitude = 0.0f;
  float third = 0.0f;  // kept, not used
};

class CReadReport;

class CObservationStationTable {
 public:
  static constexpr int kMaxStations = 200;

  // Reads the station file (count, then per station name, latitude,
  // longitude and a third value) and echoes it into "station.txt" in the
  // working folder. Stops at the first entry it cannot read; at most
  // kMaxStations are kept (the report says so when the file states more).
  // Returns the number of stations read.
  int ReadStationFile(const std::string& path, CReadReport& report);
  // Latitude and longitude (degrees) replaced by the grid position in
  // centimetres: the nearest grid point, halves rounded up.
  void GridPosition(float& latitude, float& longitude) const;
  // The dialogs and the export, all files through one run of the output
  // gate; returns the number of files written, -1 with the reason in the
  // report when none could be (a file could not be written).
  int WriteSimulationFiles(int traces, float** rows, const CHeader* headers, CReadReport& report);
  // Writes one simulation file; false when it cannot be created.
  bool WriteStationFile(const std::string& path, int component, const float* row, const CHeader& header) const;
  // The output file of a station in the working folder; folder separators
  // in the name become '_', so the file stays in that folder.
  static std::string OutputPath(const std::string& stationName, int component);
  // The sampling interval in seconds as written after "dT=": "%6.3f" when
  // that keeps the value, otherwise as many decimals as it needs (up to 9).
  static std::string FormatInterval(double seconds);

  int i_station_count = 0;
  std::vector<CObservationStation> stations;
  float f_grid_size = 400.0f;
  float f_latitude_origin = 34.5f;
  float f_longitude_origin = 139.0f;
  float f_metres_per_degree_latitude = 110952.0f;
  float f_metres_per_degree_longitude = 91288.0f;
  float f_amplitude_factor = 100.0f;
};

class CDlgSelectComponent : public platform::CDialog {
 public:
  enum { IDD = 218, IDC_X = 1193, IDC_Y = 1194, IDC_Z = 1195 };
  CDlgSelectComponent();
  int m_iComponent = -1;
};

class CDlgObservationStation : public platform::CDialog {
 public:
  enum {
    IDD = 219,
    IDC_LATITUDE_ORIGIN = 1197,
    IDC_LONGITUDE_ORIGIN = 1196,
    IDC_DEGREE_LATITUDE = 1195,
    IDC_DEGREE_LONGITUDE = 1194,
    IDC_GRID_SIZE = 1021,
    IDC_X_SHIFT = 1199,
    IDC_Y_SHIFT = 1198,
    IDC_MULTIPLIER = 1200,
    IDC_MAX_DIFFERENCE = 1201,
  };
  CDlgObservationStation();
  float m_fLatitudeOrigin = 0.0f;
  float m_fLongitudeOrigin = 0.0f;
  float m_fDegreeLatitude = 0.0f;
  float m_fDegreeLongitude = 0.0f;
  float m_fGridSize = 0.0f;
  float m_fXShift = 0.0f;
  float m_fYShift = 0.0f;
  float m_fMultiplier = 0.0f;
  float m_fMaxDifference = 0.0f;
};
