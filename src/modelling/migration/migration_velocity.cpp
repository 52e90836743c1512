#include "modelling/migration/migration_velocity.h"

#include "platform/dialog.h"

namespace migration_velocity_detail {

class CDlgMigrationVelocity : public platform::CDialog {
 public:
  enum { IDD = 192, IDC_VELOCITY = 1120 };
  CDlgMigrationVelocity() : CDialog(IDD, "Migration velocity") {
    AddControl(IDC_VELOCITY, platform::ControlKind::Edit, "Velocity (km/sec)");
    AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
    AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
  }
  float m_fVelocity = 0.0f;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override {
    platform::DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
    platform::DDV_MinMaxFloat(pDX, m_fVelocity, 0.00001f, 100000.0f);
  }
};

}  // namespace migration_velocity_detail

bool AskMigrationVelocity(float* velocity) {
  migration_velocity_detail::CDlgMigrationVelocity dlg;
  dlg.m_fVelocity = velocity ? *velocity : 0.0f;
  if (dlg.DoModal() != platform::IDOK) return false;
  if (velocity) *velocity = dlg.m_fVelocity;
  return true;
}
