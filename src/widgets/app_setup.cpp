#include "widgets/app_setup.h"

#include "widgets/screen_fit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QWheelEvent>

namespace kav {

namespace {

// Texts of Qt's own dialogs that its Chinese catalogue leaves in English
// (the kind column of a file dialog). Asked after the catalogue, answers
// only these and lets everything else fall through.
class QtTextsSupplement : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(
        const char* context, const char* source, const char* disambiguation = nullptr, int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileSystemModel") != 0)
            return {};
        static const struct {
            const char* source;
            const char* text;
        } texts[] = {
            { "Folder", "文件夹" },
            { "File Folder", "文件夹" },
            { "Drive", "驱动器" },
            { "File", "文件" },
            { "%1 File", "%1 文件" },
            { "Shortcut", "快捷方式" },
            { "Alias", "替身" },
            { "Unknown", "未知" },
        };
        for (const auto& t : texts)
            if (qstrcmp(source, t.source) == 0)
                return QString::fromUtf8(t.text);
        return {};
    }
};

// A tool button whose menu opens on a click draws the menu's small arrow in
// its lower right corner, over the caption, since the styles leave no room
// for it ("其他导入操作", "导入、导出"). Such buttons are made wider by the
// arrow, once for every button of the program.
class ProgramStyle : public QProxyStyle {
public:
    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ToolButton) {
            const auto* b = qstyleoption_cast<const QStyleOptionToolButton*>(option);
            if (b && (b->features & QStyleOptionToolButton::HasMenu)
                && !(b->features & QStyleOptionToolButton::MenuButtonPopup) && !b->text.isEmpty()
                && !(b->toolButtonStyle == Qt::ToolButtonIconOnly && !b->icon.isNull()))
                s.rwidth() += menuArrowRoom(b, widget);
        }
        return s;
    }

    // The arrow sits in the last (indicator - 5) pixels on the right; the
    // caption is centred, so it moves left by half of what is added.
    int menuArrowRoom(const QStyleOption* option, const QWidget* widget) const
    {
        return 2 * (pixelMetric(PM_MenuButtonIndicator, option, widget) - 5);
    }
};

// Every dialog as it shows: one larger than the screen is cut down to it
// (the program's own dialogs do it again after their activation, which may
// resize them; this covers Qt's dialogs and the report windows). Qt's own
// file dialog opens so narrow that its type and date columns end in "…"
// ("2026/1… 03:31"): the first time each one shows, it is widened (within
// the screen), and once a folder is listed the size, type and date columns
// take the width of what they show.
class DialogPlacement : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (files && !files->property("kavWidened").toBool()) {
            files->setProperty("kavWidened", true);
            files->resize(files->size().expandedTo(QSize(800, 480)));
            auto* view = files->findChild<QTreeView*>();
            auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
            if (model)
                connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
                    for (int column = 1; column < view->header()->count(); ++column)
                        view->resizeColumnToContents(column);
                });
        }
        keepWithinScreen(dialog);
        return false;
    }
};

// A combo box or number box under the mouse takes the wheel only while it has
// the focus: scrolling a long form must not change the boxes the pointer
// passes over (系统参数: 打印顺序 changed with no sign). Without the focus the
// wheel goes on to what holds the box (the scroll area), and it no longer
// gives the box the focus either.
class WheelOnlyWithFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::Wheel && t != QEvent::Polish)
            return false;
        auto* box = qobject_cast<QWidget*>(watched);
        if (!box || !(qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractSpinBox*>(box)))
            return false;
        if (t == QEvent::Polish) {
            if (box->focusPolicy() == Qt::WheelFocus)
                box->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (box->hasFocus())
            return false;
        // The scroll area around the box scrolls as if the box were not there.
        const auto* wheel = static_cast<QWheelEvent*>(e);
        for (QWidget* p = box->parentWidget(); p; p = p->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(p);
            if (!area)
                continue;
            QWidget* viewport = area->viewport();
            QWheelEvent passed(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                wheel->inverted(), wheel->source());
            QCoreApplication::sendEvent(viewport, &passed);
            break;
        }
        return true;
    }
};

} // namespace

void prepareLocaleEnvironment()
{
    // Dates (LC_TIME) and what Qt takes from the language of the system, the
    // unit of a file size among them ("字节", not "bytes"). Characters are
    // classified as before: the character set stays what it was.
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    qputenv("LC_TIME", "zh_CN.UTF-8");
    if (qEnvironmentVariableIsEmpty("LC_CTYPE")) {
        const QByteArray lang = qgetenv("LANG");
        qputenv("LC_CTYPE", lang.isEmpty() ? QByteArray("C.UTF-8") : lang);
    }
    qputenv("LANG", "zh_CN.UTF-8");
}

void setupApplication(QApplication& app)
{
    QApplication::setStyle(new ProgramStyle);
    app.installEventFilter(new DialogPlacement(&app));
    app.installEventFilter(new WheelOnlyWithFocus(&app));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* tr = new QTranslator(&app);
    if (tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(tr);
    // Installed last, so asked first; it answers only what the catalogue lacks.
    QApplication::installTranslator(new QtTextsSupplement(&app));
    const QStringList families = QFontDatabase::families();
    for (const QString& f : { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC") }) {
        if (families.contains(f)) {
            QFont font(f);
            font.setPointSize(10);
            QApplication::setFont(font);
            break;
        }
    }
}

} // namespace kav
