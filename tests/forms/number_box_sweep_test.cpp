// Every box that takes a number, in every registered window and in each of
// its states: what it takes as the operator types it key by key. Each box
// refuses a key beyond its decimals and its length; the boxes whose decimals
// and length their window states are held to them, and no box takes more
// than its column holds (8 decimals, 36 characters).
//
// With KAV_NUMBER_BOX_LIST set to a file name the list found is written
// there (window and state, box, decimals, length), one box a line.
#include "window_walk.h"
#include "dialog_makers.h"
#include "box_caption.h"

#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date_jh.h"
#include "docui/yfkgl_fk.h"
#include "frontdesk/forms/qt_fukuan.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "frontdesk/forms/wxgl_sele.h"
#include "frontdesk/forms/wxgl_selefw.h"
#include "frontdesk/wxgl_editor.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/staff/forms/admin.h"
#include "purchase/cgd.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "sales/spdd.h"
#include "sales/forms/spdd_modi.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/forms/bmth.h"
#include "stock/forms/kccx_jj.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"
#include "core/system_settings.h"
#include "widgets/number_box.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFile>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace kavtest {

namespace {

// What a box takes: decimals and characters.
struct Takes {
    int decimals;
    int length;
    bool operator==(const Takes&) const = default;
};

// The text a box holds for its figure.
QString heldText(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return kav::numberBoxText(e);
    if (auto* s = qobject_cast<QDoubleSpinBox*>(box))
        return s->cleanText();
    if (auto* s = qobject_cast<QSpinBox*>(box))
        return s->cleanText();
    return QString();
}

// What `box` holds after `keys` typed one by one over its whole text.
QString typeKeys(QWidget* box, const QString& keys)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
    else
        static_cast<QAbstractSpinBox*>(box)->selectAll();
    for (const QChar k : keys) {
        if (k == QLatin1Char('<'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClick(box, k.toLatin1());
    }
    return heldText(box);
}

// The figure a box hands on to what reads it.
double handedOn(QWidget* box)
{
    if (auto* e = qobject_cast<QLineEdit*>(box))
        return kav::numberBoxValue(e);
    if (auto* s = qobject_cast<QDoubleSpinBox*>(box))
        return s->value();
    return static_cast<QSpinBox*>(box)->value();
}

int decimalsIn(const QString& text)
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(text.size() - dot - 1);
}

// What the box takes, typed as the operator types: as many characters as it
// keeps of 40 digits, as many decimals as it keeps of nine.
Takes probe(QWidget* box)
{
    Takes t;
    t.length = int(typeKeys(box, QString(40, QLatin1Char('1'))).size());
    t.decimals = decimalsIn(typeKeys(box, QStringLiteral("1.123456789")));
    return t;
}

// The keys of a figure one decimal too long for `decimals`, a Backspace and
// another last digit ('<' is the Backspace), and what the box then holds.
std::pair<QString, QString> tooLongThenMended(int decimals)
{
    const QString digits = QStringLiteral("12345678").left(decimals);
    QString held = QStringLiteral("7.") + digits;
    held.chop(1);
    held += QLatin1Char('6');
    return { QStringLiteral("7.") + digits + QStringLiteral("9<6"), decimals == 0 ? QStringLiteral("76") : held };
}

// The boxes whose window states what they take, by "window/box caption":
// amount edits take the amount decimals and decimals + 13 characters,
// quantity edits the quantity decimals and decimals + 13, other boxes what
// their window gives them. The settings of the walk: 2 decimals each.
const std::map<QString, Takes>& stated()
{
    static const std::map<QString, Takes> boxes = {
        // The payment (purchase) and collection of one document.
        { QStringLiteral("TF_Yfkgl_Fk/付款金额："), { 2, 9 } },
        { QStringLiteral("TF_Yskgl_Sk/收款金额："), { 2, 15 } },
        // Freight and packing fee: the amount decimals, their column's length.
        { QStringLiteral("TF_Cgjh/运         费："), { 2, 30 } },
        { QStringLiteral("TF_Cgjh/包装费："), { 2, 30 } },
        { QStringLiteral("TF_Spxs/运         费："), { 2, 30 } },
        { QStringLiteral("TF_Spxs/包装 费："), { 2, 30 } },
        // The purchase order's paid amount: the amount decimals, its column's length.
        { QStringLiteral("TF_Cgd/实付金额："), { 2, 30 } },
    };
    return boxes;
}

// The walk with invoices, freight and every price shown, so that their boxes
// show too.
class NumberBoxSweepTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        db().exec("update qmv_xtcs set cs_kp=1,cs_kddy=1");
        kav::loadSystemSettings(s());
        s().settings.canSeeCbj = s().settings.canSeeXsj = true;
    }
};

TEST_F(NumberBoxSweepTest, EveryNumberBoxRefusesAKeyBeyondItsDecimalsAndLength)
{
    QStringList list, failures, unopened;
    QMap<QString, Takes> seen;
    const int windows = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            const QString window = where.section(QLatin1Char('/'), 0, 0);
            QList<QPointer<QWidget>> boxes;
            for (QLineEdit* e : page->findChildren<QLineEdit*>())
                if (isNumberLineEdit(e) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                    boxes << e;
            for (QAbstractSpinBox* s : page->findChildren<QAbstractSpinBox*>())
                if (!qobject_cast<QDateTimeEdit*>(s))
                    boxes << s;
            for (const QPointer<QWidget>& box : boxes) {
                if (!box || !box->isVisibleTo(d) || !box->isEnabled())
                    continue;
                if (auto* e = qobject_cast<QLineEdit*>(box.data()); e && e->isReadOnly())
                    continue;
                if (auto* s = qobject_cast<QAbstractSpinBox*>(box.data()); s && s->isReadOnly())
                    continue;
                bool inGrid = false;
                for (QWidget* w = box->parentWidget(); w && w != d; w = w->parentWidget())
                    inGrid = inGrid || qobject_cast<QAbstractItemView*>(w);
                if (inGrid)
                    continue;
                const QString name = window + QLatin1Char('/') + captionOf(box, d);
                if (seen.contains(name))
                    continue;
                const QString was = heldText(box);
                const Takes t = probe(box);
                if (!box)
                    continue;
                seen.insert(name, t);
                list << QStringLiteral("%1\t%2\t%3\t%4")
                            .arg(name, QString::fromLatin1(box->metaObject()->className()))
                            .arg(t.decimals)
                            .arg(t.length);
                if (auto* e = qobject_cast<QLineEdit*>(box.data()))
                    e->setText(was);
                if (t.decimals > kav::kNumberBoxDecimals || t.length > kav::numberBoxLength(kav::kNumberBoxDecimals))
                    failures << QStringLiteral("%1 takes %2 decimals, %3 characters").arg(name).arg(t.decimals).arg(
                        t.length);
            }
        },
        unopened);
    if (const QByteArray file = qgetenv("KAV_NUMBER_BOX_LIST"); !file.isEmpty()) {
        QFile out(QString::fromLocal8Bit(file));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    for (const auto& [name, takes] : stated()) {
        if (!seen.contains(name))
            continue;
        if (!(seen.value(name) == takes))
            failures << QStringLiteral("%1 takes %2 decimals, %3 characters; its window gives %4, %5")
                            .arg(name)
                            .arg(seen.value(name).decimals)
                            .arg(seen.value(name).length)
                            .arg(takes.decimals)
                            .arg(takes.length);
    }
    EXPECT_GT(windows, 50);
    EXPECT_GT(seen.size(), 20);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The dialogs the windows open on a document or a goods line, each on one:
// the payment and the collection of a document, the header changes, every
// kind's line editor and the department return's. Amounts and quantities at
// 2 decimals; freight and invoices shown.
TEST_F(NumberBoxSweepTest, EveryDialogsNumberBoxRefusesAKeyBeyondItsDecimalsAndLength)
{
    s().settings.amountDecimals = 2;
    s().settings.qtyDecimals = 2;
    using Make = std::function<QDialog*()>;
    const QString receipt = text("select gl_djh from qmv_jhd where j_status=1 order by id limit 1");
    const QString sale = text("select gl_djh from qmv_lsxsd where ls_status=1 order by id limit 1");
    const QString pendingReceipt = text("select gl_djh from qmv_jhd where j_status=0 order by id limit 1");
    const QString pendingSale = text("select gl_djh from qmv_lsxsd where ls_status=0 order by id limit 1");
    const qint64 requisitionLine = text("select id from qmv_bmlysp where ly_flag=1 order by id limit 1").toLongLong();
    const QString purchaseOrder = text("select gl_djh from qmv_cgd order by id limit 1");
    const QString salesOrder = text("select gl_djh from qmv_xsd order by id limit 1");
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString goods = text("select g_sn from qmv_goods where g_sn<>'00000000' order by id limit 1");
    const DialogMakers makers { s(), &prompt, today };
    auto payment = [&makers](const QString& number) { return makers.payment(number); };
    auto change = [&makers](const QString& number) { return makers.change(number); };
    auto editor = [&makers](const kav::DocKind& (*kind)()) { return makers.editor(kind); };
    // Saves what a dialog's boxes hold, as its 确定 does, and gives what was
    // stored, by box caption.
    using Stored = std::function<std::map<QString, double>(QDialog*)>;
    // A repair order for the part and service lines.
    kav::RepairOrderEditor orders(s(), prompt);
    kav::RepairOrderFields order = orders.newOrder();
    order.spmc = QStringLiteral("笔记本电脑");
    order.clerk = QStringLiteral("100001");
    ASSERT_EQ(orders.save(order), kav::RepairOrderEditor::Result::Saved);
    s().settings.values.insert(QStringLiteral("cs_kc"), QStringLiteral("1"));
    const qint64 account = text("select id from qmv_yhzh order by id limit 1").toLongLong();
    kav::AccountDocs receivables(s(), prompt, kav::receivableKind()), payables(s(), prompt, kav::payableKind()),
        receipts(s(), prompt, kav::receiptKind()), payments(s(), prompt, kav::paymentKind());
    auto accountDoc = [this](kav::AccountDocs& logic) -> Make {
        return [this, &logic] {
            s().dlg.openMode = QStringLiteral("add");
            return new kav::AccountDocEditor(s(), logic, "100001", nullptr, &prompt);
        };
    };
    auto accountDocStored = [this](const kav::AccountDocKind& k) -> Stored {
        return [this, &k](QDialog* d) {
            static_cast<kav::AccountDocEditor*>(d)->btnOKClick();
            const kav::Rows r = db().rows("select * from qmv_ysyfk_dj where gl_djh=?", { s().dlg.openMode });
            std::map<QString, double> got;
            if (r.empty())
                return got;
            got[k.amountCaption + QStringLiteral("：")] = r.number(0, k.amountColumn());
            if (k.payment)
                got[QStringLiteral("抹零金额：")] = r.number(0, "k_mlje");
            return got;
        };
    };
    const struct {
        const char* name;
        Make make;
        Stored stored {};
    } dialogs[] = {
        { "单据付款", payment(receipt) },
        { "单据收款", payment(sale) },
        { "修改开单日期(进货)", change(pendingReceipt) },
        { "修改开单日期(销售)", change(pendingSale) },
        { "修改开单日期(采购订单)",
            [this, purchaseOrder] { return new kav::TF_Cgd_Modi(s(), purchaseOrder, nullptr, &prompt); } },
        { "修改开单日期(销售订单)",
            [this, salesOrder] { return new kav::TF_Spdd_Modi(s(), salesOrder, nullptr, &prompt); } },
        { "CJ", editor(kav::purchaseReceiptKind) },
        { "CT", editor(kav::purchaseReturnKind) },
        { "CD", editor(kav::purchaseOrderKind) },
        { "XS", editor(kav::salesBillKind) },
        { "XT", editor(kav::salesReturnKind) },
        { "XD", editor(kav::salesOrderKind) },
        { "BS", editor(kav::lossKind) },
        { "BY", editor(kav::overflowKind) },
        { "DB", editor(kav::stockTransferKind) },
        { "PD", editor(kav::stocktakeKind) },
        { "LY", editor(kav::requisitionKind) },
        { "SC", editor(kav::productionReceiptKind) },
        { "ST", editor(kav::productionReturnKind) },
        { "LT",
            [&] {
                return new kav::TF_Bmth_Sele(s(), kav::ReturnLineEditor::Mode::StageAdd, requisitionLine, "100001",
                    today, nullptr, &prompt);
            } },
        { "选择商品",
            [this] {
                return new kav::DocPickerDialog(s(), kav::purchaseReceiptKind(), QStringLiteral("x"), nullptr, &prompt);
            } },
        { "商品套料选择", [this] { return new kav::TF_Spxs_Clsele(s()); } },
        { "库存商品期初建帐", [this, goods] { return new kav::TF_Qcjz_Add(s(), nullptr, &prompt, goods, "100001"); } },
        { "增加操作员", [this] { return new kav::TF_Admin_Add(s(), nullptr, &prompt); } },
        { "添加配料",
            [this, goods] {
                return new kav::TF_Cppl_Sele(s(), nullptr, &prompt, kav::BomQuantity::Mode::Add, goods);
            } },
        { "费用", [this] { return new kav::TF_Fyjsr_Add(s(), {}, nullptr, &prompt); } },
        { "前台结算", [this] { return new kav::TF_Fukuan(s(), nullptr, &prompt); } },
        { "修改维修单", [this] { return new kav::TF_Wxgl_Add2(s(), nullptr, &prompt, QString()); },
            [this](QDialog* d) {
                auto* e = static_cast<kav::TF_Wxgl_Add2*>(d);
                e->comSpmc->setCurrentText(QStringLiteral("打印机"));
                e->btnOKClick();
                const kav::Rows r
                    = db().rows("select wx_wxfy,wx_clje,wx_sfje from qmv_wxd where gl_djh=?", { e->gldjh->text() });
                return r.empty() ? std::map<QString, double>()
                                 : std::map<QString, double> { { QStringLiteral("维修费用："), r.number(0, "wx_wxfy") },
                                       { QStringLiteral("自购材料金额："), r.number(0, "wx_clje") },
                                       { QStringLiteral("实收金额："), r.number(0, "wx_sfje") } };
            } },
        { "配件", [this, order] {
             return new kav::TF_Wxgl_Sele(s(), nullptr, &prompt, kav::TF_Wxgl_Sele::Target::New, "A", order.number, 0);
         },
            [this](QDialog* d) {
                static_cast<kav::TF_Wxgl_Sele*>(d)->btnOKClick();
                const kav::Rows r = db().rows(
                    "select ts_dj,ts_dzl,ts_sl from qmv_tempspxf where a_name=? order by id desc limit 1",
                    { s().login.a_name });
                return r.empty() ? std::map<QString, double>()
                                 : std::map<QString, double> { { QStringLiteral("项目单价："), r.number(0, "ts_dj") },
                                       { QStringLiteral("打折率："), r.number(0, "ts_dzl") },
                                       { QStringLiteral("数量："), r.number(0, "ts_sl") } };
            } },
        { "维修服务", [this, order] { return new kav::TF_Wxgl_SeleFw(s(), nullptr, &prompt, order.number, 0); },
            [this, order](QDialog* d) {
                auto* e = static_cast<kav::TF_Wxgl_SeleFw*>(d);
                e->txmmc->setText(QStringLiteral("清洁"));
                e->btnOKClick();
                return std::map<QString, double> { { QStringLiteral("工时费："),
                    db().value("select wx_dj from qmv_wxsp where gl_djh=? order by id desc limit 1", { order.number })
                        .toDouble() } };
            } },
        { "期初金额", [this, account] { return new kav::TF_Yhzh_Qcjz(s(), account, nullptr, &prompt); },
            [this, account](QDialog* d) {
                static_cast<kav::TF_Yhzh_Qcjz*>(d)->btnOkClick();
                return std::map<QString, double> { { QStringLiteral("期初金额："),
                    db().value("select yh_zje from qmv_yhzh where id=?", { account }).toDouble() } };
            } },
        { "进款",
            [this] {
                s().dlg.openMode = QStringLiteral("add");
                return new kav::TF_Xjyh_Jk(s(), -1, nullptr, &prompt);
            },
            [this](QDialog* d) {
                static_cast<kav::TF_Xjyh_Jk*>(d)->btnOKClick();
                return std::map<QString, double> { { QStringLiteral("进款金额："),
                    db().value("select xj_je from qmv_xjyh where gl_djh=?", { s().dlg.openMode }).toDouble() } };
            } },
        { "增加应收款", accountDoc(receivables), accountDocStored(kav::receivableKind()) },
        { "增加应付款", accountDoc(payables), accountDocStored(kav::payableKind()) },
        { "增加收款", accountDoc(receipts), accountDocStored(kav::receiptKind()) },
        { "增加付款", accountDoc(payments), accountDocStored(kav::paymentKind()) },
        { "增加账户", [this] { return new kav::TF_Yhzh_Add(s(), nullptr, &prompt); } },
        { "出款", [this] { return new kav::TF_Xjyh_Ck(s(), -1, nullptr, &prompt); } },
        { "转账", [this] { return new kav::TF_Xjyh_Zz(s(), nullptr, &prompt); } },
        { "修改当前库存均价",
            [this, goods] {
                return new kav::TF_Kccx_Jj(s(), nullptr, &prompt, goods, QStringLiteral("x"), QStringLiteral("100001"),
                    QStringLiteral("x"), 12.5);
            } },
    };
    // What the dialogs' Parts give their boxes (2 decimals: amount and
    // quantity edits take 2 decimals and 15 characters; a box of an amount
    // column without a length of its own as many as the column holds, 30).
    const std::map<QString, Takes> given = {
        { QStringLiteral("单据付款/付款金额："), { 2, 9 } },
        { QStringLiteral("单据收款/收款金额："), { 2, 15 } },
        { QStringLiteral("修改开单日期(进货)/实付金额："), { 2, 15 } },
        { QStringLiteral("修改开单日期(进货)/运费："), { 2, 9 } },
        { QStringLiteral("修改开单日期(进货)/包装费："), { 2, 9 } },
        { QStringLiteral("修改开单日期(进货)/发票金额："), { 2, 10 } },
        { QStringLiteral("修改开单日期(销售)/实收金额："), { 2, 15 } },
        { QStringLiteral("修改开单日期(销售)/运费："), { 2, 30 } },
        { QStringLiteral("修改开单日期(销售)/包装费："), { 2, 30 } },
        { QStringLiteral("修改开单日期(销售)/发票金额："), { 2, 30 } },
        { QStringLiteral("修改开单日期(采购订单)/实付金额："), { 2, 30 } },
        { QStringLiteral("修改开单日期(销售订单)/实收金额："), { 2, 15 } },
        { QStringLiteral("BS/数量："), { 2, 9 } },
        { QStringLiteral("BY/数量："), { 2, 9 } },
        { QStringLiteral("PD/数量："), { 2, 15 } },
        { QStringLiteral("LY/参考进价："), { 2, 15 } },
        { QStringLiteral("LY/数量："), { 2, 15 } },
        { QStringLiteral("SC/参考进价："), { 2, 15 } },
        { QStringLiteral("SC/数量："), { 2, 15 } },
        { QStringLiteral("ST/参考进价："), { 2, 15 } },
        { QStringLiteral("ST/数量："), { 2, 15 } },
        { QStringLiteral("LT/成本价："), { 2, 15 } },
        { QStringLiteral("LT/退回数量："), { 2, 15 } },
        { QStringLiteral("选择商品/默认添加数量："), { 2, 15 } },
        { QStringLiteral("商品套料选择/出库套数："), { 2, 9 } },
        { QStringLiteral("库存商品期初建帐/期初数量："), { 2, 9 } },
        { QStringLiteral("库存商品期初建帐/成本单价："), { 2, 9 } },
        { QStringLiteral("增加操作员/抹零金额："), { 2, 6 } },
        { QStringLiteral("添加配料/配料数量："), { 2, 15 } },
        { QStringLiteral("费用/费用金额"), { 2, 10 } },
        // The account and average-cost boxes: the amount edit format.
        { QStringLiteral("增加账户/期初余额："), { 2, 15 } },
        { QStringLiteral("出款/出款金额："), { 2, 15 } },
        { QStringLiteral("转账/出款金额："), { 2, 15 } },
        { QStringLiteral("修改当前库存均价/新均价："), { 2, 15 } },
        // The front desk's currency boxes: "￥,0.00", at most 7 and 9 characters.
        { QStringLiteral("前台结算/结算金额："), { 2, 7 } },
        { QStringLiteral("前台结算/优惠金额："), { 2, 7 } },
        { QStringLiteral("修改维修单/维修费用："), { 2, 9 } },
        { QStringLiteral("修改维修单/自购材料金额："), { 2, 9 } },
        { QStringLiteral("修改维修单/实收金额："), { 2, 9 } },
        // The repair lines: price 8 characters and 2 decimals, discount 4 and
        // 2; the quantity 9 characters, decimals as many as they leave.
        { QStringLiteral("配件/项目单价："), { 2, 8 } },
        { QStringLiteral("配件/打折率："), { 2, 4 } },
        { QStringLiteral("配件/数量："), { 7, 9 } },
        { QStringLiteral("维修服务/工时费："), { 2, 8 } },
        // The accounts' currency boxes: the amount edit format.
        { QStringLiteral("期初金额/期初金额："), { 2, 15 } },
        { QStringLiteral("进款/进款金额："), { 2, 15 } },
        { QStringLiteral("增加应收款/应收金额："), { 2, 15 } },
        { QStringLiteral("增加应付款/应付金额："), { 2, 15 } },
        { QStringLiteral("增加收款/收款金额："), { 2, 15 } },
        { QStringLiteral("增加收款/抹零金额："), { 2, 15 } },
        { QStringLiteral("增加付款/付款金额："), { 2, 15 } },
        { QStringLiteral("增加付款/抹零金额："), { 2, 15 } },
    };
    QStringList list, failures;
    QMap<QString, Takes> seen;
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        std::unique_ptr<QDialog> d(dialog.make());
        d->show();
        QApplication::processEvents();
        QList<QWidget*> boxes;
        QMap<QString, double> handed;
        for (QLineEdit* e : d->findChildren<QLineEdit*>())
            if (isNumberLineEdit(e) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())
                && e->isVisibleTo(d.get()) && e->isEnabled() && !e->isReadOnly())
                boxes << e;
        for (QAbstractSpinBox* b : d->findChildren<QAbstractSpinBox*>())
            if (!qobject_cast<QDateTimeEdit*>(b) && b->isVisibleTo(d.get()) && b->isEnabled() && !b->isReadOnly())
                boxes << b;
        for (QWidget* box : boxes) {
            const QString name = QString::fromUtf8(dialog.name) + QLatin1Char('/') + captionOf(box, d.get());
            const Takes t = probe(box);
            seen.insert(name, t);
            list << QStringLiteral("%1\t%2\t%3").arg(name).arg(t.decimals).arg(t.length);
            if (t.decimals > kav::kNumberBoxDecimals || t.length > kav::numberBoxLength(kav::kNumberBoxDecimals))
                failures << QStringLiteral("%1 takes %2 decimals, %3 characters").arg(name).arg(t.decimals).arg(
                    t.length);
            // A digit too many, a Backspace and the last digit: the box
            // holds, and hands on, the figure at its decimals.
            const auto [keys, held] = tooLongThenMended(t.decimals);
            if (typeKeys(box, keys) != held || handedOn(box) != held.toDouble())
                failures << QStringLiteral("%1 holds %2 after %3").arg(name, heldText(box), keys);
            handed[captionOf(box, d.get())] = handedOn(box);
        }
        // What the dialog then stores is what its boxes hold.
        if (dialog.stored) {
            const std::map<QString, double> stored = dialog.stored(d.get());
            if (stored.empty())
                failures << QString::fromUtf8(dialog.name) + QStringLiteral(" stored nothing: ") + prompt.last();
            for (const auto& [caption, figure] : stored)
                if (!handed.contains(caption) || figure != handed.value(caption))
                    failures << QStringLiteral("%1/%2 stored %3, held %4")
                                    .arg(QString::fromUtf8(dialog.name), caption)
                                    .arg(figure)
                                    .arg(handed.value(caption));
        }
        d->hide();
        s().dlg = {};
    }
    if (const QByteArray file = qgetenv("KAV_NUMBER_BOX_DIALOGS"); !file.isEmpty()) {
        QFile out(QString::fromLocal8Bit(file));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    for (const auto& [name, takes] : given) {
        if (!seen.contains(name))
            failures << name + QStringLiteral(" not found");
        else if (!(seen.value(name) == takes))
            failures << QStringLiteral("%1 takes %2 decimals, %3 characters; its Part gives %4, %5")
                            .arg(name)
                            .arg(seen.value(name).decimals)
                            .arg(seen.value(name).length)
                            .arg(takes.decimals)
                            .arg(takes.length);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace

} // namespace kavtest
