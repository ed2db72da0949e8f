#pragma once

// Lets GoogleTest show QString values as readable UTF-8 in failure messages.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
