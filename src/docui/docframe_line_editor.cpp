/*
 * Lets the operator edit one line of a document. The LineEditor in logic_ holds and calculates the
 * figures, while the widgets display them and pass on what is typed. An edit goes from a box to a
 * logic_ method, and show() then writes the recalculated figures back into the other boxes. The
 * constructor builds the controls, hides what the document kind, the settings or the operator's
 * rights exclude, fills in the values and connects the signals last. 确定 hands the line to logic_
 * for checking, and the dialog stays open when a refused line can still be corrected.
 */
#include "docui/docframe_line_editor.h"

#include "posting/print/print_binding.h"

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/serial_choice_panel.h"
#include "widgets/combo_fill.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/number_box.h"
#include "widgets/search_text_validator.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kav {

namespace {

// The widest a goods value may be before it wraps.
constexpr int kValueWidth = 360;

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

// The order of the steps matters. logic_ exists before any widget because the grids take their
// queries from it, the pages exist before their tabs are chosen, and each visibility rule builds
// on the ones before it. The boxes are filled before their signals are connected, so opening the
// window does not count as an edit.
DocLineEditorDialog::DocLineEditorDialog(Session& session, const DocKind& kind, const LineEditorTarget& target,
    const QString& caption, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(std::make_unique<LineEditor>(session, kind, target))
{
    setWindowTitle(caption);
    // Set early because the right to see the sale price is asked with priceBasis() further down.
    setPriceBasis(documentPrices(session, kind));

    auto* top = new QGridLayout;
    // Values of the goods: a long one (a remark of two hundred characters)
    // wraps inside its column instead of widening the dialog past the screen.
    // Each caption is its value's buddy, so it hides with it.
    auto label = [&](const QString& caption, QLabel*& value, int row, int col) {
        auto* c = new QLabel(caption, this);
        top->addWidget(c, row, col);
        value = new QLabel(this);
        value->setStyleSheet(QStringLiteral("color:#1f3f8f"));
        value->setWordWrap(true);
        value->setMaximumWidth(kValueWidth);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        top->addWidget(value, row, col + 1);
        c->setBuddy(value);
    };
    label(QStringLiteral("商品编号："), gsn, 0, 0);
    label(QStringLiteral("商品名称："), gname, 0, 2);
    label(QStringLiteral("单        位："), dwname, 1, 0);
    label(QStringLiteral("规格型号："), ggname, 1, 2);
    label(QStringLiteral("颜        色："), colorname, 2, 0);
    label(QStringLiteral("生产厂商："), gsccs, 2, 2);
    label(QStringLiteral("当前库存："), gkc, 3, 0);
    label(QStringLiteral("上次进价："), gscjj, 3, 2);
    label(QStringLiteral("备        注："), gbz, 4, 0);
    // The remark is the one long value: it takes the whole row.
    top->removeWidget(gbz);
    top->addWidget(gbz, 4, 1, 1, 3);
    // The label helper capped this value at kValueWidth like the rest. Spanning three columns
    // would not widen it while that cap stood.
    gbz->setMaximumWidth(QWIDGETSIZE_MAX);

    auto* edits = new QGridLayout;
    // A caption, or a unit after a box, that stands for a field hides with it.
    auto beside = [&](const QString& text, QWidget* field, int row, int col) {
        auto* l = new QLabel(text, this);
        edits->addWidget(l, row, col);
        l->setBuddy(field);
        return l;
    };
    auto number = [&](const QString& caption, QLineEdit*& box, int row, int col) {
        box = newNumberBox(kNumberBoxDecimals, this);
        beside(caption, box, row, col);
        edits->addWidget(box, row, col + 1);
    };
    number(kind.editorBoxes.priceCaption, tgpjjj, 0, 0);
    number(QStringLiteral("数量："), tsl, 0, 2);
    comDw = new QComboBox(this);
    beside(QStringLiteral("单位："), comDw, 1, 0);
    edits->addWidget(comDw, 1, 1);
    number(QStringLiteral("打折率："), tdzl, 1, 2);
    QLabel* discountHint = beside(QStringLiteral("1为不打折,0.8为打8折"), tdzl, 1, 4);
    // Hidden for a reason of its own, it stays hidden whatever the box does.
    discountHint->setHidden(!kind.editorBoxes.discountHint);
    number(QStringLiteral("税率："), ttax, 2, 0);
    beside(QStringLiteral("%"), ttax, 2, 4);
    number(kind.editorBoxes.taxPriceCaption, ttaxdj, 2, 2);
    number(QStringLiteral("总计："), tzje, 3, 0);
    // The note goes to the staged row and to the line: it holds what the
    // narrower of their columns holds.
    tnote = new QLineEdit(this);
    holdColumn(tnote, definedColumn(kind.lineTable, kind.line.note) + definedColumn(kind.stagingTable, kind.stagedNoteCol),
        64);
    beside(QStringLiteral("备注："), tnote, 3, 2);
    edits->addWidget(tnote, 3, 3);
    // This caption is a member without a buddy, so the loops that look for captions by buddy pass
    // it over. Whoever hides or shows tcbj has to do the same to lcbj, as the costShown() lines
    // below do.
    lcbj = new QLabel(QStringLiteral("基本单位成本价："), this);
    edits->addWidget(lcbj, 4, 0);
    tcbj = newNumberBox(kNumberBoxDecimals, this);
    edits->addWidget(tcbj, 4, 1);
    number(kind.editorBoxes.salePriceCaption, tgsj, 4, 2);
    lzhj = new QLabel(this);
    beside(QStringLiteral("折后价："), lzhj, 5, 0);
    edits->addWidget(lzhj, 5, 1);
    number(QStringLiteral("零售价："), tlsj, 5, 2);
    // The retail price is for reading: the box has no edit handler, so nothing in it reaches
    // logic_.
    tlsj->setReadOnly(true);

    pages = new QTabWidget(this);
    gridHistory = new DataGrid(session_.db(), pages);
    const CellFormat amount = cellFormat(setJeColFormat(session_.settings.numberFormat()));
    // These are the purchase columns. For a kind whose history is of sales, showSalesHistory()
    // below replaces them and runs the query again.
    gridHistory->setColumns({ GridColumn(kind.history().dateCol, QStringLiteral("供货日期"), 130),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
        GridColumn(kind.history().line.price, QStringLiteral("采购单价"), 90)
            .formatted(amount)
            .allow(session_.settings.canSeeCbj),
        historyQty(kind.history().line.qty, kind.editorBoxes.historyQtySum),
        GridColumn(kind.history().line.total, QStringLiteral("总金额"), 90)
            .formatted(amount)
            .allow(session_.settings.canSeeCbj) });
    const SqlQuery h = logic_->historyQuery();
    gridHistory->setQuery(h.sql, h.params);
    serialPage = new QWidget(pages);
    auto* sl = new QVBoxLayout(serialPage);
    txlh = new QPlainTextEdit(serialPage);
    txlh->setLineWrapMode(QPlainTextEdit::NoWrap);
    holdColumn(txlh, definedColumn(kind.lineTable, QStringLiteral("g_xlh")));
    serialHints_[0] = new QLabel(QStringLiteral("每行一个商品的出厂序列号,每输完一个序列号请回车。"), serialPage);
    serialHints_[1] = new QLabel(QStringLiteral("同一个序列号必须连续,不能断开。"), serialPage);
    // Kept as a member so that addSerialChoice() can later put its panel beside the memo. The memo
    // has stretch 1 and the panel gets 2, so the memo then takes about a third of the row.
    serialRow_ = new QHBoxLayout;
    serialRow_->addWidget(txlh, 1);
    sl->addWidget(serialHints_[0]);
    sl->addLayout(serialRow_, 1);
    sl->addWidget(serialHints_[1]);
    const bool sales = kind.lines.historyOfSales;
    const bool serials = kind.editorBoxes.serialPage;
    pages->addTab(gridHistory, QStringLiteral("该商品进货记录"));
    if (serials)
        pages->addTab(serialPage, sales ? QStringLiteral("串号信息") : QStringLiteral("输入商品序列号"));
    else
        serialPage->hide();
    if (sales)
        showSalesHistory(QStringLiteral("ls_"));
    // Index 1 is the serial page at this point, and without that page the call does nothing. A
    // kind with serials but no sales history takes neither branch below, so this choice stands:
    // pages that addKindPages() inserts in front move the tab's index but do not change which page
    // is selected.
    pages->setCurrentIndex(1);
    addKindPages(kind);
    // Beside a sales history the serial numbers come first; without them the
    // quotes, when the party has any, else the history.
    if (sales && serials)
        pages->setCurrentWidget(serialPage);
    else if (!serials)
        pages->setCurrentWidget(
            gridQuotes && pages->indexOf(gridQuotes) >= 0 ? static_cast<QWidget*>(gridQuotes) : gridHistory);
    // The handler runs long after the constructor has returned, so it captures its own copy of the
    // history's column names. Activating a row then copies that row's price and quantity into the
    // line.
    if (kind.lines.historyCopies) {
        const DocLineColumns& hc = kind.history().line;
        connect(
            gridHistory, &DataGrid::activated, this, [this, hc](int) { takeFromRow(gridHistory, hc.price, hc.qty); });
    }

    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnPic = new QPushButton(QStringLiteral("查看图片(F4)"), this);
    btnPic->setHidden(!kind.editorBoxes.photo);
    setEnterMovesFocus(kind.editorBoxes.enterMovesFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPic);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(edits);
    lay->addWidget(pages, 1);
    lay->addLayout(buttons);

    // Values and visibility.
    const LineEditor::Goods& g = logic_->goods();
    gsn->setText(g.code);
    gname->setText(g.name);
    showUnit();
    colorname->setText(g.colour);
    gbz->setText(g.remark);
    ggname->setText(g.modelNo);
    gsccs->setText(g.maker);
    showStock();
    gscjj->setText(g.lastPrice);
    // The list is filled before the line's unit is selected, since selecting by text needs the
    // entry to be there. Neither step counts as a change of unit, because the handler listens to
    // activated, which fires on the operator's own choice.
    fillCombo(comDw, logic_->units());
    comDw->setCurrentText(logic_->figures().unit);
    showSerials();
    tnote->setText(logic_->figures().note);
    // The right to see costs is applied first and the kind's own exclusions follow. Moved to the
    // end, this loop would show the total or the last purchase price again for a kind that has no
    // such box.
    const bool cost = session_.settings.canSeeCbj;
    const PriceRights rights = session_.settings.priceRights();
    for (QWidget* w : { static_cast<QWidget*>(tgpjjj), static_cast<QWidget*>(tzje), static_cast<QWidget*>(gscjj),
             static_cast<QWidget*>(pages) })
        w->setVisible(cost);
    const bool tax = isPriceColVisible(session_.settings.text(QStringLiteral("cs_hs")), kind.priceColumnKind, rights);
    ttax->setVisible(tax);
    ttaxdj->setVisible(tax);
    tdzl->setVisible(
        isPriceColVisible(session_.settings.text(QStringLiteral("cs_jhzk")), kind.priceColumnKind, rights));
    const DocKind::EditorBoxes& boxes = kind.editorBoxes;
    // What the kind's editor does not have goes with its caption.
    for (QWidget* w : { static_cast<QWidget*>(gscjj), static_cast<QWidget*>(tnote) }) {
        // A box the kind has is skipped, not shown, so a last purchase price already hidden for
        // want of the cost right stays hidden.
        if (w == gscjj ? boxes.lastPurchasePrice : boxes.note)
            continue;
        w->setVisible(false);
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == w)
                l->setVisible(false);
    }
    comDw->setVisible(!boxes.unitsBySetting || session_.settings.cs_fzdw());
    // isVisibleTo(this) tells whether the combo would show once the dialog is open. isVisible()
    // would be false for every widget here, because the dialog itself is not on screen yet.
    if (boxes.unitLabelWithCombo)
        dwname->setVisible(comDw->isVisibleTo(this));
    colorname->setVisible(kind.editorBoxes.colourAlways || session_.settings.cs_cs026());
    // Comes after the price, tax, discount and unit rules because it overrides them. Run earlier,
    // those rules could bring back boxes that a kind without prices must not show.
    if (!kind.linesPriced)
        showQuantityOnly();
    // Returns have no total box: their total follows the prices.
    if (!kind.totalBox)
        tzje->setVisible(false);
    lcbj->setVisible(logic_->costShown());
    tcbj->setVisible(logic_->costShown());
    // The sale price a line keeps shows to an operator who may see it; hidden,
    // the line keeps it as it is.
    const bool saleShown = logic_->saleKept() && figureRights(session_).maySee(kind.lineSalePrice, priceBasis());
    tgsj->setVisible(saleShown);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == tgsj)
            l->setVisible(saleShown);
    // Retail price and price after discount: only kinds that show them (sales).
    showRetailAndDiscounted(false, false);
    formatBoxes(kind.editorBoxes);
    show();

    // This handler and the ones below share a pattern. textEdited fires for typing and not for
    // setText(), so the refresh does not call the handlers again. The box being typed in is passed
    // to show() and left alone: with two decimals, "1." would otherwise turn into "1.00" under the
    // cursor. Text that is not yet a number, such as an empty box, counts as 0.
    connect(tsl, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->quantityChanged(t.toDouble());
        show(tsl);
    });
    connect(tdzl, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->discountChanged(t.toDouble());
        show(tdzl);
    });
    connect(ttax, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->taxChanged(t.toDouble());
        show(ttax);
    });
    connect(tgpjjj, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->priceChanged(t.toDouble());
        show(tgpjjj);
    });
    connect(ttaxdj, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->taxPriceTyped(t.toDouble());
        show(ttaxdj);
    });
    connect(tzje, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->totalTyped(t.toDouble());
        show(tzje);
    });
    connect(tcbj, &QLineEdit::textEdited, this, [this](const QString& t) {
        logic_->costTyped(t.toDouble());
        show(tcbj);
    });
    connect(tnote, &QLineEdit::textEdited, this, [this](const QString& t) { logic_->noteChanged(t); });
    connect(tgsj, &QLineEdit::textEdited, this, [this](const QString& t) { logic_->salePriceChanged(t.toDouble()); });
    // activated does not fire when code changes the selection. That is why takeFromRow(), which
    // sets the index itself, also calls unitChanged() itself.
    connect(comDw, &QComboBox::activated, this, [this](int) {
        logic_->unitChanged(comDw->currentText());
        showUnit();
        show();
    });
    // Unlike textEdited, this signal also fires when code sets the text, so showing_ marks the
    // fills made by showSerials(). The tidying in eventFilter() does not set that flag, so its
    // result reaches logic_ like typed text.
    connect(txlh, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_)
            return;
        logic_->serialsChanged(txlh->toPlainText());
        show();
    });
    txlh->installEventFilter(this);
    // The serial box refuses what search boxes refuse.
    refuseSearchCharsInMemo(txlh);
    tsl->installEventFilter(this);
    // The note refuses what search boxes refuse where the kind says so.
    if (kind.editorBoxes.noteRefusesSearchChars)
        refuseSearchChars(tnote);
    connect(btnOK, &QPushButton::clicked, this, &DocLineEditorDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPic, &QPushButton::clicked, this, &DocLineEditorDialog::btnPicClick);
    // The quantity starts out selected, so the first digit typed replaces it.
    tsl->setFocus();
    tsl->selectAll();
    resize(720, 520);
}

DocLineEditorDialog::~DocLineEditorDialog() = default;

// For kinds whose lines carry no prices. The pages are shown again even if the cost right hid
// them, because the serial numbers are entered there. The caption loop then hides the label of
// every field hidden so far, including those hidden by earlier rules. If the kind has no serial
// tab, the last call leaves the current page as it is.
void DocLineEditorDialog::showQuantityOnly()
{
    pages->setVisible(true);
    for (QWidget* w : { static_cast<QWidget*>(tgpjjj), static_cast<QWidget*>(tzje), static_cast<QWidget*>(tdzl),
             static_cast<QWidget*>(ttax), static_cast<QWidget*>(ttaxdj), static_cast<QWidget*>(comDw),
             static_cast<QWidget*>(gscjj) })
        w->setVisible(false);
    showRetailAndDiscounted(false, false);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() && !l->buddy()->isVisibleTo(this))
            l->setVisible(false);
    pages->setCurrentWidget(serialPage);
}

// Shows or hides each of the two fields together with its caption, which is found by its buddy.
// The constructor turns both off, so a caller that wants them has to call this after construction.
void DocLineEditorDialog::showRetailAndDiscounted(bool retail, bool discounted)
{
    for (QWidget* w : { static_cast<QWidget*>(tlsj), static_cast<QWidget*>(lzhj) }) {
        const bool on = w == tlsj ? retail : discounted;
        w->setVisible(on);
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == w)
                l->setVisible(on);
    }
}

// Puts a panel for choosing serial numbers beside the memo and hands it the memo along with the
// line's goods and warehouse. It is built once: a second call returns the same panel and ignores
// its arguments.
SerialChoicePanel* DocLineEditorDialog::addSerialChoice(SerialChoice::Listing listing, SerialChoice::Opening opening)
{
    if (serialChoice)
        return serialChoice;
    const LineEditorTarget& t = logic_->target();
    serialChoice = new SerialChoicePanel(session_, t.goods, t.warehouse, txlh, listing, opening, serialPage);
    serialRow_->addWidget(serialChoice, 2);
    // Beside the list the memo says how it is filled.
    for (QLabel* l : serialHints_)
        l->hide();
    txlh->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    // A placeholder disappears as soon as the memo holds text, so the tooltip keeps the hint
    // available.
    txlh->setToolTip(txlh->placeholderText());
    pages->setTabText(pages->indexOf(serialPage), QStringLiteral("串号信息"));
    pages->setCurrentWidget(serialPage);
    return serialChoice;
}

// The quantity column shared by the purchase and the sales history. When a sum is wanted, the
// footer gets the sum format, which is separate from the format of the cells.
GridColumn DocLineEditorDialog::historyQty(const QString& field, bool sum) const
{
    GridColumn c(field, QStringLiteral("数量"), 80);
    c.formatted(cellFormat(setSlColFormat(session_.settings.numberFormat())));
    if (sum)
        c.sum().footerFormat = cellFormat(setSlSumFormat(session_.settings.numberFormat()));
    return c;
}

// Replaces the first hint, drops the second and clears the placeholder and tooltip. Call it after
// addSerialChoice(), which hides both hints and sets those texts: in the other order the new label
// would be hidden again.
void DocLineEditorDialog::setSerialLabel(const QString& text)
{
    serialHints_[0]->setText(text);
    serialHints_[0]->show();
    serialHints_[1]->hide();
    txlh->setPlaceholderText(QString());
    txlh->setToolTip(QString());
}

// Adds the pages for which logic_ supplies a query; without one, the grid pointer is not set here.
// The tabs end up as history, quotes, purchases, serial numbers, with the absent ones left out.
void DocLineEditorDialog::addKindPages(const DocKind& kind)
{
    const CellFormat amount = cellFormat(setJeColFormat(session_.settings.numberFormat()));
    const CellFormat qty = cellFormat(setSlColFormat(session_.settings.numberFormat()));
    const bool rights = kind.editorBoxes.quoteRights;
    const QString quotePattern = kind.editorBoxes.quotePricePattern;
    const CellFormat quote = quotePattern.isEmpty() ? amount : cellFormat(DisplayFormat { quotePattern, {}, {} });
    // True when the kind does not apply rights to its quotes; otherwise it is the cost right for
    // quotes at cost and the sale price right for the others. The quoted price itself is withheld
    // only if this is false and the kind also sets quotePriceRight.
    const bool sale
        = !rights || (kind.lines.quotesAtCost ? session_.settings.canSeeCbj : session_.settings.canSeeXsj);
    if (const std::optional<SqlQuery> q = logic_->quotesQuery()) {
        gridQuotes = new DataGrid(session_.db(), pages);
        gridQuotes->setColumns({ GridColumn(QStringLiteral("kb_bjrq"), QStringLiteral("报价日期"), 110),
            GridColumn(QStringLiteral("kb_bj"), QStringLiteral("报价"), 80)
                .formatted(quote)
                .allow(sale || !kind.editorBoxes.quotePriceRight),
            GridColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80)
                .formatted(amount)
                .allow(kind.lines.quotesShowPurchasePrice && (!rights || session_.settings.canSeeCbj)),
            GridColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).formatted(amount).allow(sale),
            GridColumn(QStringLiteral("u_name"), QStringLiteral("报价人"), 70),
            GridColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 150) });
        // The query has to run before the tab is decided, since the row count decides it. A grid
        // that gets no tab is still a child of the tab widget and is hidden so that it does not
        // appear on top of the pages. The constructor therefore checks indexOf() and not just the
        // pointer before selecting it.
        gridQuotes->setQuery(q->sql, q->params);
        // A customer's page is only there when he was quoted the goods.
        if (kind.lines.quotesAtCost || gridQuotes->rowCount() > 0)
            pages->insertTab(1, gridQuotes, QStringLiteral("报价记录"));
        else
            gridQuotes->hide();
        if (kind.lines.historyCopies)
            connect(gridQuotes, &DataGrid::activated, this,
                [this](int) { takeFromRow(gridQuotes, QStringLiteral("kb_bj"), QString()); });
    }
    // The page goes in at the serial tab's index. Without a serial tab that index is -1, and
    // insertTab() then adds the page at the end.
    if (const std::optional<SqlQuery> q = logic_->purchasesQuery()) {
        const bool cost = session_.settings.canSeeCbj;
        gridPurchases = new DataGrid(session_.db(), pages);
        gridPurchases->setColumns({ GridColumn(QStringLiteral("j_jhrq"), QStringLiteral("采购日期"), 130),
            GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
            GridColumn(QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 90).formatted(amount).allow(cost),
            GridColumn(QStringLiteral("jh_sl"), QStringLiteral("数量"), 80).formatted(qty),
            GridColumn(QStringLiteral("jh_zje"), QStringLiteral("总金额"), 90).formatted(amount).allow(cost) });
        gridPurchases->setQuery(q->sql, q->params);
        // After the history and the quotes, before the serial numbers.
        pages->insertTab(pages->indexOf(serialPage), gridPurchases, QStringLiteral("该商品进货记录"));
    }
}

// Gives each number box its display pattern, its length and its decimals from the kind's settings
// and the number formats.
void DocLineEditorDialog::formatBoxes(const DocKind::EditorBoxes& boxes)
{
    const DisplayFormat amountFormat = setJeEditFormat(session_.settings.numberFormat());
    const DisplayFormat qtyFormat = setSlEditFormat(session_.settings.numberFormat());
    const QString amount = amountFormat.displayFormat.value_or(QString());
    // Each row holds a box, the length the kind sets for it and whether it shows an amount. A
    // length of 0 means the kind sets none, as is fixed here for the cost and retail boxes.
    const struct {
        QLineEdit* box;
        int chars;
        bool amount;
    } shown[] = { { tgpjjj, boxes.price, boxes.amounts }, { tsl, boxes.qty, false },
        { tdzl, boxes.discount, false }, { ttax, boxes.tax, false }, { ttaxdj, boxes.taxPrice, boxes.amounts },
        { tzje, boxes.total, boxes.amounts }, { tgsj, boxes.salePrice, boxes.amounts },
        { tcbj, 0, boxes.costRetailAmounts }, { tlsj, 0, boxes.costRetailAmounts } };
    // The kind's own pattern wins over the quantity edit format. With neither, the pattern stays
    // empty and the quantity box gets limits but no formatted display.
    const QString qty = !boxes.qtyPattern.isEmpty() ? boxes.qtyPattern
        : boxes.qtyFormat ? qtyFormat.displayFormat.value_or(QString())
                          : QString();
    for (const auto& b : shown) {
        const QString pattern = b.amount ? amount
            : b.box == tsl ? qty
            : b.box == tdzl ? boxes.discountPattern
                            : QString();
        // The edit format a box is shown in, when its kind keeps to its
        // limits: an amount or a quantity of the set's formats.
        // The quantity box in the quantity edit format takes the format's
        // length whatever the other boxes take.
        const bool qtyEdit = b.box == tsl && boxes.qtyFormat && boxes.qtyPattern.isEmpty();
        const DisplayFormat* format = qtyEdit ? &qtyFormat
            : !boxes.editFormatLimits         ? nullptr
            : b.amount                        ? &amountFormat
                                              : nullptr;
        // The kind's own length comes first, then the chosen edit format's, then the general
        // length of a number box. A price box with length 0, amounts on and editFormatLimits on
        // thus takes the amount format's maxLength, or -1 if that format has none.
        const int chars = b.chars > 0 ? b.chars
            : format                  ? format->maxLength.value_or(-1)
                                      : numberBoxLength(kNumberBoxDecimals);
        // The quantity box takes the quantity decimals the line stores.
        const int decimals = b.box == tsl                  ? logic_->qtyDecimals()
            : b.box == tdzl && boxes.discountDecimals >= 0 ? boxes.discountDecimals
            : b.box == ttax && boxes.taxDecimals >= 0      ? boxes.taxDecimals
            : format                                       ? format->decimalPlaces.value_or(-1)
                                                           : -1;
        // A box with neither a pattern, nor a length of its own, nor a decimal limit keeps what
        // newNumberBox() gave it. That is the case for the tax rate when boxes.tax is 0 and
        // boxes.taxDecimals is negative.
        if (!pattern.isEmpty())
            showNumberFormatted(b.box, pattern, chars, decimals);
        else if (b.chars > 0 || decimals >= 0)
            limitTyping(b.box, chars, decimals);
    }
}

// The prefix p completes the field names: "ls_" gives ls_xsrq, ls_dj, ls_sl and ls_zje, which the
// history query has to return. Price and total depend on the sale price right only where the kind
// sets historySaleRight.
void DocLineEditorDialog::showSalesHistory(const QString& p)
{
    const CellFormat amount = cellFormat(setJeColFormat(session_.settings.numberFormat()));
    const DocKind::EditorBoxes& boxes = logic_->kind().editorBoxes;
    const bool sale = !boxes.historySaleRight || session_.settings.canSeeXsj;
    gridHistory->setColumns({ GridColumn(p + QStringLiteral("xsrq"), QStringLiteral("销售日期"), 130),
        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130),
        GridColumn(p + QStringLiteral("dj"), QStringLiteral("销售单价"), 90).formatted(amount).allow(sale),
        historyQty(p + QStringLiteral("sl"), boxes.historyQtySum),
        GridColumn(p + QStringLiteral("zje"), QStringLiteral("总金额"), 90).formatted(amount).allow(sale) });
    const SqlQuery h = logic_->historyQuery();
    gridHistory->setQuery(h.sql, h.params);
    pages->setTabText(pages->indexOf(gridHistory), QStringLiteral("客户消费该商品记录"));
}

// Copies a row of the history or the quotes into the line. The unit goes first, so that price and
// quantity are entered in the unit they are counted in, then the tax, the price and the quantity.
// An empty qtyCol, as the quotes pass, leaves the quantity alone.
void DocLineEditorDialog::takeFromRow(DataGrid* grid, const QString& priceCol, const QString& qtyCol)
{
    if (grid->rowCount() == 0)
        return;
    // The rows are in the base unit.
    if (!logic_->kind().lines.historyKeepsUnit && comDw->count() > 0 && comDw->itemText(0) != logic_->figures().unit) {
        comDw->setCurrentIndex(0);
        logic_->unitChanged(comDw->itemText(0));
        showUnit();
    }
    // Cleared before the price is set, so priceChanged() already works with a rate of 0.
    if ((grid == gridHistory || grid == gridQuotes) && logic_->kind().lines.historyTakesNoTax)
        logic_->taxChanged(0);
    logic_->priceChanged(grid->currentValue(priceCol).toDouble());
    if (!qtyCol.isEmpty())
        logic_->quantityChanged(grid->currentValue(qtyCol).toDouble());
    show();
}

// Writes the figures into the boxes, except the one being typed in. Inside this class the name
// hides QWidget::show(), so a plain show() refreshes the boxes and does not open the window.
// Rounding affects the text alone: with two decimals, a price of 12.3456 reads "12.35" while
// logic_ keeps its value. The discount and tax rates get four decimals whatever the settings say.
void DocLineEditorDialog::show(QLineEdit* except)
{
    showing_ = true;
    const LineEditor::Figures& f = logic_->figures();
    const int p = session_.settings.amountDecimals;
    auto put = [&](QLineEdit* box, const QString& text) {
        if (box != except)
            box->setText(text);
    };
    put(tgpjjj, fixed(f.price, p));
    put(tsl, fixed(f.qty, logic_->qtyDecimals()));
    put(tdzl, fixed(f.discount, 4));
    put(ttax, fixed(f.tax, 4));
    put(ttaxdj, fixed(f.taxPrice, p));
    put(tzje, fixed(f.total, session_.settings.totalDecimals()));
    put(tgsj, fixed(f.salePrice, p));
    // The cost box shows the cost the line keeps, as the other boxes show theirs.
    put(tcbj, fixed(f.baseCost, p));
    lzhj->setText(sheetNumberText(f.discounted));
    showing_ = false;
}

// Depending on the kind, the label stays on the goods' own unit or follows the unit chosen for the
// line, so it is called again after each change of unit.
void DocLineEditorDialog::showUnit()
{
    dwname->setText(logic_->kind().editorBoxes.unitLabelBase ? logic_->goods().unit : logic_->figures().unit);
}

// Has three outcomes. A confirmed line closes the dialog as accepted, and a line that changed
// meanwhile closes it as cancelled. In the remaining case the dialog stays open, with the stock
// and the serial numbers brought up to date.
void DocLineEditorDialog::btnOKClick()
{
    // Copied before confirm(), which may remove repeated serial numbers. Comparing with the copy
    // tells whether the memo has to be filled again.
    const QString serials = logic_->figures().serials;
    if (logic_->confirm(*prompt_)) {
        accept();
        return;
    }
    if (logic_->changedMeanwhile()) {
        reject();
        return;
    }
    // The check read the stock again: the box shows what it decided on.
    showStock();
    // The check took repeated serial numbers out of the box before it
    // refused: the box shows what is left, and the quantity and total follow.
    if (logic_->figures().serials != serials) {
        showSerials();
        show();
    }
}

// An empty stock stays blank. Converted to a number it would read as 0 and look like goods that
// have run out.
void DocLineEditorDialog::showStock()
{
    const QString& stock = logic_->goods().stock;
    gkc->setText(
        stock.isEmpty() ? QString() : formatNumber(stock.toDouble(), setSlColFormat(session_.settings.numberFormat())));
}

// The stored serials may be separated by "\r\n", while the memo works with "\n". showing_ keeps
// this fill from being taken for typing and sent back to logic_.
void DocLineEditorDialog::showSerials()
{
    showing_ = true;
    txlh->setPlainText(QString(logic_->figures().serials).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    showing_ = false;
}

// The picture window gets its file name through the session: goods with code A100 give "A100.jpg".
// The name has to stay set until exec() returns and is cleared even when no such window is
// registered.
void DocLineEditorDialog::btnPicClick()
{
    session_.dlg.picName = logic_->goods().code + QStringLiteral(".jpg");
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(QStringLiteral("TF_Spxxgl_Pic2"), session_, this));
    if (d)
        d->exec();
    session_.dlg.picName.clear();
}

bool DocLineEditorDialog::extraKey(QKeyEvent* e)
{
    // F4 is the photo button's key; an editor without the button has none.
    if (e->key() != Qt::Key_F4 || btnPic->isHidden())
        return false;
    btnPicClick();
    return true;
}

// Handles the quantity box on key press, to stop a minus sign before it is entered, and the serial
// memo on key release, when the memo's text already includes the key's effect.
bool DocLineEditorDialog::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == tsl && k->key() == Qt::Key_Minus && logic_->kind().editorBoxes.qtyRefusesMinus)
            return true;
    } else if (e->type() == QEvent::KeyRelease && o == txlh) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace || key == Qt::Key_Space
            || key == Qt::Key_Delete) {
            const QString typed = txlh->toPlainText();
            // Every blank line goes (a blank line kept would be booked as a
            // piece with an empty serial number), but the line being started
            // after the last serial keeps its break: without it the next
            // serial typed would join the last one (A1, Enter, Enter, B2 gave
            // the one serial "A1B2").
            QString tidy = LineEditor::withoutBlankLines(typed);
            // Examples: "A1\n" is left as it is, and "A1\n\n" becomes "A1\n", ready for the next
            // serial. A memo holding nothing but breaks becomes empty, because no break is added
            // back to an empty text.
            const int lastBreak = int(typed.lastIndexOf(QLatin1Char('\n')));
            if (!tidy.isEmpty() && lastBreak >= 0 && typed.mid(lastBreak + 1).trimmed().isEmpty())
                tidy += QLatin1Char('\n');
            // The text is replaced only when it differs, since setPlainText() loses the cursor
            // position and the undo history. The cursor is then put at the end, where the next
            // serial is typed.
            if (tidy != typed) {
                txlh->setPlainText(tidy);
                txlh->moveCursor(QTextCursor::End);
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kav
