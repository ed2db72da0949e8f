#include "frontdesk/forms/wxgl_add2.h"

#include "core/db/db.h"
#include "core/session.h"
#include "docui/party_panel.h"
#include "frontdesk/forms/wxgl_fields.h"
#include "widgets/column_length.h"
#include "widgets/combo_fill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// The order's column `column`.
QStringList orderColumn(const char* column)
{
    return { QStringLiteral("qmv_wxd.") + QString::fromUtf8(column) };
}

// A free text with phrases to choose from, holding what its column holds
// (a product of 200 characters was refused by the database in English).
QComboBox* phraseCombo(QWidget* parent, const char* column)
{
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    // The phrases are kept by the phrase dialog; Enter here only moves on.
    c->setInsertPolicy(QComboBox::NoInsert);
    holdColumn(c, orderColumn(column));
    return c;
}

QComboBox* fixedCombo(const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

} // namespace

TF_Wxgl_Add2::TF_Wxgl_Add2(Session& session, QWidget* parent, Prompt* prompt, const QString& number)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , number_(number)
{
    setObjectName(QStringLiteral("TF_Wxgl_Add2"));
    setWindowTitle(QStringLiteral("修改维修单"));
    gldjh = label(QString(), this);
    gldjh->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    // Each box holds what its column holds, or the shorter length the
    // window gives it (the customer name, the purchase date).
    auto text = [](const char* column, int stated = 0) {
        auto* e = new QLineEdit;
        holdColumn(e, orderColumn(column), stated);
        return e;
    };
    tkhname = text("wx_khmc", 32);
    btnSeleGhs = button(QStringLiteral("…"), [this] { RzPanelKh->showBelow(tkhname, QString()); });
    // A click opens the list; Enter goes from the name on to the contact.
    btnSeleGhs->setFocusPolicy(Qt::NoFocus);
    tlxr = text("wx_lxr");
    ttele = text("wx_tele");
    taddress = text("wx_address");
    comSpmc = phraseCombo(this, "wx_spmc");
    tggxh = text("wx_ggxh");
    comGzms = phraseCombo(this, "wx_gzms");
    comBxlx = fixedCombo({ QStringLiteral("保修"), QStringLiteral("非保修"), QStringLiteral("客户送修") }, this);
    comWxlx = fixedCombo({ QStringLiteral("送修"), QStringLiteral("上门维修"), QStringLiteral("上门取修") }, this);
    ComGdlx = fixedCombo({ QStringLiteral("新工单"), QStringLiteral("返修单") }, this);
    tbxqx = text("wx_bxqx");
    twxcs = lineEdit(3);
    twxcs->setValidator(new QIntValidator(0, 999, twxcs));
    tgmrq = text("wx_gmrq", 16);
    tcppz = text("wx_cppz");
    comSjfj = phraseCombo(this, "wx_sjfj");
    comWxqk = phraseCombo(this, "wx_wxqk");
    comWxry = phraseCombo(this, "wx_wxry");
    twxrdh = text("wx_wxrdh");
    tbxdh = text("wx_bxdh");
    comCk = new QComboBox(this);
    comUser = new QComboBox(this);
    lry = label(QString(), this);
    lYhzh = label(QStringLiteral("收款账户："), this);
    comYhzh = new QComboBox(this);
    tpjfy = wxgl_fields::currencyEdit(this, 9);
    tgsje = wxgl_fields::currencyEdit(this, 9);
    twxfy = wxgl_fields::currencyEdit(this, 9);
    tclmc = text("wx_clmc");
    tclje = wxgl_fields::currencyEdit(this, 9);
    thjfy = wxgl_fields::currencyEdit(this, 9);
    tsfje = wxgl_fields::currencyEdit(this, 9);
    for (QLineEdit* e : { tpjfy, tgsje, thjfy })
        e->setReadOnly(true);
    comZt = fixedCombo(
        { QStringLiteral("维修中"), QStringLiteral("已维修"), QStringLiteral("未派单"), QStringLiteral("已取消") },
        this);
    comJszt = fixedCombo({ QStringLiteral("己结算"), QStringLiteral("未结算"), QStringLiteral("无") }, this);
    tjsrq = text("wx_jsrq");
    tnote = text("wx_note");
    // The note swallows the characters that upset a search, as the front
    // desk's note boxes do.
    refuseSearchChars(tnote);

    auto* g = new QGridLayout;
    int row = 0;
    auto pair = [&](int col, const QString& caption, QWidget* w) {
        g->addWidget(label(caption, this), row, col * 2, Qt::AlignRight);
        g->addWidget(w, row, col * 2 + 1);
    };
    pair(0, QStringLiteral("维修单号"), gldjh);
    pair(1, QStringLiteral("接修日期："), dateCg);
    ++row;
    auto* customer = new QHBoxLayout;
    customer->addWidget(tkhname, 1);
    customer->addWidget(btnSeleGhs);
    g->addWidget(label(QStringLiteral("客户名称："), this), row, 0, Qt::AlignRight);
    g->addLayout(customer, row, 1);
    pair(1, QStringLiteral("联系人："), tlxr);
    ++row;
    pair(0, QStringLiteral("联系电话："), ttele);
    pair(1, QStringLiteral("联系地址："), taddress);
    ++row;
    pair(0, QStringLiteral("维修产品："), comSpmc);
    pair(1, QStringLiteral("品牌型号："), tggxh);
    ++row;
    pair(0, QStringLiteral("故障描述："), comGzms);
    pair(1, QStringLiteral("保修类型："), comBxlx);
    ++row;
    pair(0, QStringLiteral("接修方式："), comWxlx);
    pair(1, QStringLiteral("工单类型："), ComGdlx);
    ++row;
    pair(0, QStringLiteral("保修期限："), tbxqx);
    pair(1, QStringLiteral("维修次数："), twxcs);
    ++row;
    pair(0, QStringLiteral("购买日期："), tgmrq);
    pair(1, QStringLiteral("产品配置："), tcppz);
    ++row;
    pair(0, QStringLiteral("产品附件："), comSjfj);
    pair(1, QStringLiteral("维修情况："), comWxqk);
    ++row;
    pair(0, QStringLiteral("维修人员："), comWxry);
    pair(1, QStringLiteral("维修员代号："), twxrdh);
    ++row;
    pair(0, QStringLiteral("报修单号："), tbxdh);
    pair(1, QStringLiteral("配件仓库："), comCk);
    ++row;
    pair(0, QStringLiteral("接件员："), comUser);
    pair(1, QStringLiteral("录入员："), lry);
    ++row;
    g->addWidget(lYhzh, row, 0, Qt::AlignRight);
    g->addWidget(comYhzh, row, 1);
    pair(1, QStringLiteral("配件费用："), tpjfy);
    ++row;
    pair(0, QStringLiteral("工时费用："), tgsje);
    pair(1, QStringLiteral("维修费用："), twxfy);
    ++row;
    pair(0, QStringLiteral("自购材料名称："), tclmc);
    pair(1, QStringLiteral("自购材料金额："), tclje);
    ++row;
    pair(0, QStringLiteral("合计金额："), thjfy);
    auto* received = new QHBoxLayout;
    received->addWidget(tsfje, 1);
    received->addWidget(label(QStringLiteral("余款记入应收帐款"), this));
    g->addWidget(label(QStringLiteral("实收金额："), this), row, 2, Qt::AlignRight);
    g->addLayout(received, row, 3);
    ++row;
    pair(0, QStringLiteral("维修状态："), comZt);
    pair(1, QStringLiteral("结算状态："), comJszt);
    ++row;
    pair(0, QStringLiteral("结算日期："), tjsrq);
    pair(1, QStringLiteral("备注："), tnote);

    btnOK = button(QStringLiteral("保存(F5)"), [this] { btnOKClick(); });
    btnExit = button(QStringLiteral("返回(Esc)"), [this] { reject(); });
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(buttonRow({ btnOK, btnExit }));

    // The customer list floats below the name box over a part of the form.
    // Found by name, short code, code, telephone and address.
    PartyPanel::Options list { PartyKind::Customer, QString(), false, false, {} };
    list.searchKey = false;
    list.typeColumns = false;
    list.searchFields = { QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn"),
        QStringLiteral("kh_tele"), QStringLiteral("kh_address") };
    RzPanelKh = new PartyPanel(session_, list, this);
    RzPanelKh->btnModi->hide();
    RzPanelKh->resize(600, 230);
    RzPanelKh->hide();
    // Each key released in the name box shows the list filtered by the name;
    // Esc and F5 belong to the list's own buttons (退出, 确定), and their
    // release must not open it again.
    showListOnKeyRelease(
        tkhname, [this] { RzPanelKh->showBelow(tkhname, tkhname->text().trimmed()); }, { Qt::Key_Escape, Qt::Key_F5 });
    connect(RzPanelKh, &PartyPanel::chosen, this, [this](const QString& code, const QString& name) {
        fields_.customer = code;
        tkhname->setText(name);
        const Rows kh = session_.db().rows(QStringLiteral("select * from qmv_khxx where kh_sn=?"), { code });
        if (!kh.empty()) {
            tlxr->setText(kh.text(0, "kh_lxr"));
            taddress->setText(kh.text(0, "kh_address"));
            ttele->setText(kh.text(0, "kh_tele"));
        }
        showBeginnings();
        if (session_.settings.text(QStringLiteral("cs_xsyh")) == QLatin1String("1"))
            fillClerks(comUser->currentText());
    });
    for (QLineEdit* e : { twxfy, tclje })
        connect(e, &QLineEdit::textEdited, this, [this] { feesChanged(); });
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateChanged(); });
    resize(760, 640);
}

void TF_Wxgl_Add2::fillClerks(const QString& current, int fallback)
{
    ComboList clerks;
    if (session_.settings.text(QStringLiteral("cs_xsyh")) == QLatin1String("1")) {
        session_.dlg.curKhSn = fields_.customer;
        clerks = setKhYwyList(session_, fields_.customer);
    } else {
        clerks = logic_.clerks();
    }
    fillComboText(comUser, clerks, current, fallback);
}

void TF_Wxgl_Add2::FormActivate()
{
    loading_ = true;
    const struct {
        QComboBox* box;
        int list;
    } lists[] = { { comSpmc, 1 }, { comSjfj, 2 }, { comGzms, 3 }, { comWxqk, 4 }, { comWxry, 5 } };
    for (const auto& l : lists)
        fillCombo(l.box, logic_.phrases(l.list));
    fillCombo(comCk, logic_.warehouses(), 0);
    fillCombo(comYhzh, logic_.accounts(), 0);
    const bool accounts = session_.settings.cs_xjyh();
    lYhzh->setVisible(accounts);
    comYhzh->setVisible(accounts);
    RzPanelKh->reload();
    RzPanelKh->hide();
    fields_ = number_.isEmpty() ? logic_.newOrder() : logic_.load(number_);
    if (!number_.isEmpty() && fields_.id == 0) {
        loading_ = false;
        reject();
        return;
    }
    showFields(fields_);
    loading_ = false;
    comSpmc->setFocus();
}

void TF_Wxgl_Add2::showFields(const RepairOrderFields& f)
{
    gldjh->setText(f.number);
    dateCg->setDate(f.date);
    tkhname->setText(f.customerName);
    tlxr->setText(f.lxr);
    ttele->setText(f.tele);
    taddress->setText(f.address);
    comSpmc->setCurrentText(f.spmc);
    tggxh->setText(f.ggxh);
    comGzms->setCurrentText(f.gzms);
    comBxlx->setCurrentText(f.bxlx);
    comWxlx->setCurrentText(f.wxlx);
    ComGdlx->setCurrentText(f.gdlx);
    tbxqx->setText(f.bxqx);
    twxcs->setText(QString::number(f.wxcs));
    tgmrq->setText(f.gmrq);
    tcppz->setText(f.cppz);
    comSjfj->setCurrentText(f.sjfj);
    comWxqk->setCurrentText(f.wxqk);
    comWxry->setCurrentText(f.wxry);
    twxrdh->setText(f.wxrdh);
    tbxdh->setText(f.bxdh);
    // The combos are positioned on the stored warehouse and account. One that
    // is no longer in the list (another operator's warehouse, a renamed or
    // deleted account) finds no item; the combo then stayed on its first item
    // and saving moved the order's parts to that warehouse and its money to
    // that account. The stored value is kept as an item of its own instead.
    int ck = comCk->findData(f.warehouse);
    if (ck < 0 && !f.warehouse.isEmpty()) {
        const QString name
            = session_.db().value(QStringLiteral("select ck_name from qmv_ckxx where ck_sn=?"), { f.warehouse });
        comCk->addItem(name.trimmed().isEmpty() ? f.warehouse : name.trimmed(), f.warehouse);
        ck = comCk->count() - 1;
    }
    if (ck >= 0)
        comCk->setCurrentIndex(ck);
    // A new order takes the first clerk; a stored clerk no longer listed
    // leaves none selected.
    fillClerks(session_.db().value(QStringLiteral("select u_name from qmv_user where u_sn=?"), { f.clerk }),
        number_.isEmpty() ? 0 : -1);
    if (!f.account.isEmpty()) {
        int yh = comYhzh->findText(f.account);
        if (yh < 0) {
            comYhzh->addItem(f.account,
                session_.db().value(QStringLiteral("select yh_sn from qmv_yhzh where yh_name=?"), { f.account }));
            yh = comYhzh->count() - 1;
        }
        comYhzh->setCurrentIndex(yh);
    }
    lry->setText(f.enteredBy);
    tpjfy->setText(wxgl_fields::amountText(session_, f.pjfy));
    tgsje->setText(wxgl_fields::amountText(session_, f.gsje));
    twxfy->setText(wxgl_fields::amountText(session_, f.wxfy));
    tclmc->setText(f.clmc);
    tclje->setText(wxgl_fields::amountText(session_, f.clje));
    thjfy->setText(wxgl_fields::amountText(session_, f.hjfy));
    tsfje->setText(wxgl_fields::amountText(session_, f.sfje));
    comZt->setCurrentText(f.zt);
    comJszt->setCurrentText(f.jszt);
    tjsrq->setText(f.jsrq);
    tnote->setText(f.note);
    showBeginnings();
}

// A filled-in text longer than its box shows from its beginning (a long
// address would otherwise show only its last characters).
void TF_Wxgl_Add2::showBeginnings()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!e->hasFocus())
            e->setCursorPosition(0);
}

RepairOrderFields TF_Wxgl_Add2::gather() const
{
    RepairOrderFields f = fields_;
    f.number = gldjh->text();
    f.date = dateCg->date();
    f.customerName = tkhname->text();
    f.lxr = tlxr->text();
    f.tele = ttele->text();
    f.address = taddress->text();
    f.spmc = comSpmc->currentText();
    f.ggxh = tggxh->text();
    f.gzms = comGzms->currentText();
    f.bxlx = comBxlx->currentText();
    f.wxlx = comWxlx->currentText();
    f.gdlx = ComGdlx->currentText();
    f.bxqx = tbxqx->text();
    f.wxcs = twxcs->text().toInt();
    f.gmrq = tgmrq->text();
    f.cppz = tcppz->text();
    f.sjfj = comSjfj->currentText();
    f.wxqk = comWxqk->currentText();
    f.wxry = comWxry->currentText();
    f.wxrdh = twxrdh->text();
    f.bxdh = tbxdh->text();
    f.warehouse = currentComSn(comCk);
    f.clerk = currentComSn(comUser);
    f.account = comYhzh->currentText();
    f.pjfy = wxgl_fields::amount(tpjfy);
    f.gsje = wxgl_fields::amount(tgsje);
    f.wxfy = wxgl_fields::amount(twxfy);
    f.clmc = tclmc->text();
    f.clje = wxgl_fields::amount(tclje);
    f.hjfy = wxgl_fields::amount(thjfy);
    f.sfje = wxgl_fields::amount(tsfje);
    f.zt = comZt->currentText();
    f.jszt = comJszt->currentText();
    f.jsrq = tjsrq->text();
    f.note = tnote->text();
    return f;
}

void TF_Wxgl_Add2::feesChanged()
{
    RepairOrderFields f = gather();
    RepairOrderEditor::recomputeTotal(f);
    thjfy->setText(wxgl_fields::amountText(session_, f.hjfy));
    tsfje->setText(wxgl_fields::amountText(session_, f.sfje));
}

void TF_Wxgl_Add2::dateChanged()
{
    if (loading_)
        return;
    gldjh->setText(logic_.numberFor(dateCg->date()));
}

void TF_Wxgl_Add2::saveKey()
{
    // F5 takes the customer while the list is open, and saves otherwise.
    if (RzPanelKh->isVisible())
        RzPanelKh->choose();
    else
        btnOKClick();
}

void TF_Wxgl_Add2::escapeKey()
{
    // Esc closes the customer list first, so the order being typed stays.
    if (RzPanelKh->isVisible())
        RzPanelKh->hide();
    else
        reject();
}

void TF_Wxgl_Add2::btnOKClick()
{
    RepairOrderFields f = gather();
    const RepairOrderEditor::Result r = logic_.save(f);
    if (r == RepairOrderEditor::Result::Refused)
        return;
    if (r == RepairOrderEditor::Result::Gone) {
        reject();
        return;
    }
    if (r == RepairOrderEditor::Result::Changed) {
        // Another PC changed the order meanwhile: the editor shows it as it
        // is now, and the operator makes the change again on that.
        loading_ = true;
        fields_ = logic_.loadId(fields_.id);
        showFields(fields_);
        loading_ = false;
        return;
    }
    // From now on this editor changes the saved order.
    fields_ = f;
    gldjh->setText(f.number);
    saved_ = f.number;
    if (r == RepairOrderEditor::Result::Saved)
        accept();
}

} // namespace kav
