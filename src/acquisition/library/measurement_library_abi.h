#pragma once
// The calls of the measurement library of the partner maker's recorders, as
// the program makes them. The library is a shared object loaded at run time
// (see measurement_library.h); any library that exports these C functions
// with these answers can drive the program:
//
//   Init_DSP()            1 = kernel not loaded, 2 = DSP program not loaded,
//                         anything else = ready.
//   Clear_ADC_Buf(gains, rows, parm)
//   chk_meas_flg(flag, parm, gainMap, reserved, monitor)
//                         one poll. The program writes status 1 (start the
//                         noise monitor), 10 (start armed) or 9 (stop) before
//                         a poll; the library answers 5 while monitoring and
//                         15 while armed, sets newValues > 0 when the monitor
//                         values changed (the program sets it back to 0),
//                         and answers status 0 or 23 with trigger = 1 when,
//                         armed, the record of a trigger is complete.
//   DSP_MEAS_trigger()    software trigger.
//   read_meas_data(parm, gains, rows)   the triggered record.
//   Read_Batt()           battery voltage in tenths of a volt.
//   Timer_Count()         called about every 50 ms while the program waits.
//
// Raw rows are kRawRowCount rows of kRawRowSamples signed 32-bit counts, one
// after the other; monitor values are kMonitorValueCount signed 32-bit
// values, of which the recorder fills the low 16 bits (24 bits for the
// 24-bit recorder). This header is also compiled into the simulated
// recorder library, so it includes nothing of the program.
#include <cstdint>

inline constexpr int kRawRowCount = 50;
inline constexpr int kRawRowSamples = 16384;
inline constexpr int kMonitorValueCount = 50;
// The recorder's seismic inputs (rows 0-23) and its auxiliary input: the
// hammer switch always comes on row 24, whatever the channel count.
inline constexpr int kLibraryChannels = 24;
inline constexpr int kLibraryAuxRow = 24;
// The rows of every input, seismic and auxiliary: the rows whose holds,
// gains and DC offsets the program keeps for the library's recorders.
inline constexpr int kLibraryInputRows = kLibraryAuxRow + 1;

#pragma pack(push, 1)
// Status record: status or command, count of new monitor values, trigger flag.
struct FLAG {
  std::uint8_t status = 0;
  std::uint8_t newValues = 0;
  std::uint8_t trigger = 0;
};

// Parameter record read by the library.
struct PARM {
  std::uint8_t disp_ch = 4;     // channel-count code 0-7: 1, 3, 6, 8, 12, 16, 24, 48
  std::uint8_t m_size = 0;      // record-length code 0-4: 1024 ... 16384 samples
  std::uint8_t rate = 5;        // sample-interval code
  std::uint8_t constant3 = 49;  // fixed value
  std::uint8_t constant4 = 48;  // fixed value
  std::uint8_t pre_trig = 1;    // 0 on, 1 off
  std::uint8_t zero6 = 0;
  std::uint8_t trig_level = 1;  // trigger-level code 0-10 (0: off or software signal trigger)
  std::uint8_t stk_flg = 1;     // stack mode 0 Pre-view, 1 No, 2 Auto, 3 Manual re-arm
  std::uint8_t zero9 = 0;
};
#pragma pack(pop)

static_assert(sizeof(FLAG) == 3, "FLAG is three bytes");
static_assert(sizeof(PARM) == 10, "PARM is ten bytes");

// Status words of the FLAG record.
inline constexpr std::uint8_t kFlagStartMonitor = 1;
inline constexpr std::uint8_t kFlagStartArmed = 10;
inline constexpr std::uint8_t kFlagStop = 9;
inline constexpr std::uint8_t kFlagMonitoring = 5;
inline constexpr std::uint8_t kFlagArmed = 15;
inline constexpr std::uint8_t kFlagRecordDone = 0;
inline constexpr std::uint8_t kFlagRecordDoneAlt = 23;

extern "C" {
using PfnInitDsp = unsigned short (*)();
using PfnClearAdcBuf = void (*)(unsigned char* gains, std::int32_t* rows, PARM* parm);
using PfnChkMeasFlg = void (*)(FLAG* flag, PARM* parm, unsigned char* gainMap, void* reserved,
                               std::int32_t* monitor);
using PfnDspMeasTrigger = void (*)();
using PfnReadMeasData = void (*)(PARM* parm, unsigned char* gains, std::int32_t* rows);
using PfnReadBatt = unsigned short (*)();
using PfnTimerCount = void (*)();
}
