// Every search box of every window, fed what a careless or hostile operator
// types: quotes, LIKE wildcards, backslashes and pieces of SQL. The search
// must not fail, must change no table, and must find only rows that hold the
// typed text: the account set holds none of these characters, so a search
// for any of them shows no more rows than a search for a text found nowhere.
#include "approval_fixture.h"
#include "window_walk.h"

#include "core/db/db.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace kavtest {

namespace {

const QStringList kHostile { QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral("'"),
    QStringLiteral("%_\\'\""), QStringLiteral("' or '1'='1"), QStringLiteral("x' or 1=1 --"),
    QStringLiteral("'; delete from qmv_goods; --"), QStringLiteral("\\%"), QStringLiteral("[a]") };
const QString kNowhere = QStringLiteral("无此文字");
// Windows whose keyword is a LIKE pattern as typed: there "_" stands for any
// one character and finds every row (the search must still not fail).
const QStringList kUnderscoreIsWildcard { QStringLiteral("TF_ViewLog") };
// Windows whose boxes take a folder or a file, or find a word in the text
// shown (the notepad), not a search of the account set.
const QStringList kNoSearchBoxes { QStringLiteral("TF_Backup"), QStringLiteral("TF_Bqjl") };

bool isSearchButton(const QAbstractButton* b)
{
    const QString t = b->text();
    return (t.contains(QStringLiteral("查询")) || t.contains(QStringLiteral("搜索"))
               || t.contains(QStringLiteral("刷新")))
        && !t.contains(QStringLiteral("高级"));
}

// What a search could have said of a failed statement.
bool soundsLikeSqlError(const QString& text)
{
    static const char* const marks[] = { "syntax error", "near \"", "unrecognized token", "no such column", "SQL",
        "sqlite", "ESCAPE", "escape", "LIKE", "like" };
    for (const char* m : marks)
        if (text.contains(QLatin1String(m)))
            return true;
    return false;
}

} // namespace

class SearchBoxesTest : public WalkTest {
protected:
    // Row counts of the lists the window shows.
    static QList<int> listRows(QWidget* w)
    {
        QList<int> out;
        for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
            if (v->isVisibleTo(w->window()) && v->model() && !qobject_cast<QComboBox*>(v->parentWidget()))
                out << v->model()->rowCount();
        return out;
    }

    // Types `text` into the box and runs the search the way an operator
    // does: the text as typed (lists that filter while typing), Enter, and
    // the search buttons beside it. What failed is added to `failures`.
    // A window may rebuild its widgets while it searches (an editor of a grid
    // cell goes with the cell), so each one is checked before it is used.
    void search(const QString& where, QWidget* page, QPointer<QLineEdit> box, const QString& text,
        QStringList& failures, bool pasted = false)
    {
        const std::size_t said = prompt.log.size();
        try {
            if (!box)
                return;
            if (pasted) {
                // Pasted over whatever the box holds, as Ctrl+V does.
                QApplication::clipboard()->setText(text);
                box->selectAll();
                box->paste();
            } else {
                box->setText(text);
            }
            QApplication::processEvents();
            if (box && box->isVisible())
                emit box->returnPressed();
            QApplication::processEvents();
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
                buttons << b;
            for (const QPointer<QAbstractButton>& b : buttons)
                if (b && b->isVisible() && b->isEnabled() && isSearchButton(b)) {
                    b->click();
                    QApplication::processEvents();
                }
        } catch (const kav::DbError& e) {
            failures << QStringLiteral("%1 [%2]: %3").arg(where, text, e.message());
        } catch (const std::exception& e) {
            failures << QStringLiteral("%1 [%2]: %3").arg(where, text, QString::fromUtf8(e.what()));
        }
        for (std::size_t i = said; i < prompt.log.size(); ++i)
            if (soundsLikeSqlError(prompt.log[i].text))
                failures << QStringLiteral("%1 [%2] said: %3").arg(where, text, prompt.log[i].text);
    }

    // Is `box` a box the operator types a search into?
    static bool isSearchBox(QDialog* d, QLineEdit* box)
    {
        if (!box || !box->isVisibleTo(d) || !box->isEnabled() || box->isReadOnly())
            return false;
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()) || qobject_cast<QComboBox*>(box->parentWidget()))
            return false;
        // The editor of a grid cell is no search box.
        for (QWidget* w = box->parentWidget(); w && w != d; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w))
                return false;
        return box->isVisible();
    }

    static QString boxName(const QString& where, QLineEdit* box)
    {
        if (!box->objectName().isEmpty())
            return where + QLatin1Char('/') + box->objectName();
        const QString hint = box->placeholderText().isEmpty() ? box->toolTip() : box->placeholderText();
        QWidget* up = box->parentWidget();
        const QString in = up ? QString::fromUtf8(up->metaObject()->className()) + QLatin1Char(':') + up->objectName()
                              : QString();
        return where + QStringLiteral("/box") + (hint.isEmpty() ? QString() : QLatin1Char('(') + hint + QLatin1Char(')'))
            + QLatin1Char('@') + in;
    }

    // A long text pasted into every box of the page: the box keeps what its
    // length allows, the search does not fail, and the searches after it (a
    // text found nowhere, an empty one) work.
    void pastePage(const QString& where, QDialog* d, QWidget* page, const QString& pasted, QStringList& failures,
        QStringList& unbounded, int& boxes)
    {
        QList<QPointer<QLineEdit>> found;
        for (QLineEdit* box : page->findChildren<QLineEdit*>())
            found << box;
        for (const QPointer<QLineEdit>& box : found) {
            if (!isSearchBox(d, box))
                continue;
            ++boxes;
            const QString was = box->text();
            const QString at = boxName(where, box);
            search(at, page, box, pasted, failures, true);
            // A box that refuses the pasted characters (a figure, a date) or
            // shows a figure (a number box, whose length is its own rule)
            // holds no search text; the backup window's boxes are folders.
            if (box && !kNoSearchBoxes.contains(where.section(QLatin1Char('/'), 0, 0))
                && !box->property("kavShownPattern").isValid()
                && box->text().size() > 100 && (box->maxLength() >= 32767 || box->text().size() > box->maxLength()))
                unbounded << QStringLiteral("%1: holds %2 characters").arg(at).arg(box->text().size());
            search(at, page, box, kNowhere, failures);
            search(at, page, box, QString(), failures);
            search(at, page, box, was, failures);
        }
    }

    // Every box of the page as it shows now.
    void searchPage(const QString& where, QDialog* d, QWidget* page, QStringList& failures, int& boxes)
    {
        QList<QPointer<QLineEdit>> found;
        for (QLineEdit* box : page->findChildren<QLineEdit*>())
            found << box;
        for (const QPointer<QLineEdit>& box : found) {
            if (!isSearchBox(d, box))
                continue;
            ++boxes;
            const QString was = box->text();
            const QString at = boxName(where, box);
            search(at, page, box, kNowhere, failures);
            const QList<int> nowhere = listRows(d);
            for (const QString& t : kHostile) {
                search(at, page, box, t, failures);
                const QList<int> rows = listRows(d);
                if (t == QLatin1String("_") && kUnderscoreIsWildcard.contains(where.section(QLatin1Char('/'), 0, 0)))
                    continue;
                if (rows.size() == nowhere.size())
                    for (int i = 0; i < rows.size(); ++i)
                        if (rows[i] > nowhere[i])
                            failures << QStringLiteral("%1 [%2]: list %3 shows %4 rows, a text found nowhere %5")
                                            .arg(at, t)
                                            .arg(i)
                                            .arg(rows[i])
                                            .arg(nowhere[i]);
            }
            search(at, page, box, was, failures);
        }
    }
};

TEST_F(SearchBoxesTest, EverySearchBoxTakesAnyTextSafely)
{
    // Opening a window may log it, the tip of the day marks the tip it
    // showed, and the front desk holds its new sheet's number in its buffer:
    // none is a search.
    const QStringList notSearches { QStringLiteral("qmv_log"), QStringLiteral("qmv_mryt"),
        QStringLiteral("qmv_pzzctmp") };
    const Snapshot before = snapshot(notSearches);
    QStringList failures;
    QStringList unopened;
    int boxes = 0;
    const int windows = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) { searchPage(where, d, page, failures, boxes); },
        unopened);
    EXPECT_GT(windows, 50);
    EXPECT_GT(boxes, 50);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(difference(before, snapshot(notSearches)), "");
}

// A text of 20,000 Chinese characters (60,000 bytes, more than the embedded
// engine takes as a LIKE pattern) pasted into every search box of every
// window: each box keeps no more than its length, as typing would, every
// search works, and an ordinary search afterwards works too.
TEST_F(SearchBoxesTest, ALongPasteIsCutToTheBoxAndLeavesEverySearchWorking)
{
    const QString pasted = QStringLiteral("无线键盘").repeated(5000);
    ASSERT_GT(pasted.toUtf8().size(), 50000);
    QStringList failures;
    QStringList unbounded;
    QStringList unopened;
    int boxes = 0;
    const int windows = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            pastePage(where, d, page, pasted, failures, unbounded, boxes);
        },
        unopened);
    EXPECT_GT(windows, 50);
    EXPECT_GT(boxes, 50);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures:\n" << failures.join('\n').left(20000).toStdString();
    EXPECT_TRUE(unbounded.isEmpty()) << unbounded.size() << " boxes without a length:\n" << unbounded.join('\n').toStdString();
}

} // namespace kavtest
