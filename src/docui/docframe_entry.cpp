#include "docui/docframe.h"
#include "posting/print/print_data_sets.h"

#include "docui/docframe_parts.h"
#include "widgets/report/report_windows.h"

#include "core/combo_lists.h"
#include "core/lookups.h"
#include "core/number_format.h"
#include "widgets/number_box.h"
#include "core/prompt.h"
#include "core/rights.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "posting/print/print_binding.h"
#include "report/report.h"
#include "report/report_template.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"
#include "widgets/data_grid.h"
#include "widgets/date_presets.h"
#include "widgets/form_registry.h"
#include "widgets/grid_export.h"
#include "widgets/search_length.h"
#include "widgets/typed_decimals.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

using namespace docframe;

// ---------------------------------------------------------------- building

void DocFrameForm::buildEntryTab()
{
    cxTab1 = new QWidget(cxPage);
    auto* v = new QVBoxLayout(cxTab1);
    auto* titleRow = new QHBoxLayout;
    lTitle = new QLabel(captions_.window, cxTab1);
    QFont tf = lTitle->font();
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    lTitle->setFont(tf);
    lTitle->setStyleSheet(QStringLiteral("color:#1f3f8f"));
    titleRow->addWidget(lTitle);
    titleRow->addStretch();
    titleRow->addWidget(new QLabel(captions_.numberLabel, cxTab1));
    jsn = new QLabel(cxTab1);
    jsn->setObjectName(QStringLiteral("jsn"));
    jsn->setStyleSheet(QStringLiteral("color:#c00000;font-weight:bold"));
    // A whole number stays readable however narrow the window: two letters,
    // the date and the counter.
    QFont numberFont = jsn->font();
    numberFont.setBold(true);
    jsn->setMinimumWidth(QFontMetrics(numberFont).horizontalAdvance(QStringLiteral("WW00000000000")) + 4);
    titleRow->addWidget(jsn);
    v->addLayout(titleRow);

    // Controls every kind has, placed by the kind's header.
    dateCg = dateEdit(cxTab1);
    // 140 pixels, room for the date with its time.
    dateCg->setFixedWidth(140);
    comCk = new QComboBox(cxTab1);
    comCk->setObjectName(QStringLiteral("comCk"));
    comUser = new QComboBox(cxTab1);
    comUser->setObjectName(QStringLiteral("comUser"));
    tnote = new QLineEdit(cxTab1);
    tnote->setObjectName(QStringLiteral("tnote"));
    // The note and the partner's own number hold what their columns hold.
    holdColumn(tnote, { kind_->headerTable + QLatin1Char('.') + kind_->noteCol });
    tsn2 = new QLineEdit(cxTab1);
    holdColumn(tsn2, definedColumn(kind_->headerTable, QStringLiteral("gl_djh2")), 16);
    LSN2 = new QLabel(QStringLiteral("原始单号："), cxTab1);
    btnUser = new QToolButton(cxTab1);
    btnUser->setText(QStringLiteral("…"));
    btnUser->setToolTip(QStringLiteral("选择经办人"));
    btnDjbz = new QToolButton(cxTab1);
    btnDjbz->setText(QStringLiteral("…"));
    btnDjbz->setToolTip(QStringLiteral("常用备注"));

    auto* header = new QGridLayout;
    buildEntryHeader(header);
    v->addLayout(header);
    if (kind_->handlerButtonOnFocus) {
        btnUser->hide();
        // The watch goes with the window's own part (the destructor), before
        // the widgets go down and move the focus on their way.
        auto* watch = new QObject(this);
        watch->setObjectName(QStringLiteral("handlerFocusWatch"));
        connect(qApp, &QApplication::focusChanged, watch, [this](QWidget*, QWidget* now) {
            btnUser->setVisible(now && handlerButtonBoxes().contains(now));
        });
    }

    auto* btns = new QGroupBox(cxTab1);
    btns->setObjectName(QStringLiteral("RzGroupBox_Btns"));
    auto* bl = new QHBoxLayout(btns);
    btnAddOld = new QPushButton(QStringLiteral("老商品添加(F2)"), btns);
    btnAddNew = new QPushButton(QStringLiteral("新商品添加(F9)"), btns);
    btnModi = new QPushButton(QStringLiteral("修改"), btns);
    btnDel = new QPushButton(QStringLiteral("删除"), btns);
    btnPrin = new QToolButton(btns);
    btnPrin->setText(QStringLiteral("打印"));
    if (captions_.entryPrintPreviewOnly) {
        connect(btnPrin, &QToolButton::clicked, this, [this] { printDraft(true); });
    } else {
        btnPrin->setPopupMode(QToolButton::InstantPopup);
        auto* prinMenu = new QMenu(btnPrin);
        prinMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { printDraft(false); });
        prinMenu->addAction(QStringLiteral("预览单据(&X)"), this, [this] { printDraft(true); });
        btnPrin->setMenu(prinMenu);
    }
    btnImportCl = new QPushButton(QStringLiteral("材料套料入库"), btns);
    btnImportExport = new QToolButton(btns);
    btnImportExport->setText(captions_.importExportButton);
    btnImportExport->setPopupMode(QToolButton::InstantPopup);
    auto* ieMenu = new QMenu(btnImportExport);
    if (!captions_.importCaption.isEmpty())
        ieMenu->addAction(captions_.importCaption, this, &DocFrameForm::importLines);
    if (!captions_.exportCaption.isEmpty())
        ieMenu->addAction(captions_.exportCaption, this, &DocFrameForm::exportLines);
    btnImportExport->setMenu(ieMenu);
    btnImportExport->setVisible(!ieMenu->isEmpty());
    for (QWidget* w : { static_cast<QWidget*>(btnAddOld), static_cast<QWidget*>(btnAddNew),
             static_cast<QWidget*>(btnImportExport), static_cast<QWidget*>(btnModi), static_cast<QWidget*>(btnDel),
             static_cast<QWidget*>(btnPrin), static_cast<QWidget*>(btnImportCl) })
        bl->addWidget(w);
    bl->addStretch();
    v->addWidget(btns);

    gridLines = new DataGrid(session_.db(), cxTab1);
    // As every list, the grid stands on its first line after each load, so
    // 修改 and a double click always have a line to work on.
    // Whatever reads the lines again (a change, a sort), what the grid shows is
    // what a save is about.
    connect(gridLines->model(), &GridModel::reloaded, this, [this] {
        if (service_)
            linesSeen_ = service_->draftStamp(linesNumber_);
    });
    v->addWidget(gridLines, 1);
    RzPanel_Tm = buildBarcodePanel(cxTab1);

    auto* bottom = new QGridLayout;
    buildEntryBottom(bottom);
    v->addLayout(bottom);
    auto* ok = new QHBoxLayout;
    ok->addStretch();
    btnOK = new QPushButton(QStringLiteral("保存(F5)"), cxTab1);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), cxTab1);
    ok->addWidget(btnOK);
    ok->addWidget(btnExit);
    v->addLayout(ok);
    cxPage->addTab(cxTab1, captions_.entryTab);

    // The lines grid: in-place edits of price, quantity, tax and discount.
    gridLines->setEditHook([this](int row, const QString& field, const QString& text) {
        const qint64 id = gridLines->value(row, QStringLiteral("id")).toLongLong();
        const DocumentService::LineEdit r
            = service_->setDraftChange(djh(), id, editKind(kind_->line, field), text, prompt_);
        if (r == DocumentService::LineEdit::Invalid) {
            prompt_->warn(QStringLiteral("“%1”不是有效的数值！").arg(text));
            return false;
        }
        if (r == DocumentService::LineEdit::Refused) {
            rereadDraft();
            return false;
        }
        // A figure the line cannot hold: refused and told, the cell shows
        // the stored figure again.
        if (r == DocumentService::LineEdit::Told)
            return false;
        openGridViewData(djh());
        updateBottomJe();
        gridLines->locate(QStringLiteral("id"), id);
        return false;
    });
    // A cell takes the decimals its column's editor takes: typed beyond
    // them, a price or quantity was stored as typed while the cell showed it
    // rounded.
    setTypedDecimals(gridLines, [this](const QString& field) {
        return typedCellDecimals(editKind(kind_->line, field), session_.settings.qtyDecimals);
    });
    gridLines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridLines->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        fillEntryMenu(m);
        m.exec(gridLines->view()->viewport()->mapToGlobal(p));
    });
    gridLines->setEnterActivates(captions_.enterActsOnRows);
    linesFollowWindowKeys(gridLines);
    connect(gridLines, &DataGrid::activated, this, &DocFrameForm::btnModiClick);
    connect(btnAddOld, &QPushButton::clicked, this, &DocFrameForm::btnAddOldClick);
    connect(btnAddNew, &QPushButton::clicked, this, &DocFrameForm::btnAddNewClick);
    connect(btnModi, &QPushButton::clicked, this, &DocFrameForm::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &DocFrameForm::btnDelClick);
    connect(btnImportCl, &QPushButton::clicked, this, &DocFrameForm::btnImportClClick);
    connect(btnUser, &QToolButton::clicked, this, &DocFrameForm::btnUserClick);
    connect(btnDjbz, &QToolButton::clicked, this, &DocFrameForm::btnDjbzClick);
    connect(btnOK, &QPushButton::clicked, this, &DocFrameForm::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &DocFrameForm::reject);
    connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        if (!dateGuard_)
            dateCgChange();
    });
    connect(dateCg, &QDateEdit::editingFinished, this, &DocFrameForm::dateCgExit);
    whenCalendarClosed(dateCg, [this] {
        if (kind_->futureDateAskedOnce)
            settleFutureDate();
    });
}

void DocFrameForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placeLowerPanels();
    // Once the layout has placed the grid.
    QTimer::singleShot(0, this, &DocFrameForm::placeBarcodePanel);
}

// --------------------------------------------------------------- entry tab

void DocFrameForm::openGridViewData(const QString& number)
{
    const SqlQuery q = service_->draftLinesQuery(number);
    linesNumber_ = number;
    gridLines->setQuery(q.sql, q.params);
}

void DocFrameForm::updateBottomJe()
{
    setButtons();
}

void DocFrameForm::setButtons()
{
    const bool lines = gridLines->rowCount() > 0;
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    btnPrin->setVisible(lines && !session_.settings.cs_bcqdy());
    if (!lines || !kind_->warehouseLockedByLines)
        comCk->setEnabled(true);
    else if (!kind_->warehouseLockedByPickerOnly)
        comCk->setEnabled(false);
}

void DocFrameForm::showDraftButtons()
{
    btnModi->show();
    btnDel->show();
    // The account set's "单据保存之前不能打印" holds here too: showing 打印
    // under it would let an unsaved document be printed that the setting
    // forbids to print.
    btnPrin->setVisible(!session_.settings.cs_bcqdy());
}

QList<QWidget*> DocFrameForm::handlerButtonBoxes() const
{
    return { comUser };
}

void DocFrameForm::putRefusedDateBack()
{
    dateGuard_ = true;
    dateCg->setDate(QDate::fromString(kind_->futureDateToToday ? today() : lastDjDate_, kDateFormat));
    dateGuard_ = false;
}

void DocFrameForm::settleFutureDate()
{
    if (futureDateAnswer_ == QLatin1String("1"))
        putRefusedDateBack();
    futureDateAnswer_ = QStringLiteral("0");
}

void DocFrameForm::dateCgExit()
{
    if (dateGuard_)
        return;
    if (kind_->futureDateAskedOnce)
        settleFutureDate();
    if (!kind_->dateLeaveRenumbers || !dateRenumbers())
        return;
    lastDjDate_ = docDate();
    jsn->setText(service_->changeDate(djh(), docDate()));
    openGridViewData(djh());
}

void DocFrameForm::dateCgChange()
{
    const QString d = docDate();
    if (kind_->futureDateAskedOnce) {
        if (futureDateAnswer_ == QLatin1String("0") && d > today()) {
            const bool go = DocumentService::confirmFutureDate(*prompt_, d, today());
            if (!go)
                putRefusedDateBack();
            futureDateAnswer_ = go ? QStringLiteral("2") : QStringLiteral("1");
        }
    } else if (!DocumentService::confirmFutureDate(*prompt_, d, today())) {
        putRefusedDateBack();
        if (!kind_->futureDateToToday || kind_->futureDateKeepsNumber)
            return;
        // Today stands now: the draft takes a number of today.
        dateCgChange();
        return;
    }
    if (kind_->dateLeaveRenumbers || d == lastDjDate_ || !dateRenumbers())
        return;
    lastDjDate_ = d;
    jsn->setText(service_->changeDate(djh(), d));
    openGridViewData(djh());
}

PickerTarget DocFrameForm::pickerTarget(bool pending) const
{
    PickerTarget t;
    t.pending = pending;
    if (pending) {
        const DocRef doc = pendingDoc();
        t.djh = doc.number;
        t.docId = doc.id;
        t.warehouse = pendingWarehouse();
        t.party = pendingParty();
        // The date as stored, its time included: the costs a picker or
        // editor reads for the document are those of that moment. Cut to
        // its day, the cost lookup appended the current time: a line added
        // at 16:00 to a document of 09:00 took the cost of a purchase
        // posted at 12:00, after the document.
        t.date = cxGrid2View->currentText(pendingDateColumn());
    } else {
        t.djh = djh();
        t.date = docDate();
        t.warehouse = warehouseCode();
        t.party = headerInput().party;
    }
    t.discount = wholeDiscount(pending);
    if (t.discount <= 0)
        t.discount = 1;
    return t;
}

bool DocFrameForm::openPicker(bool pending)
{
    const PickerTarget t = pickerTarget(pending);
    DocPickerDialog* p = pending ? pickerFor(kindOf(t.djh)) : picker();
    p->setTarget(t);
    p->exec();
    const QString n = p->confirmedNumber();
    if (pending) {
        pendingPickerClosed();
        const QString doc = t.djh;
        cxGrid2View->reload();
        if (kind_->pendingAddSelectsFirst)
            cxGrid2View->setCurrentRow(0);
        else
            cxGrid2View->locate(QStringLiteral("gl_djh"), doc);
        setShspList();
    } else {
        if (!n.isEmpty())
            jsn->setText(n);
        openGridViewData(djh());
        // 确定 (or Yes to the closing question) hands the focus to the
        // handler box; a picker closed with 取消 or Esc leaves it where it was.
        if (p->confirmFocusesHandler && !n.isEmpty())
            comUser->setFocus();
    }
    return !n.isEmpty();
}

void DocFrameForm::btnAddOldClick()
{
    if (!btnAddOld->isEnabled())
        return;
    if (!beforeWarehouseCheck())
        return;
    if (captions_.pickerNeedsWarehouse && comCk->count() == 0) {
        prompt_->warn(QStringLiteral("请添加仓库信息！"));
        return;
    }
    if (!beforePicker())
        return;
    const bool confirmed = openPicker(false);
    updateBottomJe();
    if (confirmed && kind_->warehouseLockedByLines && gridLines->rowCount() > 0)
        comCk->setEnabled(false);
}

void DocFrameForm::btnAddNewClick()
{
    session_.dlg.seleSn.clear();
    openShared(QStringLiteral("TF_Spxxgl_Add"));
    const QString goods = session_.dlg.seleSn;
    session_.dlg.seleSn.clear();
    if (!goods.isEmpty()) {
        LineEditorTarget t { LineEditMode::New, goods, 0, djh(), docDate(), warehouseCode(), headerInput().party };
        session_.dlg.openMode = kind_->context + QStringLiteral("_new");
        openLineEditor(t);
        session_.dlg.openMode.clear();
    }
    openGridViewData(djh());
    updateBottomJe();
}

bool DocFrameForm::runLineEditor(DocLineEditorDialog& d, const LineEditorTarget& target)
{
    if (d.exec() != QDialog::Accepted)
        return false;
    if (target.mode == LineEditMode::New) {
        jsn->setText(d.logic().djh());
        openGridViewData(djh());
    }
    return true;
}

void DocFrameForm::btnModiClick()
{
    if (gridLines->rowCount() == 0)
        return;
    const qint64 id = gridLines->currentValue(QStringLiteral("id")).toLongLong();
    LineEditorTarget t { LineEditMode::Draft, gridLines->currentText(QStringLiteral("g_sn")), id, djh(), docDate(),
        warehouseCode(), headerInput().party };
    session_.dlg.openMode = kind_->context;
    session_.dlg.seleSn = t.goods;
    openLineEditor(t);
    session_.dlg.openMode.clear();
    session_.dlg.seleSn.clear();
    if (service_->draftSaved(djh())) {
        // Refused (and told): the same login saved the draft on another PC.
        rereadDraft();
        return;
    }
    openGridViewData(djh());
    gridLines->locate(QStringLiteral("id"), id);
    updateBottomJe();
}

void DocFrameForm::btnDelClick()
{
    if (gridLines->rowCount() == 0)
        return;
    const DocumentService::LineDeleted r
        = service_->deleteDraftLine(*prompt_, djh(), gridLines->currentValue(QStringLiteral("id")).toLongLong());
    if (r != DocumentService::LineDeleted::No)
        rereadDraft();
}

void DocFrameForm::rereadDraft()
{
    if (service_->draftSaved(djh())) {
        // The lines under the number are a saved document's now, not this
        // window's draft: a new draft begins, as after a save.
        activateSkip_ = QStringLiteral("0");
        initTab();
        return;
    }
    openGridViewData(djh());
    updateBottomJe();
}

void DocFrameForm::btnImportClClick()
{
    session_.dlg.callerMode.clear();
    // Created once and kept, so its choice stays readable after it closes.
    if (!kitPicker_)
        kitPicker_ = new TF_Spxs_Clsele(session_, this);
    TF_Spxs_Clsele* kept = kitPicker_;
    kept->atCost = kind_->kitPickerAtCost;
    kept->exec();
    if (session_.dlg.callerMode != QLatin1String("ok"))
        return;
    session_.dlg.callerMode.clear();
    const QString product = kept->gsn->text();
    // The number as typed: the box shows it as "0.00" once it loses the focus.
    const QString kits = numberBoxText(kept->tsl);
    const DocContext doc { djh(), docDate(), headerInput().party, warehouseCode() };
    if (kind_->lines.kitCheck && !kind_->lines.kitCheck(session_, *prompt_, doc, product, kits.toDouble()))
        return;
    jsn->setText(service_->addKit(djh(), docDate(), product, kits.toDouble(), doc));
    tnote->setText(kitRemark(kept->gname->text(), kits));
    openGridViewData(djh());
    updateBottomJe();
}

bool DocFrameForm::openShared(const QString& formName)
{
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(formName, session_, this));
    if (!d)
        return false;
    d->exec();
    return true;
}

void DocFrameForm::btnUserClick()
{
    // The handler dialog refills this window's comUser itself.
    session_.dlg.callerForm = kind_->caller;
    openShared(QStringLiteral("TF_User2"));
    session_.dlg.callerForm.clear();
}

void DocFrameForm::btnDjbzClick()
{
    // The remark presets write the chosen text into this window's tnote.
    session_.dlg.callerForm = kind_->caller;
    openShared(QStringLiteral("TF_Djbz"));
    session_.dlg.callerForm.clear();
}

void DocFrameForm::importLines()
{
    if (!openShared(captions_.importForm)) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    openGridViewData(djh());
    updateBottomJe();
}

void DocFrameForm::exportLines()
{
    // The lines grid is exported as it stands, an empty draft too.
    exportGridDialog(*gridLines, *prompt_, this, WorkbookKinds::XlsOnly, EmptyGrid::Exported);
}

bool DocFrameForm::loadTemplate(Report& report, const QString& file)
{
    try {
        report.loadFromFile(reportTemplatePath(session_.programDir(), file));
        return true;
    } catch (const std::exception& e) {
        prompt_->warn(QString::fromUtf8(e.what()));
        return false;
    }
}

void DocFrameForm::showReport(Report& report)
{
    if (previewHook)
        previewHook(report);
    else
        previewReport(report, this);
}

void DocFrameForm::printDraft(bool preview)
{
    if (gridLines->rowCount() == 0 || !beforeDraftPrint())
        return;
    // The report prints where the operator's print dialog says.
    QPrinter printer(QPrinter::HighResolution);
    if (!preview) {
        if (printDialogHook) {
            if (!printDialogHook(printer))
                return;
        } else if (!previewHook) {
            QPrintDialog dlg(&printer, this);
            if (dlg.exec() != QDialog::Accepted)
                return;
        }
    }
    if (!chooseTemplate())
        return;
    report_ = std::make_unique<Report>();
    guardDocumentPrint(*report_, session_, kind_->printLines());
    if (!loadTemplate(*report_, kind_->print.documentTemplate(session_)))
        return;
    // Only a print that goes ahead skips the next set-up: a failed template
    // choice or load leaves the window to start its next document as usual.
    if (!preview)
        activateSkip_ = QStringLiteral("1");
    const SqlQuery q = getPrinSpSql(session_, djh(), kind_->printLines());
    bindPrintRows(*report_, session_.db().rows(q.sql, q.params));
    report_->applyVariables(draftVariables());
    report_->setExportName(djh());
    if (preview || (previewHook && !printDialogHook))
        showReport(*report_);
    else
        printReportOn(*report_, printer);
    activateSkip_ = QStringLiteral("0");
    setButtons();
}

void DocFrameForm::previewSaved(const QString& number)
{
    outputSaved(number, true);
}

void DocFrameForm::printSavedAtOnce(const QString& number)
{
    outputSaved(number, false);
}

void DocFrameForm::outputSaved(const QString& number, bool preview, bool emptyToo)
{
    if ((number.isEmpty() && !emptyToo) || !chooseTemplate())
        return;
    report_ = std::make_unique<Report>();
    try {
        bindSaved(*report_, number);
    } catch (const std::exception& e) {
        prompt_->warn(QString::fromUtf8(e.what()));
        return;
    }
    if (preview || previewHook)
        showReport(*report_);
    else
        printReport(*report_, this, false);
}

bool DocFrameForm::chooseTemplate()
{
    const QString setting = kind_->printChoiceSetting();
    if (setting.isEmpty() || !session_.settings.flag(setting))
        return true;
    session_.dlg.prinSeleKind = kind_->printHeadKind();
    openShared(QStringLiteral("TF_PrinSele"));
    session_.dlg.prinSeleKind.clear();
    return true;
}

void DocFrameForm::btnOKClick()
{
    if (!btnOK->isEnabled())
        return;
    // Off once the checks and questions have let the save go on, while it
    // writes; a refusal or a No leaves it as it was.
    const DocumentService::SaveResult r
        = service_->save(*prompt_, headerInput(), [this] { btnOK->setEnabled(false); });
    btnOK->setEnabled(true);
    if (r.numberSaved) {
        // The lines under the number are a saved document's, not a draft of
        // this window: left on screen, a close answered No would delete them
        // as the draft. A new draft begins.
        activateSkip_ = QStringLiteral("0");
        initTab();
    } else if (r.linesChanged) {
        // The operator sees the lines as they are now before saving again.
        openGridViewData(djh());
        updateBottomJe();
    } else if (r.totalChanged) {
        // The lines moved to a fresh number: the operator sees them there,
        // with their payable, before saving them.
        jsn->setText(r.djh);
        openGridViewData(djh());
        updateBottomJe();
    }
    if (!r.saved) {
        if (r.stockStopped && kind_->closeAfterShortage && !closing_)
            reject();
        return;
    }
    // Kinds that print on save do so as soon as the document is saved.
    if (!kind_->printOnSaveSetting.isEmpty() && session_.settings.flag(kind_->printOnSaveSetting))
        printSavedAtOnce(r.djh);
    activateSkip_ = QStringLiteral("0");
    initTab();
}

bool DocFrameForm::confirmClose()
{
    if (gridLines->rowCount() == 0)
        return true;
    switch (prompt_->askYesNoCancel(DocumentService::kAskSaveOnClose)) {
    case Prompt::Answer::Yes:
        // The window closes whatever the save does.
        closing_ = true;
        btnOKClick();
        closing_ = false;
        return true;
    case Prompt::Answer::No:
        service_->discardDraft(djh());
        openGridViewData(djh());
        return true;
    case Prompt::Answer::Cancel:
        break;
    }
    return false;
}

// Every way of closing comes here once: 退出, Esc, and the title bar's close
// button, whose close event QDialog turns into reject() (and ignores while
// the window stays open).
void DocFrameForm::reject()
{
    if (!confirmClose())
        return;
    QDialog::reject();
}

void DocFrameForm::linesFollowWindowKeys(DataGrid* lines)
{
    if (captions_.linesKeysToWindow)
        previewKeys(lines->view());
    if (captions_.lineDoubleClickOnEditable)
        lines->setDoubleClickActsOnEditable(true);
}

bool DocFrameForm::extraKey(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        if (cxPage->currentIndex() == 0 || captions_.f2PickerOnEveryTab)
            btnAddOldClick();
        else if (cxPage->currentIndex() == 1)
            btnSearch2Click();
        else if (captions_.f2SearchesQuery)
            btnSearch1Click();
        return true;
    case Qt::Key_F9:
        if (newGoodsOnF9() && (cxPage->currentIndex() == 0 || captions_.f9NewGoodsOnEveryTab)
            && btnAddOld->isEnabled() && btnAddNew->isVisibleTo(cxTab1))
            btnAddNewClick();
        return true;
    default:
        return false;
    }
}

void DocFrameForm::fillEntryMenu(QMenu& m)
{
    const QStringList& items = captions_.entryMenu;
    m.addAction(items.value(0), this, &DocFrameForm::btnAddOldClick)->setEnabled(btnAddOld->isEnabled());
    const bool lines = gridLines->rowCount() > 0;
    m.addAction(items.value(1), this, &DocFrameForm::btnModiClick)->setEnabled(lines);
    m.addAction(items.value(2), this, &DocFrameForm::btnDelClick)->setEnabled(lines);
    // A menu of three items has no print sub-menu.
    if (items.size() > 3) {
        QMenu* sub = m.addMenu(items.value(3));
        sub->addAction(items.value(4), this, [this] { printDraft(false); });
        sub->addAction(items.value(5), this, [this] { printDraft(true); });
        sub->setEnabled(lines && !session_.settings.cs_bcqdy());
    }
    if (captions_.barcodePanelToggle) {
        if (captions_.panelItemSetApart)
            m.addSeparator();
        m.addAction(actTogglePanel);
        if (captions_.panelItemFollowsAdd)
            actTogglePanel->setEnabled(btnAddOld->isEnabled());
    }
}

} // namespace kav
