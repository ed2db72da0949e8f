#include "frontdesk/forms/wxgl_cs.h"

#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/grid_shown.h"
#include "widgets/typed_decimals.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Wxgl_Cs::TF_Wxgl_Cs(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Wxgl_Cs"));
    setWindowTitle(QStringLiteral("维修参数清理"));
    auto* top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("参数类型："), this));
    comWxlx = new QComboBox(this);
    comWxlx->addItems(RepairPhrases::listNames());
    top->addWidget(comWxlx);
    auto* hint = label(QStringLiteral("输入名称后请按 回车键"), this);
    hint->setStyleSheet(QStringLiteral("color: blue"));
    top->addWidget(hint);
    btnSearch3 = button(QStringLiteral("查询(F2)"), [this] { btnSearch3Click(); });
    top->addWidget(btnSearch3);
    top->addStretch();
    cxGrid34View = new DataGrid(session.db(), this);
    cxGrid34View->setColumns({ GridColumn(QStringLiteral("cs_sn"), QStringLiteral("参数编号"), 90).count(),
        GridColumn(QStringLiteral("cs_name"), QStringLiteral("参数名称"), 300).edit() });
    // The phrase cell takes what its column holds: it took any length, and
    // the rename kept the first 200 characters without a word.
    holdCellColumns(cxGrid34View, [](const QString& field) {
        return field == QLatin1String("cs_name") ? QStringList { QStringLiteral("qmv_wxcs.cs_name") } : QStringList();
    });
    // Every change of a phrase is stored at once, over the entry as the grid
    // showed it; refused or not, the list is read again.
    cxGrid34View->setEditHook([this](int row, const QString&, const QString& text) {
        logic_.rename(rowShown(*cxGrid34View, row, QStringLiteral("qmv_wxcs"), RepairPhrases::kColumns), text);
        return true;
    });
    btn_Add = button(QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Dele = button(QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = button(QStringLiteral("退出"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(cxGrid34View, 1);
    lay->addLayout(buttonRow({ btn_Add, btn_Dele, btn_Exit }));
    connect(comWxlx, &QComboBox::currentIndexChanged, this, [this] { btnSearch3Click(); });
    resize(520, 420);
}

void TF_Wxgl_Cs::FormActivate()
{
    comWxlx->setCurrentIndex(0);
    btnSearch3Click();
}

bool TF_Wxgl_Cs::extraKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F2)
        return false;
    btnSearch3Click();
    return true;
}

void TF_Wxgl_Cs::btnSearch3Click()
{
    const SqlQuery q = RepairPhrases::listQuery(comWxlx->currentIndex() + 1);
    cxGrid34View->setQuery(q.sql, q.params);
}

void TF_Wxgl_Cs::btn_AddClick()
{
    const qint64 id = logic_.add(comWxlx->currentIndex() + 1);
    btnSearch3Click();
    cxGrid34View->locate(QStringLiteral("id"), id);
}

void TF_Wxgl_Cs::btn_DeleClick()
{
    if (cxGrid34View->rowCount() == 0 || cxGrid34View->currentRow() < 0)
        return;
    // Deleted, or refused because another PC changed or deleted the entry
    // meanwhile: the list is read again.
    logic_.remove(currentShown(*cxGrid34View, QStringLiteral("qmv_wxcs"), RepairPhrases::kColumns));
    btnSearch3Click();
}

} // namespace kav
