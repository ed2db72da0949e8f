// Every text box of every registered window, in each of its states, and of
// the dialogs the windows open (pickers, line editors, header changes,
// payments, the add and change dialogs of the master data): the characters
// ! " % & ' , = ? @ [ \ ] ^ typed key by key between two letters, and what
// the box keeps. A box either swallows all thirteen as they are typed or
// takes every character; which one is stated box by box below.
//
// With KAV_TYPED_CHARS_LIST set to a file name the boxes found are written
// there (window/page/caption, object name, what the box swallows).
#include "text_box_dialogs.h"
#include "text_boxes.h"
#include "window_walk.h"


#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace kavtest {

namespace {

// A row of the tables: the box swallows the thirteen characters, or takes
// every character.
constexpr bool kSwallows = true;
// compare turns this into an empty expected string and kSwallows into the whole of kSwallowed. A
// row has no way to describe a box that drops just some of the characters: a box that loses only
// the percent sign reports "%", which equals neither string, so it fails whichever constant its
// row carries.
constexpr bool kTakesAll = false;

// The order of the characters matters as well as their set. swallowed collects what is missing in
// this order and compare tests the result for equality with this string, so a box that drops all
// thirteen gives back exactly this text. A character added here is probed in every box and changes
// what each kSwallows row demands.
const QString kSwallowed = QStringLiteral("!\"%&',=?@[\\]^");
// Fifteen characters: the thirteen between two plain letters, so that none of them stands first or
// last in the typed text. It is built from kSwallowed and has to stay below it, because constants
// of one source file that are built at start-up are initialized from top to bottom.
const QString kProbe = QLatin1Char('A') + kSwallowed + QLatin1Char('B');

// What a box swallows of the thirteen characters.
QString swallowed(QWidget* box)
{
    // Stays empty when every character survives, which is how the rest of the sweep recognises a
    // box that takes all. Characters are added in the order of kSwallowed in both branches, so the
    // two ways of probing give comparable results.
    QString out;
    // Null for a box that is no line edit, such as a multi-line text edit. Such a box has no
    // maxLength to ask for and goes through the whole-probe branch.
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e || e->maxLength() >= kProbe.size()) {
        // One pass of typing answers for all thirteen characters, where the branch for short boxes
        // needs thirteen passes.
        const QString kept = typed(box, kProbe);
        // Only the presence of a character in the kept text counts. Its position is not checked,
        // nor whether the letters A and B arrived.
        for (QChar c : kSwallowed)
            if (!kept.contains(c))
                out += c;
        return out;
    }
    // A box shorter than the probe: each character between two letters.
    for (QChar c : kSwallowed)
        if (!typed(box, QStringLiteral("A") + c + QStringLiteral("B")).contains(c))
            out += c;
    return out;
}

// What the sweep found, by "window/page/caption".
struct Found {
    // Holds the first result for each key, as the string of swallowed characters; an empty string
    // is a real result and means the box takes them all. A key that is absent means the box was
    // never measured, which is why lookups ask contains first and do not rely on the empty default
    // of value.
    QMap<QString, QString> swallows;
    // One line for each key in the order the walk first met it, unlike the map above, which sorts
    // by key. It serves the written list and plays no part in the verdict.
    QStringList list;
    // Boxes that behaved differently when met again under the same key. compare starts its
    // failures from these, so a box that changes its behaviour between states fails even if its
    // first result agrees with the table.
    QStringList varies;
    // Kept for the whole walk and not made anew for each page, so the naming of boxes works on one
    // object across all calls of sweep.
    BoxKeys keys;

    // Measures the boxes of one page in one state and adds them to what earlier calls found. The
    // window and page names go into the key alone; which boxes are visited depends on the dialog,
    // the page and the excepted widget. Each box goes through the same order: name it, remember
    // its text, probe it, put the text back, then record.
    void sweep(const QString& window, const QString& pageName, QDialog* d, QWidget* page, QWidget* except = nullptr)
    {
        // The boxes are held by QPointer because typing into one can make the dialog rebuild or
        // delete others further on in the list. Such a pointer turns null when its widget is
        // destroyed, where a plain pointer would be left dangling.
        for (const QPointer<QWidget>& box : textBoxes(d, page, except)) {
            if (!box)
                continue;
            // The key is taken before any typing, while the box still stands in the dialog as the
            // walk found it.
            const QString key = keys.keyOf(window, pageName, box, d);
            // Has to be read before the probe, which replaces the text; afterwards there would be
            // nothing left to restore.
            const QString was = textOf(box);
            const QString s = swallowed(box);
            // The second check is needed because the typing itself may have destroyed the box. Its
            // result is then dropped. If no other visit measures a box under that key, compare
            // reports its row as not found, so the loss does not pass unnoticed.
            if (!box)
                continue;
            // Done before the check for a known key, so that a box met again gets its text back
            // too. Without it the probe would stay in the form and could influence the boxes and
            // states visited after it.
            restore(box, was);
            // The same box comes by once for each state of its window, so a known key is normal
            // and no error. The first result stands and later ones are held against it.
            if (swallows.contains(key)) {
                // The comparison is with the first result, not with the previous one. If a box
                // swallows all thirteen at first and none on two later visits, two lines are
                // added, one for each visit that differs.
                if (swallows.value(key) != s)
                    varies << QStringLiteral("%1: %2 and %3").arg(key, swallows.value(key), s);
                continue;
            }
            // Reached once for each key, so the map and the list grow together and hold the same
            // number of entries.
            swallows.insert(key, s);
            // Key, object name and swallowed characters, parted by tabs, with a dash for a box
            // that takes everything so that the third column is never blank. The three values go
            // in through a single arg call, which replaces all markers in one pass; a percent sign
            // among the swallowed characters is therefore not read as another marker.
            list << QStringLiteral("%1\t%2\t%3").arg(key, box->objectName(), s.isEmpty() ? QStringLiteral("-") : s);
        }
    }

    // Takes the name of the environment variable, not of the file; the file name is the variable's
    // value.
    void write(const char* variable) const
    {
        // An unset variable and one set to nothing both give an empty array, and then no file is
        // touched. That is the case in an ordinary test run.
        if (const QByteArray file = qgetenv(variable); !file.isEmpty()) {
            QFile out(QString::fromLocal8Bit(file));
            // Append lets both tests of the suite write to one file in the same run; opening for
            // writing alone would leave just the later test's boxes. Lines of earlier runs stay
            // too, so a fresh list needs a new or emptied file. If the file can't be opened
            // nothing is written and the test result does not change.
            if (out.open(QIODevice::WriteOnly | QIODevice::Append))
                out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
    }

    // Each box found against `expected` (true: it swallows the thirteen).
    QStringList compare(const std::map<QString, bool>& expected) const
    {
        // The report has three parts in this order: boxes that varied between visits, boxes whose
        // result disagrees with the table or that have no row, and rows for which no box was
        // found. An empty list means the boxes and the table match one to one.
        QStringList failures = varies;
        // This pass goes from the boxes found to the table, so a text box newly added to a window
        // fails until someone states in a row how it should behave.
        for (auto it = swallows.constBegin(); it != swallows.constEnd(); ++it) {
            // The key is looked up whole and is never split at its slashes, so captions that
            // contain slashes, such as 单据号/备注：, do no harm.
            const auto e = expected.find(it.key());
            if (e == expected.end())
                failures << QStringLiteral("%1 (swallows \"%2\") is in no row").arg(it.key(), it.value());
            else if (it.value() != (e->second ? kSwallowed : QString()))
                failures << QStringLiteral("%1 swallows \"%2\", its row: %3")
                                .arg(it.key(), it.value(), e->second ? kSwallowed : QStringLiteral("takes all"));
        }
        // The opposite direction, from the table to the boxes. It catches rows whose window, page
        // or caption was renamed or removed, and boxes the walk no longer reaches; the loop above
        // cannot see these, since it visits only what was found.
        for (const auto& [key, refuses] : expected)
            if (!swallows.contains(key))
                failures << key + QStringLiteral(" not found");
        return failures;
    }
};

// Adds nothing to its base class; it gives the two tests a suite name of their own, by which they
// can be selected and run apart from other tests on the same base.
class TypedCharsSweepTest : public TextBoxWalkTest { };

} // namespace

// Walks all windows first and judges afterwards, because a row can be called not found only once
// the last window has been visited. The checks are EXPECT and not ASSERT, so a window that failed
// to open does not hide the comparison of all the others.
TEST_F(TypedCharsSweepTest, EveryWindowsTextBoxSwallowsWhatItsWindowSays)
{
    // One object for the whole walk, captured by reference in the callback. Results from different
    // states of a window meet in it, which is what makes the check for varying boxes possible.
    Found found;
    QStringList unopened;
    const int windows = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            // The place arrives as one string and is cut at the slash: "TF_Backup/备份数据" gives the
            // window TF_Backup and the page 备份数据. Without a second part section returns an empty
            // string, and the key then has two slashes in a row, as in "TF_Dept//部门名称或编号：".
            // Anything after a second slash in the place is ignored.
            found.sweep(where.section(QLatin1Char('/'), 0, 0), where.section(QLatin1Char('/'), 1, 1), d, page);
        },
        unopened);
    // Written before the table is consulted, so the list holds what was actually found and can be
    // used to bring the rows up to date.
    found.write("KAV_TYPED_CHARS_LIST");
    // A lower bound, not the exact number, so adding a window does not break the test; 51 is the
    // smallest count that passes. It tells a walk that stopped short apart from real differences
    // in the boxes.
    EXPECT_GT(windows, 50);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    // By "window/page/caption" (boxes of one caption on a page: "#2" for the second).
    const std::map<QString, bool> expected = {
        { QStringLiteral("TF_Admin//请输入操作员的相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Backup/备份数据/备份路径："), kTakesAll },
        { QStringLiteral("TF_Backup/恢复数据/恢复文件："), kTakesAll },
        { QStringLiteral("TF_Bmly/待审核领用单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Bmly/综合查询/单据号/商品信息/备注："), kTakesAll },
        { QStringLiteral("TF_Bmly/综合查询/领用部门："), kTakesAll },
        { QStringLiteral("TF_Bmly/部门领用单/备         注："), kTakesAll },
        { QStringLiteral("TF_Bmly/部门领用单/条码："), kTakesAll },
        { QStringLiteral("TF_Bmly/部门领用查询/单号信息："), kTakesAll },
        { QStringLiteral("TF_Bmly/部门领用查询/商品信息："), kTakesAll },
        { QStringLiteral("TF_Bmly/部门领用查询/领用部门："), kTakesAll },
        { QStringLiteral("TF_Bmth/待审核退回单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Bmth/待退回单据查询/单据号/单据备注查询："), kTakesAll },
        { QStringLiteral("TF_Bmth/待退回单据查询/领用部门："), kTakesAll },
        { QStringLiteral("TF_Bmth/部门退回单/备         注："), kTakesAll },
        { QStringLiteral("TF_Bmth/部门退回查询/单据编号信息："), kTakesAll },
        { QStringLiteral("TF_Bmth/部门退回查询/商品名称编号："), kTakesAll },
        { QStringLiteral("TF_Bmth/部门退回查询/领用部门："), kTakesAll },
        { QStringLiteral("TF_Bqjl//"), kSwallows },
        { QStringLiteral("TF_Bqjl//请输入要查找的文字信息："), kSwallows },
        { QStringLiteral("TF_Bsby/报损/单号或单据备注："), kSwallows },
        { QStringLiteral("TF_Bsby/报损/单号或商品备注："), kSwallows },
        { QStringLiteral("TF_Bsby/报损/备    注："), kSwallows },
        { QStringLiteral("TF_Bsby/报损/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Cgd/待审核采购订单/供货商名称："), kSwallows },
        { QStringLiteral("TF_Cgd/待审核采购订单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Cgd/采购订单/供货商："), kSwallows },
        { QStringLiteral("TF_Cgd/采购订单/原始单号："), kSwallows },
        { QStringLiteral("TF_Cgd/采购订单/备         注："), kSwallows },
        { QStringLiteral("TF_Cgd/采购订单/条码："), kTakesAll },
        { QStringLiteral("TF_Cgd/采购订单查询/单据号/备注/供货商："), kSwallows },
        { QStringLiteral("TF_Cgd_Modi//单据备注："), kSwallows },
        { QStringLiteral("TF_Cgd_Modi//原始单号："), kSwallows },
        { QStringLiteral("TF_Cgjh/待审核采购单/供货商名称："), kSwallows },
        { QStringLiteral("TF_Cgjh/待审核采购单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货/供货商："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货/原始单号："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货/发票号："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货/备         注："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货/条码："), kTakesAll },
        { QStringLiteral("TF_Cgjh/采购进货查询/供货商名称："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货查询/单据编号或备注："), kSwallows },
        { QStringLiteral("TF_Cgjh/采购进货查询/商品名称或编码："), kSwallows },
        { QStringLiteral("TF_Cgjh_ImportDD//供货商/单据号："), kSwallows },
        { QStringLiteral("TF_Cgjh_ImportDD/明细表/供货商/单据号："), kSwallows },
        { QStringLiteral("TF_Cgth/待审核退货单/供货商名称："), kSwallows },
        { QStringLiteral("TF_Cgth/待审核退货单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Cgth/退货查询/供货商/单据号："), kSwallows },
        { QStringLiteral("TF_Cgth/采购退货/供货商："), kSwallows },
        { QStringLiteral("TF_Cgth/采购退货/发票号："), kSwallows },
        { QStringLiteral("TF_Cgth/采购退货/备         注："), kSwallows },
        { QStringLiteral("TF_Cgth_Zdth_Search//供  货  商："), kSwallows },
        { QStringLiteral("TF_Cgth_Zdth_Search_GhsSele//查找供货商(F2)："), kSwallows },
        { QStringLiteral("TF_Ckgl//请输入仓库的相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Cktj//商品信息："), kSwallows },
        { QStringLiteral("TF_Cktj//客户/部门："), kSwallows },
        { QStringLiteral("TF_Cktktj//商品名称或编码："), kSwallows },
        { QStringLiteral("TF_Cktktj//客户/部门："), kSwallows },
        { QStringLiteral("TF_Ckxlh//序列号信息："), kTakesAll },
        { QStringLiteral("TF_Cppl//商品编号或名称："), kSwallows },
        { QStringLiteral("TF_Cppl_Add2//可以输入商品编号、商品名称、名称简码进行查询"), kSwallows },
        { QStringLiteral("TF_Cppl_Add2//商品编号："), kSwallows },
        { QStringLiteral("TF_Dept//部门名称或编号："), kSwallows },
        { QStringLiteral("TF_Djcx//供货商/客户："), kSwallows },
        { QStringLiteral("TF_Djcx//商品编号/名称/简码/序列号信息："), kSwallows },
        { QStringLiteral("TF_Fhcb//商品信息："), kSwallows },
        { QStringLiteral("TF_Fhcb//客户/部门："), kSwallows },
        { QStringLiteral("TF_Fhcb/汇总表/商品信息："), kSwallows },
        { QStringLiteral("TF_Fhcb/汇总表/客户/部门："), kSwallows },
        { QStringLiteral("TF_Fhdzd//商品信息："), kSwallows },
        { QStringLiteral("TF_Fhdzd//客户/部门："), kSwallows },
        { QStringLiteral("TF_Fyjsr/费用及收入统计/单据号/账户/备注："), kSwallows },
        { QStringLiteral("TF_Ghsgl//请输入供货商的相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Ghsgl_Add//供货商名称："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Add//备        注："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Add//所属地区："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Add//联系人："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Add//联系地址："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Add//联系电话："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Modi//供货商名称："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Modi//备        注："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Modi//所属地区："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Modi//联系人："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Modi//联系地址："), kTakesAll },
        { QStringLiteral("TF_Ghsgl_Modi//联系电话："), kTakesAll },
        { QStringLiteral("TF_Jthcx//按供货商/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Jthcx/明细表/按供货商/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Jthcx/汇总表/按供货商/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Kcbj/商品库存量报警/输入商品相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Kcbj/我方收款提醒/客户名称："), kSwallows },
        { QStringLiteral("TF_Kccx/历史库存查询/商品名称或编号："), kSwallows },
        { QStringLiteral("TF_Kccx/库存变动情况/商品信息："), kSwallows },
        { QStringLiteral("TF_Kccx/库存批次查询/商品信息："), kSwallows },
        { QStringLiteral("TF_Kcdb/库存调拨单/备    注："), kSwallows },
        { QStringLiteral("TF_Kcdb/库存调拨单/条码："), kTakesAll },
        { QStringLiteral("TF_Kcdb/待审核调拨单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Kcpd/库存盘点单/备         注："), kTakesAll },
        { QStringLiteral("TF_Kcpd/库存盘点查询/单据编号信息："), kTakesAll },
        { QStringLiteral("TF_Kcpd/库存盘点查询/商品名称编号："), kTakesAll },
        { QStringLiteral("TF_Kcpd/待审核盘点单/单据编号："), kTakesAll },
        { QStringLiteral("TF_Khgl//请输入客户的相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Khgl_Add//备        注："), kTakesAll },
        { QStringLiteral("TF_Khgl_Add//客户名称："), kTakesAll },
        { QStringLiteral("TF_Khgl_Add//所属地区："), kTakesAll },
        { QStringLiteral("TF_Khgl_Add//联系人："), kTakesAll },
        { QStringLiteral("TF_Khgl_Add//联系地址："), kTakesAll },
        { QStringLiteral("TF_Khgl_Add//联系电话："), kTakesAll },
        { QStringLiteral("TF_Khgl_Modi//备        注："), kTakesAll },
        { QStringLiteral("TF_Khgl_Modi//客户名称："), kTakesAll },
        { QStringLiteral("TF_Khgl_Modi//所属地区："), kTakesAll },
        { QStringLiteral("TF_Khgl_Modi//联系人："), kTakesAll },
        { QStringLiteral("TF_Khgl_Modi//联系地址："), kTakesAll },
        { QStringLiteral("TF_Khgl_Modi//联系电话："), kTakesAll },
        { QStringLiteral("TF_ModiDateJh//供货商名称："), kSwallows },
        { QStringLiteral("TF_ModiDateJh//单据备注："), kSwallows },
        { QStringLiteral("TF_ModiDateJh//原始单号："), kSwallows },
        { QStringLiteral("TF_ModiDateJh//发票号码："), kSwallows },
        { QStringLiteral("TF_ModiDateXs//供货商名称："), kSwallows },
        { QStringLiteral("TF_ModiDateXs//单据备注："), kSwallows },
        { QStringLiteral("TF_ModiDateXs//原始单号："), kSwallows },
        { QStringLiteral("TF_ModiDateXs//发票号码："), kSwallows },
        { QStringLiteral("TF_PwdModi//再次输入新密码："), kSwallows },
        { QStringLiteral("TF_PwdModi//当前密码："), kTakesAll },
        { QStringLiteral("TF_PwdModi//新 密  码："), kSwallows },
        { QStringLiteral("TF_Qmvhz//商品相关信息："), kSwallows },
        { QStringLiteral("TF_Qmvmx//商品相关信息："), kSwallows },
        { QStringLiteral("TF_QtMainForm//备注信息："), kSwallows },
        { QStringLiteral("TF_QtMainForm//客户姓名："), kTakesAll },
        { QStringLiteral("TF_Rkthtj//供货商/部门："), kSwallows },
        { QStringLiteral("TF_Rkthtj//商品名称或编码："), kSwallows },
        { QStringLiteral("TF_Rktj//供货商/部门："), kSwallows },
        { QStringLiteral("TF_Rktj//商品信息："), kSwallows },
        { QStringLiteral("TF_Scrk/待审核入库单/请输入单据相关信息进行查询："), kTakesAll },
        { QStringLiteral("TF_Scrk/生产入库单/备         注："), kTakesAll },
        { QStringLiteral("TF_Scrk/生产入库单/条码："), kTakesAll },
        { QStringLiteral("TF_Scrk/生产入库查询/单据编号信息："), kTakesAll },
        { QStringLiteral("TF_Scrk/生产入库查询/商品名称编号："), kTakesAll },
        { QStringLiteral("TF_Scrk/生产入库查询/生产部门："), kTakesAll },
        { QStringLiteral("TF_Sctk/待审核退库单/请输入单据相关信息进行查询："), kTakesAll },
        { QStringLiteral("TF_Sctk/次品返工查询/单据编号信息："), kTakesAll },
        { QStringLiteral("TF_Sctk/次品返工查询/商品名称编号："), kTakesAll },
        { QStringLiteral("TF_Sctk/次品返工查询/生产部门："), kTakesAll },
        { QStringLiteral("TF_Sctk/生产退库单/备         注："), kTakesAll },
        { QStringLiteral("TF_Shdzd//供货商/部门："), kSwallows },
        { QStringLiteral("TF_Shdzd//商品信息："), kSwallows },
        { QStringLiteral("TF_Sjtx/商品库存量报警/输入商品相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Sjtx/我方收款提醒/客户名称："), kSwallows },
        { QStringLiteral("TF_Spdd/待审核销售订单/客户名称："), kTakesAll },
        { QStringLiteral("TF_Spdd/待审核销售订单/请输入单据相关信息进行查询："), kTakesAll },
        { QStringLiteral("TF_Spdd/销售订单/"), kTakesAll },
        { QStringLiteral("TF_Spdd/销售订单/备         注："), kTakesAll },
        { QStringLiteral("TF_Spdd/销售订单/客户名称："), kTakesAll },
        { QStringLiteral("TF_Spdd/销售订单/条码："), kTakesAll },
        { QStringLiteral("TF_Spdd/销售订单查询/单号/备注/客户信息："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售/"), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售/发票号："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售/备         注："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售/客户名称："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售/条码："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售查询/单据编号或备注："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售查询/商品名称或编码："), kTakesAll },
        { QStringLiteral("TF_Spxs/商品销售查询/客户名称："), kTakesAll },
        { QStringLiteral("TF_Spxs/待审核销售单/客户名称："), kTakesAll },
        { QStringLiteral("TF_Spxs/待审核销售单/请输入单据相关信息进行查询："), kTakesAll },
        { QStringLiteral("TF_Spxs_ImportDD//客户/单据号："), kTakesAll },
        { QStringLiteral("TF_Spxs_ImportDD/明细表/客户/单据号："), kTakesAll },
        { QStringLiteral("TF_Spxxgl//类别名称："), kTakesAll },
        { QStringLiteral("TF_Spxxgl//输入商品相关信息查询商品(F6)："), kSwallows },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/商品名称："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/商品图片："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/商品条码："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/商品编号："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/备        注："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/生产厂商："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_JmModi//名称简码："), kSwallows },
        { QStringLiteral("TF_Tmdy//输入要添加商品的相关信息进行查找(F2)："), kSwallows },
        { QStringLiteral("TF_User//请输入员工的相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_User2//请输入员工信息查询："), kSwallows },
        { QStringLiteral("TF_User_Add//员工姓名："), kTakesAll },
        { QStringLiteral("TF_User_Add//备注信息："), kTakesAll },
        { QStringLiteral("TF_User_Add//所任职务："), kTakesAll },
        { QStringLiteral("TF_User_Add//联系地址："), kTakesAll },
        { QStringLiteral("TF_User_Add//联系电话："), kTakesAll },
        { QStringLiteral("TF_ViewLog//输入日志记录的相关内容进行查询："), kSwallows },
        { QStringLiteral("TF_Wxgl/维修单管理/客户信息："), kSwallows },
        { QStringLiteral("TF_Wxgl/维修单管理/报修单号："), kSwallows },
        { QStringLiteral("TF_Wxgl/维修单管理/维修单号/车牌车型："), kSwallows },
        { QStringLiteral("TF_Wxgl/维修记录查询/客户信息："), kSwallows },
        { QStringLiteral("TF_Wxgl/维修记录查询/报修单号："), kSwallows },
        { QStringLiteral("TF_Wxgl/维修记录查询/维修单号/车牌车型："), kSwallows },
        { QStringLiteral("TF_Xjyh/现金银行/单号/单据类型等："), kSwallows },
        { QStringLiteral("TF_Xjyh/现金银行统计/单号/单据类型等："), kSwallows },
        { QStringLiteral("TF_Xsdjcx//按客户/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Xsdjcx/以曲线图显示/按客户/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Xsdjcx/以曲线图显示/统计商品："), kSwallows },
        { QStringLiteral("TF_Xsdjcx/日销售统计图/按客户/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Xsdjcx/日销售统计图/统计商品："), kSwallows },
        { QStringLiteral("TF_Xsdjcx/明细表/按客户/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Xsdjcx/汇总表/按客户/单据号/单据备注查询："), kSwallows },
        { QStringLiteral("TF_Xsmltj//商品或客户地址："), kSwallows },
        { QStringLiteral("TF_Xsmltj//客户名称："), kSwallows },
        { QStringLiteral("TF_Ywyxstj/业务员销售明细/商品相关信息："), kSwallows },
        { QStringLiteral("TF_Xsmltj/汇总表/商品或客户地址："), kSwallows },
        { QStringLiteral("TF_Xsmltj/汇总表/客户名称："), kSwallows },
        { QStringLiteral("TF_Xsth/待审核退货单/客户名称："), kSwallows },
        { QStringLiteral("TF_Xsth/待审核退货单/请输入单据相关信息进行查询："), kSwallows },
        { QStringLiteral("TF_Xsth/退货查询/客户/单据号："), kSwallows },
        { QStringLiteral("TF_Xsth/销售退货/发票号："), kSwallows },
        { QStringLiteral("TF_Xsth/销售退货/备         注："), kSwallows },
        { QStringLiteral("TF_Xsth/销售退货/客户名称："), kSwallows },
        { QStringLiteral("TF_Xsth/销售退货/条码："), kTakesAll },
        { QStringLiteral("TF_Xsth_Search//客户名称："), kSwallows },
        { QStringLiteral("TF_Xsth_Search_KhSele//查找客户(F2)："), kSwallows },
        { QStringLiteral("TF_Xtcs/公司信息/公司全名："), kSwallows },
        { QStringLiteral("TF_Xtcs/公司信息/公司简名："), kSwallows },
        { QStringLiteral("TF_Xtcs/公司信息/备注："), kSwallows },
        { QStringLiteral("TF_Xtcs/公司信息/联系人："), kSwallows },
        { QStringLiteral("TF_Xtcs/公司信息/联系地址："), kSwallows },
        { QStringLiteral("TF_Xtcs/公司信息/联系电话："), kSwallows },
        { QStringLiteral("TF_Xtcs/系统参数/金额前面货币符号："), kSwallows },
        { QStringLiteral("TF_Yfkdj//供货商名称："), kSwallows },
        { QStringLiteral("TF_Yfkdj//单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yfkfk//供货商名称："), kSwallows },
        { QStringLiteral("TF_Yfkfk//单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yfkgl//供货商名称："), kSwallows },
        { QStringLiteral("TF_Yfkgl//单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yfkgl/明细表/供货商名称："), kSwallows },
        { QStringLiteral("TF_Yfkgl/明细表/单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yfkgl/汇总表/供货商名称："), kSwallows },
        { QStringLiteral("TF_Yfkgl/汇总表/单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yfkgl_Fk//备注："), kSwallows },
        { QStringLiteral("TF_Yskdj//单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yskdj//客户名称："), kSwallows },
        { QStringLiteral("TF_Yskgl//单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yskgl//客户名称："), kSwallows },
        { QStringLiteral("TF_Yskgl/明细表/单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yskgl/明细表/客户名称："), kSwallows },
        { QStringLiteral("TF_Yskgl/汇总表/单据号/备注："), kSwallows },
        { QStringLiteral("TF_Yskgl/汇总表/客户名称："), kSwallows },
        { QStringLiteral("TF_Yskgl_Sk//备注："), kSwallows },
        { QStringLiteral("TF_Ysksk//单据号/备注："), kSwallows },
        { QStringLiteral("TF_Ysksk//客户名称："), kSwallows },
    };
    // Computed once and kept, as both the check and its message use it.
    const QStringList failures = found.compare(expected);
    // All differences are printed together, one to a line, so one run shows everything there is to
    // correct. The number counts report lines: a box that varied and also disagrees with its row
    // gives two.
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " boxes:\n" << failures.join('\n').toStdString();
}

// Same measurement and same comparison as for the windows, but on the dialogs reached through
// walkTextBoxDialogs. There is no count and no list of unopened dialogs here; a dialog with rows
// in the table that is not reached shows up through those rows as not found.
TEST_F(TypedCharsSweepTest, EveryDialogsTextBoxSwallowsWhatItsDialogSays)
{
    // Starts empty and shares nothing with the other test, so each test needs its own complete
    // table: a dialog box listed only among the windows would be reported here as being in no row.
    Found found;
    walkTextBoxDialogs(s(), &prompt,
        [&](const QString& name, const QString& pageName, QDialog* d, QWidget* page, QWidget* except) {
            // Name and page come as separate arguments, so no cutting is needed. The excepted
            // widget is handed on as it is; the windows test leaves it at its null default.
            found.sweep(name, pageName, d, page, except);
        });
    found.write("KAV_TYPED_CHARS_LIST");
    // Keys must match to the character, including runs of spaces inside captions such as 备
    // 注：. Give each key one row, since the map keeps a single entry for equal keys. Where a
    // caption occurs twice the rows can differ: the first 商品串号选择 of 编辑LT swallows the thirteen and
    // its "#2" takes all, so if the two changed places both rows would fail.
    const std::map<QString, bool> expected = {
        { QStringLiteral("TF_Admin_Add//再次输入密码："), kTakesAll },
        { QStringLiteral("TF_Admin_Add//用户名称："), kTakesAll },
        { QStringLiteral("TF_Admin_Add//用户密码："), kTakesAll },
        { QStringLiteral("TF_Ckgl_Add//仓库名称："), kTakesAll },
        { QStringLiteral("TF_Ckgl_Add//仓库地址："), kTakesAll },
        { QStringLiteral("TF_Ckgl_Add//备        注："), kTakesAll },
        { QStringLiteral("TF_Ckgl_Add//联系电话："), kTakesAll },
        { QStringLiteral("TF_Ckgl_Add//负  责  人："), kTakesAll },
        { QStringLiteral("TF_Cppl_Sele//备注："), kTakesAll },
        { QStringLiteral("TF_Dept_Sele//部门名称"), kTakesAll },
        { QStringLiteral("TF_Djbz_Add//内容："), kSwallows },
        { QStringLiteral("TF_Fyjsr_Add//备注"), kSwallows },
        { QStringLiteral("TF_Fyjsr_Add1//备注"), kSwallows },
        { QStringLiteral("TF_Ghsgl_Copy//输入客户信息查找："), kSwallows },
        { QStringLiteral("TF_Ghsgl_Jm//简        码："), kSwallows },
        { QStringLiteral("TF_Kccx_Cx//供货商："), kSwallows },
        { QStringLiteral("TF_Mbgl_Add//"), kTakesAll },
        { QStringLiteral("TF_Mbgl_Add//#2"), kSwallows },
        { QStringLiteral("TF_Qcjz_Add//"), kSwallows },
        { QStringLiteral("TF_Role_Add//角色名称："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Modi/商品基本信息/商品名称："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Modi/商品基本信息/商品图片："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Modi/商品基本信息/商品条码："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Modi/商品基本信息/备        注："), kTakesAll },
        { QStringLiteral("TF_Spxxgl_Modi/商品基本信息/生产厂商："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add//可以输入商品编号、商品名称、名称简码进行查询"), kSwallows },
        { QStringLiteral("TF_Wxgl_Add2//产品配置："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//保修期限："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//品牌型号："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//备注："), kSwallows },
        { QStringLiteral("TF_Wxgl_Add2//客户名称："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//报修单号："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//结算日期："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//维修员代号："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//联系人："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//联系地址："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//联系电话："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//自购材料名称："), kTakesAll },
        { QStringLiteral("TF_Wxgl_Add2//购买日期："), kTakesAll },
        { QStringLiteral("TF_Xjyh_Ck//备        注："), kSwallows },
        { QStringLiteral("TF_Xjyh_Jk//备        注："), kSwallows },
        { QStringLiteral("TF_Xjyh_Zz//备        注："), kSwallows },
        { QStringLiteral("TF_Yhzh_Add//备        注："), kSwallows },
        { QStringLiteral("TF_Yhzh_Add//账户名称："), kTakesAll },
        { QStringLiteral("TF_Yhzh_Add//账户类型："), kTakesAll },
        { QStringLiteral("TF_Ywyxstj_Cx//客户名称："), kSwallows },
        { QStringLiteral("TF_Zone//输入地区信息查询："), kTakesAll },
        { QStringLiteral("TF_Ztgl_Add//帐套名称："), kSwallows },
        { QStringLiteral("TF_Ztgl_Add//帐套备注："), kSwallows },
        { QStringLiteral("TF_Ztgl_Add//数据库服务器："), kTakesAll },
        { QStringLiteral("TF_kccx_Hd//请输入商品名称或编号或规格颜色或仓库名称："), kSwallows },
        { QStringLiteral("修改开单日期(库存)//备注信息："), kTakesAll },
        { QStringLiteral("修改开单日期(进货)//供货商名称："), kSwallows },
        { QStringLiteral("修改开单日期(进货)//单据备注："), kSwallows },
        { QStringLiteral("修改开单日期(进货)//原始单号："), kSwallows },
        { QStringLiteral("修改开单日期(进货)//发票号码："), kSwallows },
        { QStringLiteral("修改开单日期(采购订单)//单据备注："), kSwallows },
        { QStringLiteral("修改开单日期(采购订单)//原始单号："), kSwallows },
        { QStringLiteral("修改开单日期(销售)//单据备注："), kSwallows },
        { QStringLiteral("修改开单日期(销售)//原始单号："), kSwallows },
        { QStringLiteral("修改开单日期(销售)//发票号码："), kSwallows },
        { QStringLiteral("修改开单日期(销售)//客户名称："), kSwallows },
        { QStringLiteral("修改开单日期(销售订单)//单据备注："), kTakesAll },
        { QStringLiteral("修改开单日期(销售订单)//原始单号："), kTakesAll },
        { QStringLiteral("修改开单日期(领用)//备注信息："), kTakesAll },
        { QStringLiteral("单据付款//备注："), kSwallows },
        { QStringLiteral("单据收款//备注："), kSwallows },
        { QStringLiteral("商品套料选择//输入商品编号或名称查询："), kSwallows },
        { QStringLiteral("编辑BS//备注："), kSwallows },
        { QStringLiteral("编辑BS/串号信息/"), kSwallows },
        { QStringLiteral("编辑BY//备注："), kSwallows },
        { QStringLiteral("编辑BY/串号信息/"), kSwallows },
        { QStringLiteral("编辑CD//备注："), kSwallows },
        { QStringLiteral("编辑CD/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑CJ//备注："), kSwallows },
        { QStringLiteral("编辑CJ/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑CT//备注："), kSwallows },
        { QStringLiteral("编辑CT/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑DB//备注："), kTakesAll },
        { QStringLiteral("编辑DB/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑LT//商品串号选择"), kSwallows },
        { QStringLiteral("编辑LT//商品串号选择#2"), kTakesAll },
        { QStringLiteral("编辑LT//备注："), kTakesAll },
        { QStringLiteral("编辑LY//备注："), kTakesAll },
        { QStringLiteral("编辑LY/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑PD/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑SC//备注："), kTakesAll },
        { QStringLiteral("编辑SC/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑ST//备注："), kTakesAll },
        { QStringLiteral("编辑ST/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑XD//备注："), kTakesAll },
        { QStringLiteral("编辑XS//备注："), kTakesAll },
        { QStringLiteral("编辑XS/输入商品序列号/"), kSwallows },
        { QStringLiteral("编辑XT//备注："), kSwallows },
        { QStringLiteral("编辑XT/输入商品序列号/"), kSwallows },
        { QStringLiteral("选择BS//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择CD//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择CJ//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择CT//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择DB//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择LT//输入商品编号或名称查询商品："), kTakesAll },
        { QStringLiteral("选择LY//输入商品编号或名称查询商品："), kTakesAll },
        { QStringLiteral("选择PD//输入商品编号或名称查询商品："), kTakesAll },
        { QStringLiteral("选择SC//输入商品编号或名称查询商品："), kTakesAll },
        { QStringLiteral("选择XD//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择XS//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择XT//输入商品编号或名称查询商品："), kSwallows },
        { QStringLiteral("选择赠品//输入商品编号或名称查询商品："), kSwallows },
    };
    const QStringList failures = found.compare(expected);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " boxes:\n" << failures.join('\n').toStdString();
}

} // namespace kavtest
