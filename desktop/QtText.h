// Between the core's UTF-16 texts and Qt's: both are UTF-16, so the code units pass unchanged.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvane {

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQString(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// A language text as a QString.
QString Text(int number);

}  // namespace corvane
