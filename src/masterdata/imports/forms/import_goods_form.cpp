/*
 * Lays out the goods import as four panels and passes the operator's choices to the GoodsImport
 * logic. The base form supplies the field and row grids, the open, next, import and export buttons
 * and their handlers; this code places them beside its own widgets. Control runs from the
 * instructions to the category tree, whose choice opens the way to the mapping panel, and from
 * there through the base's staging to the rows panel. The options on the rows panel reach the
 * logic only in beforeImport, which the base calls right before it imports.
 */
#include "masterdata/imports/forms/import_goods_form.h"

#include "core/session.h"
#include "widgets/category_tree.h"
#include "widgets/combo_fill.h"
#include "widgets/excel_staging_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kav {

// The factory makes the base hold a GoodsImport, which the unchecked cast in logic() depends on.
// The caption heads the row column of the staging grid.
TF_Spxxgl_Import::TF_Spxxgl_Import(Session& session, QWidget* parent, Prompt* prompt)
    : MappedImportForm(
        session, parent, prompt, [](Session& s, Prompt& p) { return std::make_unique<GoodsImport>(s, p); },
        QStringLiteral("商品编号"))
{
    setWindowTitle(QStringLiteral("导入商品信息"));
    resize(760, 560);

    // Instructions.
    auto* intro = new QWidget;
    auto* iv = new QVBoxLayout(intro);
    iv->addWidget(new QLabel(QStringLiteral(
        "1、导入的Excel文件第一行为标题信息，标题与数据库字段的名称相同时自动对应。\n"
        "2、选择导入类别：选择底层类别时全部商品导入该类别；选择“所有类别”时按Excel中的“商品类别”导入。\n"
        "3、打开Excel文件，选择要导入的字段，然后选择要导入的商品资料。\n"
        "4、点击“导入”完成导入，每一行的导入状态显示在列表中。")));
    iv->addWidget(new TemplateLink(session.programDir(), GoodsImport::kTemplate));
    iv->addStretch();
    auto* btnStart = new QPushButton(QStringLiteral("准备开始"));
    auto* btnCancel1 = new QPushButton(QStringLiteral("取消"));
    // The order of the pages->addWidget calls fixes the panel numbers, here 0. fieldsPage(),
    // rowsPage() and the literal indexes in the back buttons count on it, so a panel put in
    // between shifts them all.
    pages->addWidget(page(QStringLiteral("商品信息导入功能使用说明"), intro, { btnStart, btnCancel1 }));

    // Category.
    auto* cls = new QWidget;
    auto* cv = new QVBoxLayout(cls);
    tvClass = new CategoryTree;
    cv->addWidget(tvClass, 1);
    lblClass = new QLabel(QStringLiteral("所选类别："));
    cv->addWidget(lblClass);
    cv->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。")));
    auto* btnClassBack = new QPushButton(QStringLiteral("上一步"));
    btnClassNext = new QPushButton(QStringLiteral("下一步"));
    auto* btnCancel2 = new QPushButton(QStringLiteral("取消"));
    pages->addWidget(page(QStringLiteral("第一步：选择导入类别"), cls, { btnClassBack, btnClassNext, btnCancel2 }));

    // Mapping.
    auto* map = new QWidget;
    auto* mv = new QVBoxLayout(map);
    mv->addWidget(grpFields, 1);
    cbAutoSn = new QCheckBox(QStringLiteral("自动编号"));
    // Set before toggled is connected, so this default does not reach the logic from here;
    // beforeImport copies it.
    cbAutoSn->setChecked(true);
    mv->addWidget(cbAutoSn);
    auto* btnFieldsBack = new QPushButton(QStringLiteral("上一步"));
    auto* btnCancel3 = new QPushButton(QStringLiteral("取消"));
    pages->addWidget(
        page(QStringLiteral("第二步：请选择要导入的字段"), map, { btnOpen, btnFieldsBack, btnFieldsNext, btnCancel3 }));

    // Staged rows.
    auto* rows = new QWidget;
    auto* rv = new QVBoxLayout(rows);
    rv->addWidget(grpRows, 1);
    auto* opts = new QHBoxLayout;
    cbUniqueName = new QCheckBox(QStringLiteral("商品名称不允许重复"));
    cbUniqueBarcode = new QCheckBox(QStringLiteral("条码不能重复"));
    comCk = new QComboBox;
    opts->addWidget(cbAll);
    opts->addWidget(cbUniqueName);
    opts->addWidget(cbUniqueBarcode);
    opts->addWidget(new QLabel(QStringLiteral("导入仓库：")));
    opts->addWidget(comCk);
    opts->addStretch();
    rv->addLayout(opts);
    auto* btnRowsBack = new QPushButton(QStringLiteral("上一步"));
    auto* btnCancel4 = new QPushButton(QStringLiteral("取消"));
    pages->addWidget(
        page(QStringLiteral("选择要导入的 商品资料"), rows, { btnExportRows, btnRowsBack, btnImport, btnCancel4 }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);

    for (QPushButton* b : { btnCancel1, btnCancel2, btnCancel3, btnCancel4 })
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStart, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnStartClick);
    connect(btnClassBack, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(0); });
    connect(btnClassNext, &QPushButton::clicked, this, &TF_Spxxgl_Import::btnClassNextClick);
    // A click on a category chooses it; the arrow keys only move through the tree.
    connect(tvClass, &QTreeWidget::itemClicked, this, [this] { tvClassClick(); });
    // Passed on at once, so a change made on the mapping panel is in the logic before the rows are
    // staged, not just at the import.
    connect(cbAutoSn, &QCheckBox::toggled, this, [this](bool on) { logic().autoNumber = on; });
    connect(btnFieldsBack, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(1); });
    // Stepping back clears nothing: the mapping and the opened workbook stay, and the next button
    // stages the rows again. Only leaving the category panel forwards, or activating the form,
    // resets them.
    connect(btnRowsBack, &QPushButton::clicked, this, [this] { pages->setCurrentIndex(fieldsPage()); });
}

QWidget* TF_Spxxgl_Import::page(const QString& title, QWidget* body, std::initializer_list<QPushButton*> buttons)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* head = new QLabel(title);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    v->addWidget(head);
    v->addWidget(body, 1);
    // The preset purchase price becomes the cost of the opening stock.
    auto* note = new QLabel(QStringLiteral("预设进价 是该商品的成本价"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    v->addWidget(note);
    v->addLayout(buttonRow(buttons));
    return w;
}

// Each activation starts over on the instructions with empty grids. The warehouse is cleared in
// the logic before the list is filled, and is set again from the list at the import.
void TF_Spxxgl_Import::FormActivate()
{
    pages->setCurrentIndex(0);
    resetFields();
    logic().warehouse.clear();
    fillCombo(comCk, logic().warehouses(), 0);
}

// The categories are read at every start, so going back to the instructions and starting again
// refreshes the tree.
void TF_Spxxgl_Import::btnStartClick()
{
    tvClass->load(logic().categories());
    tvClass->expandAll();
    if (const auto key = logic().firstBottomCategory())
        tvClass->selectKey(QString::number(*key));
    // Selecting a node in code does not emit itemClicked, so the choice is handed to the logic by
    // this explicit call.
    tvClassClick();
    pages->setCurrentIndex(1);
}

// Hands the current node to the logic and sets label and button by its answer. A node with
// children blocks the next step and an unknown one changes nothing; in both cases the label keeps
// its text.
void TF_Spxxgl_Import::tvClassClick()
{
    const QString key = tvClass->currentKey();
    if (key.isEmpty())
        return;
    switch (logic().clickCategory(key.toInt())) {
    case GoodsImport::Pick::HasChildren:
        btnClassNext->setEnabled(false);
        return;
    case GoodsImport::Pick::Unknown:
        return;
    case GoodsImport::Pick::Chosen:
    case GoodsImport::Pick::FromSheet:
        break;
    }
    lblClass->setText(QStringLiteral("所选类别：") + logic().categoryName());
    btnClassNext->setEnabled(true);
}

void TF_Spxxgl_Import::btnClassNextClick()
{
    // The button starts enabled and stays so when the tree has no current node, so the logic is
    // asked whether a category was really chosen.
    if (!logic().categoryChosen())
        return;
    // Drops the mapping and rows of an earlier pass and disables the next button, so a workbook
    // has to be opened again after each category choice.
    resetFields();
    pages->setCurrentIndex(fieldsPage());
}

QString TF_Spxxgl_Import::rowsTitle(int n) const
{
    return QStringLiteral("选择要导入的 商品资料（共%1条记录）").arg(n);
}

// The two uniqueness boxes and the warehouse list have no signal connected in this form, so this
// is where their values reach the logic.
void TF_Spxxgl_Import::beforeImport()
{
    logic().autoNumber = cbAutoSn->isChecked();
    logic().uniqueNames = cbUniqueName->isChecked();
    logic().uniqueBarcodes = cbUniqueBarcode->isChecked();
    logic().warehouse = currentComSn(comCk);
}

} // namespace kav
