#pragma once
// A command-test fixture with the main frame attached to the view, so that
// what the commands give the frame (the window title, the status panes)
// lands in a FakeFrameHost the test can read.
#include "app/main_frame.h"
#include "support/scripted_ui.h"

namespace testsupport {

template <class Fixture>
class WithFrame : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    frame.AttachHost(&frameHost);
    this->view->SetFrame(&frame);
  }
  void TearDown() override {
    if (this->view) this->view->SetFrame(nullptr);
    Fixture::TearDown();
  }
  CMainFrame frame{nullptr};
  platform::FakeFrameHost frameHost;
};

}  // namespace testsupport
