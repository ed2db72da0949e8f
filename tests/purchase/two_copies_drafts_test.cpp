// Two copies of the program, each its own process with its own connection,
// write a draft under the same provisional number and save it at the same
// moment: they end with two documents, each holding its operator's lines. A
// copy that waited for the other's write lock longer than a copy waits (a
// loaded machine) is told the set is busy and saves nothing; the other's
// document is whole. Run on both engines.
#include "receipt_fixture.h"

#include "child_process.h"
#include "core/db/db_faults.h"
#include "core/system_settings.h"
#include "purchase/cgjh.h"

#include <QTextStream>

using namespace kav;

namespace kavtest {
namespace {

// args: program folder, account set, provisional number, operator, goods, go file.
int draftAndSaveAtOnce(const QStringList& args)
{
    Session s(args.value(0));
    s.dm().connectDb(args.value(1));
    s.login.a_sn = QStringLiteral("100001");
    s.login.a_name = args.value(3);
    s.login.r_sn = QStringLiteral("100001");
    loadSystemSettings(s);
    s.settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    s.settings.values.insert(QStringLiteral("cs_xsjgts"), QStringLiteral("1"));
    DocumentService service(s, purchaseReceiptKind());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (!readyAndWait(args.value(5)))
        return 3;
    QTextStream out(stdout);
    try {
        DocLineValues v;
        v.goods = args.value(4);
        v.unit = QStringLiteral("个");
        v.price = v.taxPrice = 5;
        v.qty = v.baseQty = 2;
        v.amount = v.total = 10;
        DocHeaderInput in;
        in.djh = service.insertLine(args.value(2), today, v);
        in.date = today;
        in.party = QStringLiteral("100001");
        in.partyName = s.db().value(QStringLiteral("select ghs_name from qmv_ghsxx where ghs_sn='100001'"));
        in.warehouse = QStringLiteral("100001");
        in.handler = QStringLiteral("100001");
        in.extra.insert(cgjh_keys::paid, 10.0);
        in.extra.insert(cgjh_keys::jsfs, 0);
        in.extra.insert(cgjh_keys::account, QStringLiteral("现金"));
        ScriptedPrompt prompt;
        prompt.answers.push_back(Prompt::Answer::Yes);
        const auto r = service.save(prompt, in);
        out << (r.saved ? r.djh : QStringLiteral("refused ") + prompt.last()) << Qt::endl;
    } catch (const DbError& e) {
        out << "error " << e.message().simplified() << Qt::endl;
    }
    return 0;
}

const bool registered = registerChild(QStringLiteral("draft-and-save"), draftAndSaveAtOnce);

TEST_F(ReceiptTest, TwoCopiesSaveDraftsOfOneProvisionalNumberAtOnce)
{
    ASSERT_TRUE(registered);
    const QString set = db().isServer() ? db().path() : QStringLiteral("qmv.mdb");
    const QString n = service().newNumber(today);
    const QString go = prog.path(QStringLiteral("go"));
    const QStringList saved = runAtOnce(QStringLiteral("draft-and-save"),
        { { prog.dir(), set, n, QStringLiteral("张三"), QStringLiteral("A"), go },
            { prog.dir(), set, n, QStringLiteral("李四"), QStringLiteral("B"), go } },
        go);
    ASSERT_EQ(saved.size(), 2);
    const struct {
        QString name, goods;
    } operators[] = { { QStringLiteral("张三"), QStringLiteral("A") }, { QStringLiteral("李四"), QStringLiteral("B") } };
    QStringList documents;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(saved[i].toStdString());
        if (saved[i].startsWith(QLatin1String("CJ"))) {
            documents << saved[i];
            EXPECT_EQ(row("select a_name,g_sn from qmv_jhsp where gl_djh=?", { saved[i] }),
                operators[i].name + "/" + operators[i].goods);
            continue;
        }
        // Refused as busy: none of its operator's lines is in a document.
        EXPECT_TRUE(saved[i] == "refused " + kAccountSetBusy || saved[i] == "error " + kAccountSetBusy);
        EXPECT_EQ(text("select count(*) from qmv_jhsp where a_name=? and gl_djh in (select gl_djh from qmv_jhd)",
                      { operators[i].name }),
            "0");
    }
    // One at least went through: only the other could have kept it waiting.
    ASSERT_GE(documents.size(), 1);
    // Each saved under a number of its own.
    const qsizetype savedCount = documents.size();
    documents.removeDuplicates();
    EXPECT_EQ(documents.size(), savedCount);
    EXPECT_EQ(text("select count(*) from qmv_jhd"), QString::number(savedCount));
    EXPECT_EQ(text("select count(*) from qmv_jhsp where gl_djh in (select gl_djh from qmv_jhd)"),
        QString::number(savedCount));
    if (savedCount == 2) {
        EXPECT_EQ(text("select count(*) from qmv_jhsp"), "2");
    }
}

} // namespace
} // namespace kavtest
