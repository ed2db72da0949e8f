// Every registered window, on every page and view, with every list's export,
// every print its print buttons make (through the real binding and preview)
// and the pickers, line editors and dialogs of the document windows' entry
// tabs, seen by four operators: the administrator with every right, a role
// without the right to see costs (显示商品成本价), one without the right to see
// sale prices (显示商品销售价), and a clerk bound to one warehouse. No figure the
// operator may not see shows anywhere. The account set holds figures no other
// number takes: goods A costs 287.13 and sells at 391.47 (a margin of 104.34)
// on every document, and documents carry a second goods item so that no
// document's or account's total is one of them; the clerk's warehouse holds
// less of A than the whole stock.
#include "figure_rights_fixture.h"
#include "window_walk.h"

#include "widgets/report/report_preview.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace kavtest {

namespace {

// A print button of a list or a document: not one that prints straight to a
// printer (连续打印, 直接打印, 批量打印), nor one that designs or sets up.
bool printsToPreview(const QString& caption)
{
    return (caption.contains(QStringLiteral("打印")) || caption.contains(QStringLiteral("预览")))
        && !caption.contains(QStringLiteral("连续")) && !caption.contains(QStringLiteral("直接"))
        && !caption.contains(QStringLiteral("设计")) && !caption.contains(QStringLiteral("批量"))
        && !caption.contains(QStringLiteral("设置"));
}

} // namespace

class FigureRightsWalk : public FigureRightsFixture, public ::testing::WithParamInterface<Who> {
protected:
    void SetUp() override
    {
        FigureRightsFixture::SetUp();
        const QString now = today();
        kav::ScriptedPrompt quiet;
        // Stock comes in at the one cost: 20 of A in the first warehouse,
        // 5000 in the second (the clerk's is the first).
        buyA(20, W1);
        buyA(5000, W2);
        sellA("XS");
        sellA("XT");
        ASSERT_EQ(kav::checkCgth(s(), quiet, purchase("CT", now, { { "A", kCost, 1 }, { "B", 12.5, 1 } }, kCost + 12.5, "0")),
            kav::ApproveResult::Posted);
        auto lineOf = [](const char* p, const char* goods, double price, bool zsl) {
            const QString q = QString::fromLatin1(p);
            Fields f { { "g_sn", goods }, { q + "sl", 1 }, { q + "dj", price }, { q + "zje", price } };
            if (zsl)
                f.push_back({ q + "zsl", 1 });
            return f;
        };
        const auto both = [&](const char* p, bool zsl = false, const char* more = nullptr, QVariant v = {}) {
            std::vector<Fields> lines { lineOf(p, "A", kCost, zsl), lineOf(p, "B", 12.5, zsl) };
            if (more)
                for (Fields& f : lines)
                    f.push_back({ more, v });
            return lines;
        };
        const std::pair<QString, QString> docs[] = {
            { "DB", stockDoc("DB", now, {}, both("db_", true)) },
            { "BS", stockDoc("BS", now, {}, both("bs_", false, "bs_note", "")) },
            { "BY", stockDoc("BY", now, {}, both("by_", false, "by_note", "")) },
            { "LY", stockDoc("LY", now, { { "de_sn", "100001" }, { "ly_zje", kCost + 12.5 } }, both("ly_", true, "g_zhxs", 1)) },
            { "SC", stockDoc("SC", now, { { "de_sn", "100001" } }, both("sc_", false, "sc_bz", "")) },
        };
        for (const auto& [kind, djh] : docs)
            ASSERT_EQ(kav::approveStockDocument(s(), quiet, kind, djh), kav::ApproveResult::Posted) << kind.toStdString();
        // Pending documents for the pending lists.
        sellA("XS", false);
        purchase("CJ", now, { { "A", kCost, 1 }, { "B", 12.5, 1 } }, 0);
        stockTotal_ = db().value("select g_kc from qmv_goods where g_sn='A'").toDouble();
        // Prices with tax: the lists show their tax columns too (amounts
        // before tax, tax prices, tax amounts), each a figure of its own.
        db().exec("update qmv_xtcs set cs_hs=1");
        ASSERT_GT(stockTotal_, 5000);
        loginAs(GetParam());
    }

    // The figures the operator may not see.
    std::vector<double> hidden() const
    {
        return GetParam() == Who::Bound ? std::vector<double> { stockTotal_ } : hiddenOf(GetParam());
    }

    // What the operator may not see among `texts` shown at `where`.
    void check(const QString& where, const QString& what, const QStringList& texts)
    {
        for (const QString& t : showing(texts, hidden()))
            failures << QStringLiteral("%1 %2: %3").arg(where, what, t);
        // The administrator sees them: the walk finds what it looks for.
        for (const QString& t : showing(texts, { kCost, kSale, kMargin, stockTotal_ }))
            seen << where + QLatin1Char(' ') + what + QStringLiteral(": ") + t;
    }

    // The texts of a window or a page, the exports of its lists, and the
    // prints of its print buttons.
    void lookAt(const QString& where, QDialog* d, QWidget* page, bool prints = true)
    {
        check(where, QStringLiteral("shows"), visibleTexts(page));
        for (kav::DataGrid* g : page->findChildren<kav::DataGrid*>())
            if (g->isVisibleTo(d))
                check(where, QStringLiteral("exports"), exportedTexts(*g));
        if (!prints)
            return;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(d) || !b->isEnabled() || !d->isVisible())
                continue;
            auto* push = qobject_cast<QPushButton*>(b);
            if (push && push->menu()) {
                for (QAction* a : push->menu()->actions())
                    if (a->isEnabled() && a->isVisible() && printsToPreview(a->text()))
                        printed(where + QLatin1Char('/') + a->text(), [a] { a->trigger(); });
            } else if (printsToPreview(b->text())) {
                printed(where + QLatin1Char('/') + b->text(), [b] { b->click(); });
            }
        }
    }

    // Runs `print` and reads every page of each preview it opens; any other
    // dialog it opens is closed.
    void printed(const QString& where, const std::function<void()>& print)
    {
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* pv = qobject_cast<kav::ReportPreview*>(m)) {
                check(where, QStringLiteral("prints"), printedTexts(pv->report()));
                ++prints;
                pv->reject();
            } else if (auto* other = qobject_cast<QDialog*>(m); other && other != opened_) {
                other->reject();
            }
        });
        timer.start(5);
        walkAwaitsDialog = true;
        print();
        walkAwaitsDialog = false;
        timer.stop();
        QApplication::processEvents();
    }

    double stockTotal_ = 0;
    QDialog* opened_ = nullptr;
    QStringList failures, seen;
    int prints = 0;
};

TEST_P(FigureRightsWalk, NoWindowPrintOrExportShowsAFigureTheOperatorMayNotSee)
{
    QStringList unopened;
    const int windows = walkWindows(
        s(), &prompt,
        [&](const QString& where, QDialog* d, QWidget* page) {
            opened_ = d;
            lookAt(where, d, page);
        },
        unopened,
        [&](const QString& name, QDialog* d) {
            walkEntryDialogs(name, d, s(), [&](const QString& where, QDialog* o) {
                QDialog* was = opened_;
                opened_ = o;
                lookAt(where, o, o, o != d);
                opened_ = was;
            });
        });
    EXPECT_GT(windows, 50);
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    // Without a right fewer prints are offered.
    EXPECT_GT(prints, GetParam() == Who::Admin ? 20 : 10);
    failures.removeDuplicates();
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " shown:\n" << failures.join('\n').toStdString();
    if (GetParam() == Who::Admin) {
        // Where the others see nothing, the administrator sees the figures:
        // in lists, exports and prints.
        EXPECT_GT(seen.filter(QStringLiteral(" shows: ")).size(), 20);
        EXPECT_GT(seen.filter(QStringLiteral(" exports: ")).size(), 20);
        EXPECT_GT(seen.filter(QStringLiteral(" prints: ")).size(), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roles, FigureRightsWalk, ::testing::Values(Who::Admin, Who::NoCost, Who::NoSale, Who::Bound),
    [](const ::testing::TestParamInfo<Who>& i) {
        switch (i.param) {
        case Who::Admin:
            return std::string("Admin");
        case Who::NoCost:
            return std::string("NoCost");
        case Who::NoSale:
            return std::string("NoSale");
        case Who::Bound:
            return std::string("BoundClerk");
        }
        return std::string();
    });

} // namespace kavtest
