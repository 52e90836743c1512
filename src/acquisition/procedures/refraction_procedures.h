#pragma once
// The refraction procedure (a fixed spread with planned source positions,
// first breaks picked automatically and handed to the traveltime program)
// and the single-record ground-water survey.
#include <vector>

#include "acquisition/procedures/kvd_procedure.h"

// The planned source positions of a refraction spread of `receivers`
// receivers `interval` apart from `first` on: two off-end shots, shots
// between the first two and the last two receivers and evenly spaced shots
// between them. Empty below 4 shots or 2 receivers.
std::vector<float> RefractionSourceTable(int shots, int receivers, float interval, float first);

class CKVDProcedureRefraction : public CKVDProcedure {
 public:
  explicit CKVDProcedureRefraction(const CProcedureAnalysis& analysis, int type = 4);
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  int AdvanceSource(CMarlock95Doc* doc) override;
  std::string GetName() const override;
  std::string GetStatusText() const override;
  void ResetToDefaults() override;

  std::vector<float> m_fSources;
};

class CKVDProcedureGroundWater : public CKVDProcedure {
 public:
  explicit CKVDProcedureGroundWater(const CProcedureAnalysis& analysis, int type = 7) : CKVDProcedure(analysis, type) {}
  int PromptNextRecord(CMarlock95Doc* doc) override;
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  std::string GetStatusText() const override { return std::string(); }
  void ResetToDefaults() override;
};
