#pragma once

class QWidget;

namespace kav {

// A window larger than the screen it opens on is cut down to the screen's
// available area (frame included, where the frame is known) and moved so
// that all of it is on that screen: its buttons stay within reach on a small
// screen. Windows that fit, maximised and full-screen windows are left as
// they are. Windows shrink only as far as their layouts allow.
void keepWithinScreen(QWidget* window);

// Places a floating panel (a lookup list) under `anchor` within the panel's
// parent: moved left where it would run past the right edge, above the anchor
// where there is no room below, and cut down to the parent when larger.
void placeBelow(QWidget* panel, QWidget* anchor);

} // namespace kav
