#pragma once

#include <QList>

class QWidget;

namespace kav {

// How a master/detail window shares its height: the lower panel is
// `smallHeight` high while the window is at most 650 pixels high, else
// (height - reserved) / 2 - less (integer halving); its grid is 36 pixels
// lower than the panel, the rest being the panel's captions.
struct LowerPanelRule {
    int smallHeight = 0;
    int reserved = 0;
    int less = 0;
};

int lowerPanelHeight(int windowHeight, const LowerPanelRule& rule);

// Sizes `panel` and `grid` inside it by `rule` now and on every resize of
// `window`.
void fitLowerPanel(QWidget* window, QWidget* panel, QWidget* grid, const LowerPanelRule& rule);
// The same for a panel that shows one of several grids at a time.
void fitLowerPanel(QWidget* window, QWidget* panel, const QList<QWidget*>& grids, const LowerPanelRule& rule);

} // namespace kav
