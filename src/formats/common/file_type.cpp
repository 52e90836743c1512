// File-type identification by name: the codes (FileType) by which the
// document, the file lists and the batch commands name the waveform
// formats. Name rules are substring tests with the letter case listed, on
// the file-name part of the path (a folder's name never decides the type);
// the first matching rule wins and SEG-2 is the default.
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/globals.h"
#include "core/reader_text.h"
#include "core/trace_params.h"
#include "core/file_type.h"
#include "formats/recorders/data_loggers/logger_file_reader.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"

namespace {

// The result is a view into `path`, so it is valid only while that string lives. A path without a
// separator comes back whole, and one that ends in a separator gives an empty name. Both
// separators count: "d.win\a/rec.sgy" gives "rec.sgy".
std::string_view NamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

// A text may stand anywhere in the name, not just at its end, so "shot.sgy.bak" still counts as
// ".sgy". The search respects letter case: a spelling that is not listed, such as ".Sgy", does not
// match.
bool Has(std::string_view name, std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts)
    if (name.find(t) != std::string_view::npos) return true;
  return false;
}

bool IsMicrotremorName(std::string_view n) { return Has(n, {".mtn", ".MTN", ".Mtn", ".MTn"}); }
bool Is8hdName(std::string_view n) { return Has(n, {".8hd", ".8HD"}); }
bool IsOrgName(std::string_view n) { return Has(n, {".org", ".ORG"}); }
bool IsSgmName(std::string_view n) { return Has(n, {".sgm", ".SGM"}); }
bool IsM95Name(std::string_view n) { return Has(n, {".m95", ".M95"}); }
bool IsDztName(std::string_view n) { return Has(n, {".dzt", ".DZT"}); }
bool IsSegyName(std::string_view n) { return Has(n, {".sgy", ".SGY", ".segy", ".SEGY"}); }
bool IsCdmName(std::string_view n) { return Has(n, {".cdm", ".CDM"}); }
bool IsCsvName(std::string_view n) { return Has(n, {".csv", ".CSV"}); }
bool IsTxtName(std::string_view n) { return Has(n, {".txt", ".TXT"}); }

// ".ew" also covers ".ew1" and ".ew2" and so on.
bool IsStrongMotionTextName(std::string_view n) { return Has(n, {".ew", ".EW", ".ns", ".NS", ".ud", ".UD"}); }

// Logger text or text columns; the probe opens the file.
int TextFileType(const std::string& path) {
  // Any answer but 1 falls to text columns, so a ".txt" name always gets one of these two types.
  CLoggerFileReader reader;
  return reader.IsLoggerTextFile(path) == 1 ? kFileLoggerText : kFileTextColumns;
}

}  // namespace

// Takes a full path or a bare name, since it cuts the folder off itself; the callers here pass the
// full path.
int CSeg2File::IsWinFileName(const std::string& name) {
  const std::string_view n = NamePart(name);
  if (Has(n, {".win", ".WIN"})) return 1;
  const std::string ext = GetExtension(std::string(n));
  // A two-digit extension from "00" to "59" also marks a WIN file: "rec.25" passes, "rec.60" fails
  // on its first digit. The cast is needed because isdigit is undefined for negative char values,
  // which bytes of Japanese names can be.
  if (ext.size() == 2 && ext[0] >= '0' && ext[0] <= '5' && std::isdigit(static_cast<unsigned char>(ext[1])))
    return 1;
  return 0;
}

// `params` is written only for ".coh" and ".pvi" names; for the rest it stays as the caller left
// it. With `askContent` other than 1 the ".org", velocity-log and suspension probes are skipped,
// but a ".txt" name still has its file opened by TextFileType.
int CSeg2File::FileTypeFromName(const std::string& path, int askContent, CTraceParams& params) {
  const std::string_view n = NamePart(path);
  if (IsWinFileName(path)) return kFileWin;
  if (IsMicrotremorName(n)) return kFileMicrotremorRecorder;
  if (Is8hdName(n)) return kFile8hd;
  // When content is asked for and the tag is absent, or the file cannot be opened, the name goes
  // on to the later rules and normally ends as SEG-2.
  if (IsOrgName(n) && !(askContent == 1 && IsOrgFile(path) == 0)) return kFileOrg;
  // These texts have no leading dot because the component letters end the base name, as in
  // "site1ns.dat". The rule applies only under language 1; otherwise such a name goes on to the
  // later rules.
  if (g_iLanguage == 1 &&
      Has(n, {"ew.DAT", "EW.DAT", "ew.dat", "ns.DAT", "NS.DAT", "ns.dat", "ud.DAT", "UD.DAT", "ud.dat"}))
    return kFileNsEwUdDat;
  if (IsStrongMotionTextName(n)) return kFileStrongMotionText;
  if (IsSgmName(n)) return kFileStrongMotionSet;
  if (IsM95Name(n)) return kFileTraceTable;
  if (IsDztName(n)) return kFileDzt;
  if (IsSegyName(n)) return kFileSegy;
  if (IsCdmName(n)) return kFileCdm;
  if (IsCsvName(n)) return kFileCsv;
  if (Has(n, {".gaa", ".GAA"})) return kFileAccelerometerLog;
  // Seismometer components; ".shl" is accepted beside ".sle" for files
  // named by older versions.
  if (Has(n, {".SHE", ".she", ".SHN", ".shn", ".SHZ", ".shz", ".SLE", ".sle", ".shl", ".SLN", ".sln", ".SLZ",
              ".slz"}))
    return kFileSeismometerText;
  if (IsTxtName(n)) return TextFileType(path);
  if (Has(n, {".mtd", ".MTD"})) return kFileMtd;
  // The probes run only for names that no rule above has claimed, so a recognised extension spares
  // the file access.
  if (askContent == 1) {
    if (IsVelocityLogFile(path)) return kFileVelocityLog;
    if (IsSuspensionFile(path)) return kFileSuspension;
  }
  // The data is held as SEG-2, so the type code alone cannot tell coherence from waveforms; the
  // kind and domain in `params` carry that difference.
  if (Has(n, {".coh", ".COH"})) {
    params.i_data_kind = kDataCoherence;
    params.i_data_domain = kDomainFk;
    return kFileSeg2;
  }
  if (Has(n, {".pvi", ".PVI"})) {
    params.i_data_kind = kDataPhaseVelocity;
    params.i_data_domain = kDomainFrequency;
    params.i_display_variant = 2;
    return kFileSeg2;
  }
  return kFileSeg2;
}

// Unlike FileTypeFromName, this returns -1 for a name it does not know. It has no rules for names
// such as ".gaa", ".she", ".mtd", ".coh" or ".pvi", so they reach the velocity-log probe or -1.
int CSeg2File::ListFileTypeFromName(const std::string& path, int askContent) {
  const std::string_view n = NamePart(path);
  if (IsWinFileName(path)) return kFileWin;
  if (IsMicrotremorName(n)) return kFileMicrotremorRecorder;
  // The SEG-1 probe opens the file whatever `askContent` says; a file that cannot be opened counts
  // as SEG-2.
  if (Has(n, {".dat", ".DAT", ".sg2", ".SG2"})) return IsSeg1File(path) == 1 ? kFileSeg1 : kFileSeg2;
  if (Is8hdName(n)) return kFile8hd;
  if (IsOrgName(n) && !(askContent == 1 && IsOrgFile(path) == 0)) return kFileOrg;
  if (IsStrongMotionTextName(n)) return kFileStrongMotionText;
  if (IsSgmName(n)) return kFileStrongMotionSet;
  if (IsM95Name(n)) return kFileTraceTable;
  if (IsDztName(n)) return kFileDzt;
  if (IsSegyName(n)) return kFileSegy;
  if (IsCdmName(n)) return kFileCdm;
  if (IsCsvName(n)) return kFileCsv;
  if (IsTxtName(n)) return TextFileType(path);
  if (askContent == 1 && IsVelocityLogFile(path) == 1) return kFileVelocityLog;
  return -1;
}

// Here content outranks the name: a file called "a.sgy" that holds the velocity-log tag is a
// velocity log. Each probe seeks to the start before reading, so their order does not depend on
// the file position.
int CSeg2File::FileTypeOfOpenFile(const std::string& path, int askContent, platform::CFile& file,
                                  CTraceParams& params) {
  if (IsSeg1OpenFile(file)) return kFileSeg1;
  if (IsVelocityLogOpenFile(file)) return kFileVelocityLog;
  if (IsSuspensionOpenFile(file)) return kFileSuspension;
  return FileTypeFromName(path, askContent, params);
}
