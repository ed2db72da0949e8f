#pragma once

#include <QString>

namespace kav {

// Where the save dialog of an export (a list's Excel workbook, a report's
// PDF) opens: the folder the operator last saved an export into, kept for the
// next run too; else the user's documents folder (the home folder where
// there is none). A remembered folder that is gone counts as none.
QString exportStartFolder();
// Remembers the folder of a file the operator chose to save an export as.
void rememberExportFolder(const QString& savedFile);

} // namespace kav
