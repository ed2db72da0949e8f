#include "purchase/forms/cgth_sele.h"

#include "core/session.h"
#include "core/text_clean.h"
#include "purchase/cgth.h"
#include "widgets/data_grid.h"
#include "widgets/modal_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kav {

TF_Cgth_Sele::TF_Cgth_Sele(Session& session, const LineEditorTarget& target, QWidget* parent, Prompt* prompt)
    : DocLineEditorDialog(session, purchaseReturnKind(), target, QStringLiteral("商品信息(采购退货)"), parent, prompt)
{
    setObjectName(QStringLiteral("TF_Cgth_Sele"));
    auto* page = new QWidget(pages);
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("可选串号："), page));
    tChKey = new QLineEdit(page);
    tChKey->setToolTip(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    ModalDialog::refuseSearchChars(tChKey);
    bar->addWidget(tChKey, 1);
    btnTakeCh = new QPushButton(QStringLiteral("选入串号"), page);
    bar->addWidget(btnTakeCh);
    v->addLayout(bar);
    gridCh = new DataGrid(session_.db(), page);
    gridCh->setColumns({ GridColumn(QStringLiteral("t_xlh"), QStringLiteral("串号"), 220).count() });
    v->addWidget(gridCh, 1);
    pages->insertTab(0, page, QStringLiteral("串号信息"));
    pages->setCurrentIndex(0);
    const SqlQuery q = cgth::stockSerialsQuery(target.goods, target.warehouse);
    gridCh->setQuery(q.sql, q.params);
    connect(tChKey, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString key = toSafeText(t.trimmed());
        if (key.isEmpty())
            gridCh->clearFilter();
        else
            gridCh->setFilter(FilterGroup::search({ QStringLiteral("t_xlh") }, key));
    });
    connect(btnTakeCh, &QPushButton::clicked, this, &TF_Cgth_Sele::takeSerials);
}

void TF_Cgth_Sele::takeSerials()
{
    QStringList ticked;
    for (int row : gridCh->selectedRows())
        ticked << gridCh->text(row, QStringLiteral("t_xlh"));
    if (ticked.isEmpty())
        return;
    // The box's change handler makes the quantity follow the serials.
    txlh->setPlainText(cgth::takeSerials(txlh->toPlainText(), ticked));
}

} // namespace kav
