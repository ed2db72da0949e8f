#pragma once

// Opens every registered window in turn and shows each of its states to a
// visitor: every page of its first tab control, and on each page every view
// chosen by a radio button. Windows that edit what their opener chose, and
// the import windows, are passed over; a dialog a window opens on its own
// while it is walked is closed. Whatever the walk's own steps (opening a
// window, choosing a page or a view) bring up is recorded and fails the
// walk: a text told through the prompt, a message box, an error thrown.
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
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <memory>

namespace kavtest {

// `where` names the window, its page and view ("TF_Cgjh/查询/汇总表").
using WindowVisitor = std::function<void(const QString& where, QDialog* window, QWidget* page)>;

// What the walk's own steps brought up, each text with where it showed.
// While a step runs, the texts its window tells through the walk's prompt,
// the message boxes it opens and an error it throws are recorded.
class WalkMessages {
public:
    explicit WalkMessages(kav::Prompt* prompt)
        : prompt_(dynamic_cast<kav::ScriptedPrompt*>(prompt))
        , outer_(current_)
    {
        current_ = this;
    }
    ~WalkMessages() { current_ = outer_; }
    WalkMessages(const WalkMessages&) = delete;
    WalkMessages& operator=(const WalkMessages&) = delete;

    // The recorder of the walk under way, if any.
    static WalkMessages* current() { return current_; }

    // Runs one step of the walk at `where`.
    void step(const QString& where, const std::function<void()>& run)
    {
        const size_t told = prompt_ ? prompt_->log.size() : 0;
        where_ = where;
        stepping_ = true;
        try {
            run();
        } catch (const std::exception& e) {
            add(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
        }
        stepping_ = false;
        for (size_t i = told; prompt_ && i < prompt_->log.size(); ++i)
            add(prompt_->log[i].kind + QStringLiteral(": ") + prompt_->log[i].text);
    }
    // A message box that came up: recorded when a step brought it up.
    void boxShown(const QMessageBox* box)
    {
        if (stepping_)
            add(QStringLiteral("box: ") + box->text());
    }
    const QStringList& texts() const { return texts_; }

private:
    void add(const QString& text) { texts_ << where_ + QStringLiteral(": ") + text; }

    kav::ScriptedPrompt* prompt_;
    WalkMessages* outer_;
    QString where_;
    bool stepping_ = false;
    QStringList texts_;
    static inline WalkMessages* current_ = nullptr;
};

// Runs a step of the walk under the recorder of the walk under way (as it
// is when none is).
inline void walkStep(const QString& where, const std::function<void()>& run)
{
    if (WalkMessages* m = WalkMessages::current())
        m->step(where, run);
    else
        run();
}

// The name of a widget: its own, else that of the nearest named parent.
inline QString nameOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return QStringLiteral("list");
}

// Windows that edit or show what their opener chose (the photo viewer tells
// that the goods chosen have no photo), and the imports.
inline bool walkedOver(const QString& name)
{
    return name == QLatin1String("TF_Cgd_Sele") || name == QLatin1String("TF_User_Modi")
        || name == QLatin1String("TF_Spxxgl_Pic2") || name.endsWith(QLatin1String("_Import"));
}

// Brings `w` into sight inside `page`: each tab control between them shows
// the page that holds it.
inline void bringIntoSight(QWidget* w, QWidget* page)
{
    for (QWidget* child = w; child && child != page; child = child->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget());
            stack && qobject_cast<QTabWidget*>(stack->parentWidget()))
            static_cast<QTabWidget*>(stack->parentWidget())->setCurrentWidget(child);
}

// Shows every state of the open window `d` named `name` to `visit`: every
// page of its first tab control; on each page every page of the tab
// controls inside it, and every view chosen by a radio button, wherever on
// the page it stands (on a page of an inner tab control too).
inline void visitStates(const QString& name, QDialog* d, const WindowVisitor& visit)
{
    auto views = [&](const QString& where, QWidget* page) {
        visit(where, d, page);
        for (QTabWidget* inner : page->findChildren<QTabWidget*>()) {
            for (int i = 0; i < inner->count() && d->isVisible(); ++i) {
                if (i == inner->currentIndex() || !inner->isTabEnabled(i) || !inner->isVisibleTo(d))
                    continue;
                const QString view = where + QLatin1Char('/') + inner->tabText(i);
                walkStep(view, [&] {
                    inner->setCurrentIndex(i);
                    QApplication::processEvents();
                });
                visit(view, d, page);
            }
        }
        for (QRadioButton* r : page->findChildren<QRadioButton*>()) {
            // A radio the window hides itself offers no view here: one a
            // right withholds (a view this operator does not get), or one
            // this window's kind or settings do not have (a document kind
            // without a party view, a print choice not offered). A radio
            // only out of sight, on another page of an inner tab control,
            // is a view: it is brought into sight and walked.
            if (!d->isVisible() || r->isHidden() || !r->isEnabled() || r->isChecked())
                continue;
            const QString view = where + QLatin1Char('/') + r->text();
            walkStep(view, [&] {
                bringIntoSight(r, page);
                QApplication::processEvents();
                if (!r->isVisibleTo(d))
                    return; // in a panel the window keeps closed
                r->click();
                QApplication::processEvents();
            });
            if (r->isVisibleTo(d))
                visit(view, d, page);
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
        const QString page = name + QLatin1Char('/') + top->tabText(i);
        walkStep(page, [&] {
            top->setCurrentIndex(i);
            QApplication::processEvents();
        });
        views(page, top->widget(i));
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
            if (!md || walkAwaitsDialog)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(md); box && WalkMessages::current())
                WalkMessages::current()->boxShown(box);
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
// window once more after its states. With `only`, the windows it names
// alone. Every text a step of the walk brought up fails the test that walks.
inline int walkWindows(kav::Session& session, kav::Prompt* prompt, const WindowVisitor& visit, QStringList& unopened,
    const std::function<void(const QString& name, QDialog* window)>& afterStates = {},
    const std::function<bool(const QString& name)>& only = {})
{
    WalkMessages messages(prompt);
    ModalCloser closer;
    int walked = 0;
    for (const QString& name : kav::FormRegistry::instance().names()) {
        if (walkedOver(name) || (only && !only(name)))
            continue;
        std::unique_ptr<QDialog> d;
        QString failure;
        messages.step(name, [&] {
            try {
                d.reset(kav::FormRegistry::instance().create(name, session, nullptr, prompt));
                if (!d)
                    return;
                d->show();
                QApplication::processEvents();
            } catch (const std::exception& e) {
                d.reset();
                failure = QString::fromUtf8(e.what());
            }
        });
        if (!failure.isEmpty()) {
            unopened << name + QStringLiteral(": ") + failure;
            continue;
        }
        if (!d || !d->isVisible())
            continue;
        ++walked;
        visitStates(name, d.get(), visit);
        if (afterStates)
            afterStates(name, d.get());
        d->hide();
        d.reset();
        session.dlg = {};
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << "the walk met:\n" << messages.texts().join('\n').toStdString();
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
        // An approved purchase and sales order of the day, for the order
        // queries' views.
        const QString ymd = QDate::currentDate().toString("yyMMdd");
        db().exec("insert into qmv_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,u_sn,j_note,a_name,"
                  "j_qk,j_status,j_jsfs,j_kmmc,j_checker,j_chkrq) values (?,'100001','100001',?,10,0,0,0,'100001','',"
                  "'admin',0,1,0,'','admin',?)",
            { "CD" + ymd + "10001", now, now.left(10) });
        db().exec("insert into qmv_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl,jh_dj,jh_dzl,jh_je,jh_zje,jh_tax,jh_taxdj,"
                  "jh_taxje,dw_name,a_name,id2,id3) values (?,'A',2,1,0,5,1,10,10,0,5,0,'个','admin',0,0)",
            { "CD" + ymd + "10001" });
        db().exec("insert into qmv_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_hkje,u_sn,ls_note,a_name,"
                  "ls_qk,ls_status,ls_jsfs,ls_kmmc,ls_checker,ls_chkrq) values (?,'100001','100001',?,18,0,0,0,'100001',"
                  "'','admin',0,1,0,'','admin',?)",
            { "XD" + ymd + "10001", now, now.left(10) });
        db().exec("insert into qmv_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_qxsl,ls_dj,ls_dzl,ls_je,ls_zje,ls_tax,ls_taxdj,"
                  "ls_taxje,dw_name,a_name,id2,id3) values (?,'A',2,1,0,9,1,18,18,0,9,0,'个','admin',0,0)",
            { "XD" + ymd + "10001" });
        db().exec("update qmv_cgsp set id2=id");
        db().exec("update qmv_xssp set id2=id");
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
