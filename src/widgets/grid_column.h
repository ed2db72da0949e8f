#pragma once

#include "core/text_helpers.h" // yesNoText

#include <QString>
#include <QVariant>

#include <functional>

namespace kav {

struct DisplayFormat;
struct NumberFormatSettings;

// Text of a cell value. The number formats of the settings plug in here; the
// default shows the stored value as the program reads it ("12.5", "True").
using CellFormat = std::function<QString(const QVariant&)>;

// A cell format from one of the number-format routines (setJeColFormat,
// setSlSumFormat, ...): numbers show in its pattern, empty cells stay empty,
// texts stay as they are.
CellFormat cellFormat(const DisplayFormat& format);

// The same by a number-format routine over the number settings `settings`
// gives when a cell shows, not when the column was made: the columns of a
// window kept for the run show the decimals and currency sign the settings
// name at each showing.
CellFormat cellFormat(
    std::function<NumberFormatSettings()> settings, DisplayFormat (*routine)(const NumberFormatSettings&));

// A list of names as the program stores it, each name followed by a comma
// ("默认员工,张三,"), shown without the comma after the last name.
CellFormat nameListFormat();


// What the footer shows under a column.
struct GridFooter {
    enum class Kind { None, Label, Count, Sum, Custom };
    Kind kind = Kind::None;
    QString text; // the label, or the text before the count
    std::function<QString()> custom; // asked after every reload
};

// One column of a data grid: a result field with its caption and how it shows.
struct GridColumn {
    GridColumn() = default;
    GridColumn(QString f, QString c, int w = 0)
        : field(std::move(f))
        , caption(std::move(c))
        , width(w)
    { }

    QString field;
    QString caption;
    int width = 0; // pixels; 0 = the view's default
    QString band; // caption of the column group it belongs to, if any
    bool allowed = true; // rights and settings: a column not allowed never shows nor exports
    bool visible = true; // the operator's choice, kept in saved layouts
    CellFormat format; // cell text; default: the stored value as text
    CellFormat footerFormat; // text of the footer sum; default: `format`, else plain
    GridFooter footer;
    bool editable = false;
    std::function<bool(const QString&)> accepts; // input check of an edited cell
    // The field of the rights table (core/figure_rights.h) whose figure the
    // column shows, when the statement gives it a name of its own that the
    // table does not know or knows as another figure ("je" for a sum of
    // gl_je): the table decides by this field. Empty: by `field`.
    QString figure;

    GridColumn& sum()
    {
        footer.kind = GridFooter::Kind::Sum;
        return *this;
    }
    // Sums the column with the footer in a format of its own (an amount
    // column's total in the total format).
    GridColumn& sum(CellFormat footerIn)
    {
        footerFormat = std::move(footerIn);
        return sum();
    }
    GridColumn& count(const QString& prefix = QStringLiteral("记录数："))
    {
        footer = { GridFooter::Kind::Count, prefix, {} };
        return *this;
    }
    GridColumn& label(const QString& text)
    {
        footer = { GridFooter::Kind::Label, text, {} };
        return *this;
    }
    GridColumn& footerBy(std::function<QString()> f)
    {
        footer = { GridFooter::Kind::Custom, {}, std::move(f) };
        return *this;
    }
    GridColumn& formatted(CellFormat f)
    {
        format = std::move(f);
        return *this;
    }
    GridColumn& allow(bool on)
    {
        allowed = on;
        return *this;
    }
    GridColumn& edit(std::function<bool(const QString&)> check = {})
    {
        editable = true;
        accepts = std::move(check);
        return *this;
    }
    GridColumn& figureOf(const QString& tableField)
    {
        figure = tableField;
        return *this;
    }
    GridColumn& inBand(const QString& b)
    {
        band = b;
        return *this;
    }
};

} // namespace kav
