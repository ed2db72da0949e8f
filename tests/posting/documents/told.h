#pragma once

#include "core/prompt.h"

#include <QStringList>

namespace kavtest {

// What the operator was told (the questions left out), joined by "|".
inline QString told(const kav::ScriptedPrompt& p)
{
    QStringList out;
    for (const auto& e : p.log)
        if (e.kind == QLatin1String("info") || e.kind == QLatin1String("warn"))
            out << e.text;
    return out.join(QLatin1Char('|'));
}

} // namespace kavtest
