// Every typed cell of every lines grid of every registered window: the entry
// tab's draft line, the pending tab's line of a pending document, the goods
// picker's staged row, and the grids of the other windows whose cells are
// typed into. A number cell is typed more digits than it takes, one cell of
// the row after the other, so that the row's figures together (a price of
// 20 digits times a quantity of 20) come to amounts beyond what their
// columns hold; a text cell is fed more characters than its column holds.
// Each is refused in Chinese, nothing of the row changed, or stored as the
// cell held it with every figure of the row within its column: never stored
// cut, nor beyond its column, without a word.
//
// With KAV_CELL_SWEEP_LIST set to a file name the cells typed are written
// there (window/place/caption, what was held, stored and told).
#include "pending_order.h"
#include "typed_cells.h"
#include "window_walk.h"

#include "core/db/stored_number.h"
#include "core/rounding.h"
#include "docui/docframe_picker.h"
#include "posting/documents/goods_picker.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/qt_main_form.h"
#include "frontdesk/forms/wxgl_cs.h"
#include "stock/forms/bsby.h"
#include "widgets/column_length.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace kavtest {

namespace {

// More than any cell takes.
const QString kDigits(30, QLatin1Char('9'));
const QString kChars(300, QChar(0x5B57));

// Where a grid's rows are stored: the table, its figure columns and, for a
// text cell, the "table.column" it is stored in.
struct Stored {
    QString table;
    QStringList figures;
    std::map<QString, QString> texts;
};

// The figure columns of a line-shaped row.
QStringList figuresOf(const kav::DocLineColumns& c, const QString& totalCost)
{
    QStringList out;
    for (const QString& f :
        { c.price, c.taxPrice, c.tax, c.discount, c.qty, c.baseQty, c.amount, c.taxAmount, c.total, c.moveQty, totalCost })
        if (!f.isEmpty() && !out.contains(f))
            out << f;
    return out;
}

// The text cells of the windows that are no document's, by field.
const std::map<QString, QString> kTextCells = {
    { QStringLiteral("cs_name"), QStringLiteral("qmv_wxcs.cs_name") },
};

class CellSweepTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        // Orders are saved pending, so that their pending tab lists one.
        db().exec("update qmv_xtcs set cs_shdj=0");
        s().settings.values.insert(QStringLiteral("cs_shdj"), QStringLiteral("0"));
        s().settings.amountDecimals = 2;
        s().settings.qtyDecimals = 2;
        // Stock may go below zero; tax, discount and price cells shown and typed.
        for (const char* on : { "cs_kc", "cs_hs", "cs_jhzk", "cs_xgdj" })
            s().settings.values.insert(QString::fromLatin1(on), QStringLiteral("1"));
        s().settings.canSeeCbj = s().settings.canSeeXsj = true;
        prompt.defaultAnswer = kav::Prompt::Answer::Yes;
    }

    // Types every typed cell of `g`'s first row, one after the other, and
    // judges each.
    void typeRow(const QString& place, kav::DataGrid* g, const Stored& where)
    {
        if (g->rowCount() < 1) {
            failures << place + QStringLiteral(": no row to type into, told: ") + prompt.last();
            return;
        }
        const qint64 id = g->value(0, QStringLiteral("id")).toLongLong();
        int typed = 0;
        for (const kav::GridColumn& column : g->model()->columns()) {
            if (!column.editable || !g->isColumnShown(column.field))
                continue;
            QLineEdit* box = nullptr;
            QString caption;
            std::tie(box, caption) = openCellEditor(g, id, column.field);
            const QString row = place + QLatin1Char('/') + (caption.isEmpty() ? column.field : caption);
            if (!box) {
                // A cell chosen from a drop-down or ticked, not typed.
                auto* chosen = g->view()->viewport()->findChild<QComboBox*>();
                list << row + (chosen && !chosen->isEditable() ? QStringLiteral("\tchosen, not typed")
                                                               : QStringLiteral("\tno editor"));
                if (!(chosen && !chosen->isEditable()) && !caption.isEmpty())
                    failures << list.last();
                g->view()->setFocus();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                continue;
            }
            ++typed;
            typeCell(row, g, box, column.field, where, id);
        }
        if (typed == 0)
            failures << place + QStringLiteral(": no typed cell");
    }

    void typeCell(const QString& row, kav::DataGrid* g, QLineEdit* box, const QString& field, const Stored& where,
        qint64 id)
    {
        // A cell is a text of the table above, one of the row's figures, or,
        // in a grid of no known figures, a figure when it shows one.
        const auto text = kTextCells.find(field);
        bool number = false;
        if (text == kTextCells.end() && !where.figures.isEmpty())
            number = where.figures.contains(field);
        else if (text == kTextCells.end())
            g->value(0, field).toString().toDouble(&number);
        const QString column = text != kTextCells.end() ? text->second
            : where.texts.count(field)                  ? where.texts.at(field)
                                                        : QString();
        if (!number && column.isEmpty()) {
            failures << row + QStringLiteral(": a text cell of no known column");
            return;
        }
        // What the cell stands for as stored: the figure (read from the grid
        // where its table is not known) or the text.
        const auto storedNow = [&] {
            if (!number)
                return db().value(QStringLiteral("select %1 from %2 where id=?")
                                      .arg(column.section(QLatin1Char('.'), 1), column.section(QLatin1Char('.'), 0, 0)),
                    { id });
            if (where.table.isEmpty())
                return g->value(0, field).toString();
            return db().value(QStringLiteral("select %1 from %2 where id=?").arg(field, where.table), { id });
        };
        // The whole row's figures, what a refusal leaves as it was.
        const auto rowNow = [&] {
            return where.table.isEmpty() || !number
                ? storedNow()
                : fields(QStringLiteral("select %1 from %2 where id=?").arg(where.figures.join(','), where.table), { id });
        };
        const QString before = rowNow();
        const size_t toldBefore = prompt.log.size();
        QString held, thrown;
        double figure = 0;
        if (number) {
            held = typeKeys(box, kDigits);
            figure = handedOn(box);
        } else {
            // Pasted over the cell's text, then typed on.
            QApplication::clipboard()->setText(kChars);
            box->selectAll();
            box->paste();
            QTest::keyClicks(box, QStringLiteral("AB"));
            held = box->text();
        }
        // An error the edit throws leaves through the event dispatch: it is
        // a fault of its own, whatever it says.
        try {
            QTest::keyClick(box, Qt::Key_Return);
            // The commit is queued, and so is a grid's reading again after it.
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
                QApplication::sendPostedEvents();
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } catch (const std::exception& e) {
            thrown = QString::fromUtf8(e.what());
        }
        QStringList said;
        for (size_t i = toldBefore; i < prompt.log.size(); ++i)
            said << prompt.log[i].text;
        const QString after = rowNow();
        const QString stored = storedNow();
        list << QStringLiteral("%1\theld %2, stored %3, told: %4%5")
                    .arg(row, number ? held : QString::number(held.size()) + QStringLiteral(" chars"),
                        number ? after : QString::number(stored.size()) + QStringLiteral(" chars"), said.join(' '),
                        thrown.isEmpty() ? QString() : QStringLiteral(" threw: ") + thrown);
        if (!thrown.isEmpty()) {
            failures << list.last();
            return;
        }
        static const QRegularExpression english(QStringLiteral("[A-Za-z]{3}"));
        if (!said.isEmpty()) {
            if (said.join(' ').contains(english) || after != before)
                failures << list.last() + QStringLiteral(" (a refusal is Chinese and changes nothing)");
            return;
        }
        if (number) {
            bool beyond = !kav::fitsColumn(stored.toDouble());
            if (!where.table.isEmpty()) {
                const kav::Rows r = db().rows(
                    QStringLiteral("select %1 from %2 where id=?").arg(where.figures.join(','), where.table), { id });
                for (const QString& f : where.figures)
                    beyond = beyond || !kav::fitsColumn(r.number(0, f));
            }
            if (beyond || kav::roundTo(stored.toDouble(), 8) != kav::roundTo(figure, 8))
                failures << list.last() + QStringLiteral(" (stored beyond its column, or not as held, without a word)");
        } else {
            const int width = kav::columnLength({ column });
            if (stored != held || (width > 0 && held.size() > width))
                failures << list.last() + QStringLiteral(" (cut or beyond its column without a word)");
        }
    }

    // A document window's three places: its pending tab's line, its entry
    // tab's draft line and its goods picker's staged row.
    void typeDocument(const QString& name, kav::DocFrameForm* f)
    {
        const kav::DocKind& kind = f->kind();
        const Stored lines { kind.lineTable, figuresOf(kind.line, kind.lineTotalCost), {} };
        // The pending tab first: a pending document saved here takes no line
        // of the draft typed into below.
        if (f->cxGrid3View && hasTypedCell(f->cxGrid3View)) {
            bringIntoSight(f->cxGrid2View, f);
            f->btnSearch2->click();
            QApplication::processEvents();
            if (f->cxGrid2View->rowCount() == 0) {
                const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
                QString party;
                if (kind.party != kav::PartyKind::None) {
                    const kav::PartyTable t = kav::partyTable(kind.party);
                    party = db().value(
                        QStringLiteral("select %1 from %2 where %3='100001'").arg(t.name, t.table, t.code));
                }
                pendingOrder(s(), prompt, kind, party, today);
                f->btnSearch2->click();
                QApplication::processEvents();
            }
            typeRow(name + QStringLiteral("/未审核"), f->cxGrid3View, lines);
        }
        if (hasTypedCell(f->gridLines)) {
            f->cxPage->setCurrentIndex(0);
            draftLine(f, s());
            typeRow(name + QStringLiteral("/录入"), f->gridLines, lines);
        }
        if (f->btnAddOld && f->btnAddOld->isVisibleTo(f) && f->btnAddOld->isEnabled()) {
            bool shown = false;
            whenShown<kav::DocPickerDialog>([&](kav::DocPickerDialog* p) {
                shown = true;
                typePicker(name + QStringLiteral("/选择商品"), p);
                p->btnCancel->click();
            });
            const size_t told = prompt.log.size();
            f->cxPage->setCurrentIndex(0);
            // A window of two kinds picks for the one chosen.
            if (auto* b = dynamic_cast<kav::TF_Bsby*>(f); b && b->comDjlx->currentIndex() < 0)
                b->comDjlx->setCurrentIndex(0);
            f->btnAddOld->click();
            QApplication::processEvents();
            if (!shown)
                list << name + QStringLiteral("/") + f->btnAddOld->text() + QStringLiteral("	opened no goods picker")
                        + (prompt.log.size() > told ? QStringLiteral(", told: ") + prompt.last() : QString());
        }
    }

    // The goods picker `p`: two goods staged, then its staged row typed into.
    void typePicker(const QString& place, kav::DocPickerDialog* p)
    {
        if (!hasTypedCell(p->cxGrid1View)) {
            list << place + QStringLiteral("	no typed cell");
            return;
        }
        const kav::DocKind& kind = p->kind();
        const Stored staged { kind.stagingTable,
            figuresOf(kav::GoodsPicker::stagingColumns(kind),
                kind.lineTotalCost.isEmpty() ? QString() : QStringLiteral("ts_zcb")),
            {} };
        if (p->gridGoods->rowCount() >= 2) {
            p->gridGoods->view()->selectRow(0);
            p->gridGoods->view()->selectionModel()->select(
                p->gridGoods->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            p->btnSele->click();
            QApplication::processEvents();
        }
        if (p->cxGrid1View->rowCount() == 0)
            failures << place + QStringLiteral(": staged nothing, told: ") + prompt.last();
        else
            typeRow(place, p->cxGrid1View, staged);
    }

    static bool hasTypedCell(kav::DataGrid* g)
    {
        for (const kav::GridColumn& c : g->model()->columns())
            if (c.editable && g->isColumnShown(c.field))
                return true;
        return false;
    }

    QStringList list, failures;
};

TEST_F(CellSweepTest, EveryTypedCellIsRefusedInChineseOrStoredAsItHolds)
{
    QStringList unopened;
    // Closes a dialog that comes up on its own (a line editor for one goods
    // item picked): the picker alone is awaited.
    QTimer closer;
    QDialog* window = nullptr;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!md || md == window || qobject_cast<kav::DocPickerDialog*>(md))
            return;
        // A dialog of typed cells closed here is one the sweep does not reach.
        for (kav::DataGrid* g : md->findChildren<kav::DataGrid*>())
            if (hasTypedCell(g))
                failures << QStringLiteral("%1: not reached (%2)").arg(md->windowTitle(), nameOf(g));
        md->reject();
    });
    for (const QString& name : kav::FormRegistry::instance().names()) {
        if (walkedOver(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QDialog> d;
        try {
            d = shownWindow(name, s(), &prompt);
        } catch (const std::exception& e) {
            unopened << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            continue;
        }
        if (!d || !d->isVisible())
            continue;
        window = d.get();
        closer.start(50);
        if (auto* f = qobject_cast<kav::DocFrameForm*>(d.get())) {
            typeDocument(name, f);
        } else if (auto* p = qobject_cast<kav::DocPickerDialog*>(d.get())) {
            typePicker(name, p);
        } else if (auto* q = dynamic_cast<kav::TF_QtMainForm*>(d.get())) {
            // A part of a category, on a line of the sheet as the part
            // picker leaves it.
            addGoods(QStringLiteral("PZ"));
            db().exec("update qmv_goods set gc_sn=(select min(gc_sn) from qmv_goodsclass) where g_sn='PZ'");
            db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
                      "select ?,gc_sn,g_sn,g_name,5,1,5,1,'',? from qmv_goods where g_sn='PZ'",
                { q->logic().number(), s().login.a_name });
            q->cxGrid1View->reload();
            typeRow(name + QStringLiteral("/配件"), q->cxGrid1View,
                Stored { QStringLiteral("qmv_pzzctmp"),
                    { QStringLiteral("pz_dj"), QStringLiteral("pz_sl"), QStringLiteral("pz_zje") }, {} });
        } else {
            // The other windows' grids: each with a typed cell, on its first row.
            for (kav::DataGrid* g : d->findChildren<kav::DataGrid*>()) {
                if (!hasTypedCell(g))
                    continue;
                bringIntoSight(g, d.get());
                QApplication::processEvents();
                typeRow(name + QLatin1Char('/') + nameOf(g), g, Stored { QString(), {}, {} });
            }
        }
        closer.stop();
        d->hide();
        d.reset();
        s().dlg = {};
    }
    if (const QByteArray file = qgetenv("KAV_CELL_SWEEP_LIST"); !file.isEmpty()) {
        QFile out(QString::fromLocal8Bit(file));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write((list.join('\n') + '\n').toUtf8());
    }
    EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    EXPECT_FALSE(list.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// The dialogs of typed cells the windows open: the repair phrases of 维修管理
// (a text cell) and the template editor of the front desk's 模板管理 (its
// price and quantity cells), each on a row of its own.
TEST_F(CellSweepTest, TheDialogsTypedCellsAreRefusedInChineseOrStoredAsTheyHold)
{
    addGoods(QStringLiteral("PZ"));
    db().exec("update qmv_goods set gc_sn=(select min(gc_sn) from qmv_goodsclass) where g_sn='PZ'");
    db().exec("insert into qmv_wxcs (cs_sn,cs_name,cs_flag) values ('000001','内存条','1')");
    db().exec("insert into qmv_pzmb (gl_djh,mb_name,mb_hjje,mb_xsje,mb_note,mb_gy,mb_mr,mb_rq,a_name) "
              "values ('MB0001','办公机',5,5,'',0,0,'2025-01-01','admin')");
    db().exec("insert into qmv_pzmbnr (gl_djh,gc_sn,g_sn,mb_dj,mb_sl,mb_zje,mb_order,bx_mc) "
              "select 'MB0001',gc_sn,g_sn,5,1,5,1,'' from qmv_goods where g_sn='PZ'");
    {
        kav::TF_Wxgl_Cs d(s(), nullptr, &prompt);
        d.show();
        QApplication::processEvents();
        typeRow(QStringLiteral("TF_Wxgl_Cs/参数"), d.cxGrid34View, Stored { QStringLiteral("qmv_wxcs"), {}, {} });
    }
    {
        kav::TF_Mbgl_Modi d(s(), QStringLiteral("MB0001"), nullptr, &prompt);
        d.show();
        QApplication::processEvents();
        typeRow(QStringLiteral("TF_Mbgl_Modi/配件"), d.cxGrid1View,
            Stored { QStringLiteral("qmv_pzzctmp"),
                { QStringLiteral("pz_dj"), QStringLiteral("pz_sl"), QStringLiteral("pz_zje") }, {} });
    }
    EXPECT_EQ(list.size(), 4) << list.join('\n').toStdString();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace

} // namespace kavtest
