// Every box that takes a number, in every registered window and in each of
// its states: what it takes as the operator types it key by key. Each box
// refuses a key beyond its decimals and its length; the boxes whose decimals
// and length their window states are held to them, and no box takes more
// than its column holds (8 decimals, 20 integer digits: a figure above the
// column's range is refused as it is typed, never stored cut).
//
// With KAV_NUMBER_BOX_LIST set to a file name the list found is written
// there (window and state, box, decimals, length), one box a line.
#include "window_walk.h"
#include "dialog_makers.h"
#include "box_caption.h"
#include "pending_order.h"
#include "typed_cells.h"

#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "core/rounding.h"
#include "core/system_settings.h"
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
#include "frontdesk/wxgl_orders.h"
#include "masterdata/goods/forms/bulk_forms.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/spxxgl_add.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/partners/forms/ghsgl_add.h"
#include "masterdata/partners/forms/khgl_add.h"
#include "masterdata/sets/forms/xtcs.h"
#include "masterdata/staff/forms/admin.h"
#include "masterdata/staff/forms/staff_dialogs.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgd.h"
#include "purchase/forms/cgd_modi.h"
#include "purchase/forms/cgjh.h"
#include "purchase/forms/cgth.h"
#include "sales/forms/spdd.h"
#include "sales/forms/spdd_modi.h"
#include "sales/forms/spxs.h"
#include "sales/forms/xsth.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/forms/bmly.h"
#include "stock/forms/bmth.h"
#include "stock/forms/kccx_jj.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"
#include "widgets/category_tree.h"
#include "widgets/data_grid.h"
#include "widgets/number_box.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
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
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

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

// Saves as the operator does: a click on the dialog's own 确定 or 保存.
bool clickSave(QDialog* d)
{
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        const QString t = b->text().remove(QLatin1Char('&'));
        if (b->isVisibleTo(d) && b->isEnabled()
            && (t.startsWith(QStringLiteral("确定")) || t.startsWith(QStringLiteral("保存")))) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Where boxes save: each box's caption with the column of the row read back
// that holds its figure.
using Columns = std::vector<std::pair<QString, QString>>;

// Saves through the dialog's button and reads the first row of `sql` back:
// the figure stored for each caption (nothing when the save stored no row).
// `save` is the button's click when the figure goes elsewhere than by 确定.
std::map<QString, double> saveAndRead(kav::Db& db, QDialog* d, const QString& sql,
    const std::function<kav::Params()>& params, const Columns& columns,
    const std::function<bool(QDialog*)>& save = clickSave)
{
    std::map<QString, double> got;
    if (!save(d))
        return got;
    const kav::Rows r = db.rows(sql, params ? params() : kav::Params());
    if (r.empty())
        return got;
    for (const auto& [caption, column] : columns)
        got[caption] = r.number(0, column);
    return got;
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
        // Freight and packing fee: the amount decimals, the 20 integer
        // digits of their column.
        { QStringLiteral("TF_Cgjh/运         费："), { 2, 20 } },
        { QStringLiteral("TF_Cgjh/包装费："), { 2, 20 } },
        { QStringLiteral("TF_Spxs/运         费："), { 2, 20 } },
        { QStringLiteral("TF_Spxs/包装 费："), { 2, 20 } },
        // The purchase order's paid amount: the amount decimals, the 20
        // integer digits of its column.
        { QStringLiteral("TF_Cgd/实付金额："), { 2, 20 } },
    };
    return boxes;
}

// Writes `list`, one row a line, to the file the environment variable
// `variable` names, when it names one.
void writeList(const char* variable, const QStringList& list)
{
    if (const QByteArray file = qgetenv(variable); !file.isEmpty()) {
        QFile out(QString::fromLocal8Bit(file));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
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
                // The probe's 40 digits: more than the 20 integer digits a
                // column holds are refused as they are typed.
                if (t.decimals > kav::kNumberBoxDecimals || t.length > kav::kNumberIntegerDigits)
                    failures << QStringLiteral("%1 takes %2 decimals, %3 characters")
                                    .arg(name)
                                    .arg(t.decimals)
                                    .arg(t.length);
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
// 2 decimals; freight and invoices shown; the trade editors' prices with tax
// shown, and the sales bill's cost.
TEST_F(NumberBoxSweepTest, EveryDialogsNumberBoxRefusesAKeyBeyondItsDecimalsAndLength)
{
    s().settings.amountDecimals = 2;
    s().settings.qtyDecimals = 2;
    s().settings.values.insert(QStringLiteral("cs_hs"), QStringLiteral("1"));
    s().settings.values.insert(QStringLiteral("cs_cs002"), QStringLiteral("1"));
    using Make = std::function<QDialog*()>;
    const QString receipt = text("select gl_djh from qmv_jhd where j_status=1 order by id limit 1");
    const QString sale = text("select gl_djh from qmv_lsxsd where ls_status=1 order by id limit 1");
    const QString pendingReceipt = text("select gl_djh from qmv_jhd where j_status=0 order by id limit 1");
    const QString pendingSale = text("select gl_djh from qmv_lsxsd where ls_status=0 order by id limit 1");
    // An approved requisition of 100 pieces of A, none given back: the
    // department return's editor works on its line.
    db().exec("insert into qmv_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_status,ly_flag,ly_zje) values "
              "('LY991217SWEEP','100001','100001',?,1,1,100)",
        { QDate::currentDate().toString("yyyy-MM-dd") + " 08:00" });
    db().exec("insert into qmv_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,ly_flag,ly_hhsl,ly_qxsl,g_zhxs,ly_zsl,a_name) "
              "values ('LY991217SWEEP','A',100,1,100,1,0,0,1,100,'admin')");
    const qint64 requisitionLine
        = text("select id from qmv_bmlysp where gl_djh='LY991217SWEEP' order by id limit 1").toLongLong();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // The walk's data has no orders: one of each kind, pending.
    const QString purchaseOrder = pendingOrder(
        s(), prompt, kav::purchaseOrderKind(), text("select ghs_name from qmv_ghsxx where ghs_sn='100001'"), today);
    const QString salesOrder = pendingOrder(
        s(), prompt, kav::salesOrderKind(), text("select kh_name from qmv_khxx where kh_sn='100001'"), today);
    ASSERT_FALSE(purchaseOrder.isEmpty() || salesOrder.isEmpty()) << prompt.last().toStdString();
    const QString goods = text("select g_sn from qmv_goods where g_sn<>'00000000' order by id limit 1");
    const DialogMakers makers { s(), &prompt, today };
    auto payment = [&makers](const QString& number) { return makers.payment(number); };
    auto change = [&makers](const QString& number) { return makers.change(number); };
    auto editor = [&makers](const kav::DocKind& (*kind)()) { return makers.editor(kind); };
    // Saves through the dialog's own button and gives what was stored, by
    // box caption.
    using Stored = std::function<std::map<QString, double>(QDialog*)>;
    using Keys = std::function<kav::Params(QDialog*)>;
    // `sql`'s first row after the save holds each caption's figure in its
    // column; `before` fills what the save needs besides the boxes.
    auto readBack = [this](const QString& sql, const Keys& keys, const Columns& columns,
                        const std::function<void(QDialog*)>& before = {},
                        const std::function<bool(QDialog*)>& save = clickSave) -> Stored {
        return [this, sql, keys, columns, before, save](QDialog* d) {
            if (before)
                before(d);
            return saveAndRead(
                db(), d, sql, [&] { return keys ? keys(d) : kav::Params(); }, columns, save);
        };
    };
    auto byNumber = [](const QString& number) -> Keys { return [number](QDialog*) { return kav::Params { number }; }; };
    const Keys byOperator = [this](QDialog*) { return kav::Params { s().login.a_name }; };
    // A line editor stages its line: each box in its staging column.
    auto staged = [this, readBack, byOperator](const kav::DocKind& (*kind)()) -> Stored {
        return [this, readBack, byOperator, kind](QDialog* d) {
            auto* e = static_cast<kav::DocLineEditorDialog*>(d);
            const kav::DocLineColumns c = kav::GoodsPicker::stagingColumns(kind());
            const std::pair<QLineEdit*, QString> boxes[]
                = { { e->tgpjjj, c.price }, { e->tsl, c.qty }, { e->tdzl, c.discount }, { e->ttax, c.tax },
                      { e->ttaxdj, c.taxPrice }, { e->tzje, c.total }, { e->tgsj, kind().stagedSalePrice } };
            Columns columns;
            for (const auto& [box, column] : boxes)
                if (box && !column.isEmpty() && box->isVisibleTo(d) && box->isEnabled() && !box->isReadOnly())
                    columns.emplace_back(captionOf(box, d), column);
            // Only the row this save stages is read back, and the questions
            // about a price below the purchase price or the cost are answered
            // as the operator who wants his line answers them.
            db().exec(QStringLiteral("delete from %1 where a_name=?").arg(kind().stagingTable), { s().login.a_name });
            const kav::Prompt::Answer was = prompt.defaultAnswer;
            prompt.defaultAnswer = kav::Prompt::Answer::Yes;
            std::map<QString, double> got = readBack(
                QStringLiteral("select * from %1 where a_name=? order by id desc limit 1").arg(kind().stagingTable),
                byOperator, columns)(d);
            prompt.defaultAnswer = was;
            return got;
        };
    };
    auto lastRow
        = [](const QString& table) { return QStringLiteral("select * from %1 order by id desc limit 1").arg(table); };
    // A repair order for the part and service lines.
    kav::RepairOrderEditor orders(s(), prompt);
    kav::RepairOrderFields order = orders.newOrder();
    order.spmc = QStringLiteral("笔记本电脑");
    order.clerk = QStringLiteral("100001");
    ASSERT_EQ(orders.save(order), kav::RepairOrderEditor::Result::Saved);
    s().settings.values.insert(QStringLiteral("cs_kc"), QStringLiteral("1"));
    db().exec("insert into qmv_ckxx (ck_sn,ck_name) values ('100009','sweep')");
    const qint64 account = text("select id from qmv_yhzh order by id limit 1").toLongLong();
    kav::AccountDocs receivables(s(), prompt, kav::receivableKind()), payables(s(), prompt, kav::payableKind()),
        receipts(s(), prompt, kav::receiptKind()), payments(s(), prompt, kav::paymentKind());
    auto accountDoc = [this](kav::AccountDocs& logic) -> Make {
        return [this, &logic] {
            s().dlg.openMode = QStringLiteral("add");
            return new kav::AccountDocEditor(s(), logic, "100001", nullptr, &prompt);
        };
    };
    auto accountDocStored = [this, readBack](const kav::AccountDocKind& k) -> Stored {
        Columns columns { { k.amountCaption + QStringLiteral("："), k.amountColumn() } };
        if (k.payment)
            columns.emplace_back(QStringLiteral("抹零金额："), QStringLiteral("k_mlje"));
        return readBack(
            QStringLiteral("select * from qmv_ysyfk_dj where gl_djh=?"),
            [this](QDialog*) { return kav::Params { s().dlg.openMode }; }, columns);
    };
    const QString headerOf = QStringLiteral("select * from %1 where gl_djh=?");
    // A header change's order under the number it saved it with.
    const Keys orderSaved
        = [](QDialog* d) { return kav::Params { static_cast<kav::OrderModiDialog*>(d)->savedNumber() }; };
    const struct {
        const char* name;
        Make make;
        Stored stored {};
    } dialogs[] = {
        { "单据付款", payment(receipt),
            readBack(QStringLiteral("select k_sfje from qmv_ysyfk_dj where gl_djh2=? order by id desc limit 1"),
                byNumber(receipt), { { QStringLiteral("付款金额："), QStringLiteral("k_sfje") } }) },
        { "单据收款", payment(sale),
            readBack(QStringLiteral("select k_sfje from qmv_ysyfk_dj where gl_djh2=? order by id desc limit 1"),
                byNumber(sale), { { QStringLiteral("收款金额："), QStringLiteral("k_sfje") } }) },
        { "修改开单日期(进货)", change(pendingReceipt),
            readBack(headerOf.arg("qmv_jhd"), byNumber(pendingReceipt),
                { { QStringLiteral("实付金额："), QStringLiteral("j_sfje") },
                    { QStringLiteral("运费："), QStringLiteral("j_yf") },
                    { QStringLiteral("包装费："), QStringLiteral("j_bzf") },
                    { QStringLiteral("发票金额："), QStringLiteral("j_fpje") } }) },
        { "修改开单日期(销售)", change(pendingSale),
            readBack(headerOf.arg("qmv_lsxsd"), byNumber(pendingSale),
                { { QStringLiteral("实收金额："), QStringLiteral("ls_sfje") },
                    { QStringLiteral("运费："), QStringLiteral("ls_yf") },
                    { QStringLiteral("包装费："), QStringLiteral("ls_bzf") },
                    { QStringLiteral("发票金额："), QStringLiteral("ls_fpje") } }) },
        { "修改开单日期(采购订单)",
            [this, purchaseOrder] { return new kav::TF_Cgd_Modi(s(), purchaseOrder, nullptr, &prompt); },
            readBack(
                headerOf.arg("qmv_cgd"), orderSaved, { { QStringLiteral("实付金额："), QStringLiteral("j_sfje") } }) },
        { "修改开单日期(销售订单)",
            [this, salesOrder] { return new kav::TF_Spdd_Modi(s(), salesOrder, nullptr, &prompt); },
            readBack(
                headerOf.arg("qmv_xsd"), orderSaved, { { QStringLiteral("实收金额："), QStringLiteral("ls_sfje") } }) },
        { "CJ", editor(kav::purchaseReceiptKind), staged(kav::purchaseReceiptKind) },
        { "CT", editor(kav::purchaseReturnKind), staged(kav::purchaseReturnKind) },
        { "CD", editor(kav::purchaseOrderKind), staged(kav::purchaseOrderKind) },
        { "XS", editor(kav::salesBillKind), staged(kav::salesBillKind) },
        { "XT", editor(kav::salesReturnKind), staged(kav::salesReturnKind) },
        { "XD", editor(kav::salesOrderKind), staged(kav::salesOrderKind) },
        { "BS", editor(kav::lossKind), staged(kav::lossKind) },
        { "BY", editor(kav::overflowKind), staged(kav::overflowKind) },
        { "DB", editor(kav::stockTransferKind), staged(kav::stockTransferKind) },
        { "PD", editor(kav::stocktakeKind), staged(kav::stocktakeKind) },
        { "LY", editor(kav::requisitionKind), staged(kav::requisitionKind) },
        { "SC", editor(kav::productionReceiptKind), staged(kav::productionReceiptKind) },
        { "ST", editor(kav::productionReturnKind), staged(kav::productionReturnKind) },
        { "LT",
            [&] {
                return new kav::TF_Bmth_Sele(
                    s(), kav::ReturnLineEditor::Mode::StageAdd, requisitionLine, "100001", today, nullptr, &prompt);
            },
            readBack(QStringLiteral("select * from qmv_tempspxf2 where a_name=? order by id desc limit 1"), byOperator,
                { { QStringLiteral("成本价："), QStringLiteral("ts_dj") },
                    { QStringLiteral("退回数量："), QStringLiteral("ts_sl") } },
                // Only the row this save stages is read back.
                [this](QDialog*) { db().exec("delete from qmv_tempspxf2 where a_name=?", { s().login.a_name }); }) },
        { "选择商品",
            [this] {
                return new kav::DocPickerDialog(s(), kav::purchaseReceiptKind(), QStringLiteral("x"), nullptr, &prompt);
            } },
        { "商品套料选择", [this] { return new kav::TF_Spxs_Clsele(s()); } },
        // Into a warehouse that does not hold the goods yet.
        { "库存商品期初建帐", [this, goods] { return new kav::TF_Qcjz_Add(s(), nullptr, &prompt, goods, "100009"); },
            readBack(
                QStringLiteral("select * from qmv_goodslist where g_sn=? and gl_flag='qc' order by id desc limit 1"),
                byNumber(goods),
                { { QStringLiteral("期初数量："), QStringLiteral("gl_sl") },
                    { QStringLiteral("成本单价："), QStringLiteral("gl_dj") } }) },
        { "增加操作员", [this] { return new kav::TF_Admin_Add(s(), nullptr, &prompt); },
            readBack(QStringLiteral("select a_zreoje from qmv_admin where a_name='sweep'"), {},
                { { QStringLiteral("抹零金额："), QStringLiteral("a_zreoje") } },
                [](QDialog* d) {
                    auto* e = static_cast<kav::TF_Admin_Add*>(d);
                    QTest::keyClicks(e->tname, QStringLiteral("sweep"));
                }) },
        { "添加配料",
            [this, goods] {
                // Opened by the editor on a product: here the goods item is its own.
                s().db().exec("update qmv_goods set g_tssp=1 where g_sn=?", { goods });
                return new kav::TF_Cppl_Sele(s(), nullptr, &prompt, kav::BomQuantity::Mode::Add, goods, 0, goods);
            },
            readBack(lastRow("qmv_plxx"), {}, { { QStringLiteral("配料数量："), QStringLiteral("pl_sl") } }) },
        { "费用", [this] { return new kav::TF_Fyjsr_Add(s(), {}, nullptr, &prompt); },
            // An expense is stored negative.
            readBack(QStringLiteral("select -fy_je as je from qmv_yyfy order by id desc limit 1"), {},
                { { QStringLiteral("费用金额"), QStringLiteral("je") } }) },
        { "前台结算", [this] { return new kav::TF_Fukuan(s(), nullptr, &prompt); } },
        { "修改维修单", [this] { return new kav::TF_Wxgl_Add2(s(), nullptr, &prompt, QString()); },
            readBack(
                headerOf.arg("qmv_wxd"),
                [](QDialog* d) { return kav::Params { static_cast<kav::TF_Wxgl_Add2*>(d)->gldjh->text() }; },
                { { QStringLiteral("维修费用："), QStringLiteral("wx_wxfy") },
                    { QStringLiteral("自购材料金额："), QStringLiteral("wx_clje") },
                    { QStringLiteral("实收金额："), QStringLiteral("wx_sfje") } },
                [](QDialog* d) {
                    static_cast<kav::TF_Wxgl_Add2*>(d)->comSpmc->setCurrentText(QStringLiteral("打印机"));
                }) },
        { "配件",
            [this, order] {
                return new kav::TF_Wxgl_Sele(
                    s(), nullptr, &prompt, kav::TF_Wxgl_Sele::Target::New, "A", order.number, 0);
            },
            readBack(QStringLiteral("select * from qmv_tempspxf where a_name=? order by id desc limit 1"), byOperator,
                { { QStringLiteral("项目单价："), QStringLiteral("ts_dj") },
                    { QStringLiteral("打折率："), QStringLiteral("ts_dzl") },
                    { QStringLiteral("数量："), QStringLiteral("ts_sl") } }) },
        { "维修服务", [this, order] { return new kav::TF_Wxgl_SeleFw(
                    s(), nullptr, &prompt, kav::RepairOrders(s(), prompt).shown(order.number), 0); },
            readBack(QStringLiteral("select wx_dj from qmv_wxsp where gl_djh=? order by id desc limit 1"),
                byNumber(order.number), { { QStringLiteral("工时费："), QStringLiteral("wx_dj") } },
                [](QDialog* d) { static_cast<kav::TF_Wxgl_SeleFw*>(d)->txmmc->setText(QStringLiteral("清洁")); }) },
        { "期初金额", [this, account] { return new kav::TF_Yhzh_Qcjz(s(), account, nullptr, &prompt); },
            readBack(QStringLiteral("select yh_zje from qmv_yhzh where id=?"),
                [account](QDialog*) { return kav::Params { account }; },
                { { QStringLiteral("期初金额："), QStringLiteral("yh_zje") } }) },
        { "进款",
            [this] {
                s().dlg.openMode = QStringLiteral("add");
                return new kav::TF_Xjyh_Jk(s(), -1, nullptr, &prompt);
            },
            readBack(QStringLiteral("select xj_je from qmv_xjyh where gl_djh=?"),
                [this](QDialog*) { return kav::Params { s().dlg.openMode }; },
                { { QStringLiteral("进款金额："), QStringLiteral("xj_je") } }) },
        { "增加应收款", accountDoc(receivables), accountDocStored(kav::receivableKind()) },
        { "增加应付款", accountDoc(payables), accountDocStored(kav::payableKind()) },
        { "增加收款", accountDoc(receipts), accountDocStored(kav::receiptKind()) },
        { "增加付款", accountDoc(payments), accountDocStored(kav::paymentKind()) },
        { "增加账户", [this] { return new kav::TF_Yhzh_Add(s(), nullptr, &prompt); },
            readBack(QStringLiteral("select yh_zje from qmv_yhzh where yh_name='sweep'"), {},
                { { QStringLiteral("期初余额："), QStringLiteral("yh_zje") } },
                [](QDialog* d) {
                    static_cast<kav::TF_Yhzh_Add*>(d)->ttype->setText(QStringLiteral("现金"));
                    static_cast<kav::TF_Yhzh_Add*>(d)->tname->setText(QStringLiteral("sweep"));
                }) },
        // A transfer's row of the account paid into holds the amount.
        { "转账", [this] { return new kav::TF_Xjyh_Zz(s(), nullptr, &prompt); },
            readBack(QStringLiteral(
                         "select xj_je from qmv_xjyh where xj_dlx='现金银行转账' and xj_je>0 order by id desc limit 1"),
                {}, { { QStringLiteral("出款金额："), QStringLiteral("xj_je") } },
                // From the account the payment in went to, into another.
                [this](QDialog* d) {
                    auto* z = static_cast<kav::TF_Xjyh_Zz*>(d);
                    z->comYhzh->setCurrentText(
                        db().value("select xj_kmmc from qmv_xjyh where xj_je>0 order by id desc limit 1"));
                    for (int i = 0; i < z->comYhzh1->count(); ++i)
                        if (z->comYhzh1->itemText(i) != z->comYhzh->currentText())
                            z->comYhzh1->setCurrentIndex(i);
                }) },
        // A payment out is stored negative.
        { "出款", [this] { return new kav::TF_Xjyh_Ck(s(), -1, nullptr, &prompt); },
            readBack(QStringLiteral("select -xj_je as paid from qmv_xjyh order by id desc limit 1"), {},
                { { QStringLiteral("出款金额："), QStringLiteral("paid") } }) },
        { "修改当前库存均价",
            [this, goods] {
                return new kav::TF_Kccx_Jj(s(), nullptr, &prompt, goods, QStringLiteral("x"), QStringLiteral("100001"),
                    QStringLiteral("x"), 12.5);
            },
            readBack(QStringLiteral("select kc_cbj from qmv_kcsp where g_sn=? and ck_sn='100001'"), byNumber(goods),
                { { QStringLiteral("新均价："), QStringLiteral("kc_cbj") } }) },
    };
    // What the dialogs give their boxes (2 decimals: amount and quantity
    // edits take 2 decimals and 15 characters; a box of an amount column
    // without a length of its own the 20 integer digits the column holds).
    const std::map<QString, Takes> given = {
        { QStringLiteral("单据付款/付款金额："), { 2, 9 } },
        { QStringLiteral("单据收款/收款金额："), { 2, 15 } },
        { QStringLiteral("修改开单日期(进货)/实付金额："), { 2, 15 } },
        { QStringLiteral("修改开单日期(进货)/运费："), { 2, 9 } },
        { QStringLiteral("修改开单日期(进货)/包装费："), { 2, 9 } },
        { QStringLiteral("修改开单日期(进货)/发票金额："), { 2, 10 } },
        { QStringLiteral("修改开单日期(销售)/实收金额："), { 2, 15 } },
        { QStringLiteral("修改开单日期(销售)/运费："), { 2, 20 } },
        { QStringLiteral("修改开单日期(销售)/包装费："), { 2, 20 } },
        { QStringLiteral("修改开单日期(销售)/发票金额："), { 2, 20 } },
        { QStringLiteral("修改开单日期(采购订单)/实付金额："), { 2, 20 } },
        { QStringLiteral("修改开单日期(销售订单)/实收金额："), { 2, 15 } },
        // The trade kinds' and the transfer's quantity: the quantity edit
        // format (the sales return's box 9 characters).
        { QStringLiteral("CJ/数量："), { 2, 15 } },
        { QStringLiteral("CT/数量："), { 2, 15 } },
        { QStringLiteral("CD/数量："), { 2, 15 } },
        { QStringLiteral("XS/数量："), { 2, 15 } },
        { QStringLiteral("XT/数量："), { 2, 9 } },
        { QStringLiteral("XD/数量："), { 2, 15 } },
        { QStringLiteral("DB/数量："), { 2, 15 } },
        // The trade kinds' and the transfer's prices and totals: the amount
        // edit format (the returns' prices 9 characters).
        { QStringLiteral("CJ/参考进价："), { 2, 15 } },
        { QStringLiteral("CJ/含税单价："), { 2, 15 } },
        { QStringLiteral("CJ/总计："), { 2, 15 } },
        { QStringLiteral("CT/退货单价："), { 2, 9 } },
        { QStringLiteral("CT/含税单价："), { 2, 15 } },
        { QStringLiteral("CD/参考进价："), { 2, 15 } },
        { QStringLiteral("CD/含税单价："), { 2, 15 } },
        { QStringLiteral("CD/总计："), { 2, 15 } },
        { QStringLiteral("XS/参考售价："), { 2, 15 } },
        { QStringLiteral("XS/含税单价："), { 2, 15 } },
        { QStringLiteral("XS/总计："), { 2, 15 } },
        { QStringLiteral("XS/基本单位成本价："), { 2, 15 } },
        { QStringLiteral("XT/退货单价："), { 2, 9 } },
        { QStringLiteral("XT/含税价："), { 2, 9 } },
        { QStringLiteral("XT/零售价："), { 2, 9 } },
        { QStringLiteral("XD/参考售价："), { 2, 15 } },
        { QStringLiteral("XD/含税单价："), { 2, 15 } },
        { QStringLiteral("XD/总计："), { 2, 15 } },
        { QStringLiteral("XD/基本单位成本价："), { 2, 15 } },
        // The purchase return's and the sales bill's tax rates: four
        // decimals, the 20 integer digits of their column.
        { QStringLiteral("CT/税率："), { 4, 20 } },
        { QStringLiteral("XS/税率："), { 4, 20 } },
        { QStringLiteral("DB/单价："), { 2, 15 } },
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
    // Stored figures that differ from their box, not yet mended: the row and
    // what differs.
    const std::map<QString, QString> open = {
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
            if (isNumberLineEdit(e) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && e->isVisibleTo(d.get())
                && e->isEnabled() && !e->isReadOnly())
                boxes << e;
        for (QAbstractSpinBox* b : d->findChildren<QAbstractSpinBox*>())
            if (!qobject_cast<QDateTimeEdit*>(b) && b->isVisibleTo(d.get()) && b->isEnabled() && !b->isReadOnly())
                boxes << b;
        for (QWidget* box : boxes) {
            const QString name = QString::fromUtf8(dialog.name) + QLatin1Char('/') + captionOf(box, d.get());
            const Takes t = probe(box);
            seen.insert(name, t);
            list << QStringLiteral("%1\t%2\t%3").arg(name).arg(t.decimals).arg(t.length);
            if (t.decimals > kav::kNumberBoxDecimals || t.length > kav::kNumberIntegerDigits)
                failures
                    << QStringLiteral("%1 takes %2 decimals, %3 characters").arg(name).arg(t.decimals).arg(t.length);
            // A digit too many, a Backspace and the last digit: the box
            // holds, and hands on, the figure at its decimals.
            const auto [keys, held] = tooLongThenMended(t.decimals);
            if (typeKeys(box, keys) != held || handedOn(box) != held.toDouble())
                failures << QStringLiteral("%1 holds %2 after %3").arg(name, heldText(box), keys);
        }
        // What the dialog then stores is what its boxes hold when it saves
        // (a box may follow another typed after it).
        if (dialog.stored) {
            for (QWidget* box : boxes)
                handed[captionOf(box, d.get())] = handedOn(box);
            const std::map<QString, double> stored = dialog.stored(d.get());
            if (stored.empty())
                failures << QString::fromUtf8(dialog.name) + QStringLiteral(" stored nothing: ") + prompt.last();
            for (const auto& [caption, figure] : stored) {
                const QString row = QString::fromUtf8(dialog.name) + QLatin1Char('/') + caption;
                if (open.count(row)) {
                    list << row + QStringLiteral("\tOPEN (") + open.at(row) + QStringLiteral(")");
                    continue;
                }
                list << QStringLiteral("%1/%2\tstored %3, held %4")
                            .arg(QString::fromUtf8(dialog.name), caption)
                            .arg(figure, 0, 'g', 12)
                            .arg(handed.value(caption), 0, 'g', 12);
                if (!handed.contains(caption) || kav::roundTo(figure, 8) != kav::roundTo(handed.value(caption), 8))
                    failures << QStringLiteral("%1/%2 stored %3, held %4")
                                    .arg(QString::fromUtf8(dialog.name), caption)
                                    .arg(figure, 0, 'g', 12)
                                    .arg(handed.value(caption), 0, 'g', 12);
            }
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
            failures << QStringLiteral("%1 takes %2 decimals, %3 characters; its window gives %4, %5")
                            .arg(name)
                            .arg(seen.value(name).decimals)
                            .arg(seen.value(name).length)
                            .arg(takes.decimals)
                            .arg(takes.length);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The trade windows' own boxes through a whole save: a digit too many, a
// Backspace and the last digit typed into each header box, the document
// saved by its 保存 button, and its header read back (returns store their
// figures negative).
TEST_F(NumberBoxSweepTest, EveryTradeWindowsBoxStoresWhatItHolds)
{
    // Saved pending; paid and received stay as typed; invoices shown; stock
    // may go below zero.
    db().exec("update qmv_xtcs set cs_shdj=0,cs_cgje=1,cs_xsje=1,cs_kp=1,cs_kddy=1,cs_kc=1,cs_xsjgts='1',cs_xsws=2,"
              "cs_zjews=0");
    db().exec("update qmv_goods set g_sptm='6930000000017' where g_sn='A'");
    kav::loadSystemSettings(s());
    s().settings.canSeeCbj = s().settings.canSeeXsj = true;
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    struct Window {
        const char* name;
        std::function<kav::TradeDocForm*()> make;
        std::function<Columns(kav::TradeDocForm*)> boxes; // caption of each box: its header column
        const char* header;
        double sign;
    };
    const QString paid = QStringLiteral("实付金额"), received = QStringLiteral("实收金额"),
                  invoice = QStringLiteral("发票金额"), freight = QStringLiteral("运费"),
                  packing = QStringLiteral("包装费");
    // The boxes are found by their member; the caption names the row.
    std::map<QString, QLineEdit*> box;
    // An order window's one box: its paid or received amount.
    auto paidOnly = [&](const QString& caption, const char* column) {
        return [&box, caption, column](kav::TradeDocForm* w) {
            box = { { caption, w->tsfje } };
            return Columns { { caption, column } };
        };
    };
    const Window windows[] = {
        { "TF_Cgjh", [this] { return new kav::TF_Cgjh(s(), nullptr, &prompt); },
            [&](kav::TradeDocForm* w) {
                auto* f = static_cast<kav::TF_Cgjh*>(w);
                box = { { paid, f->tsfje }, { invoice, f->tfpje }, { freight, f->tyf }, { packing, f->tbzf } };
                return Columns { { paid, "j_sfje" }, { invoice, "j_fpje" }, { freight, "j_yf" }, { packing, "j_bzf" } };
            },
            "qmv_jhd", 1 },
        { "TF_Cgd", [this] { return new kav::TF_Cgd(s(), nullptr, &prompt); }, paidOnly(paid, "j_sfje"), "qmv_cgd", 1 },
        { "TF_Cgth", [this] { return new kav::TF_Cgth(s(), nullptr, &prompt); },
            [&](kav::TradeDocForm* w) {
                box = { { paid, w->tsfje }, { invoice, static_cast<kav::TF_Cgth*>(w)->tfpje } };
                return Columns { { paid, "th_sfje" }, { invoice, "th_fpje" } };
            },
            "qmv_thd", -1 },
        { "TF_Spdd", [this] { return new kav::TF_Spdd(s(), nullptr, &prompt); }, paidOnly(received, "ls_sfje"),
            "qmv_xsd", 1 },
        { "TF_Spxs", [this] { return new kav::TF_Spxs(s(), nullptr, &prompt); },
            [&](kav::TradeDocForm* w) {
                auto* f = static_cast<kav::TF_Spxs*>(w);
                box = { { received, f->tssje }, { invoice, f->tfpje }, { freight, f->tyf }, { packing, f->tbzf },
                    { QStringLiteral("整单折扣"), f->tdzl } };
                return Columns { { received, "ls_sfje" }, { invoice, "ls_fpje" }, { freight, "ls_yf" },
                    { packing, "ls_bzf" }, { QStringLiteral("整单折扣"), "ls_dzl" } };
            },
            "qmv_lsxsd", 1 },
        { "TF_Xsth", [this] { return new kav::TF_Xsth(s(), nullptr, &prompt); },
            [&](kav::TradeDocForm* w) {
                box = { { paid, w->tsfje }, { invoice, static_cast<kav::TF_Xsth*>(w)->tfpje } };
                return Columns { { paid, "th_sfje" }, { invoice, "th_fpje" } };
            },
            "qmv_xsthd", -1 },
    };
    QStringList list, failures;
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<kav::TradeDocForm> f(window.make());
        f->show();
        QApplication::processEvents();
        const QString number = f->jsn->text();
        if (f->tSptm && f->tSptm->isVisibleTo(f.get())) {
            f->tSptm->setText(QStringLiteral("6930000000017"));
            QMetaObject::invokeMethod(f->tSptm, "returnPressed");
        } else {
            // The purchase return has no barcode box: the line as its picker stages it.
            db().exec("insert into qmv_thsp (gl_djh,g_sn,a_name,th_dj,th_sl,th_zsl,th_dzl,th_tax,th_taxdj,th_je,"
                      "th_taxje,th_zje,idck,gl_djh2) values (?,'A',?,5,1,1,1,0,5,5,0,5,0,'')",
                { number, s().login.a_name });
            f->openGridViewData(number);
            f->updateBottomJe();
        }
        if (f->gridLines->rowCount() < 1) {
            failures << QString::fromUtf8(window.name) + QStringLiteral(" took no line: ") + prompt.last();
            continue;
        }
        const Columns columns = window.boxes(f.get());
        std::map<QString, double> held;
        for (const auto& [caption, column] : columns) {
            QLineEdit* b = box.at(caption);
            const auto [keys, shown] = tooLongThenMended(probe(b).decimals);
            typeKeys(b, keys);
            f->tnote->setFocus();
            QApplication::processEvents();
            if (heldText(b) != shown)
                failures << QStringLiteral("%1/%2 holds %3 after %4").arg(window.name, caption, heldText(b), keys);
        }
        for (const auto& [caption, column] : columns)
            held[caption] = handedOn(box.at(caption));
        f->btnOK->click();
        const kav::Rows r = db().rows(QStringLiteral("select * from %1 where gl_djh=?").arg(window.header), { number });
        if (r.empty()) {
            failures << QString::fromUtf8(window.name) + QStringLiteral(" saved nothing: ") + prompt.last();
            continue;
        }
        for (const auto& [caption, column] : columns) {
            const double stored = window.sign * r.number(0, column);
            list << QStringLiteral("%1/%2 (%3)\tstored %4, held %5")
                        .arg(window.name, caption, column)
                        .arg(stored, 0, 'g', 12)
                        .arg(held.at(caption), 0, 'g', 12);
            if (kav::roundTo(stored, 8) != kav::roundTo(held.at(caption), 8))
                failures << list.last();
        }
        f->hide();
    }
    if (const QByteArray file = qgetenv("KAV_NUMBER_BOX_STORED"); !file.isEmpty()) {
        QFile out(QString::fromLocal8Bit(file));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The goods picker of every trade window that takes a default quantity: that
// box and each staged cell the operator may type into, typed key by key (a
// digit too many, a Backspace and the last digit). Two goods added at the
// default quantity are staged at what the box holds; a cell's figure is
// stored as its editor holds it at Enter; after 确定 the document's line
// holds the staged figures.
TEST_F(NumberBoxSweepTest, EveryPickersBoxStoresWhatItHolds)
{
    s().settings.amountDecimals = 2;
    s().settings.qtyDecimals = 2;
    // Stock may go below zero; tax and discount columns shown.
    for (const char* on : { "cs_kc", "cs_hs", "cs_jhzk" })
        s().settings.values.insert(QString::fromLatin1(on), QStringLiteral("1"));
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    struct Window {
        const char* name;
        std::function<kav::TradeDocForm*()> make;
    };
    const Window windows[] = {
        { "TF_Cgjh", [this] { return new kav::TF_Cgjh(s(), nullptr, &prompt); } },
        { "TF_Cgd", [this] { return new kav::TF_Cgd(s(), nullptr, &prompt); } },
        { "TF_Spxs", [this] { return new kav::TF_Spxs(s(), nullptr, &prompt); } },
        { "TF_Spdd", [this] { return new kav::TF_Spdd(s(), nullptr, &prompt); } },
    };
    QStringList list, failures;
    const auto check = [&](const QString& row, double stored, double held) {
        list << QStringLiteral("%1\tstored %2, held %3").arg(row).arg(stored, 0, 'g', 12).arg(held, 0, 'g', 12);
        if (kav::roundTo(stored, 8) != kav::roundTo(held, 8))
            failures << list.last();
    };
    // A box's typing: the figure it holds after the keys, against what it
    // should hold at its decimals.
    const auto typed = [&](const QString& row, QWidget* box, int decimals) {
        const auto [keys, shown] = tooLongThenMended(decimals);
        if (typeKeys(box, keys) != shown)
            failures << QStringLiteral("%1 holds %2 after %3").arg(row, heldText(box), keys);
        return handedOn(box);
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<kav::TradeDocForm> f(window.make());
        f->show();
        QApplication::processEvents();
        const kav::DocKind& kind = f->kind();
        const kav::DocLineColumns staging = kav::GoodsPicker::stagingColumns(kind);
        // Each staged cell the operator types into: its decimals (the
        // quantity decimals of the price and quantity columns' editors, the
        // four shown of the rates) and the line column it is copied to.
        const struct {
            QString field, line;
            int decimals;
        } cells[] = { { staging.price, kind.line.price, 2 }, { staging.qty, kind.line.qty, 2 },
            { staging.taxPrice, kind.line.taxPrice, 2 }, { staging.tax, kind.line.tax, 4 },
            { staging.discount, kind.line.discount, 4 } };
        std::map<QString, double> staged; // line column: the staged figure
        QString goods;
        whenShown<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
            const QString name = QString::fromUtf8(window.name) + QStringLiteral("/选择商品/");
            const double held = typed(name + QStringLiteral("默认添加数量"), p->tsl, 2);
            if (p->gridGoods->rowCount() < 2) {
                failures << name + QStringLiteral(" lists fewer than two goods");
                p->btnCancel->click();
                return;
            }
            p->gridGoods->view()->selectRow(0);
            p->gridGoods->view()->selectionModel()->select(
                p->gridGoods->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            p->btnSele->click();
            kav::DataGrid* g = p->cxGrid1View;
            if (g->rowCount() != 2) {
                failures << name + QStringLiteral(" staged %1 rows: ").arg(g->rowCount()) + prompt.last();
                p->btnCancel->click();
                return;
            }
            const qint64 id = g->value(0, QStringLiteral("id")).toLongLong();
            const auto stagedValue = [&](const QString& field) {
                return db()
                    .value(QStringLiteral("select %1 from %2 where id=?").arg(field, kind.stagingTable), { id })
                    .toDouble();
            };
            check(name + QStringLiteral("默认添加数量"), stagedValue(staging.qty), held);
            for (const auto& c : cells) {
                const auto [box, caption] = openCellEditor(g, id, c.field);
                if (caption.isEmpty())
                    continue;
                const QString row = name + caption;
                if (!box) {
                    failures << row + QStringLiteral(" has no editor");
                    continue;
                }
                const double figure = typed(row, box, c.decimals);
                QTest::keyClick(box, Qt::Key_Return);
                QApplication::processEvents();
                check(row, stagedValue(c.field), figure);
            }
            goods = db().value(QStringLiteral("select g_sn from %1 where id=?").arg(kind.stagingTable), { id });
            for (const auto& c : cells)
                if (!c.field.isEmpty() && !c.line.isEmpty())
                    staged[c.line] = stagedValue(c.field);
            p->btnOK->click();
        });
        f->btnAddOld->click();
        QApplication::processEvents();
        if (goods.isEmpty())
            continue;
        // The staged figures go into the document's line as they are.
        const kav::Rows line = db().rows(
            QStringLiteral("select * from %1 where gl_djh=? and g_sn=? order by id desc limit 1").arg(kind.lineTable),
            { f->jsn->text(), goods });
        if (line.empty()) {
            failures << QString::fromUtf8(window.name) + QStringLiteral(" took no line: ") + prompt.last();
            continue;
        }
        for (const auto& [column, figure] : staged)
            check(QString::fromUtf8(window.name) + QStringLiteral("/") + column, line.number(0, column), figure);
        f->hide();
    }
    writeList("KAV_NUMBER_BOX_PICKERS", list);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The kit picker's number of kits through each window that opens it, typed
// key by key and chosen with 确定: the kit's one material, one piece a kit,
// is added to the window's draft as many times as the box holds.
TEST_F(NumberBoxSweepTest, TheKitPickersKitsAreAddedAsTheBoxHoldsThem)
{
    s().settings.qtyDecimals = 2;
    s().settings.values.insert(QStringLiteral("cs_kc"), QStringLiteral("1"));
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    db().exec("insert into qmv_plxx (g_sn,pl_gsn,pl_sl) values ('P','A',1)");
    const struct {
        const char* name;
        std::function<kav::DocFrameForm*()> make;
    } windows[] = {
        { "TF_Spxs", [this] { return new kav::TF_Spxs(s(), nullptr, &prompt); } },
        { "TF_Cgjh", [this] { return new kav::TF_Cgjh(s(), nullptr, &prompt); } },
        { "TF_Bmly", [this] { return new kav::TF_Bmly(s(), nullptr, &prompt); } },
    };
    QStringList list, failures;
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<kav::DocFrameForm> f(window.make());
        f->show();
        QApplication::processEvents();
        double held = -1;
        whenShown<kav::TF_Spxs_Clsele>([&](kav::TF_Spxs_Clsele* d) {
            d->gridProducts->setCurrentRow(0);
            d->productClick();
            const auto [keys, shown] = tooLongThenMended(2);
            if (typeKeys(d->tsl, keys) != shown)
                failures << QStringLiteral("%1/商品套料选择/出库套数 holds %2 after %3")
                                .arg(window.name, heldText(d->tsl), keys);
            held = handedOn(d->tsl);
            d->btnOK->click();
        });
        f->btnImportCl->click();
        QApplication::processEvents();
        const kav::DocKind& kind = f->kind();
        const QString stored
            = db().value(QStringLiteral("select %1 from %2 where gl_djh=? and g_sn='A' order by id desc limit 1")
                             .arg(kind.line.qty, kind.lineTable),
                { f->jsn->text() });
        list << QStringLiteral("%1/商品套料选择/出库套数 (%2)\tstored %3, held %4")
                    .arg(window.name, kind.line.qty, stored)
                    .arg(held, 0, 'g', 12);
        if (stored.isEmpty() || kav::roundTo(stored.toDouble(), 8) != kav::roundTo(held, 8))
            failures << list.last() + QStringLiteral(" ") + prompt.last();
        f->hide();
    }
    writeList("KAV_NUMBER_BOX_KITS", list);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The master-data windows the walk finds a box in that saves a figure: the
// opening balance of a new supplier and customer, a goods item's minimum
// stock and a new handler's commission rate. Each box typed key by key (a
// digit too many, a Backspace and the last digit), the window saved by its
// own button and the figure read back.
TEST_F(NumberBoxSweepTest, EveryMasterDataBoxStoresWhatItHolds)
{
    const qint64 goodsId = text("select id from qmv_goods where g_sn='A'").toLongLong();
    kav::GoodsSelection oneGoods;
    oneGoods.ids = { goodsId };
    oneGoods.focusedId = goodsId;
    // A name typed into the window's name box.
    const auto partner = [](const QString& name) {
        return [name](QDialog* d) { QTest::keyClicks(static_cast<kav::PartnerDialog*>(d)->tname, name); };
    };
    const auto ticked = [](const QString& setting) {
        return [setting](QDialog* d) { d->findChild<QCheckBox*>(setting)->setChecked(true); };
    };
    const auto newGoods = [this] { return new kav::TF_Spxxgl_Add(s(), nullptr, &prompt); };
    // A new goods item's category, name and unit.
    const auto goodsNamed = [](const QString& name) {
        return [name](QDialog* d) {
            auto* add = static_cast<kav::TF_Spxxgl_Add*>(d);
            add->btnClassClick();
            add->tvClass->selectText(QStringLiteral("默认类别"));
            add->btnClassOKClick();
            add->tname->setText(name);
            add->comDw->setEditText(QStringLiteral("个"));
        };
    };
    // The one button that saves where it is not named 确定 or 保存.
    const auto confirm = [](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text().startsWith(QStringLiteral("确认"))) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    };
    const struct {
        const char* name;
        std::function<QDialog*()> make;
        QString caption, sql;
        kav::Params params;
        std::function<void(QDialog*)> before;
        std::function<bool(QDialog*)> save;
    } windows[] = {
        { "TF_Ghsgl_Add", [this] { return new kav::TF_Ghsgl_Add(s(), nullptr, &prompt); }, QStringLiteral("期初应付："),
            QStringLiteral("select k_yfje as v from qmv_ysyfk_dj where k_djtxt='期初应付款' order by id desc limit 1"),
            {}, partner(QStringLiteral("sweepGhs")), clickSave },
        { "TF_Khgl_Add", [this] { return new kav::TF_Khgl_Add(s(), nullptr, &prompt); }, QStringLiteral("期初应收："),
            QStringLiteral("select k_yfje as v from qmv_ysyfk_dj where k_djtxt='期初应收款' order by id desc limit 1"),
            {}, partner(QStringLiteral("sweepKh")), clickSave },
        // The two changed again, as their modifying windows open on them
        // (from a balance of 1, so that the save is seen).
        { "TF_Ghsgl_Modi",
            [this] {
                db().exec("update qmv_ghsxx set ghs_lwje=1 where ghs_name='sweepGhs'");
                return new kav::TF_Ghsgl_Modi(
                    s(), text("select ghs_sn from qmv_ghsxx where ghs_name='sweepGhs'"), nullptr, &prompt);
            },
            QStringLiteral("期初应付："),
            QStringLiteral("select ghs_lwje as v from qmv_ghsxx where ghs_name='sweepGhs'"), {}, {}, clickSave },
        { "TF_Khgl_Modi",
            [this] {
                db().exec("update qmv_khxx set kh_lwje=1 where kh_name='sweepKh'");
                return new kav::TF_Khgl_Modi(
                    s(), text("select kh_sn from qmv_khxx where kh_name='sweepKh'"), nullptr, &prompt);
            },
            QStringLiteral("期初应收："), QStringLiteral("select kh_lwje as v from qmv_khxx where kh_name='sweepKh'"),
            {}, {}, clickSave },
        // A new goods item's opening stock, preset prices and minimum stock,
        // one goods item each.
        { "TF_Spxxgl_Add", newGoods, QStringLiteral("期初库存："),
            QStringLiteral("select sum(b.kc_sl) as v from qmv_goods a,qmv_kcsp b where a.g_sn=b.g_sn and a.g_name=?"),
            { QStringLiteral("sweep期初库存：") }, goodsNamed(QStringLiteral("sweep期初库存：")), clickSave },
        { "TF_Spxxgl_Add", newGoods, QStringLiteral("预设进价："),
            QStringLiteral("select g_jj as v from qmv_goods where g_name=?"), { QStringLiteral("sweep预设进价：") },
            goodsNamed(QStringLiteral("sweep预设进价：")), clickSave },
        { "TF_Spxxgl_Add", newGoods, QStringLiteral("预设售价："),
            QStringLiteral("select g_sj as v from qmv_goods where g_name=?"), { QStringLiteral("sweep预设售价：") },
            goodsNamed(QStringLiteral("sweep预设售价：")), clickSave },
        { "TF_Spxxgl_Add", newGoods, QStringLiteral("库存下限："),
            QStringLiteral("select g_zdkc as v from qmv_goods where g_name=?"), { QStringLiteral("sweep库存下限：") },
            goodsNamed(QStringLiteral("sweep库存下限：")), clickSave },
        { "TF_Spxxgl_Zdkc", [&] { return new kav::TF_Spxxgl_Zdkc(s(), nullptr, &prompt, oneGoods); },
            QStringLiteral("库存下限："), QStringLiteral("select g_zdkc as v from qmv_goods where id=?"), { goodsId },
            {}, confirm },
        { "TF_User_Add", [this] { return new kav::TF_User_Add(s(), nullptr, &prompt); }, QStringLiteral("提成比例："),
            QStringLiteral("select u_tc as v from qmv_user where u_name='sweepUser'"), {},
            [](QDialog* d) { QTest::keyClicks(static_cast<kav::StaffDialog*>(d)->tname, QStringLiteral("sweepUser")); },
            clickSave },
        // The settings' tax rate and lowest discount, on their page, each
        // with the setting it is stored under ticked.
        { "TF_Xtcs", [this] { return new kav::TF_Xtcs(s(), nullptr, &prompt); }, QStringLiteral("cs_tax"),
            QStringLiteral("select cs_tax as v from qmv_xtcs"), {}, ticked(QStringLiteral("cs_hs")), clickSave },
        { "TF_Xtcs", [this] { return new kav::TF_Xtcs(s(), nullptr, &prompt); }, QStringLiteral("cs_zdzk"),
            QStringLiteral("select cs_zdzk as v from qmv_xtcs"), {}, ticked(QStringLiteral("cs_jhzk")), clickSave },
    };
    // Stored figures that differ from their box, not mended: the row and what differs.
    const std::map<QString, QString> open = {
    };
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    QStringList list, failures;
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<QDialog> d(window.make());
        d->show();
        QApplication::processEvents();
        QWidget* box = nullptr;
        for (QWidget* w : d->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractSpinBox*>(w)
                    || (qobject_cast<QLineEdit*>(w) && isNumberLineEdit(qobject_cast<QLineEdit*>(w))
                        && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
                && captionOf(w, d.get()) == window.caption && w->isEnabled())
                box = w;
        // A box on a page of its own: that page shown.
        for (QWidget* w = box; w && w != d.get(); w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
                pages->setCurrentWidget(w);
        const QString row = QString::fromUtf8(window.name) + QLatin1Char('/') + window.caption;
        if (!box) {
            failures << row + QStringLiteral(" not found");
            continue;
        }
        const auto [keys, shown] = tooLongThenMended(probe(box).decimals);
        if (typeKeys(box, keys) != shown)
            failures << QStringLiteral("%1 holds %2 after %3").arg(row, heldText(box), keys);
        if (window.before)
            window.before(d.get());
        const double held = handedOn(box);
        const std::map<QString, double> stored = saveAndRead(
            db(), d.get(), window.sql, [&] { return window.params; }, { { window.caption, QStringLiteral("v") } },
            window.save);
        if (stored.empty()) {
            failures << row + QStringLiteral(" stored nothing: ") + prompt.last();
            continue;
        }
        list << QStringLiteral("%1\tstored %2, held %3")
                    .arg(row)
                    .arg(stored.begin()->second, 0, 'g', 12)
                    .arg(held, 0, 'g', 12);
        if (open.count(row))
            list.last() += QStringLiteral("\tOPEN (") + open.at(row) + QLatin1Char(')');
        else if (kav::roundTo(stored.begin()->second, 8) != kav::roundTo(held, 8))
            failures << list.last() + QStringLiteral(" (told: ") + prompt.last() + QLatin1Char(')');
        d->hide();
    }
    writeList("KAV_NUMBER_BOX_MASTERDATA", list);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The lines grids of every trade window whose line cells are typed into: the
// entry tab's draft line (goods added by the picker) and the pending tab's
// line of a saved pending document. Each editable number cell is typed key
// by key (a digit too many, a Backspace and the last digit) and stored at
// Enter as its editor holds it: the price, quantity and tax-price columns'
// editors at the quantity decimals, the rates at the four decimals shown.
TEST_F(NumberBoxSweepTest, EveryLinesGridsCellStoresWhatItHolds)
{
    s().settings.amountDecimals = 2;
    s().settings.qtyDecimals = 2;
    for (const char* on : { "cs_kc", "cs_hs", "cs_jhzk", "cs_xgdj" })
        s().settings.values.insert(QString::fromLatin1(on), QStringLiteral("1"));
    prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const struct {
        const char* name;
        std::function<kav::TradeDocForm*()> make;
        const char* party;
    } windows[] = {
        { "TF_Cgjh", [this] { return new kav::TF_Cgjh(s(), nullptr, &prompt); }, "select ghs_name from qmv_ghsxx where ghs_sn='100001'" },
        { "TF_Cgd", [this] { return new kav::TF_Cgd(s(), nullptr, &prompt); }, "select ghs_name from qmv_ghsxx where ghs_sn='100001'" },
        { "TF_Spxs", [this] { return new kav::TF_Spxs(s(), nullptr, &prompt); }, "select kh_name from qmv_khxx where kh_sn='100001'" },
        { "TF_Spdd", [this] { return new kav::TF_Spdd(s(), nullptr, &prompt); }, "select kh_name from qmv_khxx where kh_sn='100001'" },
    };
    QStringList list, failures;
    // Types each editable number cell of `g`'s row `id` and reads the line
    // back from `table` after Enter.
    const auto typeCells = [&](const QString& where, kav::DataGrid* g, const kav::DocLineColumns& line,
                               const QString& table, qint64 id) {
        const struct {
            QString field;
            int decimals;
        } cells[] = { { line.price, 2 }, { line.qty, 2 }, { line.taxPrice, 2 }, { line.tax, 4 },
            { line.discount, 4 } };
        int typedCells = 0;
        for (const auto& c : cells) {
            const auto [box, caption] = openCellEditor(g, id, c.field);
            if (caption.isEmpty())
                continue;
            const QString row = where + caption;
            if (!box) {
                failures << row + QStringLiteral(" has no editor");
                continue;
            }
            ++typedCells;
            const auto [keys, shown] = tooLongThenMended(c.decimals);
            const QString held = typeKeys(box, keys);
            const double figure = handedOn(box);
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            const double stored
                = db().value(QStringLiteral("select %1 from %2 where id=?").arg(c.field, table), { id }).toDouble();
            list << QStringLiteral("%1\tholds %2 after %3, stored %4").arg(row, held, keys).arg(stored, 0, 'g', 12);
            if (held != shown || kav::roundTo(stored, 8) != kav::roundTo(figure, 8))
                failures << list.last() + QStringLiteral(" (should hold %1)").arg(shown);
        }
        if (typedCells == 0)
            failures << where + QStringLiteral(" has no typed cell");
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        std::unique_ptr<kav::TradeDocForm> f(window.make());
        f->show();
        QApplication::processEvents();
        const kav::DocKind& kind = f->kind();
        const QString name = QString::fromUtf8(window.name);
        // The entry tab: two goods picked into the draft (one alone opens
        // the line editor).
        whenShown<kav::DocPickerDialog>([](kav::DocPickerDialog* p) {
            p->gridGoods->view()->selectRow(0);
            p->gridGoods->view()->selectionModel()->select(
                p->gridGoods->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            p->btnSele->click();
            p->btnOK->click();
        });
        f->btnAddOld->click();
        QApplication::processEvents();
        if (f->gridLines->rowCount() < 1) {
            failures << name + QStringLiteral(" took no line: ") + prompt.last();
        } else {
            typeCells(name + QStringLiteral("/录入/"), f->gridLines, kind.line, kind.lineTable,
                f->gridLines->value(0, QStringLiteral("id")).toLongLong());
        }
        // The pending tab: a saved pending document's line.
        const QString doc = pendingOrder(s(), prompt, kind, text(window.party), today);
        f->cxPage->setCurrentIndex(1);
        f->btnSearch2->click();
        QApplication::processEvents();
        if (doc.isEmpty() || !f->cxGrid2View->locate(QStringLiteral("gl_djh"), doc)
            || f->cxGrid3View->rowCount() < 1) {
            failures << name + QStringLiteral(" lists no pending line of ") + doc + QStringLiteral(": ") + prompt.last();
        } else {
            typeCells(name + QStringLiteral("/未审核/"), f->cxGrid3View, kind.line, kind.lineTable,
                f->cxGrid3View->value(0, QStringLiteral("id")).toLongLong());
        }
        f->hide();
    }
    writeList("KAV_NUMBER_BOX_LINES", list);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace

} // namespace kavtest
