// The bottom of the trade windows' entry tab with the account bar open: the
// bar floats above the paid amount, the barcode panel at its own place, and
// neither covers a control of the tab (the totals, the lines grid's footer
// with its record count, the boxes and buttons) nor the other, with the
// barcode panel shown and hidden, on the smallest screen the program is
// made for (1024 x 768) and on a common laptop's (1366 x 768).
#include "forms_test.h"
#include "other_screen.h"
#include "screenshots.h"

#include "app/register_forms.h"
#include "docui/trade_doc_form.h"
#include "widgets/data_grid.h"
#include "widgets/form_registry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

#include <memory>

namespace {

// The trade windows whose paid (or due) amount opens the account bar.
const char* const kTradeWindows[] = { "TF_Cgd", "TF_Cgjh", "TF_Cgth", "TF_Spdd", "TF_Spxs", "TF_Xsth" };

QRect on(QWidget* w, QWidget* tab)
{
    return QRect(w->mapTo(tab, QPoint(0, 0)), w->size());
}

bool inside(QWidget* w, QWidget* container)
{
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == container)
            return true;
    return false;
}

QString describe(QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model() && h->count() > 0)
        text = h->model()->headerData(0, h->orientation()).toString();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.left(20));
}

// The shown controls of the entry tab that a floating panel must leave free:
// captions, boxes, buttons, the lines grid's header, footer and scroll bars.
// The grid's cells are not among them: the barcode panel floats over the
// lines by design.
QList<QWidget*> controls(QWidget* tab, const QList<QWidget*>& panels)
{
    QList<QWidget*> out;
    for (QWidget* w : tab->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        if (std::any_of(panels.begin(), panels.end(), [w](QWidget* p) { return inside(w, p); }))
            continue;
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue; // the box itself is asked
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || (qobject_cast<QHeaderView*>(w) && static_cast<QHeaderView*>(w)->orientation() == Qt::Horizontal)
            || qobject_cast<QScrollBar*>(w))
            out << w;
    }
    return out;
}

class TradeBottomTest : public kavtest::FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
        set.session().settings.values.insert("cs_xjyh", "1");
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }

    // What covers what on the entry tab of `f` as shown.
    static QStringList findings(kav::TradeDocForm* f)
    {
        QStringList out;
        QWidget* tab = f->cxTab1;
        QList<QWidget*> panels;
        for (QWidget* p : { static_cast<QWidget*>(f->accountPanel), static_cast<QWidget*>(f->RzPanel_Tm) })
            if (p->isVisible())
                panels << p;
        for (QWidget* p : panels) {
            const QRect r = on(p, tab);
            if (!tab->rect().contains(r))
                out << QStringLiteral("%1 beyond the tab").arg(p->objectName());
            for (QWidget* c : controls(tab, panels))
                if (r.adjusted(1, 1, -1, -1).intersects(on(c, tab)))
                    out << QStringLiteral("%1 covers %2").arg(p->objectName(), describe(c));
        }
        if (panels.size() == 2 && on(panels[0], tab).intersects(on(panels[1], tab)))
            out << QStringLiteral("the account bar and the barcode panel cover each other");
        return out;
    }
};

TEST_F(TradeBottomTest, TheAccountBarFloatsAboveThePaidAmountAndCoversNothing)
{
    const QSize screen = QApplication::primaryScreen()->size();
    const kavtest::SkinApplied skin;
    QStringList failed;
    for (const char* name : kTradeWindows) {
        std::unique_ptr<QDialog> d(kav::FormRegistry::instance().create(QLatin1String(name), set.session(), nullptr,
            &prompt));
        auto* f = dynamic_cast<kav::TradeDocForm*>(d.get());
        ASSERT_NE(f, nullptr) << name;
        f->show();
        settle();
        for (bool barcode : { true, false }) {
            f->setBarcodePanelVisible(barcode);
            settle();
            const QRect gridBefore = f->gridLines->geometry();
            QLineEdit* box = f->tsfje;
            QFocusEvent in(QEvent::FocusIn);
            QApplication::sendEvent(box, &in);
            settle();
            const QString where = QStringLiteral("%1 %2x%3, barcode panel %4: ")
                                      .arg(QLatin1String(name))
                                      .arg(f->width())
                                      .arg(f->height())
                                      .arg(barcode ? "shown" : "hidden");
            if (!f->accountPanel->isVisible()) {
                failed << where + "the account bar did not open";
                continue;
            }
            // A bar of its own above the paid amount: the lines keep their room.
            if (f->gridLines->geometry() != gridBefore)
                failed << where + "the lines grid gave room to the account bar";
            const QRect bar = on(f->accountPanel, f->cxTab1);
            const QRect paid = on(box, f->cxTab1);
            if (bar.bottom() >= paid.top() || bar.right() < paid.left() || bar.left() > paid.right())
                failed << where + QStringLiteral("the account bar is not above the paid amount");
            for (const QString& s : findings(f))
                failed << where + s;
#ifdef KAV_SCREENSHOTS
            f->grab().save(QDir(kavtest::screenshotDir())
                    .filePath(QStringLiteral("%1_account_bar_barcode_%2_%3x%4.png")
                            .arg(QLatin1String(name), barcode ? "shown" : "hidden")
                            .arg(screen.width())
                            .arg(screen.height())));
#endif
            f->accountPanel->hide();
        }
        f->hide();
    }
    EXPECT_TRUE(failed.isEmpty()) << screen.width() << "x" << screen.height() << ":\n"
                                  << failed.join('\n').toStdString();
    if (screen.width() == 1024)
        kavtest::expectPassesOnScreen(1366, 768);
}

} // namespace
