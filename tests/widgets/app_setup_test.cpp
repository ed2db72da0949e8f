#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstdlib>

// The test programs start like the program does (prepareLocaleEnvironment,
// setupApplication), so Qt's own dialogs speak Chinese here as there.
namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(AppSetup, StandardDialogTextsAreChinese)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u("取消"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), u("保存"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");
    // The kind column of a file dialog: its folders are not "Folder".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(dir.path())), u("文件夹"));
}

TEST(AppSetup, DatesInStandardDialogsAreWrittenTheChineseWay)
{
    const QDate day(2026, 12, 13);
    const QString shown = QLocale::system().toString(day, QLocale::ShortFormat);
    EXPECT_FALSE(shown.contains("Dec")) << shown.toStdString();
    EXPECT_EQ(shown, QLocale(QLocale::Chinese, QLocale::China).toString(day, QLocale::ShortFormat));
    EXPECT_EQ(QLocale().name(), "zh_CN");
}

TEST(AppSetup, FileSizesInStandardDialogsAreChinese)
{
    const QString shown = QLocale::system().formattedDataSize(1);
    EXPECT_FALSE(shown.contains("byte")) << shown.toStdString();
}

// Any dialog larger than the screen (the report designer's 1200 x 800) is
// cut down to the screen as it shows.
TEST(AppSetup, DialogsLargerThanTheScreenFitIt)
{
    QDialog d;
    d.resize(1200, 800);
    d.show();
    QApplication::processEvents();
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(d.frameGeometry()));
    EXPECT_LT(d.width(), 1200);
    d.hide();
}

// Qt's file dialog opens wide enough for its type and date columns.
TEST(AppSetup, FileDialogsOpenWide)
{
    QFileDialog d(nullptr, u("导出"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.show();
    QApplication::processEvents();
    EXPECT_GE(d.width(), 800);
    d.hide();
    d.resize(500, 400);
    d.show(); // a dialog the operator made smaller stays as it is
    EXPECT_EQ(d.width(), 500);
    d.hide();
}

// A tool button whose menu opens on a click has its caption clear of the
// menu's arrow, drawn in its lower right corner.
TEST(AppSetup, MenuButtonsLeaveRoomForTheirArrow)
{
    QToolButton plain;
    plain.setText(u("其他导入操作"));
    QToolButton withMenu;
    withMenu.setText(u("其他导入操作"));
    QMenu menu;
    menu.addAction(u("导入商品单价(&Y)"));
    withMenu.setMenu(&menu);
    withMenu.setPopupMode(QToolButton::InstantPopup);
    const int width = withMenu.sizeHint().width();
    const int arrow = withMenu.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &withMenu);
    const int caption = withMenu.fontMetrics().horizontalAdvance(withMenu.text());
    EXPECT_LE((width + caption) / 2, width + 4 - arrow);
    EXPECT_GT(width, plain.sizeHint().width());
}

} // namespace

namespace {

// Scrolling a long form over its boxes scrolls the form and leaves the boxes
// as they were; a box with the focus still takes the wheel.
TEST(AppSetup, TheWheelChangesOnlyTheBoxWithTheFocus)
{
    QScrollArea area;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* combo = new QComboBox;
    combo->addItems({ u("先打印后审核"), u("先审核后打印"), u("不打印") });
    auto* spin = new QSpinBox;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    layout->addWidget(combo);
    layout->addWidget(spin);
    layout->addSpacing(2000);
    area.setWidget(page);
    area.resize(300, 200);
    area.show();
    QApplication::processEvents();
    other->setFocus();

    auto wheelOver = [](QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(
            at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    wheelOver(combo);
    wheelOver(spin);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 50);
    EXPECT_GT(area.verticalScrollBar()->value(), 0); // the form scrolled instead
    EXPECT_FALSE(combo->hasFocus());

    spin->setFocus();
    wheelOver(spin);
    EXPECT_EQ(spin->value(), 49);
}

// The program's skin draws the highlighted item of a drop-down list in the
// selection colours, not white on white.
TEST(AppSetup, TheSkinHighlightsTheItemUnderTheMouseInADropDown)
{
    QFile skin(QStringLiteral(KAV_SOURCE_DIR "/resources/program/skinfiles/iMaginary.skinres"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
    QComboBox combo;
    combo.addItems({ u("所有仓库"), u("默认仓库") });
    combo.show();
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    const QModelIndex item = view->model()->index(1, 0);
    // The highlighted row as the list's delegate draws it, inside its frame:
    // the item's text must stand out from the row's own colour (the old skin
    // drew white text on a white row).
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = QRect(0, 0, view->viewport()->width(), view->sizeHintForRow(1));
    option.state |= QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_Enabled | QStyle::State_Active;
    option.showDecorationSelected = true;
    QImage drawn(option.rect.size(), QImage::Format_RGB32);
    drawn.fill(view->palette().color(QPalette::Base));
    {
        QPainter painter(&drawn);
        view->itemDelegate()->paint(&painter, option, item);
    }
    const QImage row = drawn.copy(option.rect.adjusted(3, 3, -3, -3));
    ASSERT_FALSE(row.isNull());
    QMap<QRgb, int> counts;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            ++counts[row.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    int standingOut = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            standingOut += std::abs(qGray(row.pixel(x, y)) - qGray(ground)) > 80;
    EXPECT_GT(standingOut, 20);
    EXPECT_NE(QColor(ground), QColor(Qt::white)); // the highlighted row is coloured
    combo.hidePopup();
    qApp->setStyleSheet(before);
}

} // namespace

#include "widgets/qt_prompt.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A short message still gets a box wide enough for its title in the window
// frame ("系统提示", not "系…示").
TEST(AppSetup, AMessageBoxIsWideEnoughForItsTitle)
{
    int width = 0;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        title = box->windowTitle();
        box->accept();
    });
    kav::QtPrompt().info(u("好"));
    EXPECT_EQ(title, u("系统提示"));
    EXPECT_GE(width, 280);
}

// Enter answers a yes / no question with 是, in either box a question is
// asked in; both show the information icon under their own caption.
TEST(AppSetup, EnterAnswersAQuestionWithYes)
{
    const struct {
        const char* name;
        std::function<bool(kav::QtPrompt&)> ask;
    } questions[] = { { "信息提醒", [](kav::QtPrompt& p) { return p.ask(u("您确认审核当前单据吗？")); } },
        { "系统提示", [](kav::QtPrompt& p) { return p.askInMessageBox(u("确定要删除吗？")); } } };
    for (const auto& q : questions) {
        QString defaultText, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            title = box->windowTitle();
            if (box->defaultButton())
                defaultText = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        kav::QtPrompt prompt;
        EXPECT_TRUE(q.ask(prompt)) << q.name;
        EXPECT_TRUE(defaultText.startsWith(u("是"))) << q.name << " " << defaultText.toStdString();
        EXPECT_EQ(icon, QMessageBox::Information) << q.name;
        EXPECT_EQ(title, u(q.name));
    }
}

} // namespace

#include "widgets/screen_fit.h"

namespace {

// A lookup list opened under a box near the window's right or lower edge
// stays inside the window.
TEST(AppSetup, ALookupPanelStaysInsideItsWindow)
{
    QWidget window;
    window.resize(400, 300);
    auto* box = new QLineEdit(&window);
    auto* panel = new QWidget(&window);
    panel->resize(300, 200);
    struct Case {
        QRect boxAt;
        QPoint expected;
    };
    for (const Case& c : { Case { QRect(10, 10, 100, 20), QPoint(10, 30) }, // room below: right under the box
             Case { QRect(350, 10, 40, 20), QPoint(100, 30) }, // moved left to the window's edge
             Case { QRect(10, 250, 100, 20), QPoint(10, 50) } }) { // no room below: above the box
        box->setGeometry(c.boxAt);
        kav::placeBelow(panel, box);
        EXPECT_EQ(panel->pos(), c.expected) << c.boxAt.x() << "," << c.boxAt.y();
        EXPECT_TRUE(window.rect().contains(panel->geometry()));
    }
}

} // namespace
