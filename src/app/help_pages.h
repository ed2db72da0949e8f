#pragma once

#include <QString>
#include <QUrl>

namespace kav {

class Prompt;

// Opens a help page or the tutorial address with the system's handler. A
// page beside the program that is missing, or a page no browser could open,
// is told to the operator instead of nothing happening. True when opened.
bool openHelpPage(Prompt& prompt, const QUrl& url);

// The page `fileName` beside the program in `programDir`.
bool openProgramPage(Prompt& prompt, const QString& programDir, const QString& fileName);

} // namespace kav
