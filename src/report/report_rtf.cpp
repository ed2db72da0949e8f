/*
 * Writes a report as one RTF document in which objects sit at fixed page coordinates instead of
 * flowing as text. exportRtf() passes the pages in order to RtfDocument, which appends frames and
 * shapes to a body buffer and gives each new font and colour an index on first use. document()
 * puts the font and colour tables in front of that body, so it has to come after the last
 * addPage(): a table written earlier would miss indexes the body uses.
 */
#include "report/report_export.h"

#include <QBuffer>
#include <QStringList>

#include <cmath>

namespace kav {

using namespace exportdetail;

namespace {

// Pictures of barcodes are embedded at this resolution.
constexpr int kPictureDpi = 300;

int twips(double mm)
{
    // An inch has 1440 twips and 25.4 mm, so a page 210 mm wide gives 11905.5, rounded to 11906.
    return int(std::lround(mm * 1440.0 / 25.4));
}

// EMUs, the unit of a drawing shape's line width.
int emus(double mm)
{
    // 914400 EMUs to the inch make exactly 36000 to the millimetre; a 0.2 mm stroke becomes 7200.
    return int(std::lround(mm * 36000.0));
}

// RTF text: control characters escaped, everything beyond ASCII as \uN?
// (a signed 16-bit unit; characters beyond it as their two surrogates).
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        // Dropping CR makes a CR LF pair one \line, not two.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n'))
            out += "\\line ";
        else if (c == QLatin1Char('\t'))
            out += "\\tab ";
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += '\\' + QByteArray(1, char(u));
        else if (u >= 0x20 && u < 0x80)
            out += char(u);
        else if (u >= 0x80)
            out += "\\u" + QByteArray::number(short(u)) + '?';
    }
    return out;
}

// Gathers the pages' RTF and the tables it refers to. Body text holds bare index numbers, so table
// entries may be appended but not moved or removed.
class RtfDocument {
public:
    explicit RtfDocument(const PageSettings& pg)
        : pg_(pg)
    {
        // The page's font must be registered first: \deff0 in the header and \f0 in addPage() both
        // count on it being font 0.
        fontIndex(pg.fontFamily);
        colorIndex(Qt::black);
    }

    // Frames of texts and barcodes come first, then the strokes and rectangles of the same objects
    // in a second pass. Pass last as true for the final page, or its page break adds an empty page
    // at the end.
    void addPage(const std::vector<PrintedObject>& objects, bool last)
    {
        for (const PrintedObject& po : objects) {
            const ObjectKind k = po.object->kind;
            // An empty text with a fill still needs its frame, because the fill is painted as that
            // paragraph's shading.
            if (k == ObjectKind::Text && (!po.text.isEmpty() || po.object->fill.isValid()))
                textFrame(po);
            else if (k == ObjectKind::Barcode && !po.text.isEmpty())
                pictureFrame(po);
        }
        // The page's drawing shapes hang on one small paragraph in the
        // text flow; the page break follows it.
        body_ += "\\pard\\plain\\f0\\fs2 ";
        for (const PrintedObject& po : objects)
            shapes(po);
        if (!last)
            body_ += "\\page";
        body_ += "\\par\n";
    }

    QByteArray document() const
    {
        QByteArray d = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i)
            d += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134 " + rtfText(fonts_[i]) + ";}";
        // The lone semicolon after \colortbl is entry 0, the reader's automatic colour. The first
        // stored colour is therefore entry 1, which is why colorIndex() returns position plus one.
        d += "}\n{\\colortbl;";
        for (const QColor& c : colors_)
            d += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ';';
        d += "}\n";
        // Margins are zero because the boxes are measured from the page's edge; the template's
        // margins are not applied again here.
        d += "\\paperw" + QByteArray::number(twips(pg_.width)) + "\\paperh" + QByteArray::number(twips(pg_.height))
            + "\\margl0\\margr0\\margt0\\margb0";
        if (pg_.width > pg_.height)
            d += "\\landscape";
        d += "\\sectd\\pgwsxn" + QByteArray::number(twips(pg_.width)) + "\\pghsxn"
            + QByteArray::number(twips(pg_.height)) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n";
        return d + body_ + "}\n";
    }

private:
    int fontIndex(const QString& family)
    {
        int i = int(fonts_.indexOf(family));
        if (i < 0) {
            fonts_ << family;
            i = int(fonts_.size()) - 1;
        }
        return i;
    }

    int colorIndex(const QColor& c)
    {
        // Going through rgb() drops alpha, which the colour table cannot hold, so a translucent
        // colour shares the entry of its opaque form.
        const QColor rgb(c.rgb());
        for (int i = 0; i < int(colors_.size()); ++i) {
            if (colors_[size_t(i)] == rgb)
                return i + 1;
        }
        colors_.push_back(rgb);
        return int(colors_.size());
    }

    // A frame placed on the page: position and exact size.
    QByteArray frame(const QRectF& box) const
    {
        // \phpg and \pvpg measure from the page's corner. The minus after \absh makes the height
        // exact, so long text cannot stretch the frame; a size of 0 would mean automatic, hence
        // the minimum of 1 twip.
        return "\\pard\\plain\\phpg\\pvpg\\posx" + QByteArray::number(twips(box.left())) + "\\posy"
            + QByteArray::number(twips(box.top())) + "\\absw" + QByteArray::number(std::max(1, twips(box.width())))
            + "\\absh-" + QByteArray::number(std::max(1, twips(box.height()))) + "\\dxfrtext0\\dfrmtxtx0\\dfrmtxty0";
    }

    void textFrame(const PrintedObject& po)
    {
        const ReportObject& o = *po.object;
        body_ += frame(po.box);
        body_ += o.align == HAlign::Center ? "\\qc" : o.align == HAlign::Right ? "\\qr" : "\\ql";
        body_ += "\\li" + QByteArray::number(twips(0.5)) + "\\ri" + QByteArray::number(twips(0.5));
        if (o.fill.isValid())
            body_ += "\\cbpat" + QByteArray::number(colorIndex(o.fill));
        const double size = o.fontSize > 0 ? o.fontSize : pg_.fontSize;
        // A frame sets its text at the top; a line centred or at the bottom
        // of its box, as the page has it, gets the room above it as space.
        if (o.valign != VAlign::Top && !po.text.contains(QLatin1Char('\n'))) {
            // The line's height is estimated as 1.2 times the font size. For 9 points in a 10 mm
            // box that is 567 - 216 = 351 twips of room: 175 above a centred line, 351 above one
            // at the bottom. A line taller than its box gets no space.
            const int room = twips(po.box.height()) - int(std::lround(size * 20 * 1.2));
            const int before = o.valign == VAlign::Center ? room / 2 : room;
            if (before > 0)
                body_ += "\\sb" + QByteArray::number(before);
        }
        body_ += "\\f" + QByteArray::number(fontIndex(o.fontFamily.isEmpty() ? pg_.fontFamily : o.fontFamily));
        // \fs counts half points, so 10.5 points is written as 21.
        body_ += "\\fs" + QByteArray::number(int(std::lround(size * 2)));
        body_ += "\\cf" + QByteArray::number(colorIndex(o.color));
        if (o.bold)
            body_ += "\\b";
        if (o.italic)
            body_ += "\\i";
        if (o.underline)
            body_ += "\\ul";
        // The space ends the last control word and is not printed. Without it, a text starting
        // with 5 after \cf1 would be read as \cf15.
        body_ += ' ' + rtfText(po.text) + "\\par\n";
    }

    // The drawn size comes from \picwgoal and \pichgoal, taken from the box in twips. The pixel
    // counts affect sharpness and file size, not the size on paper.
    void pictureFrame(const PrintedObject& po)
    {
        const QImage img = objectImage(po, pg_, kPictureDpi);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        body_ += frame(po.box);
        body_ += "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich"
            + QByteArray::number(img.height()) + "\\picwgoal" + QByteArray::number(twips(po.box.width())) + "\\pichgoal"
            + QByteArray::number(twips(po.box.height())) + '\n';
        const QByteArray hex = png.toHex();
        // Line breaks are ignored within picture data; each row holds 64 bytes as 128 digits, and
        // mid() shortens the last one.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            body_ += hex.mid(i, 128) + '\n';
        body_ += "}\\par\n";
    }

    // One drawing shape placed on the page: 20 a line, 1 a rectangle.
    void shape(int type, double x1, double y1, double x2, double y2, const QColor& color, double width, bool flipH,
        bool flipV, const QColor& fill = QColor())
    {
        // The z-order counter runs on through the whole document, so later shapes lie over earlier
        // ones. \shpfblwtxt1 puts shapes below the text, which keeps a filled rectangle from
        // hiding the words on it.
        body_ += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(x1)) + "\\shptop"
            + QByteArray::number(twips(y1)) + "\\shpright" + QByteArray::number(twips(x2)) + "\\shpbottom"
            + QByteArray::number(twips(y2)) + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore"
            + "\\shpwr3\\shpwrk0\\shpfblwtxt1\\shpz" + QByteArray::number(shapes_++);
        auto prop = [this](const char* name, const QByteArray& value) {
            body_ += "{\\sp{\\sn " + QByteArray(name) + "}{\\sv " + value + "}}";
        };
        prop("shapeType", QByteArray::number(type));
        // Shape colours have red in the lowest byte, the reverse of the usual RRGGBB: pure red is
        // 255, pure blue 16711680.
        prop("lineColor", QByteArray::number(color.red() | color.green() << 8 | color.blue() << 16));
        // Strokes thinner than 0.1 mm, including width 0, are raised to 0.1 mm (3600 EMUs).
        prop("lineWidth", QByteArray::number(emus(std::max(width, 0.1))));
        prop("fFlipH", flipH ? "1" : "0");
        prop("fFlipV", flipV ? "1" : "0");
        if (fill.isValid()) {
            prop("fFilled", "1");
            prop("fillColor", QByteArray::number(fill.red() | fill.green() << 8 | fill.blue() << 16));
        } else {
            // Has to be written out, since a shape counts as filled by default.
            prop("fFilled", "0");
        }
        body_ += "}}";
    }

    void line(double x1, double y1, double x2, double y2, const QColor& color, double width)
    {
        // A shape's box needs ordered corners, so the direction moves into the flips: a line from
        // (30, 10) to (10, 20) becomes the box (10, 10)-(30, 20) with flipH set.
        shape(
            20, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), color, width, x2 < x1, y2 < y1);
    }

    void shapes(const PrintedObject& po)
    {
        const ReportObject& o = *po.object;
        const QRectF b = po.box;
        if (o.kind == ObjectKind::Line) {
            // The end point uses the object's own width and height, which may be negative; line()
            // sorts the corners.
            line(b.left(), b.top(), b.left() + o.width, b.top() + o.height, o.color, o.lineWidth);
        } else if (o.kind == ObjectKind::Rect) {
            shape(1, b.left(), b.top(), b.right(), b.bottom(), o.color, o.lineWidth, false, false, o.fill);
        } else if (o.kind == ObjectKind::Text && o.frame) {
            // Each side is a stroke of its own, so any mix of sides works. They are black whatever
            // o.color is, as that colours the text.
            if (o.frame & FrameLeft)
                line(b.left(), b.top(), b.left(), b.bottom(), Qt::black, o.lineWidth);
            if (o.frame & FrameTop)
                line(b.left(), b.top(), b.right(), b.top(), Qt::black, o.lineWidth);
            if (o.frame & FrameRight)
                line(b.right(), b.top(), b.right(), b.bottom(), Qt::black, o.lineWidth);
            if (o.frame & FrameBottom)
                line(b.left(), b.bottom(), b.right(), b.bottom(), Qt::black, o.lineWidth);
        }
    }

    // Held by reference: the settings must outlive this object.
    const PageSettings& pg_;
    QStringList fonts_;
    std::vector<QColor> colors_;
    QByteArray body_;
    int shapes_ = 0;
};

} // namespace

bool exportRtf(Report& report, const QString& path, const ExportProgress& progress)
{
    const int n = report.pageCount();
    RtfDocument doc(report.reportTemplate().page);
    for (int i = 0; i < n; ++i) {
        doc.addPage(report.pageObjects(i), i == n - 1);
        // progress may be empty; otherwise it gets the count of finished pages, starting at 1.
        // Returning false here stops the export before ExportFiles is touched, so a cancelled
        // export writes nothing to path.
        if (progress && !progress(i + 1, n))
            return false;
    }
    ExportFiles files;
    files.write(path, doc.document());
    files.commit();
    return true;
}

} // namespace kav
