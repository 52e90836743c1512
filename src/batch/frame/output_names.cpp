// The names under which the batch operations write their outputs. A rule
// cuts the input's file name before the first extension text of its type
// that the name holds; only the name is searched, so a folder whose name
// holds such a text ("/survey/a.dat/b.dat") never moves the cut into it.
#include <initializer_list>
#include <optional>
#include <string>

#include "batch/frame/batch_processing.h"
#include "batch/frame/output_name_services.h"
#include "core/trace_params.h"
#include "formats/seg2/seg2_file.h"

namespace output_names_detail {

struct CExtensionTexts {
  std::initializer_list<const char*> seg2;  // kFileSeg2
  std::initializer_list<const char*> org;   // kFileOrg
  std::initializer_list<const char*> eightHeader;  // kFile8hd
};

// The texts each rule searches, by input type.
constexpr CExtensionTexts kProcessed{{".dat", ".DAT", ".sg2", ".SG2", ".seg2", ".SEG2"}, {".org", ".ORG"}, {".8hd"}};
constexpr CExtensionTexts kProcessed8hd{{".dat", ".sg2", ".seg2"}, {".org", ".ORG"}, {".8hd", ".8HD"}};
constexpr CExtensionTexts kText{{".dat", ".sg2", ".seg2"}, {".org", ".ORG"}, {".8hd"}};
constexpr CExtensionTexts kByType{{".dat", ".sg2", ".DAT", ".SG2", ".seg2", ".SEG2"}, {".org", ".ORG"}, {".8hd", ".8HD"}};

// The input split at the cut: the folder (with its separator) and the name
// before the cut. nullopt when the input's type has texts and none of them
// is in the name.
struct CStem {
  std::string folder;  // "" or ending with '/' or '\'
  std::string name;
  std::string Joined() const { return folder + name; }
};

std::optional<CStem> CutInput(const std::string& path, const CExtensionTexts& texts) {
  const std::size_t slash = path.find_last_of("/\\");
  CStem stem;
  stem.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  stem.name = slash == std::string::npos ? path : path.substr(slash + 1);
  CTraceParams scratch;
  std::initializer_list<const char*> list;
  switch (CSeg2File::FileTypeFromName(path, 0, scratch)) {
    case kFileSeg2: list = texts.seg2; break;
    case kFileOrg: list = texts.org; break;
    case kFile8hd: list = texts.eightHeader; break;
    default: return stem;  // the whole name is the stem
  }
  for (const char* text : list) {
    const std::size_t at = stem.name.find(text);
    if (at != std::string::npos) {
      stem.name.resize(at);
      return stem;
    }
  }
  return std::nullopt;
}

std::string Processed(const std::string& path, const std::string& tag, int mode, const CExtensionTexts& texts,
                      const char* extension) {
  const std::optional<CStem> stem = CutInput(path, texts);
  if (!stem) return std::string();
  if (mode == 1) return stem->folder + tag + stem->name + extension;
  return stem->Joined() + tag + extension;
}

const char* ExtensionOfWrittenType(FileType written) {
  switch (written) {
    case kFileSeg2: return ".sg2";
    case kFile8hd: return ".8hd";
    case kFileTextColumns: return ".asc";
    default: return nullptr;
  }
}

// The file type a batch output format writes.
std::optional<FileType> TypeOfOutputFormat(CBatchProcessing::BatchOutputFormat format) {
  switch (format) {
    case CBatchProcessing::kOutputSeg2: return kFileSeg2;
    case CBatchProcessing::kOutput8Header: return kFile8hd;
  }
  return std::nullopt;
}

}  // namespace output_names_detail

std::string CBatchProcessing::MakeProcessedFileName(const std::string& path, const std::string& tag, int mode) {
  namespace d = output_names_detail;
  return d::Processed(path, tag, mode, d::kProcessed, ".sg2");
}

std::string MakeProcessedFileName(const std::string& path, const std::string& tag, int mode) {
  return CBatchProcessing::MakeProcessedFileName(path, tag, mode);
}

std::string CBatchProcessing::MakeSuffixedFileName(const std::string& path, const std::string& tag) {
  return MakeProcessedFileName(path, tag, 0);
}

std::string CBatchProcessing::MakeProcessed8hdFileName(const std::string& path, const std::string& tag, int mode) {
  namespace d = output_names_detail;
  return d::Processed(path, tag, mode, d::kProcessed8hd, ".8hd");
}

std::string CBatchProcessing::MakeTextFileName(const std::string& path) {
  namespace d = output_names_detail;
  return d::Processed(path, "", 0, d::kText, ".txt");
}

std::string CBatchProcessing::MakeTaggedFileStem(const std::string& path, const std::string& tag) {
  namespace d = output_names_detail;
  return d::Processed(path, tag, 0, d::kText, "");
}

std::string CBatchProcessing::MakeOutputNameByType(const std::string& path, const std::string& tag, FileType written) {
  namespace d = output_names_detail;
  const char* extension = d::ExtensionOfWrittenType(written);
  return extension ? d::Processed(path, tag, 0, d::kByType, extension) : std::string();
}

std::string CBatchProcessing::OpenFileAndMakeOutputName(const std::string& path, const std::string& tag, float** rows,
                                                        CHeader* headers, BatchOutputFormat outputFormat, int& count) {
  namespace d = output_names_detail;
  CTraceParams scratch;
  const int type = CSeg2File::FileTypeFromName(path, 0, scratch);
  if (type >= kFileSeg2 && type <= kFile8hd) count = OpenBatchFile(path, rows, headers);
  const std::optional<FileType> written = d::TypeOfOutputFormat(outputFormat);
  return written ? MakeOutputNameByType(path, tag, *written) : std::string();
}
