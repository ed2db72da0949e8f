/*
 * Builds a floating pick list of customers, suppliers or departments, and the key hooks that let a
 * text box pop it up. The constructor turns the options into widgets and columns but sets no
 * query, so the list gets its rows from reload(). From there showBelow() filters and places the
 * panel, and choose() closes it and emits the code and name of the current row. Adding, modifying
 * and deleting go out as signals, so the owner does that work and then refreshes through
 * reloadOn() or reload(). While visible, the panel watches the whole application for mouse presses
 * that should close it.
 */
#include "docui/party_panel.h"

#include "docui/docframe_parts.h"

#include "core/lookups.h"
#include "core/session.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"
#include "widgets/modal_dialog.h"
#include "widgets/search_length.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kav {

// Widgets that belong to an option (btnSearch, comSx, btnDel, chkAll) stay null when the option is
// off, so test them before use. btnAdd and tkey are created in either case and merely hidden.
PartyPanel::PartyPanel(Session& session, const Options& options, QWidget* parent)
    : QFrame(parent)
    , session_(session)
    , options_(options)
{
    const bool customer = options.kind == PartyKind::Customer;
    const QString name = customer ? QStringLiteral("RzPanelKh") : QStringLiteral("RzPanelGhs");
    // The style sheet below selects by this object name, which keeps the border and background on
    // the frame and off its child widgets.
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#%1{background:#f4f7fc;border:1px solid #5070a0}").arg(name));
    auto* pl = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const bool department = options.kind == PartyKind::Department;
    auto caption = [](const QString& given, const QString& standard) { return given.isEmpty() ? standard : given; };
    auto* keyLabel = new QLabel(caption(options.keyCaption,
                                    department     ? QStringLiteral("查找部门F2)：")
                                        : customer ? QStringLiteral("查找客户(F2)：")
                                                   : QStringLiteral("查找供货商(F2)：")),
        this);
    top->addWidget(keyLabel);
    tkey = new QLineEdit(this);
    tkey->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    if (options.keyRefusesSearchChars)
        ModalDialog::refuseSearchChars(tkey);
    holdSearch(tkey, docframe::partyListSearchColumns(options.kind));
    top->addWidget(tkey, 1);
    if (!options.searchCaption.isEmpty()) {
        btnSearch = new QPushButton(options.searchCaption, this);
        top->addWidget(btnSearch);
        connect(btnSearch, &QPushButton::clicked, this, [this] { showBelow(nullptr, tkey->text()); });
    }
    if (options.sort) {
        comSx = new QComboBox(this);
        comSx->addItems({ QStringLiteral("编号顺序"), QStringLiteral("编号倒序") });
        top->addWidget(comSx);
        // activated fires on the operator's choice and not on setCurrentIndex(), so presetting the
        // order in code does not reload the list.
        connect(comSx, &QComboBox::activated, this, [this] { reload(); });
    }
    btnAdd = new QPushButton(options.addCaption, this);
    btnAdd->setVisible(!options.addCaption.isEmpty());
    btnModi = new QPushButton(caption(options.modifyCaption, QStringLiteral("修改(F9)")), this);
    btnOK = new QPushButton(caption(options.okCaption, QStringLiteral("确定(F5)")), this);
    btnExit = new QPushButton(caption(options.exitCaption, QStringLiteral("退出(Esc)")), this);
    for (QPushButton* b : { btnAdd, btnModi })
        top->addWidget(b);
    if (options.withDelete) {
        btnDel = new QPushButton(QStringLiteral("删除"), this);
        top->addWidget(btnDel);
        // The lambda reads the member options_, because the constructor's reference parameter may
        // be gone by the time the button is clicked.
        connect(btnDel, &QPushButton::clicked, this, [this] {
            if (grid->rowCount() > 0)
                emit deleteRequested(grid->currentText(partyTable(options_.kind).code));
        });
    }
    for (QPushButton* b : { btnOK, btnExit })
        top->addWidget(b);
    if (!options.searchKey) {
        keyLabel->hide();
        tkey->hide();
        if (btnSearch)
            btnSearch->hide();
        // The stretch takes the place of the hidden key box and keeps the buttons at the right
        // edge.
        top->insertStretch(0, 1);
    }
    if (!options.allCaption.isEmpty()) {
        chkAll = new QCheckBox(options.allCaption, this);
        top->addWidget(chkAll);
        // clicked, unlike toggled, stays silent when code sets the box. Clearing the tick emits
        // nothing, so returning to the normal list is up to the owner.
        connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
            if (on)
                emit allChosen();
        });
    }
    pl->addLayout(top);
    grid = new DataGrid(session_.db(), this);
    const PartyTable p = partyTable(options.kind);
    const QString prefix = customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    std::vector<GridColumn> cols { GridColumn(p.code, options.codeCaption, 70).count(),
        GridColumn(p.name, customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 200),
        GridColumn(prefix + QStringLiteral("lxr"), QStringLiteral("联系人"), 80),
        GridColumn(prefix + QStringLiteral("tele"), QStringLiteral("联系电话"), 110),
        GridColumn(prefix + QStringLiteral("address"), QStringLiteral("联系地址"), 180) };
    if (department) {
        // Departments have a code and a name only.
        cols = { GridColumn(p.code, QStringLiteral("编号"), 70).count(),
            GridColumn(p.name, QStringLiteral("部门名称"), 200) };
    } else {
        // Column order matters here: once the code column is erased, front() is the name column,
        // which then takes over the count() mark. The code can still be read by field name in
        // choose() and modify().
        if (!options.codeColumn) {
            cols.erase(cols.begin());
            cols.front().count();
        }
        if (options.typeColumns && customer) {
            cols.push_back(GridColumn(QStringLiteral("ktname"), QStringLiteral("客户类型"), 90));
            cols.push_back(GridColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 90));
        } else if (options.typeColumns) {
            cols.push_back(GridColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 90));
        }
    }
    grid->setColumns(cols);
    grid->setEnterActivates(options.enterChooses);
    pl->addWidget(grid, 1);
    resize(760, 300);
    // An explicit hide keeps Qt from showing this child together with its parent; it appears first
    // through showBelow().
    hide();
    // textEdited reports typing only, so setting the key from code does not open the panel. The
    // null anchor leaves the panel where it is.
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString& t) { showBelow(nullptr, t); });
    connect(grid, &DataGrid::activated, this, &PartyPanel::choose);
    connect(btnOK, &QPushButton::clicked, this, &PartyPanel::choose);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnModi, &QPushButton::clicked, this, &PartyPanel::modify);
    connect(btnAdd, &QPushButton::clicked, this, &PartyPanel::addRequested);
}

// A query given in the options wins over the built-in ones. The sort combo reaches only the
// customer and supplier queries: its second entry passes "1", while the first entry or a missing
// combo passes "0".
void PartyPanel::reload()
{
    const QString order = (comSx && comSx->currentIndex() == 1) ? QStringLiteral("1") : QStringLiteral("0");
    const SqlQuery q = !options_.list.sql.isEmpty() ? options_.list
        : options_.kind == PartyKind::Department ? SqlQuery { QStringLiteral("select * from qmv_dept order by id"), {} }
        : options_.kind == PartyKind::Customer   ? khListQuery(session_, order)
                                                 : ghsListQuery(session_, order);
    grid->setQuery(q.sql, q.params);
}

void PartyPanel::reloadOn(const QString& code)
{
    // The reload has to come first, since locate() must search the new rows.
    reload();
    grid->locate(partyTable(options_.kind).code, code);
}

void PartyPanel::showBelow(QWidget* anchor, const QString& filter)
{
    // Blank input counts as no filter and shows the full list.
    const QString t = filter.trimmed();
    const PartyTable p = partyTable(options_.kind);
    const QString prefix = options_.kind == PartyKind::Customer ? QStringLiteral("kh_") : QStringLiteral("ghs_");
    QStringList fields { p.name, p.shortCode, p.code, prefix + QStringLiteral("tele") };
    if (options_.kind == PartyKind::Department)
        fields = { p.name, p.code };
    // Customers are found by their contact person too.
    if (options_.kind == PartyKind::Customer)
        fields << QStringLiteral("kh_lxr");
    if (options_.kind != PartyKind::Department)
        fields << prefix + QStringLiteral("address");
    // Given search fields replace the defaults entirely. Without them a customer is searched by
    // name, short code, code, kh_tele, kh_lxr and kh_address, a department by name and code alone.
    if (!options_.searchFields.isEmpty())
        fields = options_.searchFields;
    if (t.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(FilterGroup::search(fields, t));
    // The anchor is remembered for keepInsideParent() and eventFilter(); a later call without one
    // keeps using it. mapTo() requires the panel's parent to be an ancestor of the anchor.
    if (anchor && parentWidget()) {
        anchor_ = anchor;
        move(anchor->mapTo(parentWidget(), QPoint(0, anchor->height())));
    }
    show();
    keepInsideParent();
    raise();
    // Gives choose() and modify() a row to act on when the grid has none current.
    if (grid->rowCount() > 0 && grid->currentRow() < 0)
        grid->setCurrentRow(0);
}

void PartyPanel::keepInsideParent()
{
    QWidget* p = parentWidget();
    if (!p || isWindow())
        return;
    // Shrinking comes before the clamp below, whose upper limit, parent width minus panel width,
    // must not fall under 0. The panel is not enlarged again here when the parent grows.
    if (width() > p->width() || height() > p->height())
        resize(std::min(width(), p->width()), std::min(height(), p->height()));
    int x = std::clamp(this->x(), 0, p->width() - width());
    int y = this->y();
    if (y + height() > p->height()) {
        // Above the box it belongs to when there is no room below it.
        const int above = anchor_ ? anchor_->mapTo(p, QPoint(0, 0)).y() - height() : -1;
        // With a parent 600 high, a panel of 300 and a box at 400, the panel goes to 100, just
        // above the box. With a parent of 450 and the box at 200 there is no room above (-100), so
        // it sits on the bottom edge at 150.
        y = above >= 0 ? above : p->height() - height();
    }
    move(x, std::max(0, y));
}

void PartyPanel::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    // The filter sees the events of the whole application, so it is installed only while the panel
    // is shown; hideEvent() is its counterpart.
    qApp->installEventFilter(this);
}

void PartyPanel::hideEvent(QHideEvent* e)
{
    qApp->removeEventFilter(this);
    QFrame::hideEvent(e);
}

bool PartyPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && isVisible()) {
        // A press elsewhere in the same window closes the list; its own
        // dialogs and drop-downs are other windows and leave it open.
        auto* w = qobject_cast<QWidget*>(watched);
        // The anchor counts as part of the panel, so clicking in the box to go on typing leaves
        // the list open. Watched objects that are not widgets give a null w and are ignored.
        const bool mine
            = w && (w == this || isAncestorOf(w) || (anchor_ && (w == anchor_ || anchor_->isAncestorOf(w))));
        if (w && !mine && w->window() == window())
            hide();
    }
    // The press is not consumed: the widget under the mouse still receives the click that closed
    // the list.
    return QFrame::eventFilter(watched, e);
}

namespace {

// Event filter owned by its box, so it lives exactly as long as the box needs it.
class PartyBoxKeys : public QObject {
public:
    PartyBoxKeys(QLineEdit* box, std::function<void()> show)
        : QObject(box)
        , show_(std::move(show))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_F5)
            return false;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // True in two cases: Enter going down (true == true) and another key coming up (false ==
        // false). A letter's press and Enter's release both compare unequal and are skipped.
        if (enter == (e->type() == QEvent::KeyPress))
            show_();
        return false;
    }

private:
    std::function<void()> show_;
};

// Simpler variant that reacts to releases alone, Enter included unless it is listed in except_.
class PartyBoxKeyRelease : public QObject {
public:
    PartyBoxKeyRelease(QLineEdit* box, std::function<void()> show, const QList<int>& except)
        : QObject(box)
        , show_(std::move(show))
        , except_(except)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease && !except_.contains(static_cast<QKeyEvent*>(e)->key()))
            show_();
        return false;
    }

private:
    std::function<void()> show_;
    QList<int> except_;
};

} // namespace

void showListOnKeyRelease(QLineEdit* box, std::function<void()> show, const QList<int>& except)
{
    new PartyBoxKeyRelease(box, show, except);
    // A typed letter runs show twice, once for the edited text and once for the key release, so
    // show must tolerate repeated calls. The same holds for showListOnKeys().
    QObject::connect(box, &QLineEdit::textEdited, box, [show] { show(); });
}

void showListOnKeys(QLineEdit* box, std::function<void()> show)
{
    new PartyBoxKeys(box, show);
    QObject::connect(box, &QLineEdit::textEdited, box, [show] { show(); });
}

bool PartyPanel::choose()
{
    if (grid->rowCount() == 0)
        return false;
    const PartyTable p = partyTable(options_.kind);
    // Both values are read before the panel hides and the signal goes out, so a receiver that
    // reloads the list cannot change them. Receivers find the panel already closed.
    const QString code = grid->currentText(p.code), name = grid->currentText(p.name);
    hide();
    emit chosen(code, name);
    return true;
}

bool PartyPanel::openDialog(Session& session, const QString& formName, const QString& code, QWidget* parent,
    Prompt* prompt, const QString& caller)
{
    if (formName.isEmpty())
        return false;
    const QString kept = session.dlg.seleSn;
    // The code sits in the shared slot only while the dialog is being created, so a dialog must
    // read it during construction; by exec() the old value is back. The caller's name, in
    // contrast, stays set throughout exec().
    session.dlg.seleSn = code;
    std::unique_ptr<QDialog> d(FormRegistry::instance().create(formName, session, parent, prompt));
    session.dlg.seleSn = kept;
    if (!d)
        return false;
    const QString keptCaller = session.dlg.callerForm;
    if (!caller.isEmpty())
        session.dlg.callerForm = caller;
    d->exec();
    session.dlg.callerForm = keptCaller;
    // A dialog that never sets the property yields an invalid value, which counts as changed. The
    // result of exec() plays no part, so a cancelled dialog can also return true.
    const QVariant changed = d->property("partiesChanged");
    return !changed.isValid() || changed.toBool();
}

void PartyPanel::modify()
{
    // These checks also cover calls that do not come from the button: with the panel closed, the
    // button hidden or the list empty, nothing is emitted. The panel stays open afterwards.
    if (!isVisible() || !btnModi->isVisible() || grid->rowCount() == 0)
        return;
    emit modifyRequested(grid->currentText(partyTable(options_.kind).code));
}

} // namespace kav
