#pragma once
// The single document: where the framework's open and save paths (File
// Open, the recent files, a file named on the command line, Save As) meet
// the waveform readers and writers. The traces live in the trace store.
// Declared here for every subsystem; the document's members, its open and
// save dispatch to the formats, are defined in the program's assembly
// (assembly/document.cpp).
#include <memory>
#include <string>

#include "core/geo/gps_point.h"
#include "platform/command.h"

class CMarlock95View;
class CMamArray;
class CSerialPortReader;
class CSerialPortSettings;

// The names of the document's settings that the document reads as it is
// made and the commands that change them write at once (section "General"),
// and the family value of a GPS fix handed over by another program.
inline constexpr const char* kRemoveDcAndTrendSetting = "bMtoskaRemoveDcAndTrend";
inline constexpr const char* kWinFormatModeSetting = "iWinFormatMode";
inline constexpr const char* kWinChannelToUseSetting = "iWinFormatChannelToUse";
inline constexpr const char* kGpsActiveSetting = "GPS_Active";

class CMarlock95Doc {
 public:
  CMarlock95Doc();
  ~CMarlock95Doc();

  bool OnNewDocument();
  // Opens a file through the document: identifies its type, asks new or
  // append when traces are in memory, reads and hands the traces to the
  // view. False when nothing was read (memory is then as it was).
  bool OnOpenDocument(const std::string& path);
  // Saves the traces with the writer of the file's type. The writer is
  // chosen before the file is touched; false when nothing was written (an
  // existing file is then left as it was).
  bool OnSaveDocument(const std::string& path);
  // File > Save as: asks for the name and saves.
  void OnFileSaveAs();

  // The load and save steps (the document's serialisation).
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path);

  // Data kind and domain from the note text of a file; returns the domain.
  static int ReadDataDomainTag(const std::string& note);
  // The note text for the data in memory.
  static std::string DataDomainTag();

  void SetView(CMarlock95View* view) { m_pView = view; }
  CMarlock95View* GetView() const { return m_pView; }
  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path) { m_strPathName = path; }

  void OnShowReceiverLocation();

  // ---- Serial GPS (acquisition/serial/document_gps.cpp)
  // The "Serial port" dialog on the device's settings; 1 when accepted (the
  // choice is then stored), 0 when cancelled or no port is there.
  int SetupGpsPort(CSerialPortSettings& settings);
  // Opens the chosen port into reader slot `slot`; 1 when open. The first
  // opening of a slot tells its baud rate and stop bits.
  int OpenGpsPort(const CSerialPortSettings& settings, int slot);
  // Polls the slot, keeps the newest fix and returns its text
  // ("latitude longitude yyyy/mm/dd hh:mm:ss").
  std::string GetGpsText(int slot);
  // A fix handed over in the family values ("GPS_Active" 1): taken into the
  // last fix, its text into `text`, "GPS_Active" set to 0; returns 1. 0
  // when no new fix waits.
  int GetGpsTextFromRegistry(std::string& text);
  // The serial reader and the GPS receiver's port settings, made on first use.
  CSerialPortReader& SerialPortReader();
  CSerialPortSettings& GpsPortSettings();

  // ---- Microtremor array (surfacewave/array/document_array.cpp)
  // The document's array, made on first use: by the first command that
  // needs it, or by a file list that carries an array geometry. It lives as
  // long as the document (a new document starts without one).
  CMamArray& MamArray();

  platform::CommandTable m_commands;

  int m_iFileType = 0;
  int bMtoskaRemoveDcAndTrend = 1;
  int m_bOskaRecord = 0;
  int iWinFormatMode = 0;
  int iWinFormatChannelToUse = -1;
  CGpsPoint m_GpsPoint;  // the last GPS fix
  std::shared_ptr<CSerialPortReader> m_pSerialPortReader;
  std::shared_ptr<CSerialPortSettings> m_pGpsPortSettings;
  std::unique_ptr<CMamArray> pMamArray;  // null while no command made the array

 private:
  bool m_bOwnsCorollaryOrigin = false;
  CMarlock95View* m_pView = nullptr;
  std::string m_strPathName;
};
