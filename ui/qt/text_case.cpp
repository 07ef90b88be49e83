/*
 * Case mapping goes through QString for Unicode's rules and can change the number of characters:
 * "ß" becomes "SS" in upper case.
 */
#include "ui/text_case.h"

#include <QChar>
#include <QString>

namespace ui {

std::string to_upper(std::string_view text) {
  const QString upper = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper();
  return upper.toStdString();
}

std::string to_lower(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

bool is_alphanumeric(char32_t c) { return QChar::isLetterOrNumber(c); }

}  // namespace ui
