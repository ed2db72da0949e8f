// What the smallest screen the program is made for (1024 x 768), and a
// common laptop's (1366 x 768), show without scrolling: every button of the
// main window (退出系统 at its right end), the repair orders' fees up to
// 合计费用, and every column of the requisition picker's goods list with
// the stock in the quantity format.
#include "other_screen.h"
#include "screenshots.h"
#include "window_walk.h"

#include "app/main_form.h"
#include "docui/docframe.h"
#include "docui/docframe_picker.h"
#include "frontdesk/forms/wxgl.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/grid_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

// The shown columns of `grid` from the first through `last` ("" for all)
// that end beyond the list's visible width.
QStringList outOfSight(const QString& where, kav::DataGrid* grid, const QString& last = QString())
{
    QStringList out;
    QTableView* view = grid->view();
    const int width = view->viewport()->width();
    const auto& cols = grid->model()->columns();
    for (size_t c = 0; c < cols.size(); ++c) {
        if (view->isColumnHidden(int(c)))
            continue;
        const int right = view->horizontalHeader()->sectionPosition(int(c)) + view->horizontalHeader()->sectionSize(int(c));
        if (right > width)
            out << QStringLiteral("%1: column %2 ends at %3, beyond the list's %4").arg(where, cols[c].caption).arg(right).arg(width);
        if (cols[c].field == last)
            break;
    }
    return out;
}

class WindowSightTest : public kavtest::WalkTest { };

TEST_F(WindowSightTest, ButtonsAndColumnsAreInSight)
{
    const QSize screenSize = QApplication::primaryScreen()->size();
    const QSize screen = QApplication::primaryScreen()->availableGeometry().size();
    const kavtest::SkinApplied skin;
    QStringList failed;

    // The main window as a window system that does not maximise it leaves it.
    {
        kav::TF_MainForm main(s(), &prompt);
        main.show();
        settle();
        if (main.width() > screen.width() || main.height() > screen.height())
            failed << QStringLiteral("main window %1x%2 beyond the screen").arg(main.width()).arg(main.height());
        for (QAbstractButton* b : main.findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            const QRect at(b->mapTo(&main, QPoint(0, 0)), b->size());
            if (!main.rect().contains(at))
                failed << QStringLiteral("main window: button %1 cut at %2..%3").arg(b->text()).arg(at.left()).arg(at.right());
        }
        main.hide();
    }

    // The repair orders: the fees up to the total, for an operator who may
    // see them (they are amounts at sale prices).
    {
        s().settings.canSeeXsj = true;
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create("TF_Wxgl", s(), nullptr, &prompt));
        auto* w = dynamic_cast<kav::TF_Wxgl*>(d.get());
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
        failed << outOfSight(QStringLiteral("TF_Wxgl"), w->cxGrid11View, QStringLiteral("wx_hjfy"));
        w->hide();
    }

    // The requisition picker's goods list.
    {
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create("TF_Bmly", s(), nullptr, &prompt));
        auto* f = dynamic_cast<kav::DocFrameForm*>(d.get());
        ASSERT_NE(f, nullptr);
        f->show();
        settle();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* p = dynamic_cast<kav::DocPickerDialog*>(QApplication::activeModalWidget());
            if (!p)
                return;
            seen = true;
            // The whole list (商品列表 shares its side with the category tree).
            failed << outOfSight(QStringLiteral("TF_Bmly_Add/商品清单"), p->gridGoods);
            // The stock in the quantity format (two decimals).
            kav::DataGrid* list = p->gridGoods;
            const auto& cols = list->model()->columns();
            for (size_t c = 0; c < cols.size(); ++c)
                if (cols[c].field == QLatin1String("kc_sl") && list->rowCount() > 0) {
                    const QString stock = list->model()->displayText(0, int(c));
                    if (!QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d$")).match(stock).hasMatch())
                        failed << QStringLiteral("TF_Bmly_Add: 库存数 reads %1").arg(stock);
                }
#ifdef KAV_SCREENSHOTS
            p->grab().save(QDir(kavtest::screenshotDir())
                    .filePath(QStringLiteral("TF_Bmly_Add_%1x%2.png").arg(screenSize.width()).arg(screenSize.height())));
#endif
            static_cast<QDialog*>(p)->reject();
        });
        f->btnAddOldClick();
        EXPECT_TRUE(seen);
        f->hide();
    }

    EXPECT_TRUE(failed.isEmpty()) << screenSize.width() << "x" << screenSize.height() << ":\n"
                                  << failed.join('\n').toStdString();
    if (screenSize.width() == 1024)
        kavtest::expectPassesOnScreen(1366, 768);
}

} // namespace
