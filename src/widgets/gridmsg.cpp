/*
 * Takes a list's column layout through two steps that share one flag, session.gridLayoutOk. The
 * flag is "1" once the hint dialog has been confirmed, and the menu caption and command both read
 * it, so the same menu item first shows the hint and afterwards saves. Loading a layout, showing
 * the hint and saving all clear it, which puts the item back at its first step. The flag belongs
 * to the session rather than to one list.
 */
#include "widgets/gridmsg.h"

#include "core/prompt.h"
#include "core/session.h"
#include "widgets/data_grid.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace kav {

TF_GridMsg::TF_GridMsg(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("操作提示："), this));
    lay->addWidget(new QLabel(QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"), this));
    lay->addWidget(new QLabel(QStringLiteral("可以使用鼠标移动列的位置。"), this));
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("调整结束后使用"), this));
    auto* right = new QLabel(QStringLiteral("鼠标右键"), this);
    right->setStyleSheet(QStringLiteral("color: blue;"));
    line->addWidget(right);
    line->addWidget(new QLabel(QStringLiteral("保存调整的结果。"), this));
    line->addStretch();
    lay->addLayout(line);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_GridMsg::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_GridMsg::btnCancelClick);
}

// The dialog is kept between uses, so the font size is taken from the settings at each showing.
// Clearing the flag here means that leaving with Esc or 退出 counts as not confirmed, even after an
// earlier OK.
void TF_GridMsg::showEvent(QShowEvent* e)
{
    QFont f = font();
    f.setPointSize(session_.settings.formFontSize);
    setFont(f);
    session_.gridLayoutOk.clear();
    QDialog::showEvent(e);
}

void TF_GridMsg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(e); // Esc rejects
}

void TF_GridMsg::btnOKClick()
{
    session_.gridLayoutOk = QStringLiteral("1");
    accept();
}

void TF_GridMsg::btnCancelClick()
{
    reject();
}

QString gridLayoutPath(const Session& session, const QString& name)
{
    // The name becomes part of a path, so separators, dots and the empty name are refused:
    // "stock_1" gives Layout/stock_1.ini under the program directory, "a/b" gives an empty path,
    // which loading and saving take as nothing to do.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plain.match(name).hasMatch())
        return QString();
    return QDir(session.programDir()).filePath(QStringLiteral("Layout/") + name + QStringLiteral(".ini"));
}

void loadGridLayout(Session& session, const QString& name, DataGrid& grid)
{
    // Cleared before the early returns, so a list without a stored layout also starts at the hint.
    session.gridLayoutOk.clear();
    const QString path = gridLayoutPath(session, name);
    if (path.isEmpty())
        return;
    const GridLayoutState state = GridLayoutState::load(path);
    if (state.empty())
        return;
    grid.setAutoColumnWidths(false);
    grid.applyLayout(state);
}

TF_GridMsg& gridMsg(Session& session)
{
    // Made on first use and kept for every list after it. It belongs to no
    // window, so closing the list that first asked for it leaves it alive.
    static QPointer<TF_GridMsg> kept;
    // The dialog holds a reference to its session and cannot serve another one. Deleting it sets
    // the QPointer to null, so the next test makes a new dialog.
    if (kept && &kept->session() != &session)
        delete kept.data();
    if (!kept)
        kept = new TF_GridMsg(session);
    return *kept;
}

void showGridMsg(Session& session, DataGrid& grid, QWidget* /*parent*/)
{
    // Blocks until the dialog closes. The result is not needed, because btnOKClick has recorded
    // the confirmation in the flag; automatic widths go off after a cancel too.
    gridMsg(session).exec();
    grid.setAutoColumnWidths(false);
}

void saveGridLayout(Session& session, const QString& name, DataGrid& grid, Prompt& prompt)
{
    const QString path = gridLayoutPath(session, name);
    // Cleared whatever the outcome, so after a failed write the menu item shows the hint again
    // before it saves.
    session.gridLayoutOk.clear();
    if (path.isEmpty())
        return;
    // A layout that could not be written is not reported as saved: "布局调整成功！"
    // over a file that was never written tells the operator his columns are
    // kept, and the next opening of the list brings back the old layout.
    if (!grid.layoutState().save(path)) {
        prompt.warn(QStringLiteral("布局保存失败，请检查程序目录下的Layout文件夹是否可写！"));
        return;
    }
    prompt.info(QStringLiteral("布局调整成功！"));
}

QString gridLayoutCaption(const Session& session)
{
    return session.gridLayoutOk == QLatin1String("1") ? QStringLiteral("保存当前列表布局(&B)")
                                                      : QStringLiteral("定义列表布局(&B)");
}

void runGridLayoutCommand(Session& session, const QString& name, DataGrid& grid, Prompt& prompt, QWidget* parent)
{
    if (session.gridLayoutOk == QLatin1String("1"))
        saveGridLayout(session, name, grid, prompt);
    else
        showGridMsg(session, grid, parent);
}

} // namespace kav
