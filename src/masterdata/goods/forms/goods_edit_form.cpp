/*
 * Builds the goods dialog and moves its data between the boxes and a GoodsFields. build() creates
 * the widgets and must come first; prepare() then resets the tabs and panels, loads the lists and
 * selects a category. writeFields() puts a goods item into the boxes and readFields() collects it
 * again, hidden boxes included. The unit and barcode grids, the dictionaries and the camera run as
 * nested dialogs that share session_.dlg, so the code around them sets and restores its fields.
 * The adding_ flag decides which boxes exist, and several pointers stay unset in one of the two
 * modes.
 */
#include "masterdata/goods/forms/goods_edit_form.h"

#include "core/lookups.h"
#include "core/number_format.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/figure_rights.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "masterdata/goods/forms/class_tree_panel.h"
#include "masterdata/goods/forms/dictionary_forms.h"
#include "masterdata/goods/forms/spxxgl_dw.h"
#include "masterdata/goods/forms/spxxgl_pic.h"
#include "masterdata/goods/goods_editor.h"
#include "widgets/category_tree.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace kav {

namespace {

// Index i belongs to column g_sj followed by i + 1, so entry 0 captions g_sj1. The order must
// match tsjLevels and GoodsFields::levels.
const QString kLevelCaptions[5] = { QStringLiteral("一级批发价："), QStringLiteral("二级批发价："),
    QStringLiteral("三级批发价："), QStringLiteral("四级批发价："), QStringLiteral("五级批发价：") };
// Grid headings for the same five levels, in the same order as kLevelCaptions.
const QString kLevelColumns[5] = { QStringLiteral("一级价格"), QStringLiteral("二级价格"), QStringLiteral("三级价格"),
    QStringLiteral("四级价格"), QStringLiteral("五级价格") };

// Entering one of the dialog's combo boxes, by a click as by Tab or Enter,
// selects its text, so that what is typed replaces the entry the box keeps
// from the goods item saved before ("台" then "张" gives "张", not "台张").
// The focus arrives at the box, which hands it to its text; a click places
// the cursor after that, so the selection comes after the click.
class SelectAllOnEntry : public QObject {
public:
    // The box becomes the parent, so the filter lives exactly as long as the box it watches.
    explicit SelectAllOnEntry(QComboBox* box)
        : QObject(box)
    { }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // The cast holds because editableCombo() installs the filter on combo boxes alone,
            // after setEditable(true); a box that is not editable has no line edit.
            QLineEdit* edit = static_cast<QComboBox*>(watched)->lineEdit();
            // A zero timer runs once the events now pending are handled. With edit as its context
            // object the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, edit, [edit] {
                // The focus may have moved on before the timer fires; selecting then would mark
                // text in a box the operator has already left.
                if (edit->hasFocus())
                    edit->selectAll();
            });
        }
        // The event is only observed: returning true would keep the box from ever handling its own
        // focus.
        return false;
    }
};

// Runs `open` when the watched box is clicked.
class ClickOpens : public QObject {
public:
    ClickOpens(QObject* parent, std::function<void()> open)
        : QObject(parent)
        , open_(std::move(open))
    { }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The press itself opens, not the release. Reaching the box with the keyboard opens
        // nothing.
        if (e->type() == QEvent::MouseButtonPress)
            open_();
        // The click goes on to the box, so it still takes the focus and places the cursor.
        return false;
    }

private:
    std::function<void()> open_;
};

// A free text with a dictionary to choose from; the text is stored in the
// goods' column and, when new, in the dictionary's.
QComboBox* editableCombo(const QStringList& columns, int stated = 0)
{
    auto* c = new QComboBox;
    c->setEditable(true);
    // Enter on a typed text must not add it to the drop-down, whose entries come from fillCombo()
    // alone.
    c->setInsertPolicy(QComboBox::NoInsert);
    holdColumn(c, columns, stated);
    c->installEventFilter(new SelectAllOnEntry(c));
    return c;
}

QPushButton* smallButton(const QString& text)
{
    auto* b = new QPushButton(text);
    // Inside a QDialog a push button is an auto-default button and could be pressed by Enter in a
    // field; these small buttons must react only when used themselves.
    b->setAutoDefault(false);
    b->setMaximumWidth(48);
    return b;
}

} // namespace

// Stores its arguments and creates no widgets; those exist only after build().
GoodsEditForm::GoodsEditForm(
    Session& session, QWidget* parent, Prompt* prompt, GoodsEditor& logic, const QString& callerName, bool adding)
    : PartnerForm(session, parent, prompt)
    , logic_(logic)
    , callerName_(callerName)
    , adding_(adding)
{ }

// Settings and rights that hide boxes are read once, here. The second tab and the commission boxes
// are decided again in each prepare().
void GoodsEditForm::build()
{
    pageControl = new QTabWidget;

    // ---- first tab
    auto* page1 = new QWidget;
    auto* g = new QGridLayout(page1);
    // addRow() captures this counter by reference and advances it; rows added by hand must advance
    // it themselves or the next row lands on top of them.
    int row = 0;
    // Puts the caption in column col and the box in col + 1, sharing that cell with the extra
    // button if there is one. With col 2 the pair fills columns 2 and 3. The label is returned so
    // that the caller can hide it together with the box.
    auto addRow = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr, int col = 0) {
        auto* l = new QLabel(caption);
        l->setBuddy(w); // a hidden field takes its caption along
        g->addWidget(l, row, col);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            h->addWidget(extra);
            g->addLayout(h, row, col + 1);
        } else {
            g->addWidget(w, row, col + 1);
        }
        ++row;
        return l;
    };
    tgcname = new QLineEdit;
    // The category is chosen on the panel, not typed. The text is for display: writeFields() fills
    // it from logic_ and readFields() does not read it back.
    tgcname->setReadOnly(true);
    tgcname->setToolTip(QStringLiteral("请点击红色按钮,选择商品分类!"));
    btnClass = smallButton(QStringLiteral("…"));
    btnClass->setStyleSheet(QStringLiteral("color: white; background: #d03030;"));
    addRow(QStringLiteral("所属类别："), tgcname, btnClass);
    tname = columnEdit(QStringLiteral("qmv_goods.g_name"));
    addRow(QStringLiteral("商品名称："), tname);
    tsn = columnEdit(QStringLiteral("qmv_goods.g_sn"));
    addRow(QStringLiteral("商品编号："), tsn);
    tsptm = columnEdit(QStringLiteral("qmv_goods.g_sptm"));
    addRow(QStringLiteral("商品条码："), tsptm);
    comDw = editableCombo({ QStringLiteral("qmv_goods.dw_name"), QStringLiteral("qmv_dw.dw_name") }, 32);
    addRow(QStringLiteral("单        位："), comDw);
    comGg = editableCombo({ QStringLiteral("qmv_goods.gg_name"), QStringLiteral("qmv_ggxh.gg_name") });
    btnGg = smallButton(QStringLiteral("…"));
    addRow(QStringLiteral("规格型号："), comGg, btnGg);
    comColor = editableCombo({ QStringLiteral("qmv_goods.color_name"), QStringLiteral("qmv_color.color_name") });
    btnColor = smallButton(QStringLiteral("…"));
    QLabel* lColor = addRow(QStringLiteral("颜        色："), comColor, btnColor);
    comHj = editableCombo({ QStringLiteral("qmv_goods.hj_name"), QStringLiteral("qmv_hjxx.hj_name") });
    btnHj = smallButton(QStringLiteral("…"));
    QLabel* lHj = addRow(QStringLiteral("所在货架："), comHj, btnHj);
    tzdkc = new QSpinBox;
    // A spin box clamps what it is given, so the value read back lies between 0 and 999999.
    tzdkc->setRange(0, 999999);
    tzdkc->setButtonSymbols(QAbstractSpinBox::NoButtons);
    addRow(QStringLiteral("库存下限："), tzdkc);
    // These widgets exist only when adding. Elsewhere tqckc, pnlCk and comCk are tested before
    // use, and new code must do the same.
    if (adding_) {
        tqckc = makeQtyEdit(session_.settings.numberFormat());
        limitTyping(tqckc, 7);
        lblQckc = addRow(QStringLiteral("期初库存："), tqckc);
        lblQckc->setBuddy(nullptr); // the caption stays when the box hides
        // The opening warehouse is chosen on a panel that a click on the
        // opening stock opens over the form, with its own close button.
        pnlCk = new QFrame(page1);
        pnlCk->setFrameShape(QFrame::Box);
        // The panel belongs to no layout and floats over the other fields; without a filled
        // background they would show through.
        pnlCk->setAutoFillBackground(true);
        auto* ck = new QHBoxLayout(pnlCk);
        lblCk = new QLabel(QStringLiteral("期初仓库："));
        comCk = new QComboBox;
        btnCkClose = smallButton(QStringLiteral("X"));
        ck->addWidget(lblCk);
        ck->addWidget(comCk, 1);
        ck->addWidget(btnCkClose);
        pnlCk->hide();
        connect(btnCkClose, &QPushButton::clicked, pnlCk, &QWidget::hide);
        auto* opener = new ClickOpens(this, [this] { showWarehousePanel(); });
        // A click on the number lands on the line edit inside the box and not on the box itself,
        // so the same filter watches both.
        tqckc->installEventFilter(opener);
        if (auto* e = tqckc->findChild<QLineEdit*>())
            e->installEventFilter(opener);
    }
    tsccs = columnEdit(QStringLiteral("qmv_goods.g_sccs"), 60);
    addRow(QStringLiteral("生产厂商："), tsccs);
    tbz = columnEdit(QStringLiteral("qmv_goods.g_bz"));
    addRow(QStringLiteral("备        注："), tbz);
    comTclb = new QComboBox;
    for (const QString& k : kCommissionKinds)
        comTclb->addItem(k);
    ttc = makeNumberEdit(2);
    ttc->setMinimum(0);
    limitTyping(ttc, 6);
    lblTcUnit = new QLabel;
    auto* tcRow = new QHBoxLayout;
    tcRow->addWidget(comTclb);
    lblTc = new QLabel(QStringLiteral("提成金额："));
    tcRow->addWidget(lblTc);
    tcRow->addWidget(ttc);
    tcRow->addWidget(lblTcUnit);
    // This row holds several widgets in one cell, so it bypasses addRow() and advances the row by
    // hand.
    g->addWidget(new QLabel(QStringLiteral("提成比例：")), row, 0);
    g->addLayout(tcRow, row++, 1);
    cbZp = new QCheckBox(QStringLiteral("该商品可作为赠品"));
    cbGdcbj = new QCheckBox(QStringLiteral("预设进价作为销售成本价"));
    cbCmtx = new QCheckBox(QStringLiteral("重名提醒"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbZp);
    checks->addWidget(cbGdcbj);
    checks->addWidget(cbCmtx);
    // The box exists only when editing; when adding, cbSameTc stays null and readFields() reports
    // false for it.
    if (!adding_) {
        cbSameTc = new QCheckBox(QStringLiteral("当前类别采用相同提成"));
        checks->addWidget(cbSameTc);
    }
    checks->addStretch();
    // The check boxes span all four columns, so the prices and the photo on the right have to end
    // above this row.
    g->addLayout(checks, row++, 0, 1, 4);

    // Prices and the photo on the right.
    const int lastLeftRow = row;
    // The right half starts again at the top, in columns 2 and 3 beside the fields on the left.
    row = 0;
    tjj = makeAmountEdit(session_.settings.numberFormat());
    QLabel* lJj = addRow(QStringLiteral("预设进价："), tjj, nullptr, 2);
    tsj = makeAmountEdit(session_.settings.numberFormat());
    QLabel* lSj = addRow(QStringLiteral("预设售价："), tsj, nullptr, 2);
    // Each price shows as the settings offer it and as the rights over
    // figures let the operator see it (a box hidden keeps what was read).
    const FigureRights rights = figureRights(session_);
    const bool levels = session_.settings.cs_cs013();
    for (int i = 0; i < 5; ++i) {
        // A level needs both the setting and the operator's right to its own column: for i = 0 the
        // right asked is that for g_sj1.
        const bool shown = levels && rights.maySee(QStringLiteral("g_sj%1").arg(i + 1));
        tsjLevels[size_t(i)] = makeAmountEdit(session_.settings.numberFormat());
        addRow(kLevelCaptions[i], tsjLevels[size_t(i)], nullptr, 2)->setVisible(shown);
        tsjLevels[size_t(i)]->setVisible(shown);
    }
    lblLevelNote = new QLabel(QStringLiteral("不同级别的客户对应不同的批发价格。\n零级别的客户使用预设售价。"));
    lblLevelNote->setVisible(levels);
    g->addWidget(lblLevelNote, row++, 3);
    tlsj = makeAmountEdit(session_.settings.numberFormat());
    QLabel* lLsj = addRow(QStringLiteral("零  售  价："), tlsj, nullptr, 2);
    lblLsjNote = new QLabel(QStringLiteral("零售价不参与任何业务，可以打印。"));
    g->addWidget(lblLsjNote, row++, 3);
    tpic = lineEdit(200);
    btnPic = new QToolButton;
    btnPic->setText(QStringLiteral("操作"));
    picMenu_ = new QMenu(btnPic);
    connect(picMenu_->addAction(QStringLiteral("拍照(&X)")), &QAction::triggered, this, [this] { takePhoto(); });
    connect(picMenu_->addAction(QStringLiteral("浏览(&Y)")), &QAction::triggered, this, &GoodsEditForm::browsePhoto);
    connect(picMenu_->addAction(QStringLiteral("清除(&Z)")), &QAction::triggered, this, [this] { clearPhoto(); });
    btnPic->setMenu(picMenu_);
    // When adding, the button has a face of its own, whose click runs photoButtonClick(), and an
    // arrow for the menu. When editing, pressing it opens the menu at once.
    btnPic->setPopupMode(adding_ ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    addRow(QStringLiteral("商品图片："), tpic, btnPic, 2);
    imgPhoto = new QLabel;
    // A fixed size keeps a large picture from stretching the grid.
    imgPhoto->setFixedSize(200, 150);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setAlignment(Qt::AlignCenter);
    // The photo fills the rows left above the check boxes. When adding, the left side ends with
    // lastLeftRow = 14 and the right side stands at row 11, which gives 14 - 11 - 1 = 2 rows, 11
    // and 12, with the check boxes in row 13. qMax keeps the span at one row or more, as a grid
    // layout needs.
    g->addWidget(imgPhoto, row, 3, qMax(1, lastLeftRow - row - 1), 1, Qt::AlignTop);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Visibility by settings and rights.
    const auto& s = session_.settings;
    // Caption, box and button are hidden together, here and for the shelf. The hidden combo still
    // exists and readFields() still reads its text.
    lColor->setVisible(s.cs_cs026());
    comColor->setVisible(s.cs_cs026());
    btnColor->setVisible(s.cs_cs026());
    lHj->setVisible(s.cs_cs012());
    comHj->setVisible(s.cs_cs012());
    btnHj->setVisible(s.cs_cs012());
    const bool purchase = rights.maySee(QStringLiteral("g_jj")), sale = rights.maySee(QStringLiteral("g_sj"));
    lJj->setVisible(purchase);
    tjj->setVisible(purchase);
    lSj->setVisible(sale);
    tsj->setVisible(sale);
    // The retail price needs the setting and the right; its note follows the same rule.
    const bool retail = s.cs_lsj() && rights.maySee(QStringLiteral("g_lsj"));
    lLsj->setVisible(retail);
    tlsj->setVisible(retail);
    lblLsjNote->setVisible(retail);
    cbGdcbj->setVisible(rights.maySee(QStringLiteral("g_gdcbj")));
    pageControl->addTab(page1, QStringLiteral("商品基本信息"));

    // ---- second tab
    auto* page2 = new QWidget;
    auto* v2 = new QVBoxLayout(page2);
    v2->addWidget(new QLabel(QStringLiteral("辅助单位设置")));
    gridDw = new DataGrid(session_.db(), page2);
    std::vector<GridColumn> dwCols {
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位名称"), 90).label(QStringLiteral("记录数:")),
        GridColumn(QStringLiteral("g_zhxs"), QStringLiteral("转换系数"), 70),
        GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 110)
    };
    // One format, taken from the number settings, serves each price column of the unit grid.
    const CellFormat je = cellFormat(setJeColFormat(s.numberFormat()));
    // The units' prices follow the rights over figures as the goods' own
    // boxes do (the grid holds back what the operator may not see).
    dwCols.push_back(GridColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 70).formatted(je));
    dwCols.push_back(GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 70).formatted(je));
    // The retail and level columns depend on the settings as well, like their boxes on the first
    // tab; the purchase and sale prices have no such switch.
    dwCols.push_back(GridColumn(QStringLiteral("g_lsj"), QStringLiteral("零售价"), 70).formatted(je).allow(s.cs_lsj()));
    for (int i = 0; i < 5; ++i)
        dwCols.push_back(
            GridColumn(QStringLiteral("g_sj%1").arg(i + 1), kLevelColumns[i], 70).formatted(je).allow(levels));
    gridDw->setColumns(dwCols);
    btnDwAdd = new QPushButton(QStringLiteral("增加"));
    btnDwModi = new QPushButton(QStringLiteral("修改"));
    btnDwDele = new QPushButton(QStringLiteral("删除"));
    auto* dwButtons = new QHBoxLayout;
    for (QPushButton* b : { btnDwAdd, btnDwModi, btnDwDele }) {
        b->setAutoDefault(false);
        dwButtons->addWidget(b);
    }
    dwButtons->addWidget(new QLabel(QStringLiteral("单位和条码不能重复，否则保存时将自动删除。")));
    dwButtons->addStretch();
    v2->addWidget(gridDw, 1);
    v2->addLayout(dwButtons);
    v2->addWidget(new QLabel(QStringLiteral("一品多码设置")));
    gridTm = new DataGrid(session_.db(), page2);
    gridTm->setColumns(
        { GridColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 160).count(QStringLiteral("记录数:")),
            GridColumn(QStringLiteral("g_tmbz"), QStringLiteral("条码备注"), 160) });
    btnTmAdd = new QPushButton(QStringLiteral("增加"));
    btnTmModi = new QPushButton(QStringLiteral("修改"));
    btnTmDele = new QPushButton(QStringLiteral("删除"));
    auto* tmButtons = new QHBoxLayout;
    for (QPushButton* b : { btnTmAdd, btnTmModi, btnTmDele }) {
        b->setAutoDefault(false);
        tmButtons->addWidget(b);
    }
    tmButtons->addWidget(new QLabel(QStringLiteral("条码不能重复，否则保存时将自动删除。")));
    tmButtons->addStretch();
    v2->addWidget(gridTm, 1);
    v2->addLayout(tmButtons);
    pageControl->addTab(page2, QStringLiteral("辅助单位/一品多码"));

    btnOK = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageControl);
    layout->addLayout(buttonRow({ btnOK, btnExit }));

    // ---- category panel, over the fields
    pnlClass = new QFrame(this);
    // The panel is a child of the form and in no layout; resizeEvent() gives it its place.
    pnlClass->setFrameShape(QFrame::Panel);
    pnlClass->setAutoFillBackground(true);
    tvClass = new CategoryTree(pnlClass);
    btnClassMenu = new QPushButton(QStringLiteral("操作"));
    btnClassOK = new QPushButton(QStringLiteral("确认"));
    btnClassExit = new QPushButton(QStringLiteral("退出"));
    auto* pv = new QVBoxLayout(pnlClass);
    pv->addWidget(new QLabel(QStringLiteral("商品类别")));
    pv->addWidget(tvClass, 1);
    pv->addLayout(buttonRow({ btnClassMenu, btnClassOK, btnClassExit }));
    pnlClass->hide();
    // The menu works on tvClass and also fills it: prepare() calls its reload() before selecting a
    // node.
    classMenu_ = new ClassTreeMenu(session_, *prompt_, tvClass,
        { QStringLiteral("创建类别(&X)"), QStringLiteral("重命名(&Y)"), QStringLiteral("删除类别(&Z)"),
            QStringLiteral("移到上级栏目(&U)"), QStringLiteral("移到下级栏目(&D)"), QStringLiteral("拖动栏目(&M)") });

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClass, &QPushButton::clicked, this, &GoodsEditForm::btnClassClick);
    connect(btnClassOK, &QPushButton::clicked, this, &GoodsEditForm::btnClassOKClick);
    connect(btnClassExit, &QPushButton::clicked, pnlClass, &QWidget::hide);
    connect(btnClassMenu, &QPushButton::clicked, this,
        [this] { classMenu_->popup(btnClassMenu->mapToGlobal(QPoint(0, btnClassMenu->height()))); });
    connect(tvClass, &QTreeWidget::itemDoubleClicked, this, [this] { btnClassOKClick(); });
    // logic_ hears of a node as soon as it becomes current, while the goods item's category is
    // chosen only on confirmation, through btnClassOKClick(). An empty key is skipped because
    // toInt() would turn it into 0.
    connect(tvClass, &CategoryTree::currentKeyChanged, this, [this](const QString& key) {
        if (!key.isEmpty())
            logic_.clickNode(key.toInt());
    });
    // activated comes from the operator's choice alone. Filling the combo or setting its index
    // from code must not open the unit dictionary.
    connect(comDw, &QComboBox::activated, this, &GoodsEditForm::comDwSelect);
    // currentIndexChanged also fires when code changes the index, so writeFields() triggers this
    // slot too and has to set the commission afterwards.
    connect(comTclb, &QComboBox::currentIndexChanged, this, &GoodsEditForm::comTclbChange);
    connect(btnGg, &QPushButton::clicked, this, [this] { openDictionary(Dictionary::Kind::ModelNo); });
    connect(btnColor, &QPushButton::clicked, this, [this] { openDictionary(Dictionary::Kind::Colour); });
    connect(btnHj, &QPushButton::clicked, this, [this] {
        // The shelf is emptied before the list opens: leaving the list without writing a name back
        // leaves it blank, whereas model number and colour keep their text.
        comHj->setEditText(QString());
        openDictionary(Dictionary::Kind::Shelf);
    });
    connect(btnPic, &QToolButton::clicked, this, [this] { photoButtonClick(); });
    connect(btnDwAdd, &QPushButton::clicked, this, &GoodsEditForm::dwAdd);
    connect(btnDwModi, &QPushButton::clicked, this, &GoodsEditForm::dwModi);
    connect(btnDwDele, &QPushButton::clicked, this, &GoodsEditForm::dwDele);
    connect(gridDw, &DataGrid::activated, this, [this](int) { dwModi(); });
    connect(btnTmAdd, &QPushButton::clicked, this, &GoodsEditForm::tmAdd);
    connect(btnTmModi, &QPushButton::clicked, this, &GoodsEditForm::tmModi);
    connect(btnTmDele, &QPushButton::clicked, this, &GoodsEditForm::tmDele);
    connect(gridTm, &DataGrid::activated, this, [this](int) { tmModi(); });
    resize(860, 560);
}

void GoodsEditForm::resizeEvent(QResizeEvent* e)
{
    PartnerForm::resizeEvent(e);
    // A resize can arrive before build() has created the panel. Its height follows the form: a
    // height of 560 gives 440, and from 320 downwards it stays at 200.
    if (pnlClass)
        pnlClass->setGeometry(20, 50, 300, qMax(200, height() - 120));
}

void GoodsEditForm::showWarehousePanel()
{
    // Does nothing when editing, where there is no panel, or while the opening stock box is not
    // showing.
    if (!pnlCk || !tqckc->isVisible())
        return;
    // No layout sizes the panel, so it takes the size of its contents here.
    pnlCk->adjustSize();
    // The point just under the box is converted to the coordinates of the panel's parent, because
    // move() counts from there.
    const QPoint below = tqckc->mapTo(pnlCk->parentWidget(), QPoint(0, tqckc->height()));
    pnlCk->move(below);
    // The panel must lie above the other widgets of the page, or they would cover it.
    pnlCk->raise();
    pnlCk->show();
}

// Brings a built dialog to its starting state; build() must have run. It does not write the goods
// fields, which is the task of writeFields().
void GoodsEditForm::prepare()
{
    session_.dlg.callerForm = callerName_;
    // The first tab is made current before the second one may be hidden.
    pageControl->setCurrentIndex(0);
    pageControl->setTabVisible(1, session_.settings.cs_fzdw());
    pnlClass->hide();
    if (pnlCk)
        pnlCk->hide();
    fillLists();
    classMenu_->reload();
    // The second node (the first category under the root) is selected.
    if (QTreeWidgetItem* root = tvClass->topLevelItem(0))
        tvClass->setCurrentItem(root->childCount() > 0 ? root->child(0) : root);
    // The right governs the kind, the amount and the box for the whole category. The amount also
    // needs a kind above 0; comTclbChange() keeps the same rule by asking whether comTclb is
    // enabled.
    const bool commission = hasRight(session_, QStringLiteral("qtcz"), 15);
    comTclb->setEnabled(commission);
    ttc->setEnabled(commission && comTclb->currentIndex() > 0);
    if (cbSameTc)
        cbSameTc->setEnabled(commission);
}

// Loads the dictionary afresh and selects the given name. A name not among the entries becomes
// plain text; an empty one, as from a list whose last entry was deleted, thus blanks the box
// unless the list has an empty entry.
void GoodsEditForm::refillCombo(QComboBox* box, Dictionary::Kind kind, const QString& select)
{
    fillCombo(box, Dictionary(session_, *prompt_, kind).comboItems());
    const int i = box->findText(select);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setEditText(select);
}

void GoodsEditForm::fillLists()
{
    const GoodsEditor::Lists l = logic_.lists();
    fillCombo(comGg, l.modelNos);
    fillCombo(comColor, l.colours);
    fillCombo(comDw, l.units);
    // With two or more shelf entries fillCombo() is given 1, the index of the second; with fewer
    // it is given -1.
    fillCombo(comHj, l.shelves, l.shelves.size() > 1 ? 1 : -1);
}

// Reads each box whether it shows or not. A price hidden from the operator therefore comes back as
// writeFields() set it, so hiding a box must never clear it.
GoodsFields GoodsEditForm::readFields() const
{
    GoodsFields f;
    f.code = tsn->text();
    f.name = tname->text();
    f.barcode = tsptm->text();
    f.unit = comDw->currentText();
    f.modelNo = comGg->currentText();
    f.colour = comColor->currentText();
    f.shelf = comHj->currentText();
    f.maker = tsccs->text();
    f.note = tbz->text();
    f.minStock = tzdkc->value();
    f.jj = tjj->value();
    f.sj = tsj->value();
    for (size_t i = 0; i < 5; ++i)
        f.levels[i] = tsjLevels[i]->value();
    f.lsj = tlsj->value();
    // Whether the opening stock counts is decided by the context (the box is
    // hidden then), not by which tab happens to be showing.
    if (tqckc)
        f.openingQty = tqckc->isHidden() ? 0 : tqckc->value();
    // When editing there is no such box and the opening warehouse keeps the default of
    // GoodsFields.
    if (comCk)
        f.openingWarehouse = currentComSn(comCk);
    // The kind is the combo's index, so the order of kCommissionKinds defines the stored meaning.
    f.commissionKind = comTclb->currentIndex();
    f.commission = ttc->value();
    f.gift = cbZp->isChecked();
    f.fixedCost = cbGdcbj->isChecked();
    f.nameCheck = cbCmtx->isChecked();
    f.sameCommissionForCategory = cbSameTc && cbSameTc->isChecked();
    f.photoFile = tpic->text().trimmed();
    return f;
}

// The reverse of readFields(), with an order that matters for the unit and the commission. cbCmtx
// and cbSameTc are not touched and keep their state.
void GoodsEditForm::writeFields(const GoodsFields& f)
{
    tgcname->setText(logic_.categoryName());
    tsn->setText(f.code);
    tname->setText(f.name);
    tsptm->setText(f.barcode);
    // A stored unit missing from the list leaves the field empty; a unit
    // typed for the previous goods item stays for the next one.
    const int unit = comDw->findText(f.unit);
    // Index -1, for a unit not found, also empties the text, so a typed unit has to be put back
    // after this line.
    comDw->setCurrentIndex(unit);
    if (unit < 0)
        comDw->setEditText(adding_ ? f.unit : QString());
    comGg->setEditText(f.modelNo);
    comColor->setEditText(f.colour);
    // When adding, an empty shelf leaves the one already in the box; when editing, it blanks the
    // box.
    if (!f.shelf.isEmpty() || !adding_)
        comHj->setEditText(f.shelf);
    tzdkc->setValue(int(f.minStock));
    tjj->setValue(f.jj);
    tsj->setValue(f.sj);
    for (size_t i = 0; i < 5; ++i)
        tsjLevels[i]->setValue(f.levels[i]);
    tlsj->setValue(f.lsj);
    if (tqckc)
        tqckc->setValue(f.openingQty);
    tsccs->setText(f.maker);
    tbz->setText(f.note);
    comTclb->setCurrentIndex(f.commissionKind);
    // The signal comes only if the index really changed, so the slot is called directly to bring
    // caption, unit and enabled state into line in any case.
    comTclbChange();
    // Must follow the two lines above, since comTclbChange() resets the amount to 0.
    ttc->setValue(f.commission);
    cbZp->setChecked(f.gift);
    cbGdcbj->setChecked(f.fixedCost);
    tpic->setText(f.photoFile);
}

void GoodsEditForm::comTclbChange()
{
    const int k = comTclb->currentIndex();
    // An amount means something else under another kind: 5 yuan per piece must not turn into 5
    // percent.
    ttc->setValue(0);
    // Kind 0 takes no amount, and an operator without the right, for whom prepare() disabled the
    // combo, cannot enter one by way of a change of kind.
    ttc->setEnabled(k > 0 && comTclb->isEnabled());
    lblTc->setText(k == 0 ? QStringLiteral("提成金额：")
            : k == 1      ? QStringLiteral("每件提成：")
                          : QStringLiteral("提成比例："));
    lblTcUnit->setText(k == 0 ? QString() : k == 1 ? QStringLiteral("元") : QStringLiteral("%"));
}

void GoodsEditForm::btnClassClick()
{
    if (tvClass->topLevelItemCount() == 0) {
        prompt_->info(QStringLiteral("请添加商品类别！"));
        return;
    }
    pnlClass->show();
    pnlClass->raise();
    tvClass->setFocus();
}

void GoodsEditForm::btnClassOKClick()
{
    const QString key = tvClass->currentKey();
    // The root is no category for goods. With the root or nothing selected, the click has no
    // effect and the panel stays open.
    if (key.isEmpty() || classMenu_->currentIsRoot())
        return;
    chooseClass(key.toInt());
}

void GoodsEditForm::comDwSelect()
{
    if (comDw->count() == 0) {
        prompt_->info(QStringLiteral("请添加商品单位！"));
        return;
    }
    // One entry of the list is not a unit but a command that opens the unit dictionary.
    if (comDw->currentText() == Dictionary::info(Dictionary::Kind::Unit).extraItem) {
        // The command's text is removed first, so that it cannot remain as the unit if the list
        // writes nothing back.
        comDw->setEditText(QString());
        openDictionary(Dictionary::Kind::Unit);
    }
}

void GoodsEditForm::openDictionary(Dictionary::Kind kind)
{
    // Kinds not named here fall to the shelf combo; a new kind needs its own branch.
    QComboBox* box = kind == Dictionary::Kind::Unit ? comDw
        : kind == Dictionary::Kind::Colour          ? comColor
        : kind == Dictionary::Kind::ModelNo         ? comGg
                                                    : comHj;
    // The combo is filled again only when the list wrote a name back.
    if (const auto picked = pickFromDictionary(session_, this, prompt_, kind, callerName_))
        refillCombo(box, kind, *picked);
    // Set again after the nested dialogs, so that the session names this dialog's caller whatever
    // they left there.
    session_.dlg.callerForm = callerName_;
}

// Runs both queries anew, so the grids show the stored rows after an edit, a deletion or a
// cancelled dialog alike.
void GoodsEditForm::reloadExtraGrids()
{
    const SqlQuery u = unitsQuery();
    gridDw->setQuery(u.sql, u.params);
    const SqlQuery b = barcodesQuery();
    gridTm->setQuery(b.sql, b.params);
}

ExtraRowContext GoodsEditForm::extraContext(bool newRow, DataGrid* grid) const
{
    ExtraRowContext ctx;
    ctx.mode = newRow ? newRowMode() : focusedRowMode();
    ctx.goodsCode = goodsCodeForRows();
    // The base unit and main barcode are taken as they stand in the boxes, saved or not, so the
    // row dialogs work with what the operator sees.
    ctx.baseUnit = comDw->currentText().trimmed();
    ctx.mainBarcode = tsptm->text().trimmed();
    // Only an existing row has an id; for a new one rowId keeps its default. The id is no visible
    // column, so the queries of both grids must supply it.
    if (!newRow && grid)
        ctx.rowId = grid->currentText(QStringLiteral("id")).toLongLong();
    return ctx;
}

void GoodsEditForm::editUnit(bool newRow)
{
    // Changing needs a current row; adding works on an empty grid too.
    if (!newRow && (gridDw->rowCount() == 0 || gridDw->currentRow() < 0))
        return;
    // The unit dialog receives the prices now in the boxes, including changes not yet saved.
    UnitPrices prices { tjj->value(), tsj->value(), {}, tlsj->value() };
    for (size_t i = 0; i < 5; ++i)
        prices.levels[i] = tsjLevels[i]->value();
    const ExtraRowContext ctx = extraContext(newRow, gridDw);
    // The mode travels through the session and holds only while the dialog runs; it is cleared
    // right after so that later dialogs do not find it.
    session_.dlg.openMode = newRow ? QStringLiteral("spxxgl_add") : QStringLiteral("spxxgl_modi");
    TF_Spxxgl_Dw dlg(session_, this, prompt_, ctx, prices);
    dlg.exec();
    session_.dlg.openMode.clear();
    session_.dlg.callerForm = callerName_;
    reloadExtraGrids();
}

// Same course as editUnit(), but a barcode needs neither prices nor an open mode.
void GoodsEditForm::editBarcode(bool newRow)
{
    if (!newRow && (gridTm->rowCount() == 0 || gridTm->currentRow() < 0))
        return;
    TF_Spxxgl_Tm dlg(session_, this, prompt_, extraContext(newRow, gridTm));
    dlg.exec();
    reloadExtraGrids();
}

void GoodsEditForm::dwDele()
{
    if (gridDw->rowCount() == 0 || gridDw->currentRow() < 0)
        return;
    // Passing false puts the id of the current row into the context, which remove() is then given.
    const ExtraRowContext ctx = extraContext(false, gridDw);
    // Done or refused, the grid shows the units as they now stand.
    SpxxglDw(session_, *prompt_, ctx).remove(ctx.rowId);
    reloadExtraGrids();
}

void GoodsEditForm::tmDele()
{
    if (gridTm->rowCount() == 0 || gridTm->currentRow() < 0)
        return;
    const ExtraRowContext ctx = extraContext(false, gridTm);
    // The result is not consulted: the reload below shows whether the row is gone.
    SpxxglTm(session_, *prompt_, ctx).remove(ctx.rowId);
    reloadExtraGrids();
}

void GoodsEditForm::showPhotoFile(const QString& path)
{
    // An empty path means no photo, so the previous picture is taken away.
    if (path.isEmpty()) {
        imgPhoto->clear();
        return;
    }
    // A file that cannot be read shows nothing.
    setLabelImage(imgPhoto, QImageReader(path).read());
}

void GoodsEditForm::runCamera(const QString& name)
{
    // Emptied before the camera opens, so that a path found afterwards comes from this run and not
    // from an earlier one.
    session_.dlg.picSavedPath.clear();
    session_.dlg.picName = name;
    {
        // The inner block destroys the camera dialog before picName is cleared below. picSavedPath
        // is left as the dialog set it, for the code that called this.
        TF_Spxxgl_Pic camera(session_, this, prompt_);
        camera.exec();
    }
    session_.dlg.picName.clear();
}

void GoodsEditForm::browsePhoto()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("(*.bmp;*.jpg;*.png) (*.bmp *.jpg *.png)"));
    // A cancelled file dialog gives an empty name; path and picture then stay as they were.
    if (file.isEmpty())
        return;
    // readFields() passes this text on as photoFile, so the box and not the preview decides which
    // photo the goods item gets.
    tpic->setText(file);
    showPhotoFile(file);
    // Comes last, when both the path and the preview are already in place.
    afterBrowse();
}

} // namespace kav
