#pragma once
// The borehole procedures: downhole seismic (left and right hitting S-wave
// shots and/or a vertical P-wave shot at each receiver depth, the depth
// moved on when every shot the wave mode needs is on record) and the
// suspension PS-logging probe (its H1, H2 and V components recorded in turn
// by holding and releasing channels, one record per depth).
#include <string>

#include "acquisition/procedures/kvd_procedure.h"

class CFileGroup;

class CKVDProcedureDownhole : public CKVDProcedure {
 public:
  explicit CKVDProcedureDownhole(const CProcedureAnalysis& analysis, int type = 6) : CKVDProcedure(analysis, type) {}

  enum { kLeft = 0, kRight = 1, kVertical = 2 };
  enum { kWaveP = 0, kWaveS = 1, kWavePS = 2 };

  int NextStep(CMarlock95View* view) override;
  int SetUp(CMarlock95View* view) override;
  std::string GetName() const override;
  // "Next ID=%d(%.1fm:%s)": next record ID, depth (the source position) and
  // the direction of the next shot.
  std::string GetNextIdText() const override;
  int AfterDepthRecord(float depth) override;
  float AskNextDepth() override;
  float GetDepth() const override { return m_fDepth; }
  void SetDepth(float depth) override { m_fDepth = depth; }
  int GetComponentMode() const override { return m_iWaveMode; }
  int GetKindCode() const override { return 6; }
  int GetDirection() const override { return m_iDirection; }
  void SetDirection(int direction) override { m_iDirection = direction; }
  void ResetToDefaults() override;
  void StoreLeftShotFile(const std::string& file, float depth) override;
  void StoreRightShotFile(const std::string& file, float depth) override;
  void StoreVerticalShotFile(const std::string& file, float depth) override;

  int HasLeftShotAt(float depth) const;
  int HasRightShotAt(float depth) const;
  int HasVerticalShotAt(float depth) const;
  std::string GetLeftShotFile() const { return m_csLeftFile; }
  std::string GetRightShotFile() const { return m_csRightFile; }
  float Deeper();
  float Shallower();

  // The settings dialog: the wave mode, or -1 when cancelled. depth and
  // interval are the caller's source position and source interval; they
  // receive the accepted values.
  int EditSettings(CFileGroup& group, float& depth, float& interval);
  // The settings dialog with the back-end's source position and source
  // interval, then the channel components: step 1 after the settings were
  // accepted, step 2 after the components too; false when the settings
  // were cancelled (nothing changed).
  bool ConfigureLine(CMarlock95View* view);
  // A saved record filed in the list: stored for the current direction at
  // the current depth, the next direction chosen and the next depth asked
  // for. side and depth receive the record's direction and depth.
  void FileRecord(const std::string& path, int& side, float& depth);

  int m_iWaveMode = kWavePS;
  int m_iDirection = kLeft;
  int m_iStartDirection = kLeft;
  float m_fDepth = 0.0f;
  float m_fDepthInterval = 0.0f;
  int m_bDepthComplete = 0;
  std::string m_csLeftFile, m_csRightFile, m_csVerticalFile;
  float m_fLeftDepth = -1.0f, m_fRightDepth = -1.0f, m_fVerticalDepth = -1.0f;
};

class CKVDProcedurePSLogging : public CKVDProcedure {
 public:
  // Asks the default-setting question at once and leaves the probe at H1.
  explicit CKVDProcedurePSLogging(const CProcedureAnalysis& analysis, int type = 14);
  int ShowWelcome() override;
  // Enter: H1, H2, V, then the save question, and round again.
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  std::string GetStatusText() const override;
  void ResetToDefaults() override;

  enum { kH1 = 0, kH2 = 1, kV = 2, kSave = 3 };
  // Holds every channel and releases those of the component.
  static void ReleaseComponent(int component);
};
