/*
 * Two modal dialogs collect the options of a cost correction and hand them to CostSync, which does
 * the work on the data. The constructors only build widgets; FormActivate() then sets the defaults
 * and fills the warehouse box, so it has to run before the operator confirms. The OK button and
 * saveKey() both lead to btnOKClick(), which passes the options, a progress dialog and the
 * opener's callback to logic_. The result of that call decides whether the dialog ends accepted or
 * rejected.
 */
#include "stock/forms/qmvtj_tb.h"

#include "core/number_format.h"
#include "core/session.h"
#include "widgets/combo_fill.h"
#include "widgets/date_box.h"
#include "widgets/progress_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kav {

namespace {

// The label has no parent yet; the layout it is added to gives it one, and with it an owner.
QLabel* note(const QString& text)
{
    QLabel* l = ModalDialog::label(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

} // namespace

// The ModalDialog base is constructed before the members, so prompt_ is ready when logic_ takes
// it.
TF_Qmvtj_Tb::TF_Qmvtj_Tb(Session& session, QWidget* parent, Prompt* prompt, std::function<void()> reload)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , reload_(std::move(reload))
{
    setObjectName(QStringLiteral("TF_Qmvtj_Tb"));
    setWindowTitle(QStringLiteral("出库成本价同步"));
    tdate1 = dateBox();
    comCk = new QComboBox;
    chkDj = new QCheckBox(QStringLiteral("修改原始单据的价格（销售单修改成本价）"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("开始同步日期："), tdate1);
    form->addRow(QStringLiteral("当前仓库："), comCk);
    form->addRow(chkDj);
    auto* box = new QGroupBox(QStringLiteral("出库成本价同步说明"));
    auto* boxLay = new QVBoxLayout(box);
    boxLay->addWidget(note(QStringLiteral("1、从开始同步日期起，出库记录的成本价改为出库之前的成本均价。\n"
                                          "2、选中修改原始单据的价格时，原始单据的价格（销售单的成本价）一起修改。\n"
                                          "3、价格同步会修改数据并且不可恢复，请在同步之前做好数据备份。")));
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(box);
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

void TF_Qmvtj_Tb::FormActivate()
{
    const QDate today = QDate::currentDate();
    // Starts at the first day of the previous month: 15 March 2024 gives 2024-02-01, and 10
    // January 2024 gives 2023-12-01, as addMonths() carries over the year.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    fillCombo(comCk, logic_.warehouses(), 0);
    chkDj->setChecked(false);
}

void TF_Qmvtj_Tb::btnOKClick()
{
    // Lives on the stack until the method ends, so the pointer stays valid during the whole call.
    // reload_ may be empty, the constructor's default, and is passed on as it is.
    ProgressDialog progress(this);
    const bool done = logic_.synchroniseOutboundCost(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
        currentComSn(comCk), chkDj->isChecked(), &progress, reload_);
    // A false result closes the dialog too; it does not stay open for another try.
    done ? accept() : reject();
}

// The dialog keeps its own rows, and current is an index into them, so both must come from the
// same state of the summary.
TF_Qmvtj_Cehd::TF_Qmvtj_Cehd(Session& session, QWidget* parent, Prompt* prompt, std::vector<DifferenceRow> rows,
    int current, const QDate& startDate, std::function<void()> rerun)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , rows_(std::move(rows))
    , current_(current)
    , startDate_(startDate)
    , rerun_(std::move(rerun))
{
    setObjectName(QStringLiteral("TF_Qmvtj_Cehd"));
    setWindowTitle(QStringLiteral("进销存差额核对"));
    tCurrent_ = new QLineEdit;
    tCurrent_->setReadOnly(true);
    tdate1 = dateBox();
    comFw = new QComboBox;
    // The order is fixed: btnOKClick() takes index 1 as all goods.
    comFw->addItems({ QStringLiteral("当前选中的商品"), QStringLiteral("所有商品") });
    comCk = new QComboBox;
    chkDj = new QCheckBox(QStringLiteral("修改原始单据的价格"));
    chkZero = new QCheckBox(QStringLiteral("差额为0也要核对"));
    auto* form = new QFormLayout;
    form->addRow(tCurrent_);
    form->addRow(QStringLiteral("开始核对日期："), tdate1);
    form->addRow(QStringLiteral("核对范围："), comFw);
    form->addRow(QStringLiteral("当前仓库："), comCk);
    form->addRow(chkDj);
    form->addRow(chkZero);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(note(QStringLiteral("1、只核对差额金额大于 1 或者小于 -1 的商品。\n"
                                       "2、如果核对之后仍然出现差额金额大于 1 或者小于 -1 的商品，请检查 系统参数中"
                                       "金额小数位数。增加金额小数位数，可以减少差额金额。\n"
                                       "3、修改金额小数位数后新的入库单据会按照新的小数位数计算，历史信息不会改变。\n"
                                       "4、差额核对会改变进销存的数据，请在核对之前做好数据备份。")));
    lay->addLayout(buttonRow({ button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
}

void TF_Qmvtj_Cehd::FormActivate()
{
    // An index outside the rows, such as -1 or 3 with three rows, leaves the caption unset; the
    // check also makes the casts to size_t valid.
    if (current_ >= 0 && current_ < int(rows_.size())) {
        const NumberFormatSettings nf = session_.settings.numberFormat();
        tCurrent_->setText(CostSync::differenceCaption(
            rows_[size_t(current_)], formatNumber(rows_[size_t(current_)].difference, setJeColFormat(nf))));
    }
    // The start date is the summary's own, not a computed default as in the other dialog.
    tdate1->setDate(startDate_);
    comFw->setCurrentIndex(0);
    fillCombo(comCk, logic_.warehouses(), 0);
    chkDj->setChecked(false);
    chkZero->setChecked(false);
}

void TF_Qmvtj_Cehd::btnOKClick()
{
    ProgressDialog progress(this);
    // The rows go over whole with either range; the third argument is false for the current goods
    // (index 0) and true for all goods (index 1).
    const bool done = logic_.checkDifferences(rows_, current_, comFw->currentIndex() == 1,
        tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), currentComSn(comCk), chkDj->isChecked(),
        chkZero->isChecked(), &progress, rerun_);
    done ? accept() : reject();
}

} // namespace kav
