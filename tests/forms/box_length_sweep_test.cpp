// Every text box of every registered window, in each of its states, and of
// the dialogs the windows open, fed more characters than any column holds:
// pasted, then typed on key by key. A box whose text is stored takes no more
// characters than the columns it is stored in hold, so what it shows is
// stored whole, never cut afterwards nor refused by the database; a search
// box holds what the widest column it is matched against holds. Each box is
// described: the columns its text is stored in (holdColumn), a search
// (holdSearch), or a row of the table below with its own rule.
//
// With KAV_BOX_LENGTH_LIST set to a file name the boxes found are written
// there (window/page/caption, object name, characters kept, columns).
#include "text_box_dialogs.h"
#include "text_boxes.h"
#include "window_walk.h"

#include "widgets/column_length.h"
#include "widgets/search_length.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMap>

#include <map>

namespace kavtest {

namespace {

// More than the widest column holds.
const QString kProbe = QString(300, QChar(0x5B57));

// What `box` keeps of the probe pasted over its text and two more
// characters typed after it.
QString fed(QWidget* box)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
    QApplication::clipboard()->setText(kProbe);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->selectAll();
        e->paste();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        p->selectAll();
        p->paste();
    } else {
        auto* t = static_cast<QTextEdit*>(box);
        t->selectAll();
        t->paste();
    }
    QTest::keyClicks(box, QStringLiteral("AB"));
    return textOf(box);
}

// A box's own rule: the most characters it may keep (0: any number, a box
// whose text is no column's).
struct OwnRule {
    int length;
};

struct Found {
    BoxKeys keys;
    QStringList list;
    QStringList failures;
    QMap<QString, int> held;

    void sweep(const QString& window, const QString& pageName, QDialog* d, QWidget* page, QWidget* except,
        const std::map<QString, OwnRule>& own)
    {
        for (const QPointer<QWidget>& box : textBoxes(d, page, except, true)) {
            if (!box)
                continue;
            const QString key = keys.keyOf(window, pageName, box, d);
            if (held.contains(key))
                continue;
            const QString was = textOf(box);
            const int kept = int(fed(box).size());
            if (!box)
                continue;
            restore(box, was);
            held.insert(key, kept);
            const QStringList columns = kav::heldColumns(box);
            const bool search = kav::holdsSearch(box);
            list << QStringLiteral("%1\t%2\t%3\t%4%5")
                        .arg(key, box->objectName())
                        .arg(kept)
                        .arg(columns.join(QLatin1Char(',')), search ? QStringLiteral("search") : QString());
            check(key, kept, columns, search, own);
        }
    }

    void check(const QString& key, int kept, const QStringList& columns, bool search,
        const std::map<QString, OwnRule>& own)
    {
        const auto rule = own.find(key);
        if (!columns.isEmpty()) {
            const int width = kav::columnLength(columns, true);
            if (width > 0 && kept > width)
                failures << QStringLiteral("%1 keeps %2 characters, %3 hold %4")
                                .arg(key)
                                .arg(kept)
                                .arg(columns.join(QLatin1Char(',')))
                                .arg(width);
            if (rule != own.end())
                failures << key + QStringLiteral(" is described twice");
        } else if (search) {
            if (kept >= kProbe.size())
                failures << QStringLiteral("%1 (a search) keeps %2 characters").arg(key).arg(kept);
            if (rule != own.end())
                failures << key + QStringLiteral(" is described twice");
        } else if (rule == own.end()) {
            failures << QStringLiteral("%1 keeps %2 characters and is stored in no column named").arg(key).arg(kept);
        } else if (rule->second.length > 0 && kept > rule->second.length) {
            failures << QStringLiteral("%1 keeps %2 characters, its rule %3").arg(key).arg(kept).arg(rule->second.length);
        }
    }

    void write() const
    {
        if (const QByteArray file = qgetenv("KAV_BOX_LENGTH_LIST"); !file.isEmpty()) {
            QFile out(QString::fromLocal8Bit(file));
            if (out.open(QIODevice::WriteOnly | QIODevice::Append))
                out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
    }
};

class BoxLengthSweepTest : public TextBoxWalkTest { };

// The boxes whose text no column stores, or stores by a rule of their own.
const std::map<QString, OwnRule>& ownRules()
{
    // A password is stored as its hash; a path names a file the window
    // reads or copies; the notepad's text is a memo column; a find box
    // looks in the text shown; serial numbers are listed one a line.
    constexpr int kPassword = 16, kPhotoPath = 200, kAny = 0;
    static const std::map<QString, OwnRule> rules = {
        { QStringLiteral("TF_Backup/恢复数据/恢复文件："), { kAny } },
        { QStringLiteral("TF_Bqjl//"), { kAny } },
        { QStringLiteral("TF_Bqjl//字体"), { kAny } },
        { QStringLiteral("TF_Bqjl//请输入要查找的文字信息："), { kAny } },
        { QStringLiteral("TF_Ckxlh//序列号信息："), { kAny } },
        { QStringLiteral("TF_PwdModi//当前密码："), { kPassword } },
        { QStringLiteral("TF_PwdModi//新 密  码："), { kPassword } },
        { QStringLiteral("TF_PwdModi//再次输入新密码："), { kPassword } },
        { QStringLiteral("TF_Admin_Add//用户密码："), { kPassword } },
        { QStringLiteral("TF_Admin_Add//再次输入密码："), { kPassword } },
        { QStringLiteral("TF_Spxxgl_Add/商品基本信息/商品图片："), { kPhotoPath } },
        { QStringLiteral("TF_Spxxgl_Modi/商品基本信息/商品图片："), { kPhotoPath } },
        { QStringLiteral("TF_Qcjz_Add//"), { kAny } },
    };
    return rules;
}

} // namespace

TEST_F(BoxLengthSweepTest, EveryWindowsTextBoxTakesNoMoreThanItsColumnHolds)
{
    Found found;
    QStringList unopened;
    const int windows = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            found.sweep(where.section(QLatin1Char('/'), 0, 0), where.section(QLatin1Char('/'), 1, 1), d, page,
                nullptr, ownRules());
        },
        unopened);
    found.write();
    EXPECT_GT(windows, 50);
    EXPECT_GT(found.held.size(), 200);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_TRUE(found.failures.isEmpty()) << found.failures.size() << " boxes:\n"
                                          << found.failures.join('\n').toStdString();
}

TEST_F(BoxLengthSweepTest, EveryDialogsTextBoxTakesNoMoreThanItsColumnHolds)
{
    Found found;
    walkTextBoxDialogs(s(), &prompt,
        [&](const QString& name, const QString& pageName, QDialog* d, QWidget* page, QWidget* except) {
            found.sweep(name, pageName, d, page, except, ownRules());
        });
    found.write();
    EXPECT_GT(found.held.size(), 80);
    EXPECT_TRUE(found.failures.isEmpty()) << found.failures.size() << " boxes:\n"
                                          << found.failures.join('\n').toStdString();
}

} // namespace kavtest
