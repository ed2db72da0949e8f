#pragma once

#include <QString>

namespace kav {

class Session;

// Applies skinfiles/<name>.skinres (a style sheet of ours) to the program.
// When the file is missing, the skin row falls back to iMaginary and that
// file is used; when that is missing too the program keeps Qt's own look.
// Returns the file applied, or "".
QString changeSkin(Session& session, const QString& name);

}  // namespace kav
