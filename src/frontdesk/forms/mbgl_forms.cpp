/*
 * Template management in three windows: the list with the lines of the current template below it,
 * a dialog for a template's name, note and flags, and an editor for its lines. The list opens the
 * editor by template number. The editor changes its lines through a buffer and, on saving, opens
 * the header dialog with its own save as the lines step, so one OK covers header and lines.
 * Changes to an existing header carry the row as it was shown, and a refusal as stale makes the
 * window read again or close.
 */
#include "frontdesk/forms/mbgl_forms.h"

#include "core/prompt.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "frontdesk/forms/bxsm_forms.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "frontdesk/forms/pz_grid.h"
#include "masterdata/forms/list_print.h"
#include "widgets/column_length.h"
#include "widgets/data_grid.h"
#include "widgets/grid_export.h"
#include "widgets/grid_shown.h"
#include "widgets/memo_box.h"
#include "widgets/search_text_validator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kav {

namespace {

// Shows a tick for a nonzero number. 0, null and text that is no number all convert to 0 and leave
// the cell blank.
CellFormat flag()
{
    return [](const QVariant& v) { return v.toInt() != 0 ? QStringLiteral("√") : QString(); };
}

} // namespace

TF_Mbgl::TF_Mbgl(Session& session, QWidget* parent, Prompt* prompt)
    : SheetListWindow(session, parent, prompt,
        { QStringLiteral("TF_Mbgl"), QStringLiteral("模板配置管理"), QStringLiteral("输入模板信息查询："),
            QStringLiteral("单据的详细信息：") })
    , logic_(session, *prompt_)
{
    cxGrid11View->setColumns(
        { GridColumn(QStringLiteral("gl_djh"), QStringLiteral("模板编号"), 110).count(QStringLiteral("模板数：")),
            GridColumn(QStringLiteral("mb_rq"), QStringLiteral("创建日期"), 90),
            GridColumn(QStringLiteral("mb_name"), QStringLiteral("模板名称"), 180),
            GridColumn(QStringLiteral("mb_hjje"), QStringLiteral("配件总金额"), 100).formatted(moneyFormat()).sum(),
            GridColumn(QStringLiteral("mb_gy"), QStringLiteral("公用模板"), 60).formatted(flag()),
            GridColumn(QStringLiteral("mb_mr"), QStringLiteral("默认模板"), 60).formatted(flag()),
            GridColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80),
            GridColumn(QStringLiteral("mb_note"), QStringLiteral("备注"), 200) });
    cxGrid12View->setColumns({ GridColumn(QStringLiteral("gl_djh"), QStringLiteral("模板编号"), 110).count(),
        GridColumn(QStringLiteral("gc_name"), QStringLiteral("分类名称"), 90),
        GridColumn(QStringLiteral("g_sn"), QStringLiteral("配件编号"), 90),
        GridColumn(QStringLiteral("g_name"), QStringLiteral("配件名称"), 180),
        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("mb_dj"), QStringLiteral("单价"), 80),
        GridColumn(QStringLiteral("mb_sl"), QStringLiteral("数量"), 60).sum(),
        GridColumn(QStringLiteral("mb_zje"), QStringLiteral("总金额"), 90).sum(),
        GridColumn(QStringLiteral("bx_mc"), QStringLiteral("保修说明"), 140) });

    layOut({ button(QStringLiteral("选择该模板(F5)"), [this] { btnSeleClick(); }),
        button(QStringLiteral("增加"), [this] { btnAddClick(); }),
        button(QStringLiteral("修改"), [this] { btnModiClick(); }),
        button(QStringLiteral("删除"), [this] { btnDeleClick(); }),
        button(QStringLiteral("预览"), [this] { btnPreviewClick(); }),
        button(QStringLiteral("导入"), [this] { btnSeleClick(); }),
        button(QStringLiteral("导出"), [this] { btnExportClick(); }),
        button(QStringLiteral("退出"), [this] { reject(); }) });

    // Adds a menu entry and returns its action, so that the entries whose caption or state changes
    // can be kept for prepareMenu.
    auto item = [this](const QString& text, std::function<void()> f) {
        QAction* a = popup->addAction(text);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    item(QStringLiteral("预览模板(&R)"), [this] { btnPreviewClick(); });
    item(QStringLiteral("模板导入(&S)"), [this] { btnSeleClick(); });
    popup->addSeparator();
    item(QStringLiteral("复制模板(&T)"), [this] { copyClick(); });
    actPaste = item(QStringLiteral("粘贴模板(&U)"), [this] { pasteClick(); });
    // Turned as the menu offered, or refused because another PC changed the
    // template meanwhile: the list is read again.
    actGy = item(QStringLiteral("设为公共模板(&V)"), [this] {
        // The header goes along as the list shows it, because the caption offered (set or cancel)
        // was worked out from that same row.
        logic_.togglePublic(currentHeader());
        cxGrid11View->reload();
    });
    actMr = item(QStringLiteral("设为默认模板(&W)"), [this] {
        logic_.toggleDefault(currentHeader());
        cxGrid11View->reload();
    });
    popup->addSeparator();
    item(QStringLiteral("新建模板(&X)"), [this] { btnAddClick(); });
    item(QStringLiteral("修改模板(&Y)"), [this] { btnModiClick(); });
    item(QStringLiteral("删除模板(&Z)"), [this] { btnDeleClick(); });
    connect(cxGrid11View, &DataGrid::activated, this, &TF_Mbgl::btnSeleClick);
}

void TF_Mbgl::FormActivate()
{
    // An empty copiedMbDjh is what marks "nothing copied" for both the menu and pasteClick, so
    // clearing it is enough to drop a copy; copied_ is not looked at without it.
    copiedMbDjh.clear();
    copiedMbName.clear();
    SheetListWindow::FormActivate();
}

SqlQuery TF_Mbgl::listQuery(const QDate& from, const QDate& to, const QString& key) const
{
    return logic_.listQuery(from, to, key);
}

// Text of a field in the current template, or an empty string when the list has no rows, so
// callers can use it without testing first.
QString TF_Mbgl::current(const char* field) const
{
    return cxGrid11View->rowCount() == 0 ? QString() : cxGrid11View->currentText(QString::fromUtf8(field));
}

// A snapshot of the compared columns as they stand in the grid, not a new read from the database;
// that is what lets the logic notice a change made on another PC.
ShownRow TF_Mbgl::currentHeader() const
{
    return currentShown(*cxGrid11View, QStringLiteral("qmv_pzmb"), TemplateManager::kColumns);
}

void TF_Mbgl::showLines()
{
    if (cxGrid11View->rowCount() == 0) {
        khmsg->clear();
        // The condition is never true, so the lower grid is emptied of the previous template's
        // lines while still having a valid query.
        cxGrid12View->setQuery(QStringLiteral("select * from qmv_pzmbnr where 1>2"));
        return;
    }
    khmsg->setText(current("gl_djh") + QLatin1Char(' ') + current("mb_name"));
    const SqlQuery q = TemplateManager::linesQuery(current("gl_djh"));
    cxGrid12View->setQuery(q.sql, q.params);
}

// The captions follow the current row: a template whose mb_gy is 1 is offered the entry that
// cancels it, one with 0 the entry that sets it.
void TF_Mbgl::prepareMenu()
{
    actPaste->setEnabled(!copiedMbDjh.isEmpty());
    actGy->setText(
        isTrueValue(current("mb_gy")) ? QStringLiteral("取消公共模板(&V)") : QStringLiteral("设为公共模板(&V)"));
    actMr->setText(
        isTrueValue(current("mb_mr")) ? QStringLiteral("取消默认模板(&W)") : QStringLiteral("设为默认模板(&W)"));
    // The built-in template cannot be made or unmade the default from this menu.
    actMr->setEnabled(current("gl_djh") != TemplateManager::kBuiltIn);
}

void TF_Mbgl::btnSeleClick()
{
    if (cxGrid11View->rowCount() == 0 || !logic_.confirmImport())
        return;
    // Number and header row are both taken from the grid before accept, and only after the
    // operator confirmed; a declined question leaves them as they were.
    chosen_ = current("gl_djh");
    chosenShown_ = currentHeader();
    accept();
}

void TF_Mbgl::btnAddClick()
{
    TF_Mbgl_Add d(session_, this, prompt_);
    d.exec();
    btnSearchClick();
}

void TF_Mbgl::btnModiClick()
{
    if (cxGrid11View->rowCount() == 0)
        return;
    // Kept from before the editor runs, since the search below rereads the list and the current
    // row may then be another one.
    const QString number = current("gl_djh");
    TF_Mbgl_Modi d(session_, number, this, prompt_);
    d.exec();
    // The list read again stays on the template modified (its lines below).
    btnSearchClick();
    cxGrid11View->locate(QStringLiteral("gl_djh"), number);
}

void TF_Mbgl::btnDeleClick()
{
    if (cxGrid11View->rowCount() == 0)
        return;
    // A removal that failed for another reason than a stale row leaves the list and its position
    // untouched.
    if (!logic_.remove(currentHeader())) {
        // Refused because another PC changed or deleted it: read again.
        if (logic_.refusedAsStale())
            btnSearchClick();
        return;
    }
    // The template leaves the list and the one that followed it becomes
    // current (the one before it when it was the last).
    const int row = cxGrid11View->currentRow();
    cxGrid11View->reload();
    // Example: with five templates and row 4 (the last) removed, four remain and min(4, 3) selects
    // row 3. With row 1 removed, min(1, 3) stays on 1, now the template that followed.
    if (cxGrid11View->rowCount() > 0)
        cxGrid11View->setCurrentRow(std::min(row, cxGrid11View->rowCount() - 1));
    // Called even when the list has become empty, where it clears the caption and the lines of the
    // template just removed.
    showLines();
}

void TF_Mbgl::btnPreviewClick()
{
    if (cxGrid11View->rowCount() == 0)
        return;
    const QString djh = current("gl_djh");
    previewListReport(session_, *prompt_, this, QStringLiteral("pzmb.fr3"), logic_.printRows(djh),
        logic_.printVariables(djh, session_.dlg.curKhSn));
}

void TF_Mbgl::btnExportClick()
{
    // Exports the lines of the current template, not the list of templates.
    exportGridDialog(*cxGrid12View, *prompt_, this, WorkbookKinds::XlsOnly);
}

// Only remembers the template; nothing is written before the paste. On an empty list the number
// comes out empty, so the paste entry stays disabled.
void TF_Mbgl::copyClick()
{
    copiedMbDjh = current("gl_djh");
    copiedMbName = current("mb_name");
    copied_ = currentHeader();
}

// The copy is used up by one paste: another paste needs a new copy first. The list is then
// searched again so that it shows the result.
void TF_Mbgl::pasteClick()
{
    if (cxGrid11View->rowCount() == 0 || copiedMbDjh.isEmpty())
        return;
    logic_.paste(copied_);
    copiedMbDjh.clear();
    copiedMbName.clear();
    copied_ = {};
    btnSearchClick();
}

// ---------------------------------------------------------------- header

TF_Mbgl_Add::TF_Mbgl_Add(Session& session, QWidget* parent, Prompt* prompt, const QString& djh)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , djh_(djh)
    , existing_(!djh.isEmpty())
{
    setObjectName(existing_ ? QStringLiteral("TF_Mbgl_Modi2") : QStringLiteral("TF_Mbgl_Add"));
    setWindowTitle(QStringLiteral("配置单模板保存设置"));
    tname = columnEdit(QStringLiteral("qmv_pzmb.mb_name"), 100);
    tnote = new QPlainTextEdit(this);
    limitMemo(tnote, 200);
    holdColumn(tnote, { QStringLiteral("qmv_pzmb.mb_note") });
    // The template's note swallows the characters that upset a search, as
    // every note box of the front desk does; its name takes every character.
    refuseSearchCharsInMemo(tnote);
    chkGy = new QCheckBox(QStringLiteral("设置该模板为公用模板"), this);
    chkMr = new QCheckBox(QStringLiteral("设置为当前操作员的默认模板"), this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(QStringLiteral("模板名称：")));
    lay->addWidget(tname);
    lay->addWidget(label(QStringLiteral("模板说明：")));
    lay->addWidget(tnote, 1);
    lay->addWidget(chkGy);
    lay->addWidget(chkMr);
    lay->addWidget(label(QStringLiteral("说明：\n1、所有操作员登录后都可以看到的模板，称为公用模板。\n"
                                        "2、该操作员登录系统后，自己设置的默认模板将自动导入主窗口。")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOkClick(); }),
        button(QStringLiteral("取消(Esc)"), [this] { reject(); }) }));
    // The comparison row is read before the fields shown. Should another PC save between the two
    // reads, shown_ is the older state, so the difference can still be noticed when saving.
    if (existing_)
        shown_ = TemplateManager::headerRow(session_, djh);
    const TemplateHeader h = existing_ ? logic_.header(djh) : TemplateHeader {};
    tname->setText(h.name);
    tnote->setPlainText(h.note);
    chkGy->setChecked(h.gy);
    chkMr->setChecked(h.mr);
    setFixedSize(420, 360);
}

void TF_Mbgl_Add::btnOkClick()
{
    // The values are matched to the fields of TemplateHeader by position: name, note, public flag,
    // default flag. Reordering that struct would silently swap the two flags here.
    const TemplateHeader h { tname->text(), tnote->toPlainText(), chkGy->isChecked(), chkMr->isChecked() };
    if (existing_) {
        // lines_ is the step given through setLinesStep; it is handed over with the header so that
        // one OK covers both. A refusal that is not stale keeps the dialog open with what was
        // typed.
        if (logic_.modify(shown_, h, lines_))
            accept();
        else if (logic_.refusedAsStale())
            reject(); // the caller reads the template again
        return;
    }
    // An empty number means nothing was added. The dialog then stays open, and since existing_ is
    // still false, the next OK tries to add again.
    djh_ = logic_.add(h, lines_);
    if (!djh_.isEmpty())
        accept();
}

// ---------------------------------------------------------------- editor

TF_Mbgl_Modi::TF_Mbgl_Modi(Session& session, const QString& djh, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_, djh)
{
    setObjectName(QStringLiteral("TF_Mbgl_Modi"));
    setWindowTitle(QStringLiteral("模板修改"));
    lname = new QLabel(this);
    ltotal = new QLabel(this);
    auto* info = new QHBoxLayout;
    info->addWidget(label(QStringLiteral("模板编号：") + djh));
    info->addWidget(label(QStringLiteral("模板名称：")));
    info->addWidget(lname);
    info->addWidget(label(QStringLiteral("模板总金额：")));
    info->addWidget(ltotal);
    info->addStretch(1);
    cxGrid1View = new DataGrid(session.db(), this);
    setupConfigGrid(
        cxGrid1View, session_, { QStringLiteral("记录数："), true, false, false },
        [this](int row, const QString& field, const QString& text) {
            const qint64 id = cxGrid1View->value(row, QStringLiteral("id")).toLongLong();
            if (field == QLatin1String("pz_dj"))
                logic_.buffer().setPrice(id, text.toDouble());
            else if (field == QLatin1String("pz_sl"))
                logic_.buffer().setQuantity(id, text.toDouble());
            else if (text != ConfigBuffer::kAddNoteItem)
                logic_.buffer().setNote(id, text);
            else {
                // The drop-down item is no note but opens the notes list for this line. When that
                // is accepted, the list has already written the chosen note into the line, so
                // nothing is left to store here.
                TF_Bxsm d(session_, id, this, prompt_);
                if (d.exec() != QDialog::Accepted)
                    logic_.buffer().setNote(id, text);
            }
            return true;
        },
        [this] { choosePartClick(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(buttonRow({ button(QStringLiteral("增加"), [this] { btnAddClick(); }),
        button(QStringLiteral("删除"), [this] { btnDeleClick(); }),
        button(QStringLiteral("保存"), [this] { btnSaveClick(); }),
        button(QStringLiteral("预览"), [this] { btnPreviewClick(); }),
        button(
            QStringLiteral("导出"), [this] { exportGridDialog(*cxGrid1View, *prompt_, this, WorkbookKinds::XlsOnly); }),
        button(QStringLiteral("向上"), [this] { btnMoveClick(true); }),
        button(QStringLiteral("向下"), [this] { btnMoveClick(false); }),
        button(QStringLiteral("退出"), [this] { reject(); }) }));
    lay->addLayout(info);
    lay->addWidget(cxGrid1View, 1);
    resize(960, 560);
}

void TF_Mbgl_Modi::FormActivate()
{
    // Adds the maximized flag to the window's present state instead of replacing it.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (!openTemplate())
        reject(); // deleted on another PC since the list showed it
}

// Fills the window from the stored template, both when it is shown and after a save refused as
// stale. The total is the stored one: reload does not touch it, so it stays as it is while lines
// are edited. The grid is queried even when opening failed; the callers close the window on false.
bool TF_Mbgl_Modi::openTemplate()
{
    lname->setText(logic_.name());
    ltotal->setText(logic_.storedTotal());
    const bool opened = logic_.open();
    reload();
    return opened;
}

void TF_Mbgl_Modi::reload()
{
    const SqlQuery q = logic_.gridQuery();
    cxGrid1View->setQuery(q.sql, q.params);
}

// Id of the current line, or 0 when the grid is empty; the callers take 0 as "nothing to do".
qint64 TF_Mbgl_Modi::currentLine() const
{
    return cxGrid1View->rowCount() == 0 ? 0 : cxGrid1View->currentValue(QStringLiteral("id")).toLongLong();
}

void TF_Mbgl_Modi::btnAddClick()
{
    TF_Mbgl_Addpj d(session_, logic_.number(), this, prompt_);
    d.exec();
    reload();
}

void TF_Mbgl_Modi::btnDeleClick()
{
    const qint64 id = currentLine();
    if (id != 0 && logic_.deleteLine(id))
        reload();
}

void TF_Mbgl_Modi::btnMoveClick(bool up)
{
    const qint64 id = currentLine();
    // False from moveSlot leaves the grid as it is, without a needless reload.
    if (id == 0 || !logic_.buffer().moveSlot(logic_.number(), id, up))
        return;
    reload();
    // The line has changed its row, so it is found by id. It stays current, and pressing the
    // button again moves the same line further.
    cxGrid1View->locate(QStringLiteral("id"), id);
}

void TF_Mbgl_Modi::choosePartClick()
{
    const qint64 id = currentLine();
    if (id == 0)
        return;
    TF_Pjxz d(session_, id, this, prompt_);
    d.exec();
    // Read again whether or not a part was chosen, then put back on the same line, as the reload
    // replaces the rows.
    reload();
    cxGrid1View->locate(QStringLiteral("id"), id);
}

void TF_Mbgl_Modi::btnSaveClick()
{
    // A template without lines is not saved: the header dialog does not even open.
    if (logic_.lineCount() == 0)
        return;
    TF_Mbgl_Add header(session_, this, prompt_, logic_.number());
    // The step ignores the number it is given, because logic_ was built for this template. It
    // refers to this editor, which outlives the header dialog since exec returns before the
    // function ends.
    header.setLinesStep([this](const QString&) { return logic_.save(); });
    // If the operator merely cancels the header dialog, and neither side reports a stale template,
    // the editor stays open and its lines are not read again.
    if (header.exec() == QDialog::Accepted) {
        accept();
        return;
    }
    // Another PC saved or deleted the template while it was edited here:
    // the editor reads it again (and closes when it is gone).
    if ((header.refusedAsStale() || logic_.refusedAsStale()) && !openTemplate())
        reject();
}

void TF_Mbgl_Modi::btnPreviewClick()
{
    if (logic_.lineCount() == 0)
        return;
    // The rows come from the editor's own logic, while the variables are asked of a temporary
    // TemplateManager by template number. The list's preview takes both from its manager.
    TemplateManager m(session_, *prompt_);
    previewListReport(session_, *prompt_, this, QStringLiteral("pzmb.fr3"), logic_.printRows(),
        m.printVariables(logic_.number(), session_.dlg.curKhSn));
}

} // namespace kav
