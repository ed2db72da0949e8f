// Every document window asks its close question once, whichever way it is
// closed (the title bar's close button, 退出, Esc), and each answer does what
// it says: Yes saves and closes whether the save goes through or not, No
// deletes the operator's draft and closes, Cancel keeps the window and the
// draft. A new draft that shows lines left under its number locks the
// warehouse where the kind's new draft recomputes its totals. A date change
// on the pending tab keeps the draft of the entry tab.
#include "window_walk.h"

#include "app/register_forms.h"
#include "docui/docframe.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Answer = kav::Prompt::Answer;

class DocFrameCloseTest : public kavtest::ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        kav::registerForms();
        stockIn("A", 50, 5, today() + " 08:00");
    }

    static QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

    // The registered windows that are document frames.
    QStringList documentWindows()
    {
        QStringList out;
        kav::ScriptedPrompt quiet;
        for (const QString& name : kav::FormRegistry::instance().names()) {
            if (kavtest::walkedOver(name))
                continue;
            std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &quiet));
            if (qobject_cast<kav::DocFrameForm*>(d.get()))
                out << name;
            s().dlg = {};
        }
        return out;
    }

    std::unique_ptr<QDialog> open(const QString& name)
    {
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, s(), nullptr, &prompt));
        d->show();
        QApplication::processEvents();
        return d;
    }

    // A draft line of goods A under the number the window shows, shown on
    // its entry grid as an added line is.
    static void addDraftLine(kav::DocFrameForm* f, kav::Session& session)
    {
        kavtest::insertDraftLine(f, session);
        f->openGridViewData(f->djh());
        f->updateBottomJe();
    }

    // The operator's lines of goods A under the number.
    int draftLines(const kav::DocFrameForm* f, const QString& number)
    {
        return num(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name='admin' and g_sn='A'")
                       .arg(f->kind().lineTable),
            { number });
    }
    bool saved(const kav::DocFrameForm* f, const QString& number)
    {
        return text(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(f->kind().headerTable), { number })
            != "0";
    }
    int closeQuestions() const
    {
        int n = 0;
        for (const auto& e : prompt.log)
            n += e.kind == QLatin1String("ask3");
        return n;
    }
};

enum class Way { TitleBar, Exit, Esc };

const char* wayName(Way w)
{
    return w == Way::TitleBar ? "title bar" : w == Way::Exit ? "退出" : "Esc";
}

void closeBy(Way w, kav::DocFrameForm* f)
{
    switch (w) {
    case Way::TitleBar:
        f->close(); // what the title bar's close button sends
        break;
    case Way::Exit:
        f->btnExit->click();
        break;
    case Way::Esc:
        QTest::keyClick(f, Qt::Key_Escape);
        break;
    }
    QApplication::processEvents();
}

// What the operator answers: to the close question, then to every question
// of the save (Yes lets it through, No declines it).
struct Case {
    const char* name;
    Answer close;
    Answer save;
    bool closes;
    bool keepsDraft;
};

TEST_F(DocFrameCloseTest, EveryDocumentWindowAsksOnceHoweverItIsClosed)
{
    const Case cases[] = {
        { "Yes, the save declined", Answer::Yes, Answer::No, true, true },
        { "Yes, the save done", Answer::Yes, Answer::Yes, true, false },
        { "No", Answer::No, Answer::Yes, true, false },
        { "Cancel", Answer::Cancel, Answer::Yes, false, true },
    };
    const QStringList windows = documentWindows();
    ASSERT_GE(windows.size(), 12) << windows.join(' ').toStdString();
    QStringList notSaved;
    for (const QString& name : windows)
        for (const Case& c : cases)
            for (Way way : { Way::TitleBar, Way::Exit, Way::Esc }) {
                SCOPED_TRACE(name.toStdString() + " / " + c.name + " / " + wayName(way));
                std::unique_ptr<QDialog> d = open(name);
                auto* f = qobject_cast<kav::DocFrameForm*>(d.get());
                ASSERT_TRUE(f);
                addDraftLine(f, s());
                ASSERT_EQ(f->gridLines->rowCount(), 1);
                const QString number = f->djh();
                prompt.clear();
                prompt.answers = { c.close };
                prompt.defaultAnswer = c.save;
                closeBy(way, f);
                EXPECT_EQ(closeQuestions(), 1) << prompt.texts().join(" | ").toStdString();
                EXPECT_EQ(f->isVisible(), !c.closes);
                if (c.close == Answer::Yes && c.save == Answer::Yes) {
                    // Saved, or refused by a check of its own: the window closes either way.
                    if (!saved(f, number))
                        notSaved << name + ": " + prompt.texts().join(" | ");
                    else
                        EXPECT_EQ(draftLines(f, number), 1); // now the saved document's line
                } else {
                    EXPECT_FALSE(saved(f, number));
                    EXPECT_EQ(draftLines(f, number), c.keepsDraft ? 1 : 0);
                }
                // The next window starts on a number without lines.
                if (!saved(f, number))
                    db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(f->kind().lineTable), { number });
                f->hide();
                d.reset();
                s().dlg = {};
                prompt.defaultAnswer = Answer::Yes;
            }
    // Every kind saves its draft of goods A with its defaults.
    EXPECT_TRUE(notSaved.isEmpty()) << notSaved.join('\n').toStdString();
}

// A new draft that shows lines the operator left under its number: the
// kinds whose new draft recomputes the totals after opening the lines lock
// the warehouse as the lines do; the others open the choice.
TEST_F(DocFrameCloseTest, LeftLinesLockTheWarehouseWhereTheNewDraftRecomputesTheTotals)
{
    const QStringList locked { "TF_Cgth", "TF_Bmly" };
    int seen = 0;
    for (const QString& name : documentWindows()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QDialog> d = open(name);
        auto* f = qobject_cast<kav::DocFrameForm*>(d.get());
        if (!f->comCk || !f->comCk->isVisibleTo(f))
            continue;
        ++seen;
        addDraftLine(f, s());
        // The window opened again finds the line under its new draft's number.
        f->hide();
        d.reset();
        s().dlg = {};
        d = open(name);
        f = qobject_cast<kav::DocFrameForm*>(d.get());
        if (f->gridLines->rowCount() == 0) {
            // A stocktake starts without the lines it finds.
            EXPECT_EQ(name, "TF_Kcpd");
            EXPECT_TRUE(f->comCk->isEnabled());
            continue;
        }
        EXPECT_EQ(f->comCk->isEnabled(), !locked.contains(name));
        prompt.answers = { Answer::No };
        f->reject();
        d.reset();
        s().dlg = {};
    }
    EXPECT_GE(seen, 12);
}

// A date change saved from the pending tab gives the entry tab a fresh
// number: the draft's unsaved lines go with it, stay on the tab, and closing
// still asks about them.
TEST_F(DocFrameCloseTest, APendingDateChangeKeepsTheEntryTabsDraft)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // Saved documents stay pending.
    setting(QStringLiteral("cs_shdj"), QStringLiteral("0"));
    int changed = 0;
    for (const QString& name : documentWindows()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QDialog> d = open(name);
        auto* f = qobject_cast<kav::DocFrameForm*>(d.get());
        // A pending document of the kind, saved through the window.
        addDraftLine(f, s());
        prompt.defaultAnswer = Answer::Yes;
        f->btnOK->click();
        QApplication::processEvents();
        f->cxPage->setCurrentWidget(f->cxTab2);
        f->btnSearch2Click();
        if (!f->btn_Date || !f->btn_Date->isVisibleTo(f) || f->cxGrid2View->rowCount() == 0) {
            prompt.answers = { Answer::No };
            f->reject();
            continue;
        }
        const QString pending = f->pendingDjh();
        f->cxPage->setCurrentIndex(0);
        addDraftLine(f, s());
        ASSERT_EQ(f->gridLines->rowCount(), 1);
        f->cxPage->setCurrentWidget(f->cxTab2);
        ASSERT_TRUE(f->cxGrid2View->locate(QStringLiteral("gl_djh"), pending));
        f->btn_Date->setEnabled(true);
        // The dialog moves the document to yesterday and saves.
        bool saved = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == f)
                return;
            if (auto* day = dialog->findChild<QDateTimeEdit*>())
                day->setDate(yesterday);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text().startsWith(QStringLiteral("保存")) || b->text().startsWith(QStringLiteral("确定"))) {
                    b->click();
                    saved = true;
                    break;
                }
            if (dialog->isVisible())
                dialog->reject();
        });
        f->btn_DateClick();
        ASSERT_TRUE(saved);
        ASSERT_FALSE(f->cxGrid2View->locate(QStringLiteral("gl_djh"), pending)) << "the document kept its number";
        ++changed;
        f->cxPage->setCurrentIndex(0);
        EXPECT_EQ(f->gridLines->rowCount(), 1);
        EXPECT_EQ(draftLines(f, f->djh()), 1) << f->djh().toStdString();
        prompt.clear();
        prompt.answers = { Answer::Cancel };
        f->close();
        EXPECT_EQ(closeQuestions(), 1);
        prompt.answers = { Answer::No };
        f->reject();
        d.reset();
        s().dlg = {};
    }
    EXPECT_GE(changed, 10);
}

} // namespace
