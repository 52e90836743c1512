#pragma once
// The current survey line of acquisition and its field procedure.
#include <memory>
#include <string>
#include <vector>

#include "acquisition/procedures/kvd_procedure.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "links/shared_block.h"

class CMarlock95View;
class CXmlFileList;

class CSurveyLine {
 public:
  CSurveyLine();
  // Reloads the back-end's settings (line index and next record ID among
  // them), advances the line to the next two-letter ID that has no files in
  // the line's folder yet (index + 1, 675 wraps to 0; the new index is
  // stored at once so that a line ID is not given out twice) and creates the
  // field procedure of the current type, which becomes current. Returns 1.
  int CreateProcedure();
  int DeleteProcedure();
  // A line restored from the line record of its file list: the procedure
  // of the stored type at the stored step. The type, or -1.
  int RestoreProcedure(const CXmlFileList& state);
  // Makes the folder the survey line's folder; returns the previous one.
  std::string SetFolder(const std::string& folder);
  std::string GetDataFolder() const { return m_csFolder; }
  // The line's folder made when it is missing; false after a message when
  // it cannot be made.
  bool EnsureDataFolder() const;
  // The line's name when its index is negative, else two letters from the
  // index ("aa" for 0, "zz" for 675); an unnamed line's index is first
  // raised to at least 0.
  std::string LineIdText();
  // The two-letter ID of a line index ("aa" for 0, "zz" for 675).
  static std::string LineIdOfIndex(int index);
  // Empty: the index becomes -1; otherwise the name replaces the line name.
  // Returns the index.
  int SetLineName(const std::string& name);
  // A line ID as the user typed it: two lower-case letters give the index,
  // any other text becomes the line's name (index -1); empty changes nothing.
  void SetLineIdText(const std::string& text);
  // Why a line ID or name cannot name the line's files ("rl<ID>0001.sg2",
  // "rl<ID>.xml"): a folder separator or a file name too long; empty when
  // it can. Any other character (a '-', '_', digits) names records that are
  // listed and numbered as any.
  static std::string LineIdRefusal(const std::string& id);
  // The files the line in progress still uses (its records, its list and
  // its pick file): a copy of the field data leaves them where they are.
  std::vector<std::string> FilesInUse() const;
  // The line's stored dispersion curves (a pick file of the line's folder)
  // handed to the dispersion program's 2-D curve display with the mode
  // switch. 0 after "No dispersion curve data !" or when there are more
  // than 251 curves.
  int ShowDispersionCurves(const std::string& modeSwitch, const std::string& fileName);
  // The line's S-velocity model file shown by the plotting program (the
  // line's folder written into its shared block first). Returns 1.
  int ShowVelocityModel(const std::string& fileName);

  int m_iLine = -1;
  int m_iType = 0;  // procedure type code; 7 = ground water
  std::string m_csLineName;
  std::string m_csLineId;
  std::string m_csFolder;
  // The line's XML list, once one was written.
  std::string m_csLineListPath;
  // The list the line's list was meant to be, when that one could not be
  // read and the line's list was written beside it.
  std::string m_csListSetAsideFrom;
  // Short name of the line's pick file (in the data folder) once its curves
  // or traveltimes were saved; listed in the line's list.
  std::string m_csPickFile;
  // The analysis steps the line's procedures run (the program's own; a
  // test replaces the entry it watches). Declared before the procedure,
  // which refers to it.
  CProcedureAnalysis m_Analysis = ProgramProcedureAnalysis();
  std::unique_ptr<CKVDProcedure> m_pProcedure;
  // The plotting program's block "QuintarData", mapped on first use.
  CSharedBlock m_PlottingBlock;
};

// The procedure object of a type code (general acquisition for codes
// without a procedure of their own), running the analysis steps given
// (which outlive it).
std::unique_ptr<CKVDProcedure> MakeFieldProcedure(int type, const CProcedureAnalysis& analysis);

extern CSurveyLine* g_pSurveyLine;
