#include "gui/file_filter.h"

#include <QRegularExpression>

#include "gui/qt_strings.h"

namespace gui {

namespace {

QStringList QtPatterns(const QString& patterns) {
  QStringList out;
  auto add = [&out](const QString& p) {
    if (!p.isEmpty() && !out.contains(p)) out << p;
  };
  for (QString p : patterns.split(QRegularExpression("[;, ]+"), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p == "*.*") p = "*";
    add(p);
    add(p.toLower());
    add(p.toUpper());
  }
  return out;
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = ToQt(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    const QStringList patterns = QtPatterns(parts[i + 1]);
    if (name.isEmpty() && patterns.isEmpty()) break;  // the closing "||"
    if (patterns.isEmpty()) continue;
    // The Qt dialog reads the patterns from the last parentheses of the
    // entry, so the ones the name may carry are replaced.
    static const QRegularExpression trailing("\\s*\\([^()]*\\)\\s*$");
    name.remove(trailing);
    if (name.isEmpty()) name = patterns.join(' ');
    filters << QString("%1 (%2)").arg(name, patterns.join(' '));
  }
  if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
  return filters;
}

}  // namespace gui
