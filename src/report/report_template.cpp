/*
 * Converts report templates between their XML form and ReportTemplate. Reading goes from load()
 * through fromXml() to readBand() and readObject(), writing from save() through toXml() to
 * writeBand() and writeObject(). Both directions share the tag tables below. The writer leaves out
 * many values that equal the reader's default, so a default has to change on both sides at once,
 * or files that omit it change their meaning. Failures are thrown as ReportError through fail().
 */
#include "report/report_template.h"

#include "platform/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kav {

namespace {

const char* const kRoot = "kavreport";
constexpr int kVersion = 1;

// name is the word stored in template files, caption the text for people. Changing a name makes
// readBand() reject the templates that already use it.
struct BandTypeInfo {
    BandType type;
    const char* name;
    const char* caption;
};

// Rows are found by their type or name, not by position, so their order is free. A new BandType
// needs a row here: without one it is written with an empty type, which readBand() refuses.
const BandTypeInfo kBandTypes[] = {
    { BandType::ReportTitle, "reportTitle", "报表标题" },
    { BandType::PageHeader, "pageHeader", "页眉" },
    { BandType::ColumnHeader, "columnHeader", "列标题" },
    { BandType::GroupHeader, "groupHeader", "分组页眉" },
    { BandType::MasterData, "masterData", "主数据" },
    { BandType::GroupFooter, "groupFooter", "分组页脚" },
    { BandType::Summary, "summary", "报表汇总" },
    { BandType::PageFooter, "pageFooter", "页脚" },
};

// Indexed by the value of ObjectKind, so the order must follow that enum. readBand() also has the
// count of 4 written into its loop.
const char* const kKindTags[] = { "text", "line", "rect", "barcode" };

// Twelve significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3 and 210.0 as
// 210. The decimal sign is a point in any locale, which Attrs::number() expects.
QString num(double v)
{
    return QString::number(v, 'g', 12);
}

// Alpha is written just when it matters: opaque red is #ff0000, half transparent red #80ff0000.
// Attrs::color() reads both forms.
QString colorText(const QColor& c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// The inverse of parseFrame(): 15 gives "all", 5 gives "left,right". For 0 the result is empty;
// writeObject() then leaves the attribute out.
QString frameText(int frame)
{
    if (frame == FrameAll)
        return QStringLiteral("all");
    QStringList sides;
    if (frame & FrameLeft)
        sides << QStringLiteral("left");
    if (frame & FrameTop)
        sides << QStringLiteral("top");
    if (frame & FrameRight)
        sides << QStringLiteral("right");
    if (frame & FrameBottom)
        sides << QStringLiteral("bottom");
    return sides.join(QLatin1Char(','));
}

// Sides are combined as bits, so order, case, blanks and repeats make no difference: "Left,
// bottom" gives 1 | 8 = 9. Unknown words are ignored, and an empty text gives 0, no frame.
int parseFrame(const QString& text)
{
    int frame = 0;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString s = part.trimmed().toLower();
        if (s == QLatin1String("all"))
            frame |= FrameAll;
        else if (s == QLatin1String("left"))
            frame |= FrameLeft;
        else if (s == QLatin1String("top"))
            frame |= FrameTop;
        else if (s == QLatin1String("right"))
            frame |= FrameRight;
        else if (s == QLatin1String("bottom"))
            frame |= FrameBottom;
    }
    return frame;
}

// Reads attributes with defaults, so files only hold what differs.
class Attrs {
public:
    explicit Attrs(QXmlStreamAttributes a)
        : a_(std::move(a))
    { }
    bool has(const char* name) const { return a_.hasAttribute(QString::fromUtf8(name)); }
    // The default stands in for a missing attribute; one that is present but empty yields an empty
    // text.
    QString text(const char* name, const QString& def = QString()) const
    {
        return has(name) ? a_.value(QString::fromUtf8(name)).toString() : def;
    }
    // A missing attribute reads as empty text, which fails to convert just as a malformed number
    // does, so both end in the default. A decimal comma is malformed too: "2,5" gives def.
    double number(const char* name, double def) const
    {
        bool ok = false;
        const double v = text(name).toDouble(&ok);
        return ok ? v : def;
    }
    // Once the attribute is present, def no longer counts: a value other than true, 1 or yes means
    // false, even where the default is true.
    bool flag(const char* name, bool def) const
    {
        if (!has(name))
            return def;
        const QString v = text(name).trimmed().toLower();
        return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes");
    }
    // An unreadable colour falls back to def instead of failing the whole template.
    QColor color(const char* name, const QColor& def) const
    {
        if (!has(name))
            return def;
        const QColor c = QColor::fromString(text(name).trimmed());
        return c.isValid() ? c : def;
    }

private:
    QXmlStreamAttributes a_;
};

// Being noreturn lets callers such as load() end on a call to it without a return value.
[[noreturn]] void fail(const QString& text)
{
    throw ReportError(text);
}

// Expects the reader on the object's start tag and leaves it on the matching end tag, which the
// loop in readBand() relies on. Attributes have to be fetched first, because reading the element's
// text moves the reader past them.
ReportObject readObject(QXmlStreamReader& xml, ObjectKind kind)
{
    const Attrs a(xml.attributes());
    ReportObject o;
    o.kind = kind;
    o.name = a.text("name");
    o.x = a.number("x", 0);
    o.y = a.number("y", 0);
    o.width = a.number("width", 0);
    o.height = a.number("height", 0);
    o.fontFamily = a.text("font");
    o.fontSize = a.number("fontSize", 0);
    o.bold = a.flag("bold", false);
    o.italic = a.flag("italic", false);
    o.underline = a.flag("underline", false);
    o.color = a.color("color", QColor(Qt::black));
    o.fill = a.color("fill", QColor());
    const QString align = a.text("align").toLower();
    // An unknown word falls back to left, as a missing one does; writeObject() omits the attribute
    // for left.
    o.align = align == QLatin1String("center") ? HAlign::Center
        : align == QLatin1String("right")      ? HAlign::Right
                                               : HAlign::Left;
    const QString valign = a.text("valign").toLower();
    // Here the fallback is the centre, not the top, matching the default in ReportObject.
    o.valign = valign == QLatin1String("top") ? VAlign::Top
        : valign == QLatin1String("bottom")   ? VAlign::Bottom
                                              : VAlign::Center;
    o.wordWrap = a.flag("wrap", true);
    o.frame = parseFrame(a.text("frame"));
    o.lineWidth = a.number("lineWidth", 0.2);
    o.format = a.text("format");
    o.hideZeros = a.flag("hideZeros", false);
    const QString type = a.text("type").toLower();
    o.barcode = type == QLatin1String("ean13") ? BarcodeType::Ean13 : BarcodeType::Code128;
    // A barcode without a type is taken as Code 128, but a type that is present and unknown is an
    // error; otherwise it would silently print in another symbology. Other kinds of object are not
    // checked.
    if (kind == ObjectKind::Barcode && a.has("type") && type != QLatin1String("ean13")
        && type != QLatin1String("code128"))
        fail(QStringLiteral("未知的条码类型：%1").arg(a.text("type")));
    o.showText = a.flag("showText", true);
    // Child elements are skipped and the text around them is kept.
    o.text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    return o;
}

// Called on a band's start tag, returns on its end tag. If the XML breaks off inside, the loops
// simply end and a partial band comes back; fromXml() then finds the reader's error and discards
// it.
Band readBand(QXmlStreamReader& xml)
{
    const Attrs a(xml.attributes());
    Band b;
    const QString type = a.text("type");
    bool known = false;
    for (const auto& info : kBandTypes) {
        if (type.compare(QString::fromUtf8(info.name), Qt::CaseInsensitive) == 0) {
            b.type = info.type;
            known = true;
        }
    }
    // An unknown band type stops the load, while an unknown element inside a band is skipped
    // below.
    if (!known)
        fail(QStringLiteral("未知的报表区域：%1").arg(type));
    b.name = a.text("name");
    // A missing height is 10 mm, a negative one becomes 0.
    b.height = std::max(0.0, a.number("height", 10));
    b.dataSet = a.text("dataset");
    // Fractions are cut off, so 2.9 gives 2. At least one column is kept because the body width
    // may be divided by this number.
    b.columns = std::max(1, int(a.number("columns", 1)));
    b.columnWidth = std::max(0.0, a.number("columnWidth", 0));
    b.condition = a.text("condition");
    b.startNewPage = a.flag("startNewPage", false);
    b.printOnFirstPage = a.flag("printOnFirstPage", true);
    b.printOnLastPage = a.flag("printOnLastPage", true);
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        int kind = -1;
        // tag is a view of the reader's own data, so it must be compared before the reader moves
        // on.
        for (int i = 0; i < 4; ++i) {
            if (tag == QString::fromUtf8(kKindTags[i]))
                kind = i;
        }
        if (kind < 0) {
            xml.skipCurrentElement();
            continue;
        }
        // The cast holds because kind is an index into kKindTags, which follows the enum.
        b.objects.push_back(readObject(xml, ObjectKind(kind)));
    }
    return b;
}

// Position and size are written in any case; most other attributes appear when they differ from
// what readObject() assumes. Attributes must precede the text, since the writer accepts them only
// directly after the start tag.
void writeObject(QXmlStreamWriter& w, const ReportObject& o)
{
    const ReportObject def;
    w.writeStartElement(QString::fromUtf8(kKindTags[int(o.kind)]));
    if (!o.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), o.name);
    if (o.kind == ObjectKind::Barcode)
        w.writeAttribute(QStringLiteral("type"), o.barcode == BarcodeType::Ean13 ? "ean13" : "code128");
    w.writeAttribute(QStringLiteral("x"), num(o.x));
    w.writeAttribute(QStringLiteral("y"), num(o.y));
    w.writeAttribute(QStringLiteral("width"), num(o.width));
    w.writeAttribute(QStringLiteral("height"), num(o.height));
    if (!o.fontFamily.isEmpty())
        w.writeAttribute(QStringLiteral("font"), o.fontFamily);
    if (o.fontSize > 0)
        w.writeAttribute(QStringLiteral("fontSize"), num(o.fontSize));
    if (o.bold)
        w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
    if (o.italic)
        w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
    if (o.underline)
        w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
    // Compared with a fresh object, so the default colour is defined in one place, the struct.
    if (o.color != def.color)
        w.writeAttribute(QStringLiteral("color"), colorText(o.color));
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
    if (o.align != HAlign::Left)
        w.writeAttribute(QStringLiteral("align"), o.align == HAlign::Center ? "center" : "right");
    if (o.valign != VAlign::Center)
        w.writeAttribute(QStringLiteral("valign"), o.valign == VAlign::Top ? "top" : "bottom");
    if (!o.wordWrap)
        w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("false"));
    if (o.frame)
        w.writeAttribute(QStringLiteral("frame"), frameText(o.frame));
    if (o.lineWidth != def.lineWidth)
        w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidth));
    if (!o.format.isEmpty())
        w.writeAttribute(QStringLiteral("format"), o.format);
    if (o.hideZeros)
        w.writeAttribute(QStringLiteral("hideZeros"), QStringLiteral("true"));
    if (!o.showText)
        w.writeAttribute(QStringLiteral("showText"), QStringLiteral("false"));
    if (!o.text.isEmpty())
        w.writeCharacters(o.text);
    w.writeEndElement();
}

// Type and height are always written. The band's attributes have to be complete before its first
// object, as a child element closes the start tag.
void writeBand(QXmlStreamWriter& w, const Band& b)
{
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
    if (!b.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), b.name);
    w.writeAttribute(QStringLiteral("height"), num(b.height));
    if (!b.dataSet.isEmpty())
        w.writeAttribute(QStringLiteral("dataset"), b.dataSet);
    if (b.columns != 1)
        w.writeAttribute(QStringLiteral("columns"), QString::number(b.columns));
    if (b.columnWidth > 0)
        w.writeAttribute(QStringLiteral("columnWidth"), num(b.columnWidth));
    if (!b.condition.isEmpty())
        w.writeAttribute(QStringLiteral("condition"), b.condition);
    if (b.startNewPage)
        w.writeAttribute(QStringLiteral("startNewPage"), QStringLiteral("true"));
    if (!b.printOnFirstPage)
        w.writeAttribute(QStringLiteral("printOnFirstPage"), QStringLiteral("false"));
    if (!b.printOnLastPage)
        w.writeAttribute(QStringLiteral("printOnLastPage"), QStringLiteral("false"));
    // The objects keep their order in the vector, and readBand() appends them in that same order.
    for (const ReportObject& o : b.objects)
        writeObject(w, o);
    w.writeEndElement();
}

} // namespace

QString bandTypeName(BandType type)
{
    for (const auto& info : kBandTypes) {
        if (info.type == type)
            return QString::fromUtf8(info.name);
    }
    // Reached for a value that has no row in kBandTypes.
    return QString();
}

QString bandTypeCaption(BandType type)
{
    for (const auto& info : kBandTypes) {
        if (info.type == type)
            return QString::fromUtf8(info.caption);
    }
    return QString();
}

ReportTemplate ReportTemplate::load(const QString& path)
{
    QFile f(path);
    // Tested apart from open() so that a missing file and an unreadable one give different
    // messages.
    if (!f.exists())
        fail(QStringLiteral("报表文件不存在：%1").arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("报表文件无法读取：%1").arg(QDir::toNativeSeparators(path)));
    // fromXml() knows no file name, so its message is thrown again with the path on a line above
    // it. The two checks before this stay outside the try because their texts already hold the
    // path.
    try {
        return fromXml(f.readAll());
    } catch (const ReportError& e) {
        fail(QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), e.message()));
    }
}

ReportTemplate ReportTemplate::fromXml(const QByteArray& data)
{
    QXmlStreamReader xml(data);
    // Empty data and XML that breaks before its first element also end here, as no start element
    // can be read from them.
    if (!xml.readNextStartElement() || xml.name() != QString::fromUtf8(kRoot))
        fail(QStringLiteral("不是本系统的报表模板。"));
    ReportTemplate t;
    t.title = xml.attributes().value(QStringLiteral("title")).toString();
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        // Starting from def, missing or malformed values keep the defaults, and a template with no
        // page element has them all. The limits keep the paper at 1 mm or more and the margins
        // from going negative; they do not compare margins with the paper size.
        if (tag == QLatin1String("page")) {
            const Attrs a(xml.attributes());
            PageSettings& p = t.page;
            const PageSettings def;
            p.width = std::max(1.0, a.number("width", def.width));
            p.height = std::max(1.0, a.number("height", def.height));
            p.left = std::max(0.0, a.number("left", def.left));
            p.top = std::max(0.0, a.number("top", def.top));
            p.right = std::max(0.0, a.number("right", def.right));
            p.bottom = std::max(0.0, a.number("bottom", def.bottom));
            p.fontFamily = a.text("font", def.fontFamily);
            p.fontSize = a.number("fontSize", def.fontSize);
            if (p.fontSize <= 0)
                p.fontSize = def.fontSize;
            p.titleBeforeHeader = a.flag("titleBeforeHeader", true);
            // Moves to the end of the page element. Without it, the next readNextStartElement()
            // would meet that end tag, return false and end the outer loop, losing the sections
            // after it.
            xml.skipCurrentElement();
        } else if (tag == QLatin1String("variables")) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("variable")) {
                    xml.skipCurrentElement();
                    continue;
                }
                // Taken before readElementText(), which moves the reader off the start tag.
                // Variables without a name are dropped; repeated names are kept in file order.
                const QString name = xml.attributes().value(QStringLiteral("name")).toString();
                const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                if (!name.isEmpty())
                    t.variables.append({ name, value });
            }
        } else if (tag == QLatin1String("band")) {
            t.bands.push_back(readBand(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement() returns false both at the end of an element and on an error, so a
    // damaged file looks like a short one until this check.
    if (xml.hasError())
        fail(QStringLiteral("报表文件格式错误（第%1行）：%2").arg(xml.lineNumber()).arg(xml.errorString()));
    return t;
}

QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QString::fromUtf8(kRoot));
    w.writeAttribute(QStringLiteral("version"), QString::number(kVersion));
    if (!title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), title);

    const PageSettings def;
    // Page sizes, margins and font are written even when they equal the defaults, so a saved
    // template keeps its layout if those defaults change.
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(page.width));
    w.writeAttribute(QStringLiteral("height"), num(page.height));
    w.writeAttribute(QStringLiteral("left"), num(page.left));
    w.writeAttribute(QStringLiteral("top"), num(page.top));
    w.writeAttribute(QStringLiteral("right"), num(page.right));
    w.writeAttribute(QStringLiteral("bottom"), num(page.bottom));
    w.writeAttribute(QStringLiteral("font"), page.fontFamily);
    w.writeAttribute(QStringLiteral("fontSize"), num(page.fontSize));
    if (!page.titleBeforeHeader)
        w.writeAttribute(QStringLiteral("titleBeforeHeader"), QStringLiteral("false"));
    w.writeEndElement();

    if (!variables.isEmpty()) {
        w.writeStartElement(QStringLiteral("variables"));
        // The value is stored as element text, the name as an attribute, which is how fromXml()
        // reads them back.
        for (const auto& [name, value] : variables) {
            w.writeStartElement(QStringLiteral("variable"));
            w.writeAttribute(QStringLiteral("name"), name);
            w.writeCharacters(value);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const Band& b : bands)
        writeBand(w, b);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void ReportTemplate::save(const QString& path) const
{
    // Written through a temporary file, so a failed save keeps the old template.
    QSaveFile f(path);
    // The steps run from left to right and stop at the first failure. The target is replaced by
    // commit() alone; if that is not reached, the temporary file is discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit())
        fail(QStringLiteral("报表文件无法保存：%1").arg(QDir::toNativeSeparators(path)));
}

// The pointer refers into bands, so adding or removing bands can invalidate it.
const Band* ReportTemplate::band(BandType type) const
{
    for (const Band& b : bands) {
        if (b.type == type)
            return &b;
    }
    return nullptr;
}

QString reportTemplatePath(const QString& programDir, const QString& fileName)
{
    // Blanks around the name are removed before the check, so " a.xml " leads to report/a.xml,
    // while the error message shows the name as given. Whether the file exists is left to load().
    const QString name = fileName.trimmed();
    if (!isPlainFileName(name))
        fail(QStringLiteral("报表文件名称无效：%1").arg(fileName));
    return QDir(programDir).filePath(QStringLiteral("report/") + name);
}

} // namespace kav
