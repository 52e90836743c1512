#pragma once
// The scripted user of the table tests that run every command: each
// question is answered with its first button, as a user who goes on; one
// asked a third time in one command (a "Continue ?" loop) is answered with
// its last button, so that no command asks for ever.
#include <map>
#include <string>

#include "support/scripted_ui.h"

namespace testsupport {

class GoingOnUi : public platform::ScriptedUi {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    if (++m_asked[text] > 2) {
      const unsigned buttons = style & 0xF;
      QueueAnswer(buttons == platform::MB_YESNO ? platform::IDNO
                  : buttons == platform::MB_OK  ? platform::IDOK
                                                : platform::IDCANCEL);
    }
    return platform::ScriptedUi::MessageBox(text, caption, style);
  }

 private:
  std::map<std::string, int> m_asked;
};

}  // namespace testsupport
