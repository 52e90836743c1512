// The procedure object of each procedure type code.
#include "acquisition/procedures/downhole_procedures.h"
#include "acquisition/procedures/refraction_procedures.h"
#include "acquisition/procedures/rk9000_procedures.h"
#include "acquisition/procedures/surface_wave_procedures.h"
#include "acquisition/survey_line.h"

// Codes 1 and 10 have no case, so like unknown codes they get a plain CKVDProcedure and the caller
// receives an object for any number. The code is also handed to the constructor, so the object is
// built with the number that chose it, even in the default case.
std::unique_ptr<CKVDProcedure> MakeFieldProcedure(int type, const CProcedureAnalysis& analysis) {
  switch (type) {
    case 2:
      return std::make_unique<CKVDProcedureMASW1D>(analysis, type);
    case 3:
      return std::make_unique<CKVDProcedureMASW2D>(analysis, type);
    case 4:
      return std::make_unique<CKVDProcedureRefraction>(analysis, type);
    case 5:
      return std::make_unique<CKVDProcedureMAM>(analysis, type);
    case 6:
      return std::make_unique<CKVDProcedureDownhole>(analysis, type);
    case 7:
      return std::make_unique<CKVDProcedureGroundWater>(analysis, type);
    case 8:
      return std::make_unique<CKVDProcedureRK9000MASW1D>(analysis, type);
    case 9:
      return std::make_unique<CKVDProcedureRK9000MAM>(analysis, type);
    case 11:
      return std::make_unique<CKVDProcedureRK9000MASW2D>(analysis, type);
    case 12:
      return std::make_unique<CKVDProcedureRK9000HPV>(analysis, type);
    case 13:
      // Type 13 derives from the type 9 class and takes over its wizard type 9, so m_iWizardType
      // does not equal the type code here.
      return std::make_unique<CKVDProcedureMTOskaMAM>(analysis, type);
    case 14:
      return std::make_unique<CKVDProcedurePSLogging>(analysis, type);
    default:
      return std::make_unique<CKVDProcedure>(analysis, type);
  }
}
