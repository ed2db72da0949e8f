// Figures computed from what is being typed: every window that shows a total,
// an amount after discount or what goes on account while the operator types,
// and the windows that store a typed amount, driven by real key events one
// character at a time (the whole text selected with Ctrl+A, a wrong digit
// typed before the last character and taken back with Backspace), with
// amounts drawn from a seeded generator. After every key the figure shown is
// the one the boxes show; after the save the stored figures are.
#include "forms_test.h"
#include "pc_parts.h"

#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_editor.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "core/db/db.h"
#include "core/number_format.h"
#include "core/rounding.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "frontdesk/forms/qt_fukuan.h"
#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "frontdesk/forms/wxgl_sele.h"
#include "frontdesk/forms/wxgl_selefw.h"
#include "frontdesk/pjxz.h"
#include "frontdesk/wxgl_editor.h"
#include "frontdesk/wxgl_orders.h"
#include "posting/documents/goods_picker.h"
#include "posting/documents/line_editor.h"
#include "sales/forms/spxs.h"
#include "sales/spxs.h"
#include "widgets/data_grid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <iterator>
#include <random>
#include <tuple>
#include <vector>

namespace {

// The number a box or label shows, read as the operator reads it: currency
// sign and thousands separators left out.
double shown(const QWidget* w)
{
    QString t;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        t = e->text();
    else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        t = s->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        t = l->text();
    QString digits;
    for (const QChar c : t)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-'))
            digits += c;
    return digits.toDouble();
}

// A figure a window shows (or stored) and what it should be.
struct Figure {
    const char* name;
    double got;
    double expected;
};

class Typist {
public:
    explicit Typist(unsigned seed)
        : gen_(seed)
    { }

    // An amount of at most `whole` integer digits and two decimals; at
    // least two characters, so that taking back a wrong last digit never
    // leaves the box empty.
    QString money(int whole)
    {
        const qint64 top = qint64(std::pow(10, whole)) * 100 - 1;
        const qint64 cents = std::uniform_int_distribution<qint64>(1000, top)(gen_);
        return text(cents);
    }
    // A rate of 0.50 to 0.99.
    QString rate() { return text(std::uniform_int_distribution<qint64>(50, 99)(gen_)); }
    // A whole number from `from` to `to`.
    QString whole(int from, int to) { return QString::number(std::uniform_int_distribution<int>(from, to)(gen_)); }

    // Types `amount` over the whole text of the focused `box`, key by key;
    // after each key the figures of `check` are compared.
    void type(QWidget* box, const QString& amount, const std::function<std::vector<Figure>()>& check)
    {
        ASSERT_TRUE(box->hasFocus()) << amount.toStdString();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QString sofar;
        auto key = [&](const QString& what, const std::function<void()>& press) {
            press();
            sofar += what;
            compare(check, sofar);
        };
        for (int i = 0; i < amount.size(); ++i) {
            const QChar c = amount.at(i);
            if (i == amount.size() - 1) {
                const QChar wrong = c == QLatin1Char('7') ? QLatin1Char('3') : QLatin1Char('7');
                key(wrong, [&] { QTest::keyClick(box, wrong.toLatin1()); });
                key(QStringLiteral("⌫"), [&] { QTest::keyClick(box, Qt::Key_Backspace); });
            }
            key(c, [&] { QTest::keyClick(box, c.toLatin1()); });
        }
    }

    static void compare(const std::function<std::vector<Figure>()>& check, const QString& keys)
    {
        if (!check)
            return;
        for (const Figure& f : check())
            EXPECT_NEAR(f.got, f.expected, 0.005) << f.name << " after the keys " << keys.toStdString();
    }

private:
    static QString text(qint64 cents)
    {
        QString t = QString::number(cents / 100) + QLatin1Char('.')
            + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t;
    }

    std::mt19937 gen_;
};

class TypedFiguresTest : public kavtest::FormsTest, public ::testing::WithParamInterface<std::tuple<int, unsigned>> {
public:
    // One window of the table: opens it, types, saves and compares.
    struct Window {
        const char* name;
        void (*run)(TypedFiguresTest& t, Typist& k);
    };
    static const Window windows[11];

protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::Db& db = set.db();
        // A repair part with its stock, and a goods item sold by barcode.
        db.exec("insert into qmv_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_kc,g_jy,gc_sn,g_sptm,g_sj,g_xspl) "
                "values ('A','内存条','NCT','条',10,5,0,'1000','690A',30,0)");
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) "
                "values ('A','100001',500,500,0,12,6000)");
        db.exec(
            "insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,g_jy,"
            "dw_name,g_sptm,gc_sn) values ('30010001','佳能相纸A4','XZ',1,1,1,35,35,10,0,0,0,'个','6930010001','')");
        db.exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('30010001','100001',100,1)");
        auto& v = set.session().settings.values;
        v.insert("cs_shdj", "0");
        v.insert("cs_xsje", "0");
        v.insert("cs_kc", "0");
        v.insert("cs_xsjgts", "0");
        set.session().settings.canSeeCbj = set.session().settings.canSeeXsj = true;
    }

    QString value(const QString& sql, const kav::Params& p = {}) { return set.db().value(sql, p); }
    double number(const QString& sql, const kav::Params& p = {}) { return value(sql, p).toDouble(); }

    // Shows `w` as the active window, so that its boxes take the focus as
    // they do for the operator.
    static void activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static void focus(QWidget* box)
    {
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
    }
    static void expectStored(const std::vector<Figure>& figures)
    {
        for (const Figure& f : figures)
            EXPECT_NEAR(f.got, f.expected, 0.000001) << f.name;
    }

    static void repairOrder(TypedFiguresTest& t, Typist& k, const QStringList& fees, bool otherFees);
    static void repairOrderTheIssuesFees(TypedFiguresTest& t, Typist& k);
    static void repairOrderGenerated(TypedFiguresTest& t, Typist& k);
    static void frontDeskPayment(TypedFiguresTest& t, Typist& k);
    static void tradeLineEditor(TypedFiguresTest& t, Typist& k);
    static void repairPartLine(TypedFiguresTest& t, Typist& k);
    static void repairService(TypedFiguresTest& t, Typist& k);
    static void salesBillWholeDiscount(TypedFiguresTest& t, Typist& k);
    static void customerReceipt(TypedFiguresTest& t, Typist& k);
    static void cashEntry(TypedFiguresTest& t, Typist& k);
    static void expense(TypedFiguresTest& t, Typist& k);
    static void accountOpeningAmount(TypedFiguresTest& t, Typist& k);
};

// 修改维修单: 合计金额 = 维修费用 + 配件费用 + 自购材料金额 + 工时费用, and
// 实收金额 follows it until it is overtyped. With `otherFees` the order has a
// parts and a labour fee, and a material amount and the received amount are
// typed too.
void TypedFiguresTest::repairOrder(TypedFiguresTest& t, Typist& k, const QStringList& fees, bool otherFees)
{
    kav::RepairOrderEditor editor(t.set.session(), t.prompt);
    kav::RepairOrderFields f = editor.newOrder();
    f.spmc = QStringLiteral("笔记本电脑");
    f.clerk = QStringLiteral("100001");
    ASSERT_EQ(editor.save(f), kav::RepairOrderEditor::Result::Saved);
    const double pjfy = otherFees ? k.money(3).toDouble() : 0, gsje = otherFees ? k.money(2).toDouble() : 0;
    // The fees of a part line and a service line, which the order's fees follow.
    t.set.db().exec("insert into qmv_wxsp (gl_djh,g_sn,wx_xmmc,wx_pj,wx_pjtxt,wx_dj,wx_dzl,wx_sl,wx_zje,a_name) "
                    "values (?,'A','内存条',0,'维修配件',?,1,1,?,'admin'),(?,'','调试',1,'维修服务',?,0,1,?,'admin')",
        { f.number, pjfy, pjfy, f.number, gsje, gsje });
    kav::RepairOrders(t.set.session(), t.prompt).updateFees(f.number);
    kav::TF_Wxgl_Add2 e(t.set.session(), nullptr, &t.prompt, f.number);
    activate(&e);
    auto total = [&] { return shown(e.twxfy) + pjfy + shown(e.tclje) + gsje; };
    auto check = [&]() -> std::vector<Figure> {
        return { { "合计金额", shown(e.thjfy), total() }, { "实收金额", shown(e.tsfje), total() } };
    };
    focus(e.twxfy);
    for (const QString& fee : fees)
        k.type(e.twxfy, fee, check);
    double received = total();
    if (otherFees) {
        focus(e.tclje);
        k.type(e.tclje, k.money(4), check);
        focus(e.twxfy);
        k.type(e.twxfy, fees.last(), check);
        // The received amount overtyped: the total stays.
        focus(e.tsfje);
        received = k.money(4).toDouble();
        k.type(e.tsfje, QString::number(received, 'f', 2), [&]() -> std::vector<Figure> {
            return { { "合计金额", shown(e.thjfy), total() } };
        });
    }
    focus(e.tnote);
    const double fee = fees.last().toDouble(), clje = shown(e.tclje);
    EXPECT_EQ(shown(e.twxfy), fee);
    e.btnOK->click();
    const kav::Rows r = t.set.db().rows(
        "select wx_wxfy,wx_clje,wx_pjfy,wx_gsje,wx_hjfy,wx_sfje from qmv_wxd where gl_djh=?", { f.number });
    ASSERT_EQ(r.size(), 1);
    expectStored({ { "wx_wxfy", r.number(0, "wx_wxfy"), fee }, { "wx_clje", r.number(0, "wx_clje"), clje },
        { "wx_hjfy", r.number(0, "wx_hjfy"), fee + pjfy + clje + gsje },
        { "wx_sfje", r.number(0, "wx_sfje"), received } });
}

// An order without parts: 50, then 60, then 80 typed into 维修费用 gives a
// total of 80, stored and collected.
void TypedFiguresTest::repairOrderTheIssuesFees(TypedFiguresTest& t, Typist& k)
{
    repairOrder(t, k, { QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("80") }, false);
}

void TypedFiguresTest::repairOrderGenerated(TypedFiguresTest& t, Typist& k)
{
    repairOrder(t, k, { k.money(4), k.money(2), k.money(5) }, true);
}

// 配置结算单 of the front desk: 记账金额 = 应收金额 - 结算金额 - 优惠金额, then
// the sheet submitted with what the dialog shows.
void TypedFiguresTest::frontDeskPayment(TypedFiguresTest& t, Typist& k)
{
    kav::Session& s = t.set.session();
    kavtest::addPcParts(s);
    kavtest::receiveStock(s, "CPU1", 5, 2500);
    kavtest::receiveStock(s, "MB1", 5, 1000);
    kav::TF_QtMainForm main(s, nullptr, &t.prompt);
    main.show();
    QApplication::processEvents();
    kav::QtSheet& sheet = main.logic();
    const struct {
        const char* category;
        const char* goods;
    } parts[] = { { "1001100", "CPU1" }, { "1001101", "MB1" } };
    for (const auto& p : parts) {
        kav::SlotEditor slotEditor(s, sheet.number());
        const qint64 id = slotEditor.add(QString::fromLatin1(p.category));
        ASSERT_NE(id, 0);
        ASSERT_TRUE(kav::PartPicker(s).choose(id, QString::fromLatin1(p.goods)));
        sheet.buffer().setPrice(id, k.money(4).toDouble());
    }
    const double total = sheet.total();
    ASSERT_GT(total, 0);
    const QString number = sheet.number();
    double settled = 0, discount = 0, onAccount = 0;
    bool typed = false;
    t.onModal<kav::TF_Fukuan>([&](kav::TF_Fukuan* p) {
        EXPECT_NEAR(shown(p->yfje), total, 0.005);
        auto check = [&]() -> std::vector<Figure> {
            return { { "记账金额", shown(p->tjzje), total - shown(p->tsfje) - shown(p->tyhje) } };
        };
        focus(p->tsfje);
        for (int i = 0; i < 2; ++i)
            k.type(p->tsfje, k.money(4), check);
        focus(p->tyhje);
        for (int i = 0; i < 2; ++i)
            k.type(p->tyhje, k.money(2), check);
        focus(p->tsfje);
        settled = shown(p->tsfje);
        focus(p->tyhje);
        discount = shown(p->tyhje);
        onAccount = shown(p->tjzje);
        typed = true;
        QTest::keyClick(p, Qt::Key_F5);
    });
    main.btn_ZhtjClick();
    ASSERT_TRUE(typed);
    EXPECT_NEAR(onAccount, total - settled - discount, 0.005);
    const kav::Rows r = t.set.db().rows("select pz_yfje,pz_sfje,pz_yhje from qmv_pzzc where gl_djh=?", { number });
    ASSERT_EQ(r.size(), 1) << t.prompt.texts().join('|').toStdString();
    const kav::Rows b = t.set.db().rows("select ls_yfje,ls_sfje from qmv_lsxsd where gl_djh=?", { number });
    ASSERT_EQ(b.size(), 1);
    expectStored({ { "pz_yfje", r.number(0, "pz_yfje"), total }, { "pz_sfje", r.number(0, "pz_sfje"), settled },
        { "pz_yhje", r.number(0, "pz_yhje"), discount },
        { "ls_yfje - ls_sfje", b.number(0, "ls_yfje") - b.number(0, "ls_sfje"), total - settled - discount } });
    main.hide();
}

// The sales bill's line editor: 总计 = 打折率 × 含税单价 × 数量, 含税单价 =
// 单价 × (1 + 税率/100); a discount of 0 typed on the way leaves the line
// as it was.
void TypedFiguresTest::tradeLineEditor(TypedFiguresTest& t, Typist& k)
{
    // Tax and discount shown.
    t.set.session().settings.values.insert("cs_hs", "1");
    t.set.session().settings.values.insert("cs_jhzk", "1");
    const kav::DocKind& kind = kav::salesBillKind();
    const kav::LineEditorTarget target { kav::LineEditMode::StageAdd, "30010001", 0, QString(),
        QDate::currentDate().toString("yyyy-MM-dd"), "100001", "100001" };
    kav::DocLineEditorDialog d(t.set.session(), kind, target, "x", nullptr, &t.prompt);
    activate(&d);
    const int decimals = t.set.session().settings.amountDecimals;
    double discount = 1;
    auto taxPrice = [&] {
        const double p = shown(d.tgpjjj) * (1 + shown(d.ttax) / 100.0);
        return kind.totalOnRoundedTaxPrice ? kav::roundTo(p, decimals) : p;
    };
    auto total = [&] {
        if (shown(d.tdzl) != 0)
            discount = shown(d.tdzl);
        return discount * taxPrice() * shown(d.tsl);
    };
    auto check = [&]() -> std::vector<Figure> {
        return { { "含税单价", shown(d.ttaxdj), taxPrice() }, { "总计", shown(d.tzje), total() } };
    };
    struct {
        QLineEdit* box;
        std::function<QString()> amount;
    } boxes[] = { { d.tgpjjj, [&] { return k.money(3); } }, { d.ttax, [&] { return k.whole(10, 17); } },
        { d.tsl, [&] { return k.whole(10, 60); } }, { d.tdzl, [&] { return k.rate(); } } };
    for (int round = 0; round < 2; ++round)
        for (const auto& b : boxes) {
            focus(b.box);
            k.type(b.box, b.amount(), check);
        }
    focus(d.tnote);
    const double expected = total();
    d.btnOK->click();
    const kav::DocLineColumns c = kav::GoodsPicker::stagingColumns(kind);
    expectStored({ { "总计 stored",
        t.number(QStringLiteral("select %1 from %2 where a_name='admin' order by id desc limit 1")
                     .arg(c.total, kind.stagingTable)),
        expected } });
}

// 配件信息: 折后单价 = 项目单价 × 打折率, 总计 = 折后单价 × 数量.
void TypedFiguresTest::repairPartLine(TypedFiguresTest& t, Typist& k)
{
    kav::RepairOrderEditor editor(t.set.session(), t.prompt);
    kav::RepairOrderFields f = editor.newOrder();
    f.spmc = QStringLiteral("服务器");
    f.clerk = QStringLiteral("100001");
    ASSERT_EQ(editor.save(f), kav::RepairOrderEditor::Result::Saved);
    kav::TF_Wxgl_Sele d(t.set.session(), nullptr, &t.prompt, kav::TF_Wxgl_Sele::Target::New, "A", f.number, 0);
    activate(&d);
    auto check = [&]() -> std::vector<Figure> {
        const double discounted = shown(d.tgsj) * shown(d.tdzl);
        return { { "折后单价", shown(d.lzhj), discounted }, { "总计", shown(d.lzje), discounted * shown(d.tsl) } };
    };
    for (int round = 0; round < 2; ++round) {
        focus(d.tgsj);
        k.type(d.tgsj, k.money(4), check);
        focus(d.tdzl);
        k.type(d.tdzl, k.rate(), check);
        focus(d.tsl);
        k.type(d.tsl, k.whole(10, 99), check);
    }
    const double expected = shown(d.tgsj) * shown(d.tdzl) * shown(d.tsl);
    d.btnOK->click();
    expectStored({ { "ts_zje", t.number("select ts_zje from qmv_tempspxf where a_name='admin'"), expected } });
}

// 故障维修-维修服务: the fee as typed.
void TypedFiguresTest::repairService(TypedFiguresTest& t, Typist& k)
{
    kav::RepairOrderEditor editor(t.set.session(), t.prompt);
    kav::RepairOrderFields f = editor.newOrder();
    f.spmc = QStringLiteral("打印机");
    f.clerk = QStringLiteral("100001");
    ASSERT_EQ(editor.save(f), kav::RepairOrderEditor::Result::Saved);
    kav::TF_Wxgl_SeleFw d(t.set.session(), nullptr, &t.prompt, kav::RepairOrders(t.set.session(), t.prompt).shown(f.number), 0);
    activate(&d);
    d.txmmc->setText(QStringLiteral("清洁"));
    focus(d.tgsj);
    for (int round = 0; round < 3; ++round)
        k.type(d.tgsj, k.money(4), {});
    const double fee = shown(d.tgsj);
    d.btnOKClick();
    expectStored({ { "wx_dj", t.number("select wx_dj from qmv_wxsp where gl_djh=?", { f.number }), fee },
        { "wx_zje", t.number("select wx_zje from qmv_wxsp where gl_djh=?", { f.number }), fee } });
}

// 整单折扣 of the sales bill: every line takes the discount as typed and 应收
// 金额 follows; a discount of 0 on the way is not taken.
void TypedFiguresTest::salesBillWholeDiscount(TypedFiguresTest& t, Typist& k)
{
    kav::TF_Spxs f(t.set.session(), nullptr, &t.prompt);
    activate(&f);
    focus(f.tSptm);
    QTest::keyClicks(f.tSptm, QStringLiteral("6930010001"));
    QTest::keyClick(f.tSptm, Qt::Key_Return);
    ASSERT_EQ(f.gridLines->rowCount(), 1);
    const QString n = f.jsn->text();
    const double price = 35;
    double discount = 1;
    auto payable = [&] {
        if (shown(f.tdzl) > 0)
            discount = shown(f.tdzl);
        return price * discount;
    };
    auto check = [&]() -> std::vector<Figure> {
        const double due = payable();
        return { { "应收金额", shown(f.tyfje), due },
            { "ls_zje", t.number("select ls_zje from qmv_lsxssp where gl_djh=?", { n }), due } };
    };
    focus(f.tdzl);
    for (int round = 0; round < 3; ++round)
        k.type(f.tdzl, k.rate(), check);
    focus(f.tnote);
    const double due = payable();
    f.comJsfs->setCurrentIndex(0);
    t.prompt.answers.push_back(kav::Prompt::Answer::Yes);
    f.btnOK->click();
    expectStored({ { "ls_dzl", t.number("select ls_dzl from qmv_lsxssp where gl_djh=?", { n }), discount },
        { "ls_zje", t.number("select ls_zje from qmv_lsxssp where gl_djh=?", { n }), due },
        { "ls_yfje", t.number("select ls_yfje from qmv_lsxsd where gl_djh=?", { n }), due } });
    t.prompt.answers.push_back(kav::Prompt::Answer::No);
    f.btnExit->click();
}

// 增加收款: the amount received and the rounding-off as typed.
void TypedFiguresTest::customerReceipt(TypedFiguresTest& t, Typist& k)
{
    kav::AccountDocs logic(t.set.session(), t.prompt, kav::receiptKind());
    t.set.session().dlg.openMode = QStringLiteral("add");
    kav::AccountDocEditor e(t.set.session(), logic, "100001", nullptr, &t.prompt);
    activate(&e);
    focus(e.tgsj);
    for (int round = 0; round < 2; ++round)
        k.type(e.tgsj, k.money(4), {});
    ASSERT_NE(e.tmlje, nullptr);
    focus(e.tmlje);
    k.type(e.tmlje, k.money(1), {});
    const double amount = shown(e.tgsj), rounding = shown(e.tmlje);
    e.btnOK->click();
    const QString number = t.set.session().dlg.openMode;
    t.set.session().dlg.openMode.clear();
    const kav::Rows r = t.set.db().rows("select * from qmv_ysyfk_dj where gl_djh=?", { number });
    ASSERT_EQ(r.size(), 1) << number.toStdString();
    expectStored({ { "amount", r.number(0, kav::receiptKind().amountColumn()), amount },
        { "k_mlje", r.number(0, "k_mlje"), rounding } });
}

// 进款: the amount as typed.
void TypedFiguresTest::cashEntry(TypedFiguresTest& t, Typist& k)
{
    t.set.session().dlg.openMode = QStringLiteral("add");
    kav::CashPaymentEditor e(t.set.session(), kav::CashEntries::Direction::In, 0, nullptr, &t.prompt);
    activate(&e);
    focus(e.tfyje);
    for (int round = 0; round < 3; ++round)
        k.type(e.tfyje, k.money(5), {});
    const double amount = shown(e.tfyje);
    e.btnOK->click();
    t.set.session().dlg.openMode.clear();
    expectStored({ { "xj_je", t.number("select xj_je from qmv_xjyh where xj_dlx='现金银行收款'"), amount } });
}

// 费用信息: the expense as typed, stored as money going out.
void TypedFiguresTest::expense(TypedFiguresTest& t, Typist& k)
{
    t.set.session().dlg.openMode = QStringLiteral("fy_add");
    kav::ExpenseEditor e(t.set.session(), kav::Expenses::Kind::Expense, QString(), nullptr, &t.prompt);
    activate(&e);
    focus(e.tfyje);
    for (int round = 0; round < 3; ++round)
        k.type(e.tfyje, k.money(5), {});
    focus(e.tnote);
    const double amount = shown(e.tfyje);
    e.btnOK->click();
    t.set.session().dlg.openMode.clear();
    expectStored({ { "fy_je", t.number("select fy_je from qmv_yyfy"), -amount } });
}

// 增加银行账户: the opening amount as typed.
void TypedFiguresTest::accountOpeningAmount(TypedFiguresTest& t, Typist& k)
{
    kav::TF_Yhzh_Add d(t.set.session(), nullptr, &t.prompt);
    activate(&d);
    d.ttype->setText(QStringLiteral("农行合计"));
    d.tname->setText(QStringLiteral("农行"));
    focus(d.tzje);
    for (int round = 0; round < 3; ++round)
        k.type(d.tzje, k.money(5), {});
    const double amount = shown(d.tzje);
    d.btnOk->click();
    expectStored({ { "期初金额", t.number("select xj_ljje from qmv_xjyh where xj_kmmc='农行' and xj_dlx='期初金额'"),
        amount } });
}

const TypedFiguresTest::Window TypedFiguresTest::windows[] = {
    { "RepairOrder_50_60_80", &repairOrderTheIssuesFees },
    { "RepairOrder", &repairOrderGenerated },
    { "FrontDeskPayment", &frontDeskPayment },
    { "TradeLineEditor", &tradeLineEditor },
    { "RepairPartLine", &repairPartLine },
    { "RepairService", &repairService },
    { "SalesBillWholeDiscount", &salesBillWholeDiscount },
    { "CustomerReceipt", &customerReceipt },
    { "CashEntry", &cashEntry },
    { "Expense", &expense },
    { "AccountOpeningAmount", &accountOpeningAmount },
};

TEST_P(TypedFiguresTest, EachFigureFollowsTheTextAfterEveryKeyAndIsStoredAsShown)
{
    const auto [window, seed] = GetParam();
    Typist k(seed);
    windows[window].run(*this, k);
}

INSTANTIATE_TEST_SUITE_P(Windows, TypedFiguresTest,
    ::testing::Combine(::testing::Range(0, int(std::size(TypedFiguresTest::windows))), ::testing::Values(82u, 1082u)),
    [](const ::testing::TestParamInfo<std::tuple<int, unsigned>>& i) {
        return std::string(TypedFiguresTest::windows[std::get<0>(i.param)].name) + "_seed"
            + std::to_string(std::get<1>(i.param));
    });

} // namespace
