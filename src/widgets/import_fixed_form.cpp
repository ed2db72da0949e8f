/*
 * Leads the operator through an import on two stacked panels: index 0 holds the instructions,
 * index 1 the check list over the staged rows. build() makes both from Setup and Logic, and
 * FormActivate() puts them in their starting state. With readOnImport one button reads and writes
 * in one go; otherwise openWorkbook() reads first and its success enables the next step. Reading
 * and writing are left to the Logic functions, and the grid is refreshed after each of them.
 */
#include "widgets/import_fixed_form.h"

#include "core/figure_rights.h"
#include "core/session.h"
#include "widgets/grid_export.h"
#include "widgets/progress_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace kav {

FixedImportForm::FixedImportForm(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{ }

// Keeps copies of both arguments, since the button and key handlers use them long after the
// constructor is done. logic.staging must not be null and must stay alive as long as the dialog is
// in use: it is dereferenced here and at every FormActivate().
void FixedImportForm::build(const Setup& setup, const Logic& logic)
{
    setup_ = setup;
    logic_ = logic;
    resize(720, 500);
    pages = new QStackedWidget;

    auto* intro = new QWidget;
    introLayout = new QVBoxLayout(intro);
    auto* head = new QLabel(QStringLiteral("第一步：准备导入数据"));
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    introLayout->addWidget(head);
    auto* text = new QLabel(setup.instructions);
    text->setWordWrap(true);
    introLayout->addWidget(text);
    link = new TemplateLink(session_.programDir(), setup.templateName);
    link->setHoverColours(setup.linkHover);
    introLayout->addWidget(link);
    introLayout->addStretch();
    // The hints stand on both panels.
    auto hints = [&setup]() -> QLabel* {
        // A widget can stand in only one layout, so each call makes a label of its own; null when
        // there are no hints.
        if (setup.hints.isEmpty())
            return nullptr;
        auto* l = new QLabel(setup.hints.join(QLatin1Char('\n')));
        l->setStyleSheet(QStringLiteral("color: #c00000"));
        return l;
    };
    if (QLabel* h = hints())
        introLayout->addWidget(h);
    btnNext = new QPushButton(QStringLiteral("下一步(&N)"));
    auto* btnCancel1 = new QPushButton(QStringLiteral("取消(Esc)"));
    auto* introPage = new QWidget;
    auto* ip = new QVBoxLayout(introPage);
    ip->addWidget(intro, 1);
    // With readOnImport btnOpen stays null, which the F2 key tests before using it.
    if (setup.readOnImport) {
        ip->addLayout(buttonRow({ btnNext, btnCancel1 }));
    } else {
        btnOpen = new QPushButton(QStringLiteral("打开文件(F2)"));
        ip->addLayout(buttonRow({ btnOpen, btnNext, btnCancel1 }));
        connect(btnOpen, &QPushButton::clicked, this, &FixedImportForm::btnOpenClick);
    }
    pages->addWidget(introPage);

    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    if (!setup.listTitle.isEmpty()) {
        auto* title = new QLabel(setup.listTitle);
        title->setFont(f);
        lv->addWidget(title);
    }
    // A figure the operator may not see (a price the checks looked up) has
    // no column in the check list.
    std::vector<StagingColumn> columns;
    const FigureRights rights = figureRights(session_);
    // A column that names no figure passes without asking the rights. The filter works on a local
    // copy, so setup_.columns keeps the full set.
    for (const StagingColumn& c : setup.columns)
        if (c.figure.isEmpty() || rights.maySee(c.figure, priceBasis()))
            columns.push_back(c);
    grid = new ExcelStagingView(*logic.staging, columns);
    if (setup.rowNumbers) {
        grid->view()->verticalHeader()->show();
        grid->view()->verticalHeader()->setFixedWidth(30);
    }
    lv->addWidget(grid, 1);
    if (QLabel* h = hints())
        lv->addWidget(h);
    btnBack = new QPushButton(QStringLiteral("上一步(&P)"));
    btnImport = new QPushButton(setup.readOnImport ? QStringLiteral("打开并导入(F5)") : QStringLiteral("导入(F5)"));
    auto* btnCancel2 = new QPushButton(QStringLiteral("取消(Esc)"));
    lv->addLayout(buttonRow({ btnBack, btnImport, btnCancel2 }));
    pages->addWidget(list);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    connect(btnNext, &QPushButton::clicked, this, &FixedImportForm::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &FixedImportForm::btnBackClick);
    connect(btnImport, &QPushButton::clicked, this, &FixedImportForm::btnImportClick);
    connect(btnCancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel2, &QPushButton::clicked, this, &QDialog::reject);
}

// The starting state, also used by btnBackClick() when going back discards the rows. Staging is
// cleared before the refresh so that the grid shows the empty list.
void FixedImportForm::FormActivate()
{
    pages->setCurrentIndex(0);
    logic_.staging->clear();
    grid->refresh();
    // Reading first: "下一步" waits for a workbook.
    btnNext->setEnabled(setup_.readOnImport);
}

// The step-key settings are tested in order, so noStepKeys wins when stepKeysAlways is set as
// well. A key that belongs to the form returns true even when its step does not apply, such as P
// on the first panel.
bool FixedImportForm::extraKey(QKeyEvent* e)
{
    if (setup_.noStepKeys && (e->key() == Qt::Key_N || e->key() == Qt::Key_P))
        return false;
    if (setup_.stepKeysAlways && (e->key() == Qt::Key_N || e->key() == Qt::Key_P)) {
        // Whatever shift key is held, and "下一步" even before a workbook was read.
        if (e->key() == Qt::Key_N && pages->currentIndex() == 0)
            btnNextClick();
        else if (e->key() == Qt::Key_P && pages->currentIndex() == 1)
            btnBackClick();
        return true;
    }
    // Stands after the stepKeysAlways branch, which has to accept Shift+N; F2 needs to be
    // unmodified under every setting.
    if (e->modifiers() != Qt::NoModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_F2:
        if (btnOpen)
            btnOpenClick();
        return true;
    case Qt::Key_N:
        // A direct call to btnNextClick() does not look at the button's state, so the key has to
        // test it here.
        if (pages->currentIndex() == 0 && btnNext->isEnabled())
            btnNextClick();
        return true;
    case Qt::Key_P:
        if (pages->currentIndex() == 1)
            btnBackClick();
        return true;
    default:
        return false;
    }
}

void FixedImportForm::btnOpenClick()
{
    // Refreshed at once, because a cancelled file choice skips openWorkbook() and the refresh in
    // it.
    if (logic_.beforeOpen) {
        logic_.beforeOpen();
        grid->refresh();
    }
    const QString path = chooseWorkbookToOpen(this);
    if (!path.isEmpty())
        openWorkbook(path);
}

bool FixedImportForm::readWorkbook(const QString& path)
{
    // Local to this call, so the progress window is gone before importWorkbook() opens its own for
    // the writing.
    ProgressDialog progress(this, true);
    return logic_.read(path, &progress);
}

bool FixedImportForm::openWorkbook(const QString& path)
{
    const bool ok = readWorkbook(path);
    grid->refresh();
    // A reading that fails takes "下一步" away also after an earlier workbook
    // was read: the next step would show, and 导入 write, the rows the failed
    // workbook left staged before the cell that stopped it, reported with
    // the counts of the workbook read before.
    btnNext->setEnabled(ok);
    return ok;
}

void FixedImportForm::btnNextClick()
{
    grid->refresh();
    pages->setCurrentIndex(1);
}

void FixedImportForm::btnBackClick()
{
    // The rows stay staged, yet without readOnImport the button is disabled until a workbook is
    // read again; under stepKeysAlways the N key still leads back to the kept rows.
    if (setup_.backKeepsRows) {
        pages->setCurrentIndex(0);
        btnNext->setEnabled(setup_.readOnImport);
        return;
    }
    // Back at the start nothing read counts any more.
    FormActivate();
}

void FixedImportForm::btnImportClick()
{
    // Without readOnImport the rows are already staged, so no path is passed. Otherwise a
    // cancelled file choice ends the command with nothing read or written.
    if (!setup_.readOnImport) {
        importWorkbook();
        return;
    }
    const QString path = chooseWorkbookToOpen(this);
    if (!path.isEmpty())
        importWorkbook(path);
}

void FixedImportForm::importWorkbook(const QString& path)
{
    // The check list is brought up before the reading, so a failed read leaves the operator in
    // front of whatever was staged, and the return keeps those rows from being written.
    if (setup_.readOnImport) {
        pages->setCurrentIndex(1);
        if (!readWorkbook(path)) {
            grid->refresh();
            return;
        }
    }
    ProgressDialog progress(this);
    const auto summary = logic_.import(&progress);
    grid->refresh();
    // An empty optional keeps the dialog open on the refreshed list. Any summary, whatever its
    // counts, closes it if closeAfterImport is set.
    if (summary && setup_.closeAfterImport)
        accept();
}

} // namespace kav
