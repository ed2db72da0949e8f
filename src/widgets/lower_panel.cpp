/*
 * Keeps a window's lower panel, and the grids in it, at a height worked out from the window's own.
 * An event filter repeats the calculation at every resize.
 */
#include "widgets/lower_panel.h"

#include <QEvent>
#include <QWidget>

namespace kav {

namespace {

// Lives as a child of the window and follows its resizes.
class LowerPanelFitter : public QObject {
public:
    LowerPanelFitter(QWidget* window, QWidget* panel, const QList<QWidget*>& grids, const LowerPanelRule& rule)
        : QObject(window)
        , window_(window)
        , panel_(panel)
        , grids_(grids)
        , rule_(rule)
    {
        // The filter reports only later resizes, so the present size is fitted at once.
        window->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && e->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        const int h = lowerPanelHeight(window_->height(), rule_);
        panel_->setFixedHeight(h);
        // The grids get 36 pixels less than the panel, and never a negative height.
        for (QWidget* grid : grids_)
            grid->setFixedHeight(qMax(0, h - 36));
    }

    QWidget* window_;
    QWidget* panel_;
    QList<QWidget*> grids_;
    LowerPanelRule rule_;
};

} // namespace

int lowerPanelHeight(int windowHeight, const LowerPanelRule& rule)
{
    // With reserved 100 and less 20, a window 800 high gives (800 - 100) / 2 - 20 = 330; at 650 or
    // below smallHeight applies.
    return windowHeight <= 650 ? rule.smallHeight : (windowHeight - rule.reserved) / 2 - rule.less;
}

void fitLowerPanel(QWidget* window, QWidget* panel, QWidget* grid, const LowerPanelRule& rule)
{
    fitLowerPanel(window, panel, grid ? QList<QWidget*> { grid } : QList<QWidget*> {}, rule);
}

void fitLowerPanel(QWidget* window, QWidget* panel, const QList<QWidget*>& grids, const LowerPanelRule& rule)
{
    // Owned by the window as its child and deleted with it.
    new LowerPanelFitter(window, panel, grids, rule);
}

} // namespace kav
