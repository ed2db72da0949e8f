#include "accounts/forms/yhzh.h"

#include "core/number_format.h"
#include "core/session.h"
#include "masterdata/forms/form_fields.h"
#include "widgets/data_grid.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Yhzh::TF_Yhzh(Session& session, QWidget* parent, Prompt* prompt)
    : RecordListForm(session, parent, prompt, RowDoubleClick::Modifies)
    , logic_(session, *prompt_)
{
    setWindowTitle(QStringLiteral("现金银行期初建账"));
    btnQcje = button(QStringLiteral("期初金额"), [this] { btnQcjeClick(); });
    tools->insertWidget(3, btnQcje);
    const NumberFormatSettings nf = session.settings.numberFormat();
    grid->setColumns({ GridColumn(QStringLiteral("yh_sn"), QStringLiteral("编号"), 80).label(QStringLiteral("合计：")),
        GridColumn(QStringLiteral("yh_type"), QStringLiteral("账户类型"), 120).count(QString()),
        GridColumn(QStringLiteral("yh_name"), QStringLiteral("账户名称"), 140),
        GridColumn(QStringLiteral("yh_zje"), QStringLiteral("期初金额"), 100).formatted(cellFormat(setJeColFormat(nf))),
        GridColumn(QStringLiteral("yh_note"), QStringLiteral("备注"), 200) });
    resize(720, 420);
}

void TF_Yhzh::FormActivate()
{
    reload();
}

void TF_Yhzh::reload()
{
    grid->setQuery(QStringLiteral("select * from qmv_yhzh order by id"));
}

void TF_Yhzh::btn_AddClick()
{
    TF_Yhzh_Add editor(session_, this, prompt_);
    if (editor.exec() == QDialog::Accepted)
        reload();
}

void TF_Yhzh::btn_ModiClick()
{
    if (!hasCurrentRow() || !logic_.mayModify(currentId()))
        return;
    const qint64 id = currentId();
    TF_Yhzh_Modi editor(session_, id, this, prompt_);
    if (editor.exec() == QDialog::Accepted) {
        reload();
        grid->locate(QStringLiteral("id"), id);
    }
}

void TF_Yhzh::btn_DeleClick()
{
    if (hasCurrentRow() && logic_.remove(currentId()))
        reload();
}

void TF_Yhzh::btnQcjeClick()
{
    if (!hasCurrentRow() || !logic_.confirmOpeningChange(currentId()))
        return;
    const qint64 id = currentId();
    TF_Yhzh_Qcjz dialog(session_, id, this, prompt_);
    if (dialog.exec() == QDialog::Accepted) {
        reload();
        grid->locate(QStringLiteral("id"), id);
    }
}

// ------------------------------------------------------------------ add / modify

YhzhEditForm::YhzhEditForm(Session& session, qint64 id, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(id)
{
    setWindowTitle(id > 0 ? QStringLiteral("修改银行账户") : QStringLiteral("增加银行账户"));
    ttype = columnEdit(QStringLiteral("qmv_yhzh.yh_type"), 32);
    tname = columnEdit(QStringLiteral("qmv_yhzh.yh_name"), 16);
    tzje = makeAmountEdit(session.settings.numberFormat(), this);
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    tnote = columnEdit(QStringLiteral("qmv_yhzh.yh_note"), 64);
    // The note swallows the characters that upset a search; the type and
    // name take every character.
    refuseSearchChars(tnote);
    btnOk = button(QStringLiteral("保存(F5)"), [this] { btnOkClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    lzje_ = label(QStringLiteral("期初余额："), this);
    ldate_ = label(QStringLiteral("期初日期："), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("账户类型："), ttype);
    form->addRow(QStringLiteral("账户名称："), tname);
    form->addRow(lzje_, tzje);
    form->addRow(ldate_, dateCg);
    form->addRow(QStringLiteral("备        注："), tnote);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOk, btnExit }));
    ldate_->setVisible(id <= 0);
    dateCg->setVisible(id <= 0);
}

void YhzhEditForm::FormActivate()
{
    if (id_ <= 0) {
        ttype->clear();
        tname->clear();
        tnote->clear();
        tzje->setValue(0);
        dateCg->setDate(QDate::currentDate());
        return;
    }
    const Rows r = session_.db().rows(QStringLiteral("select * from qmv_yhzh where id=?"), { id_ });
    if (r.empty())
        return;
    ttype->setText(r.text(0, QStringLiteral("yh_type")));
    tname->setText(r.text(0, QStringLiteral("yh_name")));
    tnote->setText(r.text(0, QStringLiteral("yh_note")));
    tzje->setValue(r.number(0, QStringLiteral("yh_zje")));
    const bool amountShown = !logic_.hasBusiness(r.text(0, QStringLiteral("yh_name")));
    lzje_->setVisible(amountShown);
    tzje->setVisible(amountShown);
}

void YhzhEditForm::btnOkClick()
{
    const CashAccounts::Fields f { ttype->text(), tname->text(), tnote->text(), tzje->value(), dateCg->date() };
    if (id_ > 0 ? logic_.modify(id_, f) : logic_.add(f))
        accept();
}

// ------------------------------------------------------------------ opening amount

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(Session& session, qint64 id, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , id_(id)
{
    setWindowTitle(QStringLiteral("期初金额"));
    yhzh = label(QString(), this);
    tfyje = makeAmountEdit(session.settings.numberFormat(), this);
    btnOk = button(QStringLiteral("确定(F5)"), [this] { btnOkClick(); });
    btnExit = button(QStringLiteral("退出(Esc)"), [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("银行账户："), yhzh);
    form->addRow(QStringLiteral("期初金额："), tfyje);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ btnOk, btnExit }));
}

void TF_Yhzh_Qcjz::FormActivate()
{
    const Rows r = session_.db().rows(QStringLiteral("select yh_name,yh_zje from qmv_yhzh where id=?"), { id_ });
    if (r.empty())
        return;
    yhzh->setText(r.text(0, QStringLiteral("yh_name")));
    tfyje->setValue(r.number(0, QStringLiteral("yh_zje")));
}

void TF_Yhzh_Qcjz::btnOkClick()
{
    logic_.setOpeningAmount(id_, tfyje->value());
    accept();
}

} // namespace kav
