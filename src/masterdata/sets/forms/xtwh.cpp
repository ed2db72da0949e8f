/*
 * Builds three modal windows and carries out their buttons. The maintenance panel draws its
 * buttons from the maintenanceButtons() table; a click goes by name back to that table, through
 * maintenanceRefusal(), and then to the form registry. The tip window keeps no tip state of its
 * own: it hands the state of its check box to a TipOfTheDay object at each step and shows the text
 * that comes back. The contact page is filled once, from productInfo(), when it is constructed.
 */
#include "masterdata/sets/forms/xtwh.h"

#include "core/product_info.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/sets/maintenance_panel.h"
#include "masterdata/sets/forms/maintenance_pictures.h"
#include "widgets/form_registry.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace kav {

// ------------------------------------------------------- maintenance panel

TF_Xtwh::TF_Xtwh(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("系统维护"));
    auto* grid = new QGridLayout(this);
    // Counts the buttons placed, three to a row: the fourth has n = 3 and lands in row 1, column
    // 0.
    int n = 0;
    for (const MaintenanceButton& m : maintenanceButtons()) {
        auto* b = new QToolButton(this);
        b->setObjectName(m.button);
        b->setText(m.caption);
        b->setIcon(maintenanceIcon(m.button));
        b->setIconSize(kMaintenanceIconSize);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(120, 72);
        buttons.insert(m.button, b);
        // The click handler outlives this pass of the loop, so it captures its own copy of the
        // name.
        const QString name = m.button;
        connect(b, &QToolButton::clicked, this, [this, name] { buttonClick(name); });
        grid->addWidget(b, n / 3, n % 3);
        ++n;
    }
}

// Looks the button up again at each click, so the right is judged at that moment and not when the
// panel was built. An unknown name does nothing; a refusal or a form the registry does not supply
// ends in a message.
void TF_Xtwh::buttonClick(const QString& name)
{
    const MaintenanceButton* m = findMaintenanceButton(name);
    if (!m)
        return;
    const QString refusal = maintenanceRefusal(session_, *m);
    if (!refusal.isEmpty()) {
        prompt_->info(refusal);
        return;
    }
    // The pointer owns the form for this one click and deletes it once exec() has returned, so
    // closed forms do not pile up under the panel.
    std::unique_ptr<QDialog> form(FormRegistry::instance().create(m->form, session_, this));
    if (!form) {
        prompt_->info(QStringLiteral("此功能尚未提供"));
        return;
    }
    form->exec();
}

// ------------------------------------------------------------ tip of the day

TF_Mryt::TF_Mryt(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session)
{
    setWindowTitle(QStringLiteral("每日一贴"));
    auto* group = new QGroupBox(QStringLiteral("操作提示"));
    lMsg = new QLabel;
    lMsg->setWordWrap(true);
    // With the width fixed and word wrap on, a long tip grows downwards instead of widening the
    // window.
    lMsg->setFixedWidth(290);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* g = new QVBoxLayout(group);
    g->addWidget(lMsg, 1);
    chkDisp = new QCheckBox(QStringLiteral("启动时显示"));
    btnPrev = button(QStringLiteral("上一贴"), [this] { btnPrevClick(); });
    btnNext = button(QStringLiteral("下一贴"), [this] { btnNextClick(); });
    btnExit = button(QStringLiteral("退出"), [this] { btnExitClick(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkDisp);
    bottom->addStretch();
    bottom->addWidget(btnPrev);
    bottom->addWidget(btnNext);
    bottom->addWidget(btnExit);
    picture = new QLabel;
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(tipPicture());
    picture->setFixedSize(kTipPictureSize);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(group, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(440, 240);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the operator's switch of 启动时显示, not yet stored.
void TF_Mryt::FormActivate()
{
    lMsg->clear();
    // The box has to be set before open() is called, because the next line passes its state on.
    chkDisp->setChecked(logic_.showAtStart());
    lMsg->setText(logic_.open(chkDisp->isChecked()));
}

// Like btnNextClick(), passes the box as it stands now, so a switch made since the last tip goes
// along with the step.
void TF_Mryt::btnPrevClick()
{
    lMsg->setText(logic_.prev(chkDisp->isChecked()));
}

void TF_Mryt::btnNextClick()
{
    lMsg->setText(logic_.next(chkDisp->isChecked()));
}

// Both 退出 and Esc come here. The state of the box is handed over before accept() closes the
// window; closing first would let a caller carry on before it was passed.
void TF_Mryt::btnExitClick()
{
    logic_.exit(chkDisp->isChecked());
    accept();
}

// -------------------------------------------------------------- contact page

TF_Lxwm::TF_Lxwm(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("联系我们"));
    const ProductInfo& p = productInfo();
    auto* code = new QLabel(QStringLiteral("微信扫描咨询"));
    code->setAlignment(Qt::AlignCenter);
    code->setFrameShape(QFrame::Box);
    code->setMinimumSize(140, 140);
    auto* title = new QLabel(p.productBrand + QStringLiteral("电脑Qomiva管理系统 ") + p.productVersion);
    // A changed copy of the label's font: nothing shows until setFont() puts it back.
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    title->setFont(f);
    memo = new QTextEdit;
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("公司：") + p.productCompany + QStringLiteral("\n电话：") + p.productPhone
        + QStringLiteral("\n网站：") + p.productSite + QStringLiteral("\n\n使用中遇到问题，欢迎来电或扫码咨询。"));
    // Captures nothing and asks productInfo() again at the click, so it does not depend on the
    // constructor's local reference.
    btnSite = button(QStringLiteral("官方网站"), [] { QDesktopServices::openUrl(QUrl(productInfo().productSite)); });
    btnClose = button(QStringLiteral("关闭(Esc)"), [this] { reject(); });
    auto* right = new QVBoxLayout;
    right->addWidget(title);
    right->addWidget(memo, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(code);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttonRow({ btnSite, btnClose }));
    resize(520, 260);
}

} // namespace kav
