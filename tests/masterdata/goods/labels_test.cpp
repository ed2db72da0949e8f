/*
 * Follows barcode labels from the queue to the printed page. Goods added by code or from the panel
 * become queue rows with a label count; prepareLabels turns these into one row per label and joins
 * them to the goods by barcode, and the report prints the rows it returns. Each test builds its
 * own account set, so a queue carries over between the steps of one test but not between tests.
 * Questions and refusals are read back from a scripted prompt, which also supplies the answers.
 */
#include "account_set.h"
#include "core/prompt.h"
#include "core/session.h"
#include "masterdata/goods/barcode_labels.h"
#include "report/report.h"

#include "qt_print.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Goods A and B with their own barcodes, C sharing A's barcode, N without a
// barcode and "HW-1", whose code holds a sign the text cleaning replaces.
class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s().login = { QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"), {}, {} };
        addGoods("A", "6901234567892", 12.5);
        addGoods("B", "6907654321098", 3);
        addGoods("C", "6901234567892", 8);
        addGoods("N", "", 1);
        addGoods("HW-1", "HW1", 2);
    }
    // The name is made from the code, which is what the print test counts on the page. The price
    // goes into g_sj, and g_jy is 0 so that the goods panel lists the goods.
    void addGoods(const QString& code, const QString& barcode, double price)
    {
        db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_sptm,g_sj,g_jy) values (?,?,?,?,?,0)",
            { code, QStringLiteral("商品") + code, code, barcode, price });
    }
    // The queue as "code×number" in its order.
    QString queue()
    {
        // Reads through the program's own query, so the expected strings check its order as well
        // as its counts.
        const kav::Rows r = db().rows(kav::BarcodeLabels::queueSql());
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, "g_sn") + "x" + r.text(i, "tm_sl");
        return out.join(',');
    }
    QString column(const kav::Rows& r, const QString& c)
    {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.text(i, c);
        return out.join(',');
    }

    kav::Session& s() { return prog.session(); }
    kav::Db& db() { return prog.db(); }
    // The account set and the prompt must stay declared before labels, whose initialiser takes
    // both: members are built in the order of declaration.
    kavtest::AccountSet prog;
    kav::ScriptedPrompt prompt;
    kav::BarcodeLabels labels { prog.session(), prompt };
};

TEST_F(LabelsTest, AddingByCodeAsksBeforeRaisingAQueuedGoods)
{
    struct Case {
        QString code;
        QString count; // the quantity box
        kav::Prompt::Answer answer;
        bool added;
        QString message; // the last text shown, "" for none
        QString queue;
    };
    using A = kav::Prompt::Answer;
    // The cases share one queue and run in this order; each expects what the cases before it left
    // behind. " a " finds A, so the code is trimmed and matched whatever its case. Answering No
    // leaves A at 3, and answering Yes to the same input makes it 3 + 2 = 5.
    const Case cases[] = {
        { "  ", "1", A::Yes, false, "请输入商品编号！", "" },
        { "X", "1", A::Yes, false, "系统中没有所查询的商品，请核对后输入！", "" },
        { " a ", "3", A::Yes, true, "", "Ax3" },
        { "A", "2", A::No, false, "商品编号已经存在，是否累加条码数量？", "Ax3" },
        { "A", "2", A::Yes, true, "商品编号已经存在，是否累加条码数量？", "Ax5" },
        { "N", "1", A::Yes, true, "", "Ax5,Nx1" }, // no barcode needed
        { "HW-1", " 2 ", A::Yes, true, "", "Ax5,Nx1,HW-1x2" },
        // An emptied quantity box is refused before the question, queued
        // goods or not, and nothing is stored.
        { "A", "", A::Yes, false, "请输入打印数量！", "Ax5,Nx1,HW-1x2" },
        { "B", " ", A::Yes, false, "请输入打印数量！", "Ax5,Nx1,HW-1x2" },
    };
    for (const Case& c : cases) {
        // Clearing first makes an empty last() mean that this case showed nothing, not even the
        // question.
        prompt.clear();
        prompt.answers = { c.answer };
        EXPECT_EQ(labels.addByCode(c.code, c.count), c.added) << c.code.toStdString();
        EXPECT_EQ(prompt.last(), c.message) << c.code.toStdString();
        EXPECT_EQ(queue(), c.queue);
    }
}

TEST_F(LabelsTest, PanelAddsWithoutAQuestionAndTheCountDialogRefusesBelowZero)
{
    ASSERT_TRUE(labels.addByCode("A", "1"));
    prompt.clear();
    // B is new and starts at 2, while A goes from 1 to 3 and keeps its place ahead of B although
    // it is named second.
    EXPECT_TRUE(labels.addGoods({ "B", "A" }, "2"));
    EXPECT_TRUE(prompt.log.empty());
    EXPECT_EQ(queue(), "Ax3,Bx2");
    // The panel's 确定 with an emptied quantity box stores nothing.
    EXPECT_FALSE(labels.addGoods({ "C", "A" }, ""));
    EXPECT_EQ(prompt.last(), "请输入打印数量！");
    EXPECT_EQ(queue(), "Ax3,Bx2");
    prompt.clear();

    const qint64 b = db().value("select id from qmv_tm where g_sn='B'").toLongLong();
    EXPECT_FALSE(labels.setCount(b, -1));
    EXPECT_EQ(prompt.last(), "数量不能小于0！");
    // Zero is the lowest count accepted, and it keeps the row in the queue; only remove takes it
    // out.
    EXPECT_TRUE(labels.setCount(b, 0));
    EXPECT_EQ(queue(), "Ax3,Bx0");

    prompt.no();
    EXPECT_FALSE(labels.remove("A"));
    EXPECT_EQ(prompt.last(), "您确定要删除选中的商品条码吗？");
    prompt.yes();
    EXPECT_TRUE(labels.remove("A"));
    EXPECT_EQ(queue(), "Bx0");

    // The goods panel lists enabled goods with a barcode.
    const kav::Rows goods = db().rows(kav::BarcodeLabels::goodsSql());
    // N is left out for its empty barcode. C is listed although it shares its barcode with A.
    EXPECT_EQ(column(goods, "g_sn"), "A,B,C,HW-1");
    const kav::FilterGroup f = kav::BarcodeLabels::goodsSearch(" 690765 ");
    // The size is asserted, not just expected, because the next lines read the item at index 3.
    ASSERT_EQ(f.items.size(), 4u);
    EXPECT_EQ(f.items[3].field, "g_sptm");
    EXPECT_EQ(f.items[3].value, "690765");
}

TEST_F(LabelsTest, PrintingMakesALabelForEveryGoodsOfAQueuedBarcode)
{
    labels.addGoods({ "A" }, "3");
    labels.addGoods({ "N" }, "0"); // nothing to print, stays queued
    labels.addGoods({ "B" }, "2");
    for (int pass = 0; pass < 2; ++pass) { // printing keeps the queue
        const kav::Rows r = labels.prepareLabels();
        // Both passes expect the same five rows, 3 for A and 2 for B, so labels of an earlier pass
        // must be gone before new ones are written.
        EXPECT_EQ(column(db().rows("select tm_code from qmv_txm order by id"), "tm_code"),
            "6901234567892,6901234567892,6901234567892,6907654321098,6907654321098");
        // C shares A's barcode: each of A's labels comes once for each.
        EXPECT_EQ(column(r, "g_sn"), "A,C,A,C,A,C,B,B");
        // 3 labels of A's barcode for two goods each, and 2 of B's for one, make 3 x 2 + 2 = 8
        // rows.
        EXPECT_EQ(column(r, "tm_code"),
            "6901234567892,6901234567892,6901234567892,6901234567892,6901234567892,6901234567892,6907654321098,"
            "6907654321098");
        EXPECT_EQ(queue(), "Ax3,Nx0,Bx2");
    }
}

TEST_F(LabelsTest, LabelsPrintThroughTheShippedTemplate)
{
    labels.addGoods({ "A" }, "2");
    labels.addGoods({ "B" }, "1");
    kav::Report rep;
    rep.loadFromFile(QDir(QStringLiteral(KAV_SOURCE_DIR))
                         .filePath(QStringLiteral("resources/program/report/") + kav::BarcodeLabels::templateFile()));
    rep.setDataSet(kav::Report::kLineDataSet, labels.prepareLabels());
    QStringList texts;
    for (int p = 0; p < rep.pageCount(); ++p)
        texts << rep.pageTexts(p);
    // Counts whole texts equal to the name. Two labels queued for A give two for A and two for C,
    // hence four texts with their common barcode.
    EXPECT_EQ(texts.count("商品A"), 2);
    EXPECT_EQ(texts.count("商品B"), 1);
    EXPECT_EQ(texts.count("6901234567892"), 4); // A's and C's labels
    EXPECT_TRUE(texts.contains("零售价：12.50"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    rep.exportPdf(pdf);
    // Reads the exported file back with the external pdftotext, which must be installed: if it
    // can't start, waitForFinished returns false and the test stops here. The "-" sends the text
    // to standard output.
    QProcess p;
    p.start("pdftotext", { "-layout", pdf, "-" });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(text.count("商品A"), 2);
    EXPECT_TRUE(text.contains("6907654321098"));
}

} // namespace
