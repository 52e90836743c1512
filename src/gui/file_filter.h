#pragma once
// File-dialog filters: the program writes them as
// "SEG-2 files (*.sg2;*.dat)|*.sg2;*.dat|All files (*.*)|*.*||";
// the Qt dialogs take "SEG-2 files (*.sg2 *.SG2 *.dat *.DAT)" entries.
#include <QString>
#include <QStringList>
#include <string>

namespace gui {

// The Qt name filters of a filter text, in order. Patterns are matched in
// both letter cases (names written on Windows often come in upper case) and
// "*.*" matches every name. An empty or malformed text gives "All files (*)".
QStringList QtNameFilters(const std::string& filter);

}  // namespace gui
