#pragma once
// The codes by which the document, the file lists (their "file_type"
// entries) and the batch commands name the waveform formats. The name and
// content probes that choose a code are CSeg2File::FileTypeFromName,
// ListFileTypeFromName and FileTypeOfOpenFile (file_type.cpp,
// file_type_probes.cpp); what reads each code is the file-type table
// (filelist/group/file_type_table.h).
enum FileType : int {
  kFileSeg2 = 0,                 // SEG-2 (.sg2, .dat, and any name no rule takes)
  kFileOrg = 1,                  // 417-series .ORG
  kFile8hd = 2,                  // 8-header .8hd
  kFileStrongMotionText = 3,     // strong-motion text (.ew, .ns, .ud ...)
  kFileStrongMotionSet = 4,      // strong-motion data set .sgm
  kFileTraceTable = 5,           // trace-table document .m95
  kFileSeg1 = 6,                 // 416MX SEG1
  kFileNsEwUdDat = 7,            // ns/ew/ud .DAT (Japanese names)
  kFileDzt = 8,                  // GPR .dzt
  kFileSegy = 9,                 // SEG-Y (.sgy, .segy)
  kFileCdm = 10,                 // data-logger .cdm
  kFileVelocityLog = 11,         // PS-logging velocity log
  kFileCsv = 12,                 // logger .csv
  kFileLoggerText = 13,          // logger text .txt
  kFileTextColumns = 14,         // text columns .txt
  kFileWin = 15,                 // WIN
  kFileMicrotremorRecorder = 16, // microtremor recorder .mtn
  kFileSuspension = 17,          // suspension PS-logging
  kFileAccelerometerLog = 18,    // accelerometer log .gaa
  kFileSeismometerText = 19,     // seismometer components (.she, .shn, .shz ...)
  kFileMtd = 20,                 // .mtd
};
// A record read by a command of its own format, which the table has no code
// for (SU, WIN, text columns, the instruments, ...): it knows its file, and
// no code's reader or writer takes it.
inline constexpr int kFileOtherFormat = -1;
// The number of codes (0 to 20).
inline constexpr int kFileTypeCount = 21;
