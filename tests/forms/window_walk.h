#pragma once

// Opens every registered window in turn and shows each of its states to a
// visitor: every page of its first tab control, and on each page every view
// chosen by a radio button. Windows that edit what their opener chose, and
// the import windows, are passed over; a dialog a window opens on its own
// while it is walked is closed.
#include "approval_fixture.h"

#include "app/register_forms.h"
#include "docui/docframe.h"
#include "posting/documents/doc_service.h"
#include "core/prompt.h"
#include "core/session.h"
#include "posting/approval/approve_stock.h"
#include "posting/approval/approve_trade.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDate>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

namespace kavtest {

// `where` names the window, its page and view ("TF_Cgjh/查询/汇总表").
using WindowVisitor = std::function<void(const QString& where, QDialog* window, QWidget* page)>;

// The name of a widget: its own, else that of the nearest named parent.
inline QString nameOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("list");
}

inline bool walkedOver(const QString& name)
{
    return name == QLatin1String("TF_Cgd_Sele") || name == QLatin1String("TF_User_Modi")
        || name.endsWith(QLatin1String("_Import"));
}

// Shows every state of the open window `d` named `name` to `visit`: every
// page of its first tab control, and on each page every view chosen by a
// radio button.
inline void visitStates(const QString& name, QDialog* d, const WindowVisitor& visit)
{
    auto views = [&](const QString& where, QWidget* page) {
        visit(where, d, page);
        for (QRadioButton* r : page->findChildren<QRadioButton*>()) {
            if (!d->isVisible() || !r->isVisibleTo(d) || !r->isEnabled() || r->isChecked())
                continue;
            r->click();
            QApplication::processEvents();
            visit(where + QLatin1Char('/') + r->text(), d, page);
        }
    };
    const QList<QTabWidget*> tabs = d->findChildren<QTabWidget*>();
    if (tabs.isEmpty()) {
        views(name, d);
        return;
    }
    QTabWidget* top = tabs.first();
    for (int i = 0; i < top->count() && d->isVisible(); ++i) {
        if (!top->isTabEnabled(i))
            continue;
        top->setCurrentIndex(i);
        QApplication::processEvents();
        views(name + QLatin1Char('/') + top->tabText(i), top->widget(i));
    }
}

// Set while a walker awaits a dialog it opened itself: the walk's watchdog
// leaves it open.
inline bool walkAwaitsDialog = false;

// While it lives, closes every modal dialog a walked window opens on its
// own, but one a walker awaits.
class ModalCloser {
public:
    ModalCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [] {
            auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (md && !walkAwaitsDialog)
                md->reject();
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
};

// The registered window `name`, created and shown; null when it is not one.
inline std::unique_ptr<QDialog> shownWindow(const QString& name, kav::Session& session, kav::Prompt* prompt)
{
    std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(name, session, nullptr, prompt));
    if (d) {
        d->show();
        QApplication::processEvents();
    }
    return d;
}

// Returns the number of windows walked; windows that would not open are
// added to `unopened` with the reason. `afterStates`, when given, sees each
// window once more after its states.
inline int walkWindows(kav::Session& session, kav::Prompt* prompt, const WindowVisitor& visit, QStringList& unopened,
    const std::function<void(const QString& name, QDialog* window)>& afterStates = {})
{
    ModalCloser closer;
    int walked = 0;
    for (const QString& name : kav::FormRegistry::instance().names()) {
        if (walkedOver(name))
            continue;
        std::unique_ptr<QDialog> d;
        try {
            d.reset(kav::FormRegistry::instance().create(name, session, nullptr, prompt));
            if (!d)
                continue;
            d->show();
            QApplication::processEvents();
        } catch (const std::exception& e) {
            unopened << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            continue;
        }
        if (!d->isVisible())
            continue;
        ++walked;
        visitStates(name, d.get(), visit);
        if (afterStates)
            afterStates(name, d.get());
        d->hide();
        d.reset();
        session.dlg = {};
    }
    return walked;
}

// A rights string of `n` positions, every right but those at `off` (1-based).
inline QString rightsWithout(int n, std::initializer_list<int> off)
{
    QString f(n, QLatin1Char('1'));
    for (int p : off)
        f[p - 1] = QLatin1Char('0');
    return f;
}

// The buttons of a document window's entry tab that open a picker or a
// dialog: the gifts, the kit materials, the order and document imports and,
// on a draft line, its line editor.
inline bool opensDialog(const QString& text)
{
    for (const char* t : { "添加赠品", "材料套料", "导入订单", "单据导入", "导入商品", "修改" })
        if (text.startsWith(QString::fromUtf8(t)))
            return true;
    return false;
}

// A draft line of one piece of goods A at 5 under the number the document
// window shows, written as the window's service writes it.
inline void insertDraftLine(kav::DocFrameForm* frame, kav::Session& s)
{
    kav::DocumentService service(s, frame->kind());
    kav::DocLineValues v;
    v.goods = QStringLiteral("A");
    v.unit = QStringLiteral("个");
    v.price = v.taxPrice = v.amount = v.total = 5;
    v.qty = v.baseQty = 1;
    service.insertLine(frame->djh(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), v);
}

// A draft line of goods A under the number a document window shows, shown
// there, so that its line editor opens.
inline void draftLine(QDialog* d, kav::Session& s)
{
    auto* frame = qobject_cast<kav::DocFrameForm*>(d);
    if (!frame || frame->gridLines->rowCount() > 0)
        return;
    insertDraftLine(frame, s);
    d->hide();
    d->show();
    QApplication::processEvents();
}

// Clicks `button` of the window `d` and, when it opens a dialog, shows the
// dialog to `look` while it is up, then closes it.
inline void lookAtOpenedDialog(QDialog* d, QAbstractButton* button, const std::function<void(QDialog* opened)>& look)
{
    // A timer of this call only: when no dialog opens, nothing looks later.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* opened = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!opened || opened == d)
            return;
        QApplication::processEvents();
        look(opened);
        walkAwaitsDialog = false;
        opened->reject();
    });
    timer.start(0);
    walkAwaitsDialog = true;
    button->click();
    walkAwaitsDialog = false;
    timer.stop();
    QApplication::processEvents();
}

// The buttons beside a document window's goods picker that open a dialog
// (the gifts, the kit materials, the imports, the line editor of a draft
// line): each pressed in turn on the first draft line, with `look` shown
// the dialog while it is up under `where` (the window's name and the
// button's caption).
using OpenedLook = std::function<void(const QString& where, QDialog* opened)>;

// The pickers and dialogs of a document window's entry tab: a draft line is
// added first when the window has none (`look` sees the window itself then,
// under "<name>/entry with a draft line"), then its goods picker and the
// other dialogs of its entry buttons are shown to `look` in turn.
inline void walkEntryDialogs(const QString& name, QDialog* d, kav::Session& s, const OpenedLook& look)
{
    auto* frame = qobject_cast<kav::DocFrameForm*>(d);
    if (!frame)
        return;
    if (auto* tabs = d->findChild<QTabWidget*>()) {
        tabs->setCurrentIndex(0);
        QApplication::processEvents();
    }
    if (frame->gridLines->rowCount() == 0) {
        draftLine(d, s);
        look(name + QStringLiteral("/entry with a draft line"), d);
    }
    QPushButton* add = frame->btnAddOld;
    if (!add)
        return;
    const auto opened = [&](const QString& where, QAbstractButton* b) {
        lookAtOpenedDialog(d, b, [&](QDialog* o) { look(where, o); });
    };
    if (add->isVisibleTo(d) && add->isEnabled())
        opened(name + QStringLiteral("/picker"), add);
    if (frame->gridLines->rowCount() > 0)
        frame->gridLines->view()->setCurrentIndex(frame->gridLines->view()->model()->index(0, 0));
    for (QPushButton* b : add->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b != add && b->isVisibleTo(d) && b->isEnabled() && opensDialog(b->text()))
            opened(name + QLatin1Char('/') + b->text(), b);
}

// The account set of the walks: an approved document of each trading and
// stock kind dated today (inside every window's default period), and a
// pending sale and purchase.
class WalkTest : public ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        kav::registerForms();
        // Documents of the day, approved, in every list.
        const QString now = QDate::currentDate().toString("yyyy-MM-dd") + " 08:00";
        stockIn("A", 50, 5, now);
        stockIn("P", 50, 6, now);
        kav::ScriptedPrompt quiet;
        kav::checkSpxs(s(), quiet, sale("XS", now, { { "A", 9, 2, 1, -1, 5 } }, 18));
        kav::checkCgth(s(), quiet, purchase("CT", now, { { "A", 5, 1 } }, 5, "0"));
        kav::checkXsth(s(), quiet, sale("XT", now, { { "A", 9, 1, 1, -1, 5 } }, 9));
        const std::pair<QString, QString> docs[] = {
            { "DB",
                stockDoc("DB", now, {},
                    { { { "g_sn", "A" }, { "db_sl", 1 }, { "db_zsl", 1 }, { "db_dj", 5 }, { "db_zje", 5 } } }) },
            { "BS",
                stockDoc("BS", now, {},
                    { { { "g_sn", "A" }, { "bs_sl", 1 }, { "bs_dj", 5 }, { "bs_zje", 5 }, { "bs_note", "" } } }) },
            { "BY",
                stockDoc("BY", now, {},
                    { { { "g_sn", "A" }, { "by_sl", 1 }, { "by_dj", 5 }, { "by_zje", 5 }, { "by_note", "" } } }) },
            { "LY",
                stockDoc("LY", now, { { "de_sn", "100001" }, { "ly_zje", 10 } },
                    { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 },
                        { "ly_zje", 10 } } }) },
            { "SC",
                stockDoc("SC", now, { { "de_sn", "100001" } },
                    { { { "g_sn", "P" }, { "sc_sl", 2 }, { "sc_dj", 6 }, { "sc_zje", 12 }, { "sc_bz", "" } } }) },
            { "ST",
                stockDoc("ST", now, { { "de_sn", "100001" } },
                    { { { "g_sn", "P" }, { "sc_sl", 1 }, { "sc_dj", 6 }, { "sc_zje", 6 }, { "sc_bz", "" } } }) },
        };
        for (const auto& [kind, djh] : docs)
            kav::approveStockDocument(s(), quiet, kind, djh);
        const QString ly = text("select gl_djh from qmv_bmlyd order by id limit 1");
        const QString line = text("select id from qmv_bmlysp where gl_djh=?", { ly });
        kav::approveStockDocument(s(), quiet, "LT",
            stockDoc("LT", now, { { "de_sn", "100001" }, { "ly_zje", -5 } },
                { { { "g_sn", "A" }, { "ly_sl", 1 }, { "ly_zsl", 1 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 5 },
                    { "id2", line } } }));
        // A question asked while walking is answered No: the walks look, they
        // neither save nor delete.
        prompt.defaultAnswer = kav::Prompt::Answer::No;
        // A pending one of each trading kind, for the pending lists.
        sale("XS", now, { { "A", 9, 1, 1, -1, 5 } }, 0);
        purchase("CJ", now, { { "A", 5, 1 } }, 0);
    }

    // The role "200001" with every right but those to see cost and sale prices.
    void addPricelessRole()
    {
        db().exec(
            "insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values ('200001','店员',?,?,?,?,?,?)",
            { rightsWithout(20, {}), rightsWithout(21, {}), rightsWithout(14, {}), rightsWithout(15, {}),
                rightsWithout(11, {}), rightsWithout(19, { 16, 18 }) });
    }
};

} // namespace kavtest
