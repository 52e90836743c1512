#pragma once
// The single document: where the framework's open and save paths meet the
// waveform readers and writers. The traces live in the trace store.
#include <string>

#include "platform/command.h"

class CMarlock95View;

class CMarlock95Doc {
 public:
  CMarlock95Doc();
  ~CMarlock95Doc();

  bool OnNewDocument();
  // Opens a file through the document (recent files, the command line, the
  // framework's Open). False when nothing was read.
  bool OnOpenDocument(const std::string& path);
  // Saves through the document (the framework's Save As).
  bool OnSaveDocument(const std::string& path);

  void SetView(CMarlock95View* view) { m_pView = view; }
  CMarlock95View* GetView() const { return m_pView; }
  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path) { m_strPathName = path; }

  void OnShowReceiverLocation();

  platform::CommandTable m_commands;

  int m_iFileType = 0;
  int m_sizeExtentX = 128000;
  int m_sizeExtentY = 32000;
  int bMtoskaRemoveDcAndTrend = 1;
  int m_bOskaRecord = 0;
  int iWinFormatMode = 0;
  int iWinFormatChannelToUse = -1;

 private:
  CMarlock95View* m_pView = nullptr;
  std::string m_strPathName;
};
