#include "widgets/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QTranslator>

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

} // namespace

void prepareLocaleEnvironment()
{
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", "zh_CN.UTF-8");
}

void setupApplication(QApplication& app)
{
    QApplication::setStyle(new ProgramStyle);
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
