#include "app/document.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/command_ids.h"
#include "app/record_install.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/record_values.h"
#include "core/sample_scan.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "filelist/group/file_list.h"
#include "filelist/group/file_type_table.h"
#include "filelist/recorders/waveform_set.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "core/record_facts.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/array/mam_array.h"

using namespace platform;

namespace {

void SayNotAvailable(const char* what, const CFileTypeRow* row, const std::string& path) {
  AfxMessageBox(Format("%s\n\n%s %s", path.c_str(), row ? row->name : "this", what));
}

// True when the file starts with the SEG-2 file descriptor block id (either byte order).
bool StartsLikeSeg2(CFile& file) {
  unsigned char id[2] = {0, 0};
  try {
    file.Seek(0, CFile::begin);
  } catch (const CFileException&) {
    return false;
  }
  const bool ok = file.Read(id, 2) == 2 &&
                  (seg2::LoadU16(id, false) == seg2::kFileBlockId || seg2::LoadU16(id, true) == seg2::kFileBlockId);
  try {
    file.Seek(0, CFile::begin);
  } catch (const CFileException&) {
    return false;
  }
  return ok;
}

// A SEG-2 record whose last trace carries a position gives the receiver's location.
void TakeReceiverLocation(const CHeaderXY* coordinates, int last) {
  if (!coordinates || !(coordinates[last].f_latitude > -1000.0f)) return;
  parameter.i_receiver_location_known = 1;
  parameter.d_receiver_latitude = coordinates[last].f_latitude;
  parameter.d_receiver_longitude = coordinates[last].f_longitude;
}

}  // namespace

CMarlock95Doc::CMarlock95Doc() {
  iCoordinate = 9;
  parameter.cs_data_title.clear();
  parameter.cs_data_title2.clear();
  parameter.t_record_start = 0;
  parameter.i_receiver_location_known = 0;
  SetFamilyInt(kGpsActiveSetting, 0);
  // The plane-coordinate origin of the station coordinates.
  if (!g_pCorollaryOrigin) {
    g_pCorollaryOrigin = new CCorollaryOrigin;
    g_pCorollaryOrigin->Load();
    m_bOwnsCorollaryOrigin = true;
  }
  CSettingsSection settings;
  settings.GetInt(kRemoveDcAndTrendSetting, bMtoskaRemoveDcAndTrend);
  settings.GetInt(kWinFormatModeSetting, iWinFormatMode);
  settings.GetInt(kWinChannelToUseSetting, iWinFormatChannelToUse);

  m_commands.On(ID_SHOW_RECEIVER_LOCATION, [this] { OnShowReceiverLocation(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_receiver_location_known == 1); });
  m_commands.On(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); });
}

CMarlock95Doc::~CMarlock95Doc() {
  if (m_bOwnsCorollaryOrigin && g_pCorollaryOrigin) {
    g_pCorollaryOrigin->Save();
    delete g_pCorollaryOrigin;
    g_pCorollaryOrigin = nullptr;
  }
}

bool CMarlock95Doc::OnNewDocument() { return true; }

bool CMarlock95Doc::OnOpenDocument(const std::string& path) {
  // The file's record replaces the record shown: the view's leave step
  // asks about it first (nothing again inside a command that left it).
  bool loaded = false;
  const auto load = [&] { loaded = LoadFile(path); };
  if (m_pView) m_pView->ReplaceRecordShown(load);
  else load();
  if (!loaded) return false;
  SetPathName(path);
  if (m_pView) m_pView->SetWindowTitleFromPath(path);
  return true;
}

bool CMarlock95Doc::OnSaveDocument(const std::string& path) {
  if (!SaveFile(path)) return false;
  SetPathName(path);
  if (m_pView) m_pView->SetWindowTitleFromPath(path);
  return true;
}

void CMarlock95Doc::OnFileSaveAs() {
  FileDialogSpec spec;
  spec.title = Tr("Save as", "名前を付けて保存");
  spec.filter = Seg2FileFilter(m_pView ? m_pView->bExtensionSeg2 : 0);
  spec.initialFolder = g_csDataFolder;
  // A record made in the program (it has no title) is offered no name of
  // the file read before it.
  if (!parameter.cs_data_title.empty()) spec.initialName = FileNameOf(m_strPathName);
  auto path = GetUi().GetSaveFileName(spec);
  if (!path || path->empty()) return;
  OnSaveDocument(*path);
}

bool CMarlock95Doc::LoadFile(const std::string& path) {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return false;
  CFile file;
  std::string error;
  if (!file.Open(path, CFile::modeRead, &error)) {
    AfxMessageBox(Format("%s\n\n%s", Tr("The file cannot be opened.", "ファイルを開けません。"), error.c_str()));
    return false;
  }
  // The type decides the reader; the data kind a name implies (.coh, .pvi)
  // is taken only when the read succeeds.
  CTraceParams kind;
  const int type = CSeg2File::FileTypeOfOpenFile(path, 1, file, kind);
  m_iFileType = type;
  const CFileTypeRow* row = FileTypeRowOf(type);
  if (!row || !row->open) {
    SayNotAvailable(Tr("files cannot be opened yet in this version.", "ファイルはこの版ではまだ開けません。"), row,
                    path);
    return false;
  }
  if (type == kFileSeg2 && !StartsLikeSeg2(file)) {
    AfxMessageBox(Format("%s\n\n%s", path.c_str(),
                         Tr("The file is not a waveform file of a known format.",
                            "既知の形式の波形ファイルではありません。")));
    return false;
  }

  // New file or append, when traces are in memory; closing the question
  // opens nothing.
  const int count = parameter.i_number_of_traces;
  const int index = AskInsertionIndex(count);
  if (index < 0) return false;

  // What a refused open gives back besides the traces.
  const std::string oldTitle = parameter.cs_data_title, oldFolder = g_csDataFolder;
  const int oldLocationKnown = parameter.i_receiver_location_known;
  const double oldLatitude = parameter.d_receiver_latitude, oldLongitude = parameter.d_receiver_longitude;
  // The traces in memory become undo level 1 only when the file is kept,
  // with their own title: the file's name is the new record's.
  CTraceStoreLoad load(index > 0);
  parameter.cs_data_title = FileNameOf(path);
  g_csDataFolder = GetFolderPart(path);
  auto refuse = [&] {
    load.Abandon();
    if (type == kFileTraceTable) g_FileGroup.RestoreTableBeforeOpen();
    parameter.cs_data_title = oldTitle;
    g_csDataFolder = oldFolder;
    parameter.i_receiver_location_known = oldLocationKnown;
    parameter.d_receiver_latitude = oldLatitude;
    parameter.d_receiver_longitude = oldLongitude;
    return false;
  };
  parameter.i_receiver_location_known = 0;

  std::vector<CHeader> headers(static_cast<std::size_t>(s.nMaxTraces));
  std::string note;
  int n = 0;
  const unsigned long messagesBefore = AfxMessageBoxCount();
  CSeg2File seg2;  // its scans of the traces read serve the check and the view
  seg2.m_bFindPeaks = true;
  CWaveformSet oska(g_FileGroup.csGainTableFolder);
  CFileTypeRead read;
  read.path = path;
  read.file = &file;
  read.rows = s.ppData;
  read.headers = headers.data();
  read.index = index;
  read.coordinates = s.pHeadersXY;
  read.note = &note;
  read.seg2 = &seg2;
  read.recorderSet = &oska;
  read.winMode = iWinFormatMode;
  read.removeTrend = bMtoskaRemoveDcAndTrend;
  read.report = CReadReport::ForUser();
  // A reader that runs out of memory gives the traces in memory back: the
  // open is refused and changes nothing.
  try {
    n = row->open(read);
  } catch (const std::bad_alloc&) {
    read.report.Show();
    AfxMessageBox(Format(Tr("%s\n\nThere is not enough memory to read the file: nothing was changed.",
                            "%s\n\nメモリが足りないため、ファイルを読み込めませんでした。何も変わっていません。"),
                         path.c_str()));
    return refuse();
  }
  read.report.Show();
  if (type == kFileSeg2 && n > 0) TakeReceiverLocation(s.pHeadersXY, index + n - 1);

  // A read that failed, or a trace with a value the program cannot compute
  // or draw with (an interval of nothing or of infinity, a sample that is
  // not a number: the sort may make any trace the first), leaves memory as
  // it was.
  if (n < 1) {
    // Every refusal says why: a reader that gave nothing without a word
    // leaves it to this message.
    if (AfxMessageBoxCount() == messagesBefore)
      AfxMessageBox(Format("%s\n\n%s", path.c_str(),
                           Tr("No trace could be read from this file: it is empty, cut short or not of the kind its "
                              "name says.",
                              "このファイルからトレースを読めませんでした。空か、途中で切れているか、名前の示す形式ではありません。")));
    return refuse();
  }
  n = std::min(n, s.nMaxTraces - index);
  // One pass over the samples serves the check and the peaks: the reader's
  // own, made as it put them into the rows, or one now.
  std::vector<CSampleScan> scans = std::move(seg2.m_traceScans);
  if (scans.size() != static_cast<std::size_t>(n)) scans = ScanRows(s.ppData + index, headers.data() + index, n);
  if (!AdmitRecordValues(path, headers.data() + index, s.ppData + index, n,
                         type == kFileSeg2 && s.pHeadersXY ? s.pHeadersXY + index : nullptr, false, scans.data()))
    return refuse();
  if (index == 0) {
    // New data are waveform data in the time domain unless the file's type
    // or its tag says otherwise; appended traces take the kind of the data
    // in memory.
    parameter.i_data_kind = kind.i_data_kind;
    parameter.i_data_domain = kind.i_data_domain;
    parameter.i_display_variant = kind.i_display_variant;
    ReadDataDomainTag(note);
  }
  // A cancelled shot-location question leaves memory as it was. The load's
  // message tells a recorder file's start time.
  const int oldOskaRecord = m_bOskaRecord;
  m_bOskaRecord = type == kFileMicrotremorRecorder ? 1 : 0;
  bool installed = true;
  if (m_pView && index > 0) {
    installed = m_pView->AppendLoadedTraces(n, headers.data()) == 1;
  } else if (m_pView) {
    std::vector<float> peaks(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) peaks[static_cast<std::size_t>(i)] = scans[static_cast<std::size_t>(i)].peak;
    installed = m_pView->InstallReadTraces(n, headers.data(), peaks.data(), type == kFileSeg2 && s.pHeadersXY, path, type);
  }
  if (!installed) {
    m_bOskaRecord = oldOskaRecord;
    return refuse();
  }
  // A recorder file carries the recorder's position (its units and labels
  // are the record's own: the record install gives them).
  if (type == kFileMicrotremorRecorder && !oska.pLatitude.empty()) {
    parameter.i_receiver_location_known = 1;
    parameter.d_receiver_latitude = oska.pLatitude[0];
    parameter.d_receiver_longitude = oska.pLongitude[0];
  }
  load.Commit();
  if (type == kFileTraceTable) g_FileGroup.ForgetTableBeforeOpen();
  if (m_pView) m_pView->Invalidate();
  return true;
}

bool CMarlock95Doc::SaveFile(const std::string& path) {
  CTraceStore& s = g_TraceStore;
  CTraceParams kind;
  const int type = CSeg2File::FileTypeFromName(path, 0, kind);
  m_iFileType = type;
  // The writer is chosen before the file is touched.
  const CFileTypeRow* row = FileTypeRowOf(type);
  if (!row || !row->save) {
    AfxMessageBox("Cannnot save this format. Use different extenstion.");
    return false;
  }
  CFileTypeWrite write;
  write.path = path;
  write.rows = parameter.i_data_domain == kDomainImaginary && s.ppDataStack ? s.ppDataStack : s.ppData;
  write.count = parameter.i_number_of_traces;
  write.coordinates = s.pHeadersXY;
  write.domainTag = DataDomainTag();
  // The record's own time when its file gave one, else the time of the write.
  write.info = parameter.record_facts && parameter.record_facts->info ? &*parameter.record_facts->info : nullptr;
  write.savedType = type;
  const bool ok = row->save(write) == 1;
  write.report.Show();
  m_iFileType = write.savedType;
  return ok;
}

int CMarlock95Doc::ReadDataDomainTag(const std::string& note) {
  const CRecordKind kind = KindOfTag(note);
  if (kind.dataDomain == kDomainTime) {
    parameter.i_data_domain = kDomainTime;
    return 0;
  }
  parameter.i_data_kind = kind.dataKind;
  parameter.i_data_domain = kind.dataDomain;
  if (kind.dataKind == kDataPhaseVelocity) {
    parameter.i_display_variant = kind.displayVariant;
    parameter.i_normalize = 1;
  }
  return parameter.i_data_domain;
}

std::string CMarlock95Doc::DataDomainTag() {
  if (parameter.i_data_kind == kDataPhaseVelocity) return "PHASEVELOCITY";
  if (parameter.i_data_kind == kDataCoherence) return "COHERENCE";
  return parameter.i_data_domain <= kDomainTime ? "TIMEDOMAIN" : "SPECTRUM";
}

void CMarlock95Doc::OnShowReceiverLocation() {
  if (parameter.i_receiver_location_known == 1)
    AfxMessageBox(Format("Latitude=%f Longitude=%f", parameter.d_receiver_latitude, parameter.d_receiver_longitude));
}
