/*
 * Edits a report template in a dialog where a structure tree, the canvas and the property fields
 * are views of one working copy, tpl_. The canvas holds the selection as a band and an object
 * index, and tree and fields follow it. Field edits are written to tpl_ by the matching edited
 * method; drags change tpl_ inside the canvas and come back through objectChanged. Adding or
 * deleting changes tpl_ first and then brings canvas, tree and fields up to date, in that order.
 * Such changes set modified_, which confirmClose checks and a successful saveAs clears.
 */
#include "widgets/report/report_designer.h"

#include "widgets/qt_prompt.h"
#include "widgets/report/report_design_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kav {

namespace {

// Each tree item stores the index pair that the canvas uses for its selection, with object -1 for
// the band itself. The indexes are positions in tpl_, so after an insertion or deletion the tree
// has to be rebuilt before they are used again.
constexpr int kRoleBand = Qt::UserRole;
constexpr int kRoleObject = Qt::UserRole + 1;

// One decimal and steps of 0.5 match the canvas grid while still allowing finer typed values. The
// range reaches below zero because slanted lines may have negative extents; pages that must not go
// negative raise the minimum themselves.
QDoubleSpinBox* mmSpin(QWidget* parent, double max = 2000)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setRange(-max, max);
    s->setDecimals(1);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

QString objectCaption(const ReportObject& o)
{
    // Indexed by the number of the ObjectKind, so the order here must follow the enum, and a new
    // kind needs an entry here too.
    static const char* const kinds[] = { "文本", "线条", "矩形", "条码" };
    QString s = QString::fromUtf8(kinds[int(o.kind)]);
    if (!o.name.isEmpty())
        s += QLatin1Char(' ') + o.name;
    if (!o.text.isEmpty()) {
        // Line breaks and runs of blanks fold into single blanks, so that a text of several lines
        // fits one tree row. A text of 30 characters then shows its first 24 and an ellipsis.
        QString t = o.text.simplified();
        if (t.size() > 24)
            t = t.left(24) + QStringLiteral("…");
        s += QStringLiteral("：") + t;
    }
    return s;
}

struct FrameChoice {
    const char* caption;
    int frame;
};

// The frame value is a set of side flags, and these are the combinations offered by name.
// loadSelection looks for the exact number here and adds an entry of its own when a template uses
// another combination.
const FrameChoice kFrames[] = {
    { "无", 0 },
    { "全部", FrameAll },
    { "下边", FrameBottom },
    { "上边", FrameTop },
    { "上下", FrameTop | FrameBottom },
};

} // namespace

// The template is copied, so the caller's object stays as it was whatever happens in the dialog.
// The canvas gets a reference to the copy and has to exist before the signals are connected and
// before rebuildTree and loadSelection ask it for the selection.
ReportDesigner::ReportDesigner(const ReportTemplate& tpl, const QString& fileName, QWidget* parent)
    : QDialog(parent)
    , tpl_(tpl)
    , fileName_(fileName)
{
    setWindowTitle(QStringLiteral("报表设计 - ")
        + (fileName.isEmpty() ? QStringLiteral("新报表") : QFileInfo(fileName).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1200, 800);

    btnAddText = new QPushButton(QStringLiteral("插入文本"), this);
    btnAddLine = new QPushButton(QStringLiteral("插入线条"), this);
    btnAddRect = new QPushButton(QStringLiteral("插入矩形"), this);
    btnAddBarcode = new QPushButton(QStringLiteral("插入条码"), this);
    comBandType = new QComboBox(this);
    // The number of the type travels as item data, and the button for adding a band casts it back,
    // so the order of this list is free to change.
    for (BandType t : { BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::GroupHeader,
             BandType::MasterData, BandType::GroupFooter, BandType::Summary, BandType::PageFooter })
        comBandType->addItem(bandTypeCaption(t), int(t));
    btnAddBand = new QPushButton(QStringLiteral("添加区域"), this);
    btnDelete = new QPushButton(QStringLiteral("删除"), this);
    btnSave = new QPushButton(QStringLiteral("保存"), this);
    btnSaveAs = new QPushButton(QStringLiteral("另存为"), this);
    btnClose = new QPushButton(QStringLiteral("退出"), this);
    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> {
             btnAddText, btnAddLine, btnAddRect, btnAddBarcode, comBandType, btnAddBand, btnDelete })
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btnSave);
    bar->addWidget(btnSaveAs);
    bar->addWidget(btnClose);

    treeBands = new QTreeWidget(this);
    treeBands->setHeaderLabel(QStringLiteral("报表结构"));
    canvas = new ReportDesignCanvas(tpl_, this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(canvas);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    stackProps = new QStackedWidget(this);
    // The order of the pages is fixed by loadSelection: index 0 is the hint, 1 the object page and
    // 2 the band page.
    stackProps->addWidget(new QLabel(QStringLiteral("请选择区域或对象。"), this));
    stackProps->addWidget(buildObjectPage());
    stackProps->addWidget(buildBandPage());
    auto* tabs = new QTabWidget(this);
    tabs->addTab(stackProps, QStringLiteral("属性"));
    tabs->addTab(buildPagePanel(), QStringLiteral("页面"));
    tabs->addTab(buildVariablesPanel(), QStringLiteral("变量"));

    auto* split = new QSplitter(this);
    split->addWidget(treeBands);
    split->addWidget(scroll);
    split->addWidget(tabs);
    split->setStretchFactor(1, 1);
    split->setSizes({ 220, 640, 340 });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    connect(btnAddText, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Text); });
    connect(btnAddLine, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Line); });
    connect(btnAddRect, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Rect); });
    connect(btnAddBarcode, &QPushButton::clicked, this, [this] { addObject(ObjectKind::Barcode); });
    connect(btnAddBand, &QPushButton::clicked, this, [this] { addBand(BandType(comBandType->currentData().toInt())); });
    connect(btnDelete, &QPushButton::clicked, this, &ReportDesigner::deleteSelected);
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnSaveAs, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("另存为"), fileName_, QStringLiteral("报表文件 (*.fr3)"));
        if (!path.isEmpty())
            saveAs(path);
    });
    connect(btnClose, &QPushButton::clicked, this, &ReportDesigner::reject);
    // A click on the canvas has to move the tree's current item as well. The tree's signals are
    // blocked meanwhile, or its handler would send the selection back to the canvas.
    connect(canvas, &ReportDesignCanvas::selectionChanged, this, [this] {
        loadSelection();
        for (QTreeWidgetItemIterator it(treeBands); *it; ++it) {
            if ((*it)->data(0, kRoleBand).toInt() == canvas->selectedBand()
                && (*it)->data(0, kRoleObject).toInt() == canvas->selectedObject()) {
                const QSignalBlocker block(treeBands);
                treeBands->setCurrentItem(*it);
            }
        }
    });
    // The canvas has already written the new position or size into tpl_, so here the fields just
    // catch up. loadSelection keeps them from writing back, which is why the change is marked here
    // by hand.
    connect(canvas, &ReportDesignCanvas::objectChanged, this, [this] {
        loadSelection();
        markModified();
    });
    // The item is null when the tree loses its current item. Otherwise the canvas takes over the
    // selection and, if it differs, its own signal loads the fields.
    connect(treeBands, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            canvas->setSelection(item->data(0, kRoleBand).toInt(), item->data(0, kRoleObject).toInt());
    });

    // Nothing is selected yet and the canvas has sent no signal, so the first filling is done by
    // direct calls.
    rebuildTree();
    loadSelection();
}

// Builds the fields for an object of whatever kind; loadSelection enables those that apply. They
// share one handler, objectEdited, which writes the whole object instead of a single field, so a
// new field has to be added here, in loadSelection and in objectEdited.
QWidget* ReportDesigner::buildObjectPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    editName = new QLineEdit(page);
    spinX = mmSpin(page);
    spinY = mmSpin(page);
    spinW = mmSpin(page);
    spinH = mmSpin(page);
    editText = new QPlainTextEdit(page);
    editText->setToolTip(QStringLiteral("文字与 [变量]、[frxDBDataset1.\"字段\"]、[SUM(<frxDBDataset1.\"字段\">)]、"
                                        "[Page#]、[TotalPages#]、[JEDX(...)]、[Date] 混排"));
    spinFontSize = new QDoubleSpinBox(page);
    // Qt shows the special text at the minimum, so a size of 0 appears as 默认 and is stored as 0.
    spinFontSize->setRange(0, 96);
    spinFontSize->setDecimals(1);
    spinFontSize->setSpecialValueText(QStringLiteral("默认"));
    chkBold = new QCheckBox(QStringLiteral("粗体"), page);
    comAlign = new QComboBox(page);
    comAlign->addItems({ QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐") });
    comFrame = new QComboBox(page);
    for (const FrameChoice& f : kFrames)
        comFrame->addItem(QString::fromUtf8(f.caption), f.frame);
    editFormat = new QLineEdit(page);
    editFormat->setPlaceholderText(QStringLiteral("fixed:2、number:4、thousands:2、date:yyyy-MM-dd"));
    chkHideZeros = new QCheckBox(QStringLiteral("零值不显示"), page);
    comBarcode = new QComboBox(page);
    comBarcode->addItems({ QStringLiteral("Code 128"), QStringLiteral("EAN-13") });
    form->addRow(QStringLiteral("名称："), editName);
    form->addRow(QStringLiteral("左："), spinX);
    form->addRow(QStringLiteral("上："), spinY);
    form->addRow(QStringLiteral("宽："), spinW);
    form->addRow(QStringLiteral("高："), spinH);
    form->addRow(QStringLiteral("内容："), editText);
    form->addRow(QStringLiteral("字号："), spinFontSize);
    form->addRow(QString(), chkBold);
    form->addRow(QStringLiteral("对齐："), comAlign);
    form->addRow(QStringLiteral("边框："), comFrame);
    form->addRow(QStringLiteral("格式："), editFormat);
    form->addRow(QString(), chkHideZeros);
    form->addRow(QStringLiteral("条码类型："), comBarcode);

    auto edited = [this] { objectEdited(); };
    // textEdited fires on typing alone, not on setText. The spin boxes, check boxes, combo boxes
    // and the text editor have signals that fire on changes from code too, so loadSelection needs
    // its loading_ flag for them.
    connect(editName, &QLineEdit::textEdited, this, edited);
    for (QDoubleSpinBox* s : { spinX, spinY, spinW, spinH, spinFontSize })
        connect(s, &QDoubleSpinBox::valueChanged, this, edited);
    connect(editText, &QPlainTextEdit::textChanged, this, edited);
    connect(chkBold, &QCheckBox::toggled, this, edited);
    connect(comAlign, &QComboBox::currentIndexChanged, this, edited);
    connect(comFrame, &QComboBox::currentIndexChanged, this, edited);
    connect(editFormat, &QLineEdit::textEdited, this, edited);
    connect(chkHideZeros, &QCheckBox::toggled, this, edited);
    connect(comBarcode, &QComboBox::currentIndexChanged, this, edited);
    return page;
}

// Builds the fields for a band, with bandEdited as the shared handler. The data set and columns
// apply to a MasterData band, the condition and the page break to a GroupHeader; loadSelection
// disables them for other types.
QWidget* ReportDesigner::buildBandPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    editBandName = new QLineEdit(page);
    spinBandHeight = mmSpin(page);
    // Replaces the negative minimum from mmSpin: a band's height is added up in the canvas layout
    // and cannot be below zero.
    spinBandHeight->setMinimum(0);
    editDataSet = new QLineEdit(page);
    spinColumns = new QSpinBox(page);
    spinColumns->setRange(1, 20);
    editCondition = new QLineEdit(page);
    editCondition->setPlaceholderText(QStringLiteral("frxDBDataset1.\"字段\""));
    chkNewPage = new QCheckBox(QStringLiteral("每组另起一页"), page);
    form->addRow(QStringLiteral("名称："), editBandName);
    form->addRow(QStringLiteral("高度："), spinBandHeight);
    form->addRow(QStringLiteral("数据集："), editDataSet);
    form->addRow(QStringLiteral("每行列数："), spinColumns);
    form->addRow(QStringLiteral("分组条件："), editCondition);
    form->addRow(QString(), chkNewPage);
    auto edited = [this] { bandEdited(); };
    connect(editBandName, &QLineEdit::textEdited, this, edited);
    connect(spinBandHeight, &QDoubleSpinBox::valueChanged, this, edited);
    connect(editDataSet, &QLineEdit::textEdited, this, edited);
    connect(spinColumns, &QSpinBox::valueChanged, this, edited);
    connect(editCondition, &QLineEdit::textEdited, this, edited);
    connect(chkNewPage, &QCheckBox::toggled, this, edited);
    return page;
}

QWidget* ReportDesigner::buildPagePanel()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    spinPageW = mmSpin(page);
    spinPageH = mmSpin(page);
    spinMarginL = mmSpin(page);
    spinMarginT = mmSpin(page);
    spinMarginR = mmSpin(page);
    spinMarginB = mmSpin(page);
    for (QDoubleSpinBox* s : { spinPageW, spinPageH })
        s->setMinimum(10);
    for (QDoubleSpinBox* s : { spinMarginL, spinMarginT, spinMarginR, spinMarginB })
        s->setMinimum(0);
    // The values are set before the signals are connected. In the other order the first setValue
    // would run pageEdited, which would copy the still unset fields over the page and mark the
    // report as modified.
    spinPageW->setValue(tpl_.page.width);
    spinPageH->setValue(tpl_.page.height);
    spinMarginL->setValue(tpl_.page.left);
    spinMarginT->setValue(tpl_.page.top);
    spinMarginR->setValue(tpl_.page.right);
    spinMarginB->setValue(tpl_.page.bottom);
    form->addRow(QStringLiteral("纸张宽度："), spinPageW);
    form->addRow(QStringLiteral("纸张高度："), spinPageH);
    form->addRow(QStringLiteral("左边距："), spinMarginL);
    form->addRow(QStringLiteral("上边距："), spinMarginT);
    form->addRow(QStringLiteral("右边距："), spinMarginR);
    form->addRow(QStringLiteral("下边距："), spinMarginB);
    for (QDoubleSpinBox* s : { spinPageW, spinPageH, spinMarginL, spinMarginT, spinMarginR, spinMarginB })
        connect(s, &QDoubleSpinBox::valueChanged, this, &ReportDesigner::pageEdited);
    return page;
}

// Lists the template's variables as rows of name and default value. The table is filled before
// itemChanged is connected, so that loading does not run variablesEdited, which clears and
// rebuilds the very list being read.
QWidget* ReportDesigner::buildVariablesPanel()
{
    auto* panel = new QWidget(this);
    auto* box = new QVBoxLayout(panel);
    tblVariables = new QTableWidget(0, 2, panel);
    tblVariables->setHorizontalHeaderLabels({ QStringLiteral("变量名"), QStringLiteral("默认值") });
    tblVariables->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [name, value] : tpl_.variables) {
        const int r = tblVariables->rowCount();
        tblVariables->insertRow(r);
        tblVariables->setItem(r, 0, new QTableWidgetItem(name));
        tblVariables->setItem(r, 1, new QTableWidgetItem(value));
    }
    btnAddVar = new QPushButton(QStringLiteral("增加变量"), panel);
    btnDelVar = new QPushButton(QStringLiteral("删除变量"), panel);
    auto* row = new QHBoxLayout;
    row->addWidget(btnAddVar);
    row->addWidget(btnDelVar);
    row->addStretch();
    box->addWidget(tblVariables, 1);
    box->addLayout(row);
    connect(tblVariables, &QTableWidget::itemChanged, this, &ReportDesigner::variablesEdited);
    connect(btnAddVar, &QPushButton::clicked, this, [this] {
        const int r = tblVariables->rowCount();
        // Each setItem would send itemChanged and run variablesEdited on a half-filled row. With
        // the signals blocked, one call after both cells are set does the work.
        const QSignalBlocker block(tblVariables);
        tblVariables->insertRow(r);
        // The suggested name counts from 1: in a table with two rows the new one is called 变量3.
        tblVariables->setItem(r, 0, new QTableWidgetItem(QStringLiteral("变量%1").arg(r + 1)));
        tblVariables->setItem(r, 1, new QTableWidgetItem(QString()));
        variablesEdited();
        tblVariables->setCurrentCell(r, 0);
    });
    connect(btnDelVar, &QPushButton::clicked, this, [this] {
        const int r = tblVariables->currentRow();
        // Without a current cell the row is -1 and there is nothing to delete.
        if (r < 0)
            return;
        tblVariables->removeRow(r);
        // Removing a row sends no itemChanged, so the template is brought up to date by hand.
        variablesEdited();
    });
    return panel;
}

// Builds the tree anew from tpl_, one item per band with its objects below it, and makes the item
// of the canvas selection current again. It has to follow a change in the number or order of bands
// or objects, because the stored indexes are out of date by then.
void ReportDesigner::rebuildTree()
{
    // Clearing the tree and setting the current item would send currentItemChanged, whose handler
    // would change the canvas selection in the middle of the rebuild.
    const QSignalBlocker block(treeBands);
    treeBands->clear();
    QTreeWidgetItem* current = nullptr;
    for (int i = 0; i < int(tpl_.bands.size()); ++i) {
        const Band& b = tpl_.bands[size_t(i)];
        auto* item = new QTreeWidgetItem(treeBands);
        item->setText(0, bandTypeCaption(b.type) + (b.name.isEmpty() ? QString() : QLatin1Char(' ') + b.name));
        item->setData(0, kRoleBand, i);
        item->setData(0, kRoleObject, -1);
        if (i == canvas->selectedBand() && canvas->selectedObject() < 0)
            current = item;
        for (int j = 0; j < int(b.objects.size()); ++j) {
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, objectCaption(b.objects[size_t(j)]));
            child->setData(0, kRoleBand, i);
            child->setData(0, kRoleObject, j);
            if (i == canvas->selectedBand() && j == canvas->selectedObject())
                current = child;
        }
    }
    treeBands->expandAll();
    if (current)
        treeBands->setCurrentItem(current);
}

// Gives the selected object, or null when nothing or just a band is selected. The pointer leads
// into the band's own list, so it must not be kept across adding or deleting.
ReportObject* ReportDesigner::currentObject()
{
    const int b = canvas->selectedBand();
    const int o = canvas->selectedObject();
    if (b < 0 || o < 0)
        return nullptr;
    return &tpl_.bands[size_t(b)].objects[size_t(o)];
}

// Also gives a band when one of its objects is selected. Callers that mean the band itself have to
// check currentObject as well, as loadSelection and bandEdited do.
Band* ReportDesigner::currentBand()
{
    const int b = canvas->selectedBand();
    return b < 0 ? nullptr : &tpl_.bands[size_t(b)];
}

void ReportDesigner::selectObject(int band, int object)
{
    canvas->setSelection(band, object);
    // The canvas sends no signal when the selection stays the same, so the fields are loaded here
    // in either case.
    loadSelection();
}

// Copies the selected object or band from tpl_ into the fields and shows the matching page. While
// loading_ is set, objectEdited and bandEdited return at once. Without that, the first field to
// change would write the remaining ones, still holding the previous selection's values, into the
// newly selected object.
void ReportDesigner::loadSelection()
{
    loading_ = true;
    if (const ReportObject* o = currentObject()) {
        stackProps->setCurrentIndex(1);
        editName->setText(o->name);
        spinX->setValue(o->x);
        spinY->setValue(o->y);
        spinW->setValue(o->width);
        spinH->setValue(o->height);
        // setPlainText moves the cursor to the start and drops the undo history, so an equal text
        // is left alone, for instance during a drag on the canvas.
        if (editText->toPlainText() != o->text)
            editText->setPlainText(o->text);
        spinFontSize->setValue(o->fontSize);
        chkBold->setChecked(o->bold);
        comAlign->setCurrentIndex(int(o->align));
        int frameIndex = comFrame->findData(o->frame);
        // A combination missing from kFrames, such as a single left side, gets an entry that
        // carries its number. Otherwise the next edit of another field would replace the frame
        // with whatever the box shows. The entry stays in the list and is found again for later
        // objects.
        if (frameIndex < 0) {
            comFrame->addItem(QStringLiteral("自定义"), o->frame);
            frameIndex = comFrame->count() - 1;
        }
        comFrame->setCurrentIndex(frameIndex);
        editFormat->setText(o->format);
        chkHideZeros->setChecked(o->hideZeros);
        comBarcode->setCurrentIndex(o->barcode == BarcodeType::Ean13 ? 1 : 0);
        // Lines and rectangles keep just name, position and size editable; barcodes add the
        // content and the barcode type.
        const bool text = o->kind == ObjectKind::Text;
        for (QWidget* w :
            std::initializer_list<QWidget*> { spinFontSize, chkBold, comAlign, comFrame, editFormat, chkHideZeros })
            w->setEnabled(text);
        editText->setEnabled(text || o->kind == ObjectKind::Barcode);
        comBarcode->setEnabled(o->kind == ObjectKind::Barcode);
    } else if (const Band* b = currentBand()) {
        stackProps->setCurrentIndex(2);
        editBandName->setText(b->name);
        spinBandHeight->setValue(b->height);
        editDataSet->setText(b->dataSet);
        spinColumns->setValue(b->columns);
        editCondition->setText(b->condition);
        chkNewPage->setChecked(b->startNewPage);
        editDataSet->setEnabled(b->type == BandType::MasterData);
        spinColumns->setEnabled(b->type == BandType::MasterData);
        editCondition->setEnabled(b->type == BandType::GroupHeader);
        chkNewPage->setEnabled(b->type == BandType::GroupHeader);
    } else {
        stackProps->setCurrentIndex(0);
    }
    loading_ = false;
}

// Writes the object page into the selected object. loading_ holds it back while loadSelection
// fills the fields. The canvas needs a repaint but no refresh, because its size depends on the
// page and the band heights, not on objects.
void ReportDesigner::objectEdited()
{
    ReportObject* o = currentObject();
    if (loading_ || !o)
        return;
    o->name = editName->text();
    o->x = spinX->value();
    o->y = spinY->value();
    o->width = spinW->value();
    o->height = spinH->value();
    o->text = editText->toPlainText();
    o->fontSize = spinFontSize->value();
    o->bold = chkBold->isChecked();
    // The positions in the box stand for the HAlign numbers, and loadSelection uses the same cast
    // in the other direction, so the entries must keep the enum's order.
    o->align = HAlign(comAlign->currentIndex());
    o->frame = comFrame->currentData().toInt();
    o->format = editFormat->text().trimmed();
    o->hideZeros = chkHideZeros->isChecked();
    o->barcode = comBarcode->currentIndex() == 1 ? BarcodeType::Ean13 : BarcodeType::Code128;
    canvas->update();
    // The caption contains name and text, both of which may have changed. Setting it on the
    // current item avoids a rebuild of the tree at each keystroke; the item matches the selection
    // because canvas and tree follow each other.
    if (QTreeWidgetItem* item = treeBands->currentItem())
        item->setText(0, objectCaption(*o));
    markModified();
}

// Writes the band page into the selected band. It does nothing while an object is selected, since
// the fields then still show whichever band was loaded last.
void ReportDesigner::bandEdited()
{
    Band* b = currentBand();
    if (loading_ || !b || currentObject())
        return;
    b->name = editBandName->text();
    b->height = spinBandHeight->value();
    b->dataSet = editDataSet->text().trimmed();
    b->columns = spinColumns->value();
    b->condition = editCondition->text().trimmed();
    b->startNewPage = chkNewPage->isChecked();
    // A new height moves the bands below and changes the total height, so a plain repaint would
    // not do.
    canvas->refresh();
    if (QTreeWidgetItem* item = treeBands->currentItem())
        item->setText(0, bandTypeCaption(b->type) + (b->name.isEmpty() ? QString() : QLatin1Char(' ') + b->name));
    markModified();
}

// Writes the six page fields into the template. It needs no loading_ check, because these fields
// are filled once, before their signals are connected. The paper width sets the width of the
// canvas, hence refresh.
void ReportDesigner::pageEdited()
{
    tpl_.page.width = spinPageW->value();
    tpl_.page.height = spinPageH->value();
    tpl_.page.left = spinMarginL->value();
    tpl_.page.top = spinMarginT->value();
    tpl_.page.right = spinMarginR->value();
    tpl_.page.bottom = spinMarginB->value();
    canvas->refresh();
    markModified();
}

// Rebuilds the variable list from the table after any change, in row order. A row whose name is
// blank is left out of the template but stays in the table, so clearing a name while retyping it
// does not lose the row's value.
void ReportDesigner::variablesEdited()
{
    tpl_.variables.clear();
    for (int r = 0; r < tblVariables->rowCount(); ++r) {
        // A cell may have no item at all, which counts as empty. The name is trimmed, while the
        // value keeps its blanks.
        const QString name = tblVariables->item(r, 0) ? tblVariables->item(r, 0)->text().trimmed() : QString();
        const QString value = tblVariables->item(r, 1) ? tblVariables->item(r, 1)->text() : QString();
        if (!name.isEmpty())
            tpl_.variables.append({ name, value });
    }
    markModified();
}

// Puts a new object at the upper left corner of the selected band and selects it. The start size
// depends on the kind and, except for lines, on the height of the band.
void ReportDesigner::addObject(ObjectKind kind)
{
    // An object needs a band to live in, so an empty template first gets a MasterData band. This
    // has to happen before the reference to the band is taken below, because inserting into the
    // list can move its elements.
    if (tpl_.bands.empty())
        addBand(BandType::MasterData);
    // Without a selection the index is -1, and the first band is used.
    const int b = std::max(0, canvas->selectedBand());
    Band& band = tpl_.bands[size_t(b)];
    ReportObject o;
    o.kind = kind;
    o.x = 0;
    o.y = 0;
    switch (kind) {
    case ObjectKind::Text:
        o.width = 30;
        // At most 6 mm and at least 1: a band of 10 mm gives 6, one of 4 mm gives 4 and one of 0
        // gives 1.
        o.height = std::min(6.0, std::max(band.height, 1.0));
        o.text = QStringLiteral("文本");
        break;
    case ObjectKind::Line:
        o.width = 50;
        // A height of 0 makes the line horizontal, and resizing on the canvas then changes its
        // width alone.
        o.height = 0;
        break;
    case ObjectKind::Rect:
        o.width = 30;
        o.height = std::max(band.height, 1.0);
        break;
    case ObjectKind::Barcode:
        o.width = 40;
        o.height = std::max(band.height, 10.0);
        o.text = QStringLiteral("[frxDBDataset1.\"g_sptm\"]");
        break;
    }
    band.objects.push_back(o);
    canvas->refresh();
    // The object must already be in the list, since setSelection falls back to the band for an
    // index past the end. The tree has no item for it yet; rebuildTree adds it and makes it
    // current.
    canvas->setSelection(b, int(band.objects.size()) - 1);
    rebuildTree();
    loadSelection();
    markModified();
}

// Adds a band with a generated name and a default height, and selects it. The other bands keep
// their order, but those behind the new one move up by one index.
void ReportDesigner::addBand(BandType type)
{
    Band b;
    b.type = type;
    int count = 1;
    // Starts at 1 and adds the bands of the same type, so the third of a type gets the number 3.
    // bandTypeName supplies the stem, whose first letter is made upper case.
    for (const Band& x : tpl_.bands)
        count += x.type == type ? 1 : 0;
    const QString base = bandTypeName(type);
    b.name = base.left(1).toUpper() + base.mid(1) + QString::number(count);
    b.height = type == BandType::MasterData ? 6 : 10;
    if (type == BandType::MasterData)
        b.dataSet = QStringLiteral("frxDBDataset1");
    // Bands keep the order they print in: the new one goes after the last
    // band of the same or an earlier kind.
    size_t at = 0;
    // The loop runs to the end and keeps the last match. With bands whose types number 0, 2, 2, 5
    // and a new one of type 2, at ends at 3, between the second 2 and the 5. If no band qualifies,
    // it stays 0 and the new band comes first.
    for (size_t i = 0; i < tpl_.bands.size(); ++i) {
        if (int(tpl_.bands[i].type) <= int(type))
            at = i + 1;
    }
    tpl_.bands.insert(tpl_.bands.begin() + long(at), b);
    canvas->refresh();
    canvas->setSelection(int(at), -1);
    rebuildTree();
    loadSelection();
    markModified();
}

// Deletes the selected object or, when the band itself is selected, the band together with its
// objects. No question is asked first. Without a selection it returns before marking the report as
// modified.
void ReportDesigner::deleteSelected()
{
    const int b = canvas->selectedBand();
    const int o = canvas->selectedObject();
    if (b < 0)
        return;
    if (o >= 0) {
        auto& objects = tpl_.bands[size_t(b)].objects;
        objects.erase(objects.begin() + o);
    } else {
        tpl_.bands.erase(tpl_.bands.begin() + b);
    }
    // The old indexes now point at a neighbour or past the end of the list, so the selection is
    // cleared before currentObject or a repaint can use them.
    canvas->setSelection(-1, -1);
    canvas->refresh();
    rebuildTree();
    loadSelection();
    markModified();
}

void ReportDesigner::markModified()
{
    modified_ = true;
}

// Writes the template to the given path and, if that succeeds, makes it the file for later saves.
// On a ReportError the user sees the message, while file name, title and modified_ stay as they
// were, so the changes still count as unsaved.
bool ReportDesigner::saveAs(const QString& path)
{
    try {
        tpl_.save(path);
    } catch (const ReportError& e) {
        QtPrompt(this).warn(e.message());
        return false;
    }
    fileName_ = path;
    modified_ = false;
    saved_ = true;
    setWindowTitle(QStringLiteral("报表设计 - ") + QFileInfo(path).fileName());
    return true;
}

// Saves to the known file, or asks for a path when the report has none yet. False means the picker
// was cancelled or writing failed; confirmClose relies on this to keep the dialog open.
bool ReportDesigner::save()
{
    if (fileName_.isEmpty()) {
        const QString path
            = QFileDialog::getSaveFileName(this, QStringLiteral("保存"), QString(), QStringLiteral("报表文件 (*.fr3)"));
        if (path.isEmpty())
            return false;
        return saveAs(path);
    }
    return saveAs(fileName_);
}

// Tells whether the dialog may close. Unmodified reports pass without a question. 否 passes and
// drops the changes, 取消 stays, and 是 passes only if save succeeds, so a failed or cancelled save
// does not lose the work.
bool ReportDesigner::confirmClose()
{
    if (!modified_)
        return true;
    const Prompt::Answer answer = QtPrompt(this).askYesNoCancel(QStringLiteral("报表已修改，是否保存？"));
    if (answer == Prompt::Answer::Cancel)
        return false;
    return answer == Prompt::Answer::No || save();
}

// The close button, Esc and the window's own close control all end up here, because QDialog routes
// the latter two through reject. One check therefore covers these ways out, and when confirmClose
// says no, the dialog simply stays open.
void ReportDesigner::reject()
{
    if (confirmClose())
        QDialog::done(QDialog::Rejected);
}

} // namespace kav
