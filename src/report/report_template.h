#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>
#include <vector>

namespace kav {

// A template that cannot be read or written. The text is shown to the
// operator as it is.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , msg_(message)
    { }
    const QString& message() const { return msg_; }

private:
    QString msg_;
};

// Lengths are millimetres; object positions are relative to their band.
struct PageSettings {
    double width = 210;
    double height = 297;
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 9; // points
    // The report title comes above the first page header (otherwise below it).
    bool titleBeforeHeader = true;

    double bodyWidth() const { return width - left - right; }
    bool operator==(const PageSettings&) const = default;
};

enum class BandType {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    MasterData,
    GroupFooter,
    Summary,
    PageFooter
};

enum class ObjectKind { Text, Line, Rect, Barcode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
enum class BarcodeType { Code128, Ean13 };

// Sides of a text object's frame.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // A line runs from (x, y) to (x + width, y + height); the others fill the box.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Text: literal text mixed with [expressions]; barcode: the code, usually one [expression].
    QString text;
    QString fontFamily; // empty: the page's font
    double fontSize = 0; // 0: the page's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = QColor(Qt::black);
    QColor fill; // invalid: no fill
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Center;
    bool wordWrap = true;
    int frame = 0; // FrameSide bits of a text object
    double lineWidth = 0.2; // frame, line and rectangle strokes
    QString format; // see FORMAT.md: fixed:N, number:N, thousands:N, date:pattern
    bool hideZeros = false;
    BarcodeType barcode = BarcodeType::Code128;
    bool showText = true; // barcode: digits under the bars

    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    double height = 10;
    // Master data: the data set it runs over, and labels across the page.
    QString dataSet;
    int columns = 1;
    double columnWidth = 0; // 0: the body width divided by the columns
    // Group header: a new group starts where this expression's value changes.
    QString condition;
    bool startNewPage = false;
    // Page header and footer.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
    std::vector<ReportObject> objects;

    bool operator==(const Band&) const = default;
};

using VariableList = QList<QPair<QString, QString>>;

// The file form of a report: page, bands in order, and the template's own
// variables with their default values.
class ReportTemplate {
public:
    QString title;
    PageSettings page;
    std::vector<Band> bands;
    VariableList variables;

    static ReportTemplate load(const QString& path); // throws ReportError
    static ReportTemplate fromXml(const QByteArray& xml); // throws ReportError
    QByteArray toXml() const;
    void save(const QString& path) const; // throws ReportError

    const Band* band(BandType type) const; // the first band of that type, or null
    bool operator==(const ReportTemplate&) const = default;
};

QString bandTypeName(BandType type);
// The caption the designer shows for a band type.
QString bandTypeCaption(BandType type);

// The file of a template in the program's report folder. The name must be a
// plain file name (it may come from a stored row), so the path never leaves
// the folder; otherwise ReportError.
QString reportTemplatePath(const QString& programDir, const QString& fileName);

} // namespace kav
