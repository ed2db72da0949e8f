/*
 * Builds the dialog that asks how much data to delete and passes the choice to DataClearing, whose
 * result decides how the window closes.
 */
#include "masterdata/sets/forms/sjql.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kav {

TF_Sjql::TF_Sjql(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    auto* group = new QGroupBox(QStringLiteral("操作方式选择"));
    auto* g = new QVBoxLayout(group);
    for (const char* note : { "提示：", "1：系统初始化将删除所有营业数据；", "2：数据删除后将不可恢复；",
             "3：保留基本信息是指保留商品信息、用户、客户、供货商等基本信息，并将库存清零。" }) {
        auto* l = new QLabel(QString::fromUtf8(note));
        // Long notes wrap inside the box instead of forcing the window wider.
        l->setWordWrap(true);
        g->addWidget(l);
    }
    rSele21 = new QRadioButton(QStringLiteral("保留基本信息"));
    rSele22 = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"));
    // The mode that keeps the basic data is preselected, so confirming without a choice does not
    // delete everything. Both buttons share the group box as parent, which makes Qt keep them
    // exclusive.
    rSele21->setChecked(true);
    g->addWidget(rSele21);
    g->addWidget(rSele22);
    btnOK2 = button(QStringLiteral("确定(F5)"), [this] { btnOK2Click(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttonRow({ btnOK2, btnExit }));
    resize(460, 260);
}

void TF_Sjql::btnOK2Click()
{
    // Only the first button is tested; a third choice would count as DeleteAll until it is handled
    // here.
    const DataClearing::Mode mode
        = rSele21->isChecked() ? DataClearing::Mode::KeepBasic : DataClearing::Mode::DeleteAll;
    // Declined or done, the window closes.
    if (logic_.run(mode))
        accept();
    else
        reject();
}

} // namespace kav
