#pragma once
// The state of the quick 1-D MASW key sequence (F7) and its label on the
// status line.
#include <string>

class CMarlock95View;

// The code after the underscore of the mode words handed to the dispersion
// program (the same in every mode word and in that program).
inline constexpr int kSulvatPeerCode = 952831;

class CMaswKeySteps {
 public:
  // 0 nothing to do, 1 transform, 2 pick, 3 hand over.
  int m_iState = 0;
  std::string GetStepLabel() const;
  void OnF7Key(CMarlock95View& view);
};

extern CMaswKeySteps g_MaswKeySteps;
