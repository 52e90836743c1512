/*
 * Queues what a file read has to tell as texts with styles, and puts them on screen when Show
 * runs. A refusal is queued like a notice and also sets a flag, which stays set after Show has
 * emptied the list.
 */
#include "core/read_report.h"

CReadReport CReadReport::ForUser() {
  CReadReport report([](const std::string& question, unsigned style) {
    return platform::AfxMessageBox(question, platform::MB_YESNO | style) == platform::IDYES;
  });
  report.showsBeforeAsking_ = true;
  return report;
}

void CReadReport::Say(std::string text, unsigned style) { messages_.push_back({std::move(text), style}); }

bool CReadReport::Refuse(std::string text, unsigned style) {
  messages_.push_back({std::move(text), style});
  refused_ = true;
  return false;
}

bool CReadReport::Ask(const std::string& question, unsigned style) {
  // Show empties the list, so these messages do not appear again when the command shows the
  // report.
  if (showsBeforeAsking_) Show();
  return ask_ && ask_(question, style);
}

std::string CReadReport::Text() const {
  std::string text;
  for (const CReadMessage& m : messages_) {
    if (!text.empty()) text += '\n';
    text += m.text;
  }
  return text;
}

void CReadReport::Show() {
  for (const CReadMessage& m : messages_) platform::AfxMessageBox(m.text, m.style);
  messages_.clear();
}
