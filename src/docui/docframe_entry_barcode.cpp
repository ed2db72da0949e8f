#include "docui/docframe.h"

#include "docui/docframe_parts.h"

#include "core/prompt.h"
#include "widgets/data_grid.h"
#include "widgets/search_length.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

// The barcode panel of the entry tab: its box, its menu, its place over the
// lines and the scan that adds a line.

namespace kav {

using namespace docframe;

namespace {

// Moves the barcode panel while one of its images is dragged, kept inside
// the entry tab.
class PanelDrag : public QObject {
public:
    PanelDrag(QWidget* handle, QWidget* panel)
        : QObject(handle)
        , panel_(panel)
    {
        handle->installEventFilter(this);
        handle->setCursor(Qt::SizeAllCursor);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove)
            return false;
        auto* m = static_cast<QMouseEvent*>(e);
        if (!(m->buttons() & Qt::LeftButton))
            return false;
        QWidget* area = panel_->parentWidget();
        const QPoint at = area->mapFromGlobal(m->globalPosition().toPoint());
        if (e->type() == QEvent::MouseButtonPress) {
            grip_ = at - panel_->pos();
            return true;
        }
        const QPoint to = at - grip_;
        panel_->move(qBound(0, to.x(), qMax(0, area->width() - panel_->width())),
            qBound(0, to.y(), qMax(0, area->height() - panel_->height())));
        return true;
    }

private:
    QWidget* panel_;
    QPoint grip_;
};

// Enter in the barcode box scans (returnPressed) and ends there: the box
// keeps the focus for the next scan instead of the window moving it on.
class ScanEnter : public QObject {
public:
    explicit ScanEnter(QLineEdit* box)
        : QObject(box)
        , box_(box)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        emit box_->returnPressed();
        return true;
    }

private:
    QLineEdit* box_;
};

} // namespace

QFrame* DocFrameForm::buildBarcodePanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("RzPanel_Tm"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setStyleSheet(QStringLiteral("#RzPanel_Tm{background:#fff8dc;border:1px solid #c8a040}"));
    auto* l = new QHBoxLayout(panel);
    // Low enough to stand above the lines grid's footer at its place, 150
    // pixels above the bottom of the entry tab.
    l->setContentsMargins(6, 1, 6, 1);
    // The panel is dragged by its two images, one at each end.
    auto image = [panel](const QString& name, QStyle::StandardPixmap icon) {
        auto* img = new QLabel(panel);
        img->setObjectName(name);
        img->setPixmap(panel->style()->standardIcon(icon).pixmap(16, 16));
        new PanelDrag(img, panel);
        return img;
    };
    l->addWidget(image(QStringLiteral("imgTm1"), QStyle::SP_FileDialogDetailedView));
    l->addWidget(new QLabel(QStringLiteral("条码："), panel));
    tSptm = new QLineEdit(panel);
    // A barcode (or a code) as the goods hold it.
    holdSearch(tSptm, QStringList { QStringLiteral("qmv_goods.g_sptm"), QStringLiteral("qmv_goods.g_sptm2"), QStringLiteral("qmv_goods.g_sn") });
    tSptm->setMinimumWidth(200);
    l->addWidget(tSptm);
    auto* menuBtn = new QToolButton(panel);
    menuBtn->setText(QStringLiteral("…"));
    menuBtn->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuBtn);
    actTogglePanel = new QAction(captions_.hidePanelItem, this);
    connect(actTogglePanel, &QAction::triggered, this, [this] { setBarcodePanelVisible(!RzPanel_Tm->isVisible()); });
    menu->addAction(QStringLiteral("隐藏条码输入面板(&X)"), this, [this] { setBarcodePanelVisible(false); });
    actNoDupScan = menu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    actNoDupScan->setCheckable(true);
    actEditAfterScan = menu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    actEditAfterScan->setCheckable(true);
    menuBtn->setMenu(menu);
    l->addWidget(menuBtn);
    auto* close = new QToolButton(panel);
    close->setText(QStringLiteral("×"));
    connect(close, &QToolButton::clicked, this, [this] { setBarcodePanelVisible(false); });
    l->addWidget(close);
    l->addWidget(image(QStringLiteral("imgTm2"), QStyle::SP_FileDialogListView));
    new ScanEnter(tSptm);
    connect(tSptm, &QLineEdit::returnPressed, this, &DocFrameForm::tSptmKeyDown);
    panel->adjustSize();
    return panel;
}

void DocFrameForm::setBarcodePanelVisible(bool on)
{
    RzPanel_Tm->setVisible(on);
    actTogglePanel->setText(on ? captions_.hidePanelItem : captions_.showPanelItem);
    if (on)
        tSptm->setFocus();
}

void DocFrameForm::placeBarcodePanel()
{
    if (!RzPanel_Tm)
        return;
    // A fixed place in a low window, else a fixed distance over the bottom
    // of the entry tab.
    RzPanel_Tm->adjustSize();
    const int top = height() <= 650 ? captions_.barcodePanelTop : cxTab1->height() - captions_.barcodePanelGap;
    RzPanel_Tm->move(16, top);
    RzPanel_Tm->raise();
}

void DocFrameForm::tSptmKeyDown()
{
    // The box shows the part of the scan that is looked up.
    const QString& stop = kind_->barcodeStop;
    if (!stop.isEmpty() && tSptm->text().contains(stop))
        tSptm->setText(tSptm->text().section(stop, 0, 0));
    DocumentService::ScanOptions o;
    o.noDuplicates = actNoDupScan->isChecked();
    const DocumentService::ScanResult r
        = service_->scanBarcode(*prompt_, djh(), docDate(), tSptm->text(), warehouseCode(), o, headerInput().party);
    if (r.clearBox)
        tSptm->clear();
    if (!r.added)
        return;
    jsn->setText(r.djh);
    openGridViewData(djh());
    // The lines reopen on the last one, also when the scan raised an earlier
    // line; kinds that reopen them on the first row stay there.
    gridLines->setCurrentRow(kind_->scanReopensOnFirst ? 0 : gridLines->rowCount() - 1);
    updateBottomJe();
    if (actEditAfterScan->isChecked())
        btnModiClick();
    tSptm->setFocus();
}

} // namespace kav
