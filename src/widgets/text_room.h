#pragma once

#include <QString>

class QLineEdit;

namespace kav {

// What a box for typing a search or a name keeps room for at least: a short
// name of six characters.
QString typingRoom();

// Keeps `box` at least as wide as it needs to show `text` whole (its hint, or
// typingRoom()), whatever font and frame the skin gives it: a crowded bar
// otherwise squeezes a box down to a sliver.
void keepRoomFor(QLineEdit* box, const QString& text);

} // namespace kav
