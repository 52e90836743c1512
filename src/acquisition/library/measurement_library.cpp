/*
 * Binds a recorder's shared object at run time and forwards each recorder call through a function
 * pointer found in it. Load turns the name into a path with Resolve, opens it and looks up the
 * required calls; handle, path and pointers are replaced together only when all were found, so a
 * failed load leaves the earlier binding working. The forwarding methods test their own pointer,
 * so they can be called before any Load.
 */
#include "acquisition/library/measurement_library.h"

#include <dlfcn.h>

#include <vector>

#include "platform/paths.h"

namespace measurement_library_detail {

template <typename T>
T FindCall(void* handle, const char* name) {
  // dlsym knows only the name, so nothing checks that T matches the signature the library really
  // exports.
  return reinterpret_cast<T>(dlsym(handle, name));
}

}  // namespace measurement_library_detail

CMeasurementLibrary& MeasurementLibrary() {
  static CMeasurementLibrary library;
  return library;
}

std::string CMeasurementLibrary::Resolve(const std::string& name) {
  if (name.empty()) return name;
  const std::string mapped = platform::MapWindowsPath(name);
  if (mapped.front() == '/') return mapped;
  const std::string program = platform::ProgramFolder();
  if (mapped.find('/') != std::string::npos) return platform::JoinPath(program, mapped);
  const std::vector<std::string> candidates = {platform::JoinPath(program, mapped),
                                               platform::JoinPath(platform::JoinPath(program, "../lib"), mapped)};
  // The first existing file wins: a copy beside the program hides one of the same name in ../lib.
  for (const std::string& c : candidates)
    if (platform::FileExists(c)) return c;
  // The system's library folders (a bare name never searches the current folder).
  return mapped;
}

bool CMeasurementLibrary::Load(const std::string& name, std::string* error) {
  using measurement_library_detail::FindCall;
  const std::string path = Resolve(name);
  if (path.empty()) {
    if (error) *error = "no library is named";
    return false;
  }
  if (m_handle && path == m_path) return true;
  // RTLD_NOW makes unresolved functions fail here instead of at a call during a measurement.
  // RTLD_LOCAL keeps this library's symbols from serving libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = why ? why : "cannot be loaded";
    return false;
  }
  auto initDsp = FindCall<PfnInitDsp>(handle, "Init_DSP");
  auto clear = FindCall<PfnClearAdcBuf>(handle, "Clear_ADC_Buf");
  auto check = FindCall<PfnChkMeasFlg>(handle, "chk_meas_flg");
  auto trigger = FindCall<PfnDspMeasTrigger>(handle, "DSP_MEAS_trigger");
  auto read = FindCall<PfnReadMeasData>(handle, "read_meas_data");
  auto battery = FindCall<PfnReadBatt>(handle, "Read_Batt");
  auto timer = FindCall<PfnTimerCount>(handle, "Timer_Count");
  if (!initDsp || !clear || !check || !trigger || !read || !battery || !timer) {
    if (error) *error = "it lacks the calls of a measurement library";
    dlclose(handle);
    return false;
  }
  // The previous library stays mapped: calls made through it may still be
  // on the stack of a caller.
  m_handle = handle;
  m_path = path;
  m_pfnInitDsp = initDsp;
  m_pfnClearAdcBuf = clear;
  m_pfnChkMeasFlg = check;
  m_pfnTrigger = trigger;
  m_pfnReadMeasData = read;
  m_pfnReadBatt = battery;
  m_pfnTimerCount = timer;
  return true;
}

// On Linux dlsym takes a null handle as RTLD_DEFAULT and would search the whole program, hence the
// test.
void* CMeasurementLibrary::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

std::string CMeasurementLibrary::SimulatedRecorder() const {
  auto name = reinterpret_cast<const char* (*)()>(Symbol("Marlock_SimulatedRecorder"));
  if (!name) return std::string();
  const char* text = name();
  // The call's presence marks a simulator, so a null or empty text still yields a non-empty name.
  return text && *text ? std::string(text) : std::string("simulated recorder");
}

unsigned short CMeasurementLibrary::Init_DSP() { return m_pfnInitDsp ? m_pfnInitDsp() : 1; }

void CMeasurementLibrary::Clear_ADC_Buf(unsigned char* gains, std::int32_t* rows, PARM* parm) {
  if (m_pfnClearAdcBuf) m_pfnClearAdcBuf(gains, rows, parm);
}

void CMeasurementLibrary::chk_meas_flg(FLAG* flag, PARM* parm, unsigned char* gainMap, void* reserved,
                                       std::int32_t* monitor) {
  if (m_pfnChkMeasFlg) m_pfnChkMeasFlg(flag, parm, gainMap, reserved, monitor);
}

void CMeasurementLibrary::DSP_MEAS_trigger() {
  if (m_pfnTrigger) m_pfnTrigger();
}

// The size of rows is not checked here: the raw layout is 50 rows of 16384 counts, 819200 values,
// row r starting at r * 16384.
void CMeasurementLibrary::read_meas_data(PARM* parm, unsigned char* gains, std::int32_t* rows) {
  if (m_pfnReadMeasData) m_pfnReadMeasData(parm, gains, rows);
}

unsigned short CMeasurementLibrary::Read_Batt() { return m_pfnReadBatt ? m_pfnReadBatt() : 0; }

void CMeasurementLibrary::Timer_Count() {
  if (m_pfnTimerCount) m_pfnTimerCount();
}
