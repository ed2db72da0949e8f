/*
 * Shows a floating supplier list under an input box, narrows it as the user types and reports the
 * choice through the signal chosen. The owner opens it with showBelow(); choosing hides it again
 * before the signal goes out. Adding or changing a supplier opens a dialog and then reloads the
 * list. The sort box and the add button are optional, so the methods that use them test for them
 * first.
 */
#include "purchase/forms/supplier_panel.h"

#include "core/lookups.h"
#include "core/session.h"
#include "masterdata/partners/forms/ghsgl_add.h"
#include "widgets/data_grid.h"
#include "widgets/modal_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

SupplierPanel::SupplierPanel(Session& session, Prompt& prompt, const QString& addCaption, bool sort, QWidget* parent)
    : QFrame(parent)
    , session_(session)
    , prompt_(prompt)
{
    // The style sheet below selects by this name, which keeps the border and background off the
    // child widgets; the two have to change together.
    setObjectName(QStringLiteral("RzPanelGhs"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#RzPanelGhs{background:#f4f7fc;border:1px solid #5070a0}"));
    auto* pl = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找供货商(F2)："), this));
    tkey = new QLineEdit(this);
    ModalDialog::refuseSearchChars(tkey);
    top->addWidget(tkey, 1);
    if (sort) {
        comSx = new QComboBox(this);
        comSx->addItems({ QStringLiteral("编号顺序"), QStringLiteral("编号倒序") });
        top->addWidget(comSx);
        // activated is sent when the user picks an entry, not when code sets the index, so
        // addSupplier() can change the order without a second reload.
        connect(comSx, &QComboBox::activated, this, &SupplierPanel::reload);
    }
    if (!addCaption.isEmpty()) {
        btnGhsAdd = new QPushButton(addCaption, this);
        top->addWidget(btnGhsAdd);
        connect(btnGhsAdd, &QPushButton::clicked, this, &SupplierPanel::addSupplier);
    }
    btnGhsModi = new QPushButton(QStringLiteral("修改(F9)"), this);
    btnGhsOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnGhsExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    for (QPushButton* b : { btnGhsModi, btnGhsOK, btnGhsExit })
        top->addWidget(b);
    pl->addLayout(top);
    gridGhs = new DataGrid(session_.db(), this);
    gridGhs->setColumns({ GridColumn(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70).count(),
        GridColumn(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 200),
        GridColumn(QStringLiteral("ghs_lxr"), QStringLiteral("联系人"), 80),
        GridColumn(QStringLiteral("ghs_tele"), QStringLiteral("联系电话"), 110),
        GridColumn(QStringLiteral("ghs_address"), QStringLiteral("联系地址"), 180),
        GridColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 90) });
    pl->addWidget(gridGhs, 1);
    resize(760, 300);
    hide();
    // textEdited reports typing but not setText(). With no anchor, showBelow() filters the list
    // and leaves the panel where it is.
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString& t) { showBelow(nullptr, t); });
    connect(gridGhs, &DataGrid::activated, this, &SupplierPanel::choose);
    connect(btnGhsOK, &QPushButton::clicked, this, &SupplierPanel::choose);
    connect(btnGhsExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnGhsModi, &QPushButton::clicked, this, &SupplierPanel::modifySupplier);
}

void SupplierPanel::reload()
{
    // The second entry, index 1, asks for the reversed order; without a sort box the query gets 0.
    const bool newestFirst = comSx && comSx->currentIndex() == 1;
    const SqlQuery q = ghsListQuery(session_, newestFirst ? QStringLiteral("1") : QStringLiteral("0"));
    gridGhs->setQuery(q.sql, q.params);
}

void SupplierPanel::showBelow(QWidget* anchor, const QString& filter)
{
    const QString t = filter.trimmed();
    if (t.isEmpty())
        gridGhs->clearFilter();
    else
        gridGhs->setFilter(
            FilterGroup::search({ QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                    QStringLiteral("ghs_tele"), QStringLiteral("ghs_address") },
                t));
    // move() takes coordinates of the parent, so the anchor's lower left corner is converted to
    // them; the parent must therefore contain the anchor. An anchor at (100, 40) in the parent and
    // 24 high puts the panel at (100, 64).
    if (anchor)
        move(anchor->mapTo(parentWidget(), QPoint(0, anchor->height())));
    show();
    raise();
    // Selects the first row if none is current, so that confirming at once has a supplier to read.
    if (gridGhs->rowCount() > 0 && gridGhs->currentRow() < 0)
        gridGhs->setCurrentRow(0);
}

void SupplierPanel::choose()
{
    if (gridGhs->rowCount() == 0)
        return;
    // Both texts are read before the signal, since a receiver may filter or reload the grid.
    const QString code = gridGhs->currentText(QStringLiteral("ghs_sn"));
    const QString name = gridGhs->currentText(QStringLiteral("ghs_name"));
    hide();
    emit chosen(code, name);
}

void SupplierPanel::addSupplier()
{
    // A click cannot come from a hidden button, but a direct call can; the test makes
    // setEditable(false) hold for those too. It also refuses while the whole panel is hidden.
    if (!btnGhsAdd || !btnGhsAdd->isVisible())
        return;
    TF_Ghsgl_Add d(session_, window(), &prompt_);
    d.exec();
    if (comSx)
        comSx->setCurrentIndex(1);
    // Runs however the dialog was closed, and also brings the order set just above into effect.
    reload();
}

void SupplierPanel::modifySupplier()
{
    // Besides the hidden button, an empty list is refused, as there would be no supplier code to
    // open the dialog with.
    if (!btnGhsModi->isVisible() || gridGhs->rowCount() == 0)
        return;
    TF_Ghsgl_Modi d(session_, gridGhs->currentText(QStringLiteral("ghs_sn")), window(), &prompt_);
    d.exec();
    reload();
}

// Hiding the buttons also blocks addSupplier() and modifySupplier(), which test their visibility.
// Searching and choosing still work.
void SupplierPanel::setEditable(bool on)
{
    if (btnGhsAdd)
        btnGhsAdd->setVisible(on);
    btnGhsModi->setVisible(on);
}

} // namespace kav
