/*
 * Dialogs opened over the goods list for changes to goods and to the category tree. Except for the
 * category picker, they copy what they need from a GoodsSelection when built, pass the input to a
 * logic object that does the checks and the writing, and mostly use its answer to close or stay
 * open. The picker writes no goods: it takes the count it shows from session.dlg.seleSn and leaves
 * the chosen category code there. The two dialogs with a tree fill it in FormActivate, not in the
 * constructor.
 */
#include "masterdata/goods/forms/bulk_forms.h"

#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/goods/forms/spxxgl.h"
#include "masterdata/goods/goods_class_tree.h"
#include "widgets/category_tree.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/number_box.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kav {

// Copies the selection out of the list, so a dialog works on the goods marked at that moment even
// if the list changes behind it. A widget that is not a TF_Spxxgl gives a default GoodsSelection.
GoodsSelection GoodsSelection::of(QWidget* list)
{
    GoodsSelection sel;
    auto* goods = qobject_cast<TF_Spxxgl*>(list);
    if (!goods)
        return sel;
    sel.ids = goods->selectedGoodsIds();
    sel.focusedId = goods->focusedGoodsId();
    const QString key = goods->tvClass->currentKey();
    sel.classKey = key.isEmpty() ? -1 : key.toInt();
    sel.classNode = goods->currentClassNode();
    sel.className = goods->currentClassName();
    return sel;
}

namespace {

// Made without a parent: the layout it is added to hands it to the dialog, which then deletes it.
QLabel* countLabel(int n)
{
    return new QLabel(QStringLiteral("选择商品个数：%1").arg(n));
}

} // namespace

// ---------------------------------------------------------------- short code

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
    , goods_(logic_.shownGoods(sel.focusedId))
{
    // goods_ is read through logic_ in the initializer list, so logic_ has to stay declared before
    // it in the class: members are built in the order of declaration.
    setWindowTitle(QStringLiteral("简码修改"));
    tjm = new QLineEdit(goods_.value(QStringLiteral("g_jm")));
    holdColumn(tjm, { QStringLiteral("qmv_goods.g_jm") }, BulkGoods::kShortCodeLength);
    refuseSearchChars(tjm);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("商品名称："), new QLabel(goods_.value(QStringLiteral("g_name"))));
    form->addRow(QStringLiteral("名称简码："), tjm);
    auto* btnSave = new QPushButton(QStringLiteral("保存(F5)"));
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnSave, btnExit }));
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_JmModi::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// goods_ is still the row read when the dialog was built, so setShortCode can tell a change made
// elsewhere since then. Its result is not looked at, and a null row skips the write.
void TF_Spxxgl_JmModi::btnSaveClick()
{
    // Saved or refused, the dialog closes and the list reads the goods again.
    if (!goods_.isNull())
        logic_.setShortCode(goods_, tjm->text());
    accept();
}

// ---------------------------------------------------------------- minimum stock

TF_Spxxgl_Zdkc::TF_Spxxgl_Zdkc(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
    , ids_(sel.ids)
{
    setWindowTitle(QStringLiteral("批量设置库存下限"));
    // Whole numbers only: the minimum stock column holds whole numbers, so a
    // box of two decimals showed a figure the save could not keep (7.16
    // stored as 7). The goods dialog's own box of this column takes none.
    tzdkc = makeNumberEdit(0);
    tzdkc->setMinimum(0);
    limitTyping(tzdkc, 9);
    auto* form = new QFormLayout;
    form->addRow(countLabel(int(ids_.size())));
    form->addRow(QStringLiteral("库存下限："), tzdkc);
    auto* btnOK = new QPushButton(QStringLiteral("确认(F5)"));
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Zdkc::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Zdkc::btnOKClick()
{
    // After a plain no the dialog stays open with the figure still in the box, so it can be
    // corrected. With reread() the selection is out of date, and the dialog closes as after a
    // success.
    if (logic_.setMinStock(ids_, tzdkc->value()) || logic_.reread())
        accept();
}

// ---------------------------------------------------------------- price levels

TF_Spxxgl_Pfj::TF_Spxxgl_Pfj(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
    , focusedId_(sel.focusedId)
    , category_(logic_.categoryOf(sel.focusedId))
{
    setWindowTitle(QStringLiteral("批量定义批发价"));
    comTarget = new QComboBox;
    fillCombo(comTarget, BulkGoods::levelTargets(), 0);
    comBase = new QComboBox;
    fillCombo(comBase, logic_.levelBases(), 0);
    tratio = makeNumberEdit(4);
    tratio->setMinimum(0);
    // At 1 the target becomes equal to the base; 0.85 on a base of 200 gives 170.
    tratio->setValue(1);
    tratio->setToolTip(QStringLiteral("批发价=预设售价 X 0.xxxx 的格式"));
    rbClass = new QRadioButton(QStringLiteral("当前类别"));
    rbAll = new QRadioButton(QStringLiteral("全部商品"));
    // The narrower range is preset, so pricing all goods takes a click of its own. The two buttons
    // exclude each other because they share the dialog as parent; no button group is involved.
    rbClass->setChecked(true);
    auto* price = new QHBoxLayout;
    price->addWidget(comBase);
    price->addWidget(new QLabel(QStringLiteral("X ")));
    price->addWidget(tratio);
    auto* scope = new QHBoxLayout;
    scope->addWidget(rbClass);
    scope->addWidget(rbAll);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("批发价级别："), comTarget);
    form->addRow(QStringLiteral("批发价="), price);
    form->addRow(QStringLiteral("批发价定义范围："), scope);
    lblCategory_ = new QLabel(category_.name);
    form->addRow(QStringLiteral("当前类别："), lblCategory_);
    auto* btnSave = new QPushButton(QStringLiteral("保存(F5)"));
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnSave, btnExit }));
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Pfj::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pfj::btnSaveClick()
{
    // The category handed over is the one named on the label, not one read afresh, so with rbClass
    // checked the save is for the category the operator saw.
    if (logic_.setPriceLevels(
            currentComSn(comTarget), currentComSn(comBase), tratio->value(), rbAll->isChecked(), category_)) {
        accept();
        return;
    }
    // Refused: the goods' category as it stands now is shown.
    category_ = logic_.categoryOf(focusedId_);
    lblCategory_->setText(category_.name);
}

// ---------------------------------------------------------------- category move

TF_Spxxgl_Move::TF_Spxxgl_Move(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
    , source_(sel.classNode)
{
    setWindowTitle(QStringLiteral("商品类别移动"));
    resize(420, 520);
    tvTarget = new CategoryTree;
    lblTarget = new QLabel(QStringLiteral("所选类别："));
    rbChild = new QRadioButton(QStringLiteral("下级类别"));
    rbNext = new QRadioButton(QStringLiteral("同级下一行"));
    rbPrev = new QRadioButton(QStringLiteral("同级上一行"));
    rbChild->setChecked(true);
    auto* placement = new QHBoxLayout;
    placement->addWidget(rbChild);
    placement->addWidget(rbNext);
    placement->addWidget(rbPrev);
    auto* btnMove = new QPushButton(QStringLiteral("确定移动"));
    auto* btnCancel = new QPushButton(QStringLiteral("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("将商品类别：") + sel.className));
    layout->addWidget(tvTarget, 1);
    layout->addWidget(lblTarget);
    layout->addWidget(new QLabel(QStringLiteral("移动到下面选中类别的：")));
    layout->addLayout(placement);
    layout->addLayout(buttonRow({ btnMove, btnCancel }));
    connect(tvTarget, &CategoryTree::currentKeyChanged, this, [this] {
        lblTarget->setText(QStringLiteral("所选类别：") + tvTarget->currentValue(QStringLiteral("gc_name")).toString());
    });
    connect(btnMove, &QPushButton::clicked, this, &TF_Spxxgl_Move::btnMoveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the loaded rows in targets_, because btnMoveClick looks up the row of the chosen key in
// them. The tree and targets_ must therefore come from the same load.
void TF_Spxxgl_Move::FormActivate()
{
    targets_ = GoodsClassTree(session_, *prompt_).load();
    tvTarget->load(targets_);
    if (QTreeWidgetItem* root = tvTarget->topLevelItem(0)) {
        root->setExpanded(true);
        tvTarget->setCurrentItem(root);
    }
}

void TF_Spxxgl_Move::btnMoveClick()
{
    const QString target = tvTarget->currentKey();
    if (target.isEmpty())
        return;
    const auto placement = rbChild->isChecked() ? ClassMove::Placement::Child
        : rbNext->isChecked()                   ? ClassMove::Placement::NextSibling
                                                : ClassMove::Placement::PrevSibling;
    // The row comes from the load that filled the tree, so move gets the target as the operator
    // saw it. A key found in no row leaves targetNode as default-constructed.
    ShownRow targetNode;
    for (int r = 0; r < targets_.size(); ++r)
        if (targets_.text(r, QStringLiteral("gc_key")) == target)
            targetNode = shownOf(targets_, r, QStringLiteral("qmv_goodsclass"), GoodsClassTree::nodeColumns());
    // Three ways out: a move done closes with accept, a refusal with reread() closes with reject,
    // and any other refusal leaves the dialog open with target and placement as chosen.
    if (logic_.move(source_, targetNode, placement))
        accept();
    else if (logic_.reread())
        reject(); // the goods list reads its tree again
}

// ---------------------------------------------------------------- goods category

TF_Spxxgl_Class::TF_Spxxgl_Class(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
    , count_(session.dlg.seleSn)
{
    setWindowTitle(QStringLiteral("修改商品类别"));
    resize(380, 480);
    // The field held the count when the dialog was built, and count_ has copied it by now; left in
    // place, the count could be taken for a category code.
    session.dlg.seleSn.clear();
    tvClass = new CategoryTree;
    lblClass = new QLabel(QStringLiteral("选择商品类别："));
    auto* btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("选择商品个数：") + count_));
    layout->addWidget(tvClass, 1);
    layout->addWidget(lblClass);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(tvClass, &CategoryTree::currentKeyChanged, this, [this] {
        chosen_ = tvClass->currentValue(QStringLiteral("gc_sn")).toString();
        lblClass->setText(
            QStringLiteral("选择商品类别：") + tvClass->currentValue(QStringLiteral("gc_name")).toString());
    });
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Class::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Spxxgl_Class::reject);
}

void TF_Spxxgl_Class::FormActivate()
{
    tvClass->load(GoodsClassTree(session_, *prompt_).load());
    if (QTreeWidgetItem* root = tvClass->topLevelItem(0)) {
        root->setExpanded(true);
        // Making the root current sets off the handler that fills chosen_ from the current node,
        // which is why the clearing has to come after it.
        tvClass->setCurrentItem(root);
    }
    // Nothing is chosen until a category is clicked.
    chosen_.clear();
    lblClass->setText(QStringLiteral("选择商品类别："));
}

void TF_Spxxgl_Class::btnOKClick()
{
    if (chosen_.isEmpty()) {
        prompt_->info(QStringLiteral("请选择商品类别！"));
        return;
    }
    // The code leaves the dialog through the session; a cancelled dialog leaves the field empty
    // instead.
    session_.dlg.seleSn = chosen_;
    accept();
}

// Overrides the virtual reject of QDialog, so a closing that Qt routes through it, such as Esc,
// clears the field just as the button does.
void TF_Spxxgl_Class::reject()
{
    session_.dlg.seleSn.clear();
    PartnerForm::reject();
}

// ---------------------------------------------------------------- batch delete

TF_Spxxgl_Dele::TF_Spxxgl_Dele(Session& session, QWidget* parent, Prompt* prompt, const GoodsSelection& sel)
    : PartnerForm(session, parent, prompt)
    , logic_(session, *prompt_)
    , ids_(sel.ids)
{
    setWindowTitle(QStringLiteral("批量删除商品"));
    resize(520, 400);
    mresult = new QPlainTextEdit;
    mresult->setReadOnly(true);
    auto* btnOK = new QPushButton(QStringLiteral("确认删除(F5)"));
    auto* btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(countLabel(int(ids_.size())));
    layout->addWidget(new QLabel(QStringLiteral("已经发生业务的商品不会删除，")));
    layout->addWidget(new QLabel(QStringLiteral("商品删除之后无法恢复，")));
    layout->addWidget(new QLabel(QStringLiteral("删除结果提示")));
    layout->addWidget(mresult, 1);
    layout->addLayout(buttonRow({ btnOK, btnExit }));
    connect(btnOK, &QPushButton::clicked, this, &TF_Spxxgl_Dele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &TF_Spxxgl_Dele::reject);
}

// The dialog stays open after a run so that the lines can be read. ids_ is not reduced by what was
// deleted: a second confirmation passes the same list again.
void TF_Spxxgl_Dele::btnOKClick()
{
    BulkGoods::DeleteResult result;
    // Declined, the box keeps the results of the run before; confirmed, it
    // shows this run's lines only.
    if (!logic_.deleteGoods(ids_, result))
        return;
    mresult->setPlainText(result.lines.join(QLatin1Char('\n')));
    // The list is reloaded here and not on closing, because the deleted goods would otherwise stay
    // visible behind the open dialog. With a parent of another type there is nothing to reload.
    if (auto* list = qobject_cast<TF_Spxxgl*>(parentWidget()))
        list->reloadGoods();
}

// btnOKClick never closes the dialog, so this is the way out after a deletion as well as without
// one, and seleSn is emptied in both cases.
void TF_Spxxgl_Dele::reject()
{
    session_.dlg.seleSn.clear();
    PartnerForm::reject();
}

} // namespace kav
