/*
 * Builds the main window and runs the session around it: login, activation, module windows, timed
 * backups and exit. The caller runs FormShow, then firstActivation, and only then shows the
 * window. Menu buttons switch the stacked panels, while panel buttons carry a ModuleGate that
 * openModule checks before openForm runs the module's dialog. Dialogs leave follow-up requests in
 * session_.dlg, which openModule reads once they have closed. Closing goes through closeEvent,
 * which asks first and then runs the exit steps.
 */
#include "app/main_form.h"

#include "app/help_pages.h"
#include "app/login_form.h"
#include "app/module_gates.h"
#include "app/skin.h"
#include "core/db/db.h"
#include "core/exception_text.h"
#include "core/product_info.h"
#include "core/session.h"
#include "masterdata/sets/backup_service.h"
#include "widgets/form_registry.h"
#include "widgets/qt_prompt.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kav {

namespace {

// The position here is the panel index used by menuBtnClick, buildPanel and layoutPanel. The
// trailing space is for the button only; it is trimmed before the caption is compared with a
// gate's panel.
const QStringList kMenuCaptions
    = { QStringLiteral("入库管理 "), QStringLiteral("出库管理 "), QStringLiteral("库存管理 "),
          QStringLiteral("统计报表 "), QStringLiteral("往来账款 "), QStringLiteral("系统设置 ") };

} // namespace

// Set to "1" once the exit is confirmed and cleared by FormActivate; paintEvent stops drawing the
// tile while it is set.
QString TF_MainForm::mainClosing;

// A prompt passed in is used as it is and stays the caller's; otherwise the window owns a
// QtPrompt. prompt_ is bound from ownPrompt_, so ownPrompt_ must be declared before it in the
// class.
TF_MainForm::TF_MainForm(Session& session, Prompt* prompt, QWidget* parent)
    : QMainWindow(parent)
    , session_(session)
    , ownPrompt_(prompt ? nullptr : std::make_unique<QtPrompt>(this))
    , prompt_(prompt ? *prompt : *ownPrompt_)
    , logic_(session)
{
    setObjectName(QStringLiteral("TF_MainForm"));
    // If the picture cannot be loaded, bg_ stays null and paintEvent leaves the plain background.
    bg_.load(QStringLiteral(":/app/bg"));
    const ProductInfo& p = productInfo();
    setWindowTitle(p.productBrand + QStringLiteral("电脑Qomiva管理系统 ") + p.productVersion);
    // Shown maximised; where the window system does not maximise it, it
    // keeps this size, within the screen (退出系统 at its right end stays
    // in sight on the smallest screen the program is made for, 1024 x 768).
    resize(QSize(1100, 720).boundedTo(screen()->availableGeometry().size()));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("mainCentral"));
    // The window's own background (the tile "bg", paintEvent) shows through.
    central->setStyleSheet(QStringLiteral(
        "QToolButton { min-width: 120px; min-height: 72px; font-size: 14px; border: 1px solid #7aa3d6;"
        " border-radius: 6px; background: #ffffff; }"
        "QToolButton:hover { background: #dcecff; }"));
    auto* root = new QVBoxLayout(central);

    // Top bar.
    auto* top = new QHBoxLayout;
    // The object name is more than a label: findGate looks up the gates of three of these buttons
    // by it further down.
    auto topButton = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, central);
        b->setObjectName(name);
        top->addWidget(b);
        return b;
    };
    btn_Login = topButton(QStringLiteral("btn_Login"), QStringLiteral("重新登录"));
    btn_ModiPwd = topButton(QStringLiteral("btn_ModiPwd"), QStringLiteral("修改密码"));
    btn_Wxgl = topButton(QStringLiteral("btn_Wxgl"), QStringLiteral("维修管理"));
    btn_Qtzj = topButton(QStringLiteral("btn_Qtzj"), QStringLiteral("前台装机"));
    btn_Bqjl = topButton(QStringLiteral("btn_Bqjl"), QStringLiteral("商品管理"));
    top->addStretch();
    btn_Help = topButton(QStringLiteral("btn_Help"), QStringLiteral("入门操作"));
    btn_Spjc = topButton(QStringLiteral("btn_Spjc"), QStringLiteral("视频教程"));
    btn_Lxwm = topButton(QStringLiteral("btn_Lxwm"), QStringLiteral("联系我们"));
    btn_Tcxt = topButton(QStringLiteral("btn_Tcxt"), QStringLiteral("退出系统"));
    root->addLayout(top);

    // Left menu bar and the six panels.
    auto* body = new QHBoxLayout;
    auto* menu = new QVBoxLayout;
    panels = new QStackedWidget(central);
    for (int i = 0; i < kMenuCaptions.size(); ++i) {
        auto* b = new QPushButton(kMenuCaptions[i], central);
        b->setObjectName(QStringLiteral("menu%1_btn").arg(i + 1));
        b->setMinimumHeight(44);
        menu->addWidget(b);
        // The index is captured by value, since the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, i] { menuBtnClick(i); });
        panels->addWidget(buildPanel(i, kMenuCaptions[i].trimmed()));
    }
    menu->addStretch();
    body->addLayout(menu);
    body->addWidget(panels, 1);
    root->addLayout(body, 1);
    setCentralWidget(central);

    RzStatusPane_Rj = new QLabel(p.productBrand + QStringLiteral("软件"), this);
    RzStatusPane_Admin = new QLabel(this);
    RzStatusPane_LoginTime = new QLabel(this);
    RzStatusPane_Others = new QLabel(this);
    RzStatusPane_Btns = new QLabel(this);
    RzStatusPane_Rj->setObjectName(QStringLiteral("RzStatusPane_Rj"));
    RzStatusPane_Admin->setObjectName(QStringLiteral("RzStatusPane_Admin"));
    RzStatusPane_LoginTime->setObjectName(QStringLiteral("RzStatusPane_LoginTime"));
    RzStatusPane_Others->setObjectName(QStringLiteral("RzStatusPane_Others"));
    RzStatusPane_Btns->setObjectName(QStringLiteral("RzStatusPane_Btns"));
    statusBar()->addWidget(RzStatusPane_Rj);
    statusBar()->addWidget(RzStatusPane_Admin);
    statusBar()->addWidget(RzStatusPane_LoginTime);
    statusBar()->addWidget(RzStatusPane_Others, 1);
    statusBar()->addPermanentWidget(RzStatusPane_Btns);

    Timer1 = new QTimer(this);
    // Fires once after each start; FormShow starts it after the login to open the tips and
    // reminders.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TF_MainForm::Timer1Timer);
    // A repeating timer that stays idle until FormActivate gives it an interval above 0.
    TimerBackUp = new QTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp")); // the backup window restarts it
    connect(TimerBackUp, &QTimer::timeout, this, &TF_MainForm::TimerBackUpTimer);

    connect(btn_Login, &QPushButton::clicked, this, &TF_MainForm::btn_LoginClick);
    connect(btn_ModiPwd, &QPushButton::clicked, this, &TF_MainForm::btn_ModiPwdClick);
    // close() leads to closeEvent, so this button asks for confirmation just as Escape does.
    connect(btn_Tcxt, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_Help, &QPushButton::clicked, this,
        [this] { openProgramPage(prompt_, session_.programDir(), QStringLiteral("readme2.htm")); });
    connect(btn_Spjc, &QPushButton::clicked, this, [this] { openHelpPage(prompt_, QUrl(productInfo().productSite)); });
    connect(btn_Lxwm, &QPushButton::clicked, this, [this] { openForm(QStringLiteral("TF_Lxwm"), false); });
    // The click handler dereferences the gate, so each of these object names must have an entry
    // that findGate can return.
    for (QPushButton* b : { btn_Wxgl, btn_Qtzj, btn_Bqjl }) {
        const ModuleGate* gate = findGate(b->objectName());
        connect(b, &QPushButton::clicked, this, [this, gate] { openModule(*gate); });
    }
}

// Defined here, where QtPrompt is a complete type, as the deleter of ownPrompt_ needs.
TF_MainForm::~TF_MainForm() = default;

// Makes one button for each gate whose panel equals the caption, then adds the stock picture last.
// The buttons keep pointers to the gates, so the table behind moduleGates() and the gate of
// stockPictureGate() must outlive the window.
QWidget* TF_MainForm::buildPanel(int index, const QString& caption)
{
    auto* panel = new QWidget;
    // The fifth panel, index 4, carries the number 8 in its name; the others carry index + 1, so
    // index 5 gives RzPanel_Menu6. The stock picture below follows the same numbering.
    panel->setObjectName(
        index == 4 ? QStringLiteral("RzPanel_Menu8") : QStringLiteral("RzPanel_Menu%1").arg(index + 1));
    // layoutPanel casts the panel's layout to QGridLayout, so it must be this type.
    new QGridLayout(panel);
    auto add = [&](const QString& name, const QString& text, const ModuleGate* gate) {
        auto* b = new QToolButton(panel);
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Kept twice: by name for applyMenuLayouts to show and hide, and by panel in creation
        // order for layoutPanel to arrange.
        buttons_.insert(name, b);
        panelButtons_[index].append(b);
        connect(b, &QToolButton::clicked, this, [this, gate] { openModule(*gate); });
    };
    for (const ModuleGate& g : moduleGates())
        if (g.panel == caption)
            add(g.button, g.caption, &g);
    // The stock picture of every panel opens the stock query.
    const int menuNo = index == 4 ? 8 : index + 1;
    add(QStringLiteral("img_Menu%1_Cangku").arg(menuNo), QStringLiteral("商品库存"), &stockPictureGate());
    layoutPanel(index);
    return panel;
}

void TF_MainForm::layoutPanel(int index)
{
    // The shown buttons fill the grid in order, so a hidden set leaves no holes.
    QWidget* panel = panelButtons_[index].isEmpty() ? nullptr : panelButtons_[index].first()->parentWidget();
    if (!panel)
        return;
    auto* grid = static_cast<QGridLayout*>(panel->layout());
    // This takes the buttons out of the grid only; they stay children of the panel. All must leave
    // first, or a button hidden since the last call would keep its cell.
    for (QToolButton* b : panelButtons_[index])
        grid->removeWidget(b);
    int n = 0;
    for (QToolButton* b : panelButtons_[index]) {
        // isHidden() is true for buttons hidden on purpose. isVisible() would not do, because it
        // is also false for buttons of a panel that is not in front or of a window not yet shown.
        if (b->isHidden())
            continue;
        // Four to a row: the sixth shown button has n = 5 and lands in row 1, column 1.
        grid->addWidget(b, n / 4, n % 4);
        ++n;
    }
    // The spare space goes below and to the right of the buttons. With six shown, n / 4 + 1 is row
    // 2, just under the last used row; the buttons use columns 0 to 3, so column 4 stretches.
    grid->setRowStretch(n / 4 + 1, 1);
    grid->setColumnStretch(4, 1);
}

void TF_MainForm::applyMenuLayouts()
{
    auto show = [this](const QString& name, bool on) {
        // A name without a button is passed over, so a gate may be absent from the table.
        if (QToolButton* b = buttons_.value(name))
            b->setHidden(!on);
    };
    // With purchase orders on, buttons 7, 8 and 9 of the first panel replace 1 and 2. Sales orders
    // do the same on the second panel, where 3, 8 and 9 replace 1 and 4. Both panels must be laid
    // out again afterwards to close the gaps.
    const bool po = logic_.purchaseOrdersOn();
    show(QStringLiteral("btn_Menu1_Btn1"), !po);
    show(QStringLiteral("btn_Menu1_Btn2"), !po);
    show(QStringLiteral("btn_Menu1_Btn7"), po);
    show(QStringLiteral("btn_Menu1_Btn8"), po);
    show(QStringLiteral("btn_Menu1_Btn9"), po);
    const bool so = logic_.salesOrdersOn();
    show(QStringLiteral("btn_Menu2_Btn1"), !so);
    show(QStringLiteral("btn_Menu2_Btn4"), !so);
    show(QStringLiteral("btn_Menu2_Btn3"), so);
    show(QStringLiteral("btn_Menu2_Btn8"), so);
    show(QStringLiteral("btn_Menu2_Btn9"), so);
    layoutPanel(0);
    layoutPanel(1);
}

void TF_MainForm::menuBtnClick(int panel)
{
    // Only the first two panels have buttons that depend on settings. Asking on every click lets a
    // changed setting show without a restart.
    if (panel <= 1)
        applyMenuLayouts();
    panels->setCurrentIndex(panel);
}

// Runs the first login and fills the status bar from the session it left. False means the login
// was closed without success, and the caller then ends the program.
bool TF_MainForm::FormShow()
{
    const ProductInfo& p = productInfo();
    setWindowTitle(p.productBrand + QStringLiteral("电脑Qomiva管理系统 ") + p.productVersion);
    RzStatusPane_Rj->setText(p.productBrand + QStringLiteral("软件"));
    changeSkin(session_, QStringLiteral("iMaginary"));
    {
        TF_Login login(session_, prompt_, this);
        if (login.exec() != QDialog::Accepted)
            return false;
    }
    RzStatusPane_Admin->setText(logic_.statusAdmin());
    RzStatusPane_Rj->setText(logic_.statusZt());
    RzStatusPane_LoginTime->setText(
        QStringLiteral("登录时间:") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The tick needs a running event loop, so the tips do not open inside this call.
    Timer1->start(200);
    return true;
}

void TF_MainForm::FormActivate()
{
    menuBtnClick(0);
    // No whole return or whole issue is waiting from before the login.
    session_.dlg.zdthRequested.clear();
    session_.dlg.zdlyRequested.clear();
    mainClosing.clear();
    const MainLogic::Activation a = logic_.activate();
    setWindowTitle(a.caption);
    // A negative interval leaves the backup timer as it is. Zero is stored but not started, since
    // a QTimer at 0 would fire on every pass of the event loop.
    if (a.backupIntervalMs >= 0) {
        TimerBackUp->setInterval(a.backupIntervalMs);
        // An interval of 0 means no automatic backup.
        if (a.backupIntervalMs > 0)
            TimerBackUp->start();
    }
}

// The caller runs this before app.exec(), where KavApplication::notify is not there to catch an
// exception. It is therefore reported here, and false is returned only when describeException asks
// for the program to end.
bool TF_MainForm::firstActivation()
{
    QString message;
    try {
        FormActivate();
        return true;
    } catch (const DbError& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    }
    const ExceptionOutcome out = describeException(message);
    prompt_.warn(out.text);
    return !out.quit;
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    // openForm returns only when the dialog is closed, so the reminders come after the tips and
    // never on top of them.
    if (logic_.showTipOfTheDay())
        openForm(QStringLiteral("TF_Mryt"), false);
    if (logic_.showReminders())
        openForm(QStringLiteral("TF_Sjtx"), false);
}

void TF_MainForm::TimerBackUpTimer()
{
    // While 重新登录 stands on another set than the one logged into (or on
    // none), the backup passes this firing over: the next one backs up the
    // logged-in set again.
    BackupService(session_, &prompt_).backupDatabase();
}

void TF_MainForm::btn_LoginClick()
{
    session_.dlg.openMode = QStringLiteral("hb");
    {
        TF_Login login(session_, prompt_, this);
        // LoginLogic puts the former login back when its sequence throws, so zt_dbname still names
        // the set in use before this window opened.
        if (login.exec() != QDialog::Accepted && !session_.login.zt_dbname.isEmpty())
            session_.dm().connectDb(session_.login.zt_dbname); // the list had switched the connection
    }
    session_.dlg.openMode.clear();
    RzStatusPane_Admin->setText(logic_.statusAdmin());
    RzStatusPane_Rj->setText(logic_.statusZt());
}

void TF_MainForm::btn_ModiPwdClick()
{
    openForm(QStringLiteral("TF_PwdModi"), true);
}

// Runs a form as a modal dialog. A kept form is created on first use and reused with whatever
// state it holds; any other is deleted after it closes.
void TF_MainForm::openForm(const QString& formName, bool kept)
{
    QDialog* form = kept ? keptForms_.value(formName) : nullptr;
    if (!form) {
        // The prompt is handed on only when the caller supplied one; with the window's own
        // QtPrompt the form gets a null pointer.
        form = FormRegistry::instance().create(formName, session_, this, ownPrompt_ ? nullptr : &prompt_);
        if (!form) {
            // Tips and reminders simply do not show while their windows are absent.
            if (formName != QLatin1String("TF_Mryt") && formName != QLatin1String("TF_Sjtx"))
                prompt_.info(kNotProvidedMessage);
            return;
        }
        if (kept)
            keptForms_.insert(formName, form);
    }
    // A closed modal window hands the focus straight back: no activation
    // step runs again, so the caption and the settings stay as they were.
    form->exec();
    if (!kept)
        delete form;
}

void TF_MainForm::openModule(const ModuleGate& gate)
{
    if (!passGate(session_, gate, prompt_))
        return;
    // Requests left from an earlier document are dropped first, so what is found after the form
    // closes was asked for during this run.
    if (gate.chain == ModuleGate::Chain::PurchaseReceipt) {
        session_.dlg.zdthRequested.clear();
        session_.dlg.zdlyRequested.clear();
    } else if (gate.chain == ModuleGate::Chain::SalesBill) {
        session_.dlg.zdthRequested.clear();
    }
    openForm(gate.form, gate.kept);
    // Whole-document return and requisition follow on from the closed form.
    if (gate.chain == ModuleGate::Chain::PurchaseReceipt) {
        // Both checks are independent: a purchase receipt can lead to a return and then to a
        // requisition, each opened after the one before has closed.
        if (!session_.dlg.zdthRequested.isEmpty())
            openForm(QStringLiteral("TF_Cgth"), true);
        if (!session_.dlg.zdlyRequested.isEmpty())
            openForm(QStringLiteral("TF_Bmly"), true);
    } else if (gate.chain == ModuleGate::Chain::SalesBill) {
        if (!session_.dlg.zdthRequested.isEmpty())
            openForm(QStringLiteral("TF_Xsth"), true);
        session_.dlg.zdthRequested.clear();
    }
}

bool TF_MainForm::confirmExit()
{
    return prompt_.ask(QStringLiteral("是否要退出系统？"));
}

void TF_MainForm::closeEvent(QCloseEvent* e)
{
    // The exit was already confirmed, so a further close event neither asks again nor repeats the
    // exit steps.
    if (closing_) {
        e->accept();
        return;
    }
    if (!confirmExit()) {
        e->ignore();
        return;
    }
    mainClosing = QStringLiteral("1");
    logic_.exitSteps(&prompt_);
    // Set only after the exit steps have returned: if they throw, the next close asks and runs
    // them again.
    closing_ = true;
    e->accept();
}

void TF_MainForm::paintEvent(QPaintEvent* e)
{
    QMainWindow::paintEvent(e);
    // The null check also protects the loops below, which would never advance with a tile of size
    // 0.
    if (mainClosing == QLatin1String("1") || bg_.isNull())
        return;
    // The tile from the top-left corner, row by row, until the window is covered.
    QPainter p(this);
    // In a window 1100 wide a tile 400 wide is drawn at x = 0, 400 and 800; the last one is cut
    // off at the edge.
    for (int y = 0; y < height(); y += bg_.height())
        for (int x = 0; x < width(); x += bg_.width())
            p.drawPixmap(x, y, bg_);
}

// F1 opens readme.htm, a different page from the readme2.htm behind btn_Help. Escape goes through
// closeEvent, so it can still be declined.
void TF_MainForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        openProgramPage(prompt_, session_.programDir(), QStringLiteral("readme.htm"));
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

} // namespace kav
