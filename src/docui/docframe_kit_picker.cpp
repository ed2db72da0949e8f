#include "docui/docframe_kit_picker.h"

#include "docui/docframe_parts.h"

#include "core/number_format.h"
#include "core/session.h"
#include "posting/documents/kit_materials.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"
#include "widgets/search_length.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

TF_Spxs_Clsele::TF_Spxs_Clsele(Session& session, QWidget* parent)
    : ModalDialog(session, parent)
{
    setWindowTitle(QStringLiteral("商品套料选择"));
    auto* lay = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询："), this));
    tkey = new QLineEdit(this);
    // Every character can be typed: the search is bound and its pattern escaped.
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    holdSearch(tkey, docframe::goodsSearchColumns());
    // A picker's search box swallows the characters that upset a search.
    refuseSearchChars(tkey);
    search->addWidget(tkey, 1);
    search->addWidget(new QLabel(QStringLiteral("单击商品即可选中"), this));
    search->addWidget(new QLabel(QStringLiteral("双击确定选择"), this));
    lay->addLayout(search);
    // Kept by its window: the figures show in the formats of each showing.
    const CellFormat amount = cellFormat([this] { return session_.settings.numberFormat(); }, setJeColFormat);
    const CellFormat qty = cellFormat([this] { return session_.settings.numberFormat(); }, setSlColFormat);
    gridProducts = new DataGrid(session_.db(), this);
    gridProducts->setColumns({ GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("g_jj"), QStringLiteral("进价"), 80).formatted(amount),
        GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).formatted(amount) });
    lay->addWidget(gridProducts, 2);
    auto* chosen = new QGridLayout;
    chosen->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    gsn = new QLabel(this);
    chosen->addWidget(gsn, 0, 1);
    chosen->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 2);
    gname = new QLabel(this);
    chosen->addWidget(gname, 0, 3);
    auto* kits = new QLabel(QStringLiteral("出库套数："), this);
    kits->setStyleSheet(QStringLiteral("color:red;font-weight:bold"));
    chosen->addWidget(kits, 0, 4);
    // The number of kits: two decimals, nine characters at most, shown as
    // "0.00" while it is not being typed.
    tsl = newNumberBox(2, this);
    showNumberFormatted(tsl, QStringLiteral("0.00"), 9);
    chosen->addWidget(tsl, 0, 5);
    lay->addLayout(chosen);
    lay->addWidget(new QLabel(QStringLiteral("商品配料信息："), this));
    gridMaterials = new DataGrid(session_.db(), this);
    gridMaterials->setColumns({ GridColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100).count(),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 160),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 70).formatted(qty),
        GridColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存(总)"), 90).formatted(qty) });
    lay->addWidget(gridMaterials, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);

    // The product chosen is the one the list stands on, however it came
    // there (a click, a key, a sort, the search): its code, name and
    // materials show below and 确定 takes it. Following a click alone, the
    // keys or a sort left the highlighted row another product than the one
    // shown and taken.
    connect(gridProducts, &DataGrid::currentRowChanged, this, &TF_Spxs_Clsele::productClick);
    // A double click confirms; Enter does nothing here (the keys are F5 and Esc).
    gridProducts->setEnterActivates(false);
    setEnterMovesFocus(false);
    connect(gridProducts, &DataGrid::activated, this, &TF_Spxs_Clsele::btnOKClick);
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.trimmed().isEmpty())
            gridProducts->clearFilter();
        else
            gridProducts->setFilter(kit_materials::search(t));
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxs_Clsele::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 560);
}

TF_Spxs_Clsele::~TF_Spxs_Clsele() = default;

void TF_Spxs_Clsele::FormActivate()
{
    gsn->clear();
    gname->clear();
    // Kept by its window, it opens as a new one: the search typed and the
    // sorts clicked at an earlier opening are gone, or the box would show a
    // word the list no longer follows.
    tkey->clear();
    gridProducts->clearFilter();
    gridProducts->clearSort();
    gridMaterials->clearSort();
    tsl->setText(QStringLiteral("1.00"));
    // The preset sale price and the purchase price show as the rights over
    // figures let the operator see them, whatever the kit is priced at (the
    // grid asks the table by field): the sale price, shown to everyone where
    // the kit is not priced at cost, told an operator without the right what
    // the goods sell at.
    const SqlQuery q = kit_materials::productsQuery();
    gridProducts->setQuery(q.sql, q.params);
    if (gridProducts->rowCount() > 0)
        gridProducts->setCurrentRow(0);
    productClick();
}

void TF_Spxs_Clsele::productClick()
{
    if (gridProducts->rowCount() == 0) {
        gridMaterials->setQuery(QStringLiteral("select * from qmv_plxx where 1>2"));
        return;
    }
    gsn->setText(gridProducts->currentText(QStringLiteral("g_sn")));
    gname->setText(gridProducts->currentText(QStringLiteral("g_name")));
    const SqlQuery q = kit_materials::materialsQuery(gsn->text());
    gridMaterials->setQuery(q.sql, q.params);
}

void TF_Spxs_Clsele::btnOKClick()
{
    session_.dlg.callerMode = QStringLiteral("ok");
    accept();
}

} // namespace kav
