#pragma once
// The binding of the measurement library: the shared object is loaded at
// run time by the name in the profile value "MeasurementLibrary" (section
// "General"); without one, the simulated recorder library of the back-end's
// recorder kind is used. A bare name is looked for next to the program and
// in the "lib" folder beside the program's folder, then where the system
// keeps libraries; a path is taken as it is (relative paths from the
// program's folder). The current folder is never searched.
//
// The calls keep the names of the library. While no library is loaded they
// do nothing and answer as a recorder that is not there would (Init_DSP 1,
// Read_Batt 0), so the program stays usable without one.
#include <cstdint>
#include <string>

#include "acquisition/library/measurement_library_abi.h"

class CMeasurementLibrary {
 public:
  CMeasurementLibrary() = default;
  CMeasurementLibrary(const CMeasurementLibrary&) = delete;
  CMeasurementLibrary& operator=(const CMeasurementLibrary&) = delete;

  // Loads the library of that name (see above) unless it is loaded already.
  // False with the reason in *error when it cannot be loaded or lacks one of
  // the calls; the previous library then stays loaded.
  bool Load(const std::string& name, std::string* error = nullptr);
  bool IsLoaded() const { return m_handle != nullptr; }
  // The path the library was loaded from.
  const std::string& Path() const { return m_path; }
  // The file that Load would open for a name.
  static std::string Resolve(const std::string& name);

  unsigned short Init_DSP();
  void Clear_ADC_Buf(unsigned char* gains, std::int32_t* rows, PARM* parm);
  void chk_meas_flg(FLAG* flag, PARM* parm, unsigned char* gainMap, void* reserved, std::int32_t* monitor);
  void DSP_MEAS_trigger();
  void read_meas_data(PARM* parm, unsigned char* gains, std::int32_t* rows);
  unsigned short Read_Batt();
  void Timer_Count();

  // An extra call of this library, or nullptr (used by tools that know the
  // library they drive).
  void* Symbol(const char* name) const;
  // The name of a simulated recorder (the project's own libraries say what
  // they simulate by the call Marlock_SimulatedRecorder); empty for a
  // library that drives a seismograph, or none.
  std::string SimulatedRecorder() const;

 private:
  void* m_handle = nullptr;
  std::string m_path;
  PfnInitDsp m_pfnInitDsp = nullptr;
  PfnClearAdcBuf m_pfnClearAdcBuf = nullptr;
  PfnChkMeasFlg m_pfnChkMeasFlg = nullptr;
  PfnDspMeasTrigger m_pfnTrigger = nullptr;
  PfnReadMeasData m_pfnReadMeasData = nullptr;
  PfnReadBatt m_pfnReadBatt = nullptr;
  PfnTimerCount m_pfnTimerCount = nullptr;
};

// The program's one measurement library.
CMeasurementLibrary& MeasurementLibrary();

// Profile value that names the library.
inline constexpr const char* kMeasurementLibrarySetting = "MeasurementLibrary";
// Names of the simulated recorder libraries by recorder kind.
inline constexpr const char* kSimulatedLibrary16 = "libmarlock_simrec_kvd.so";
inline constexpr const char* kSimulatedLibraryXP = "libmarlock_simrec_xp.so";
inline constexpr const char* kSimulatedLibraryXP24 = "libmarlock_simrec_xp24.so";
