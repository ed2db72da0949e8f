#pragma once

#include "platform/excel/excel_staging.h"

#include <QAbstractTableModel>
#include <QLabel>
#include <QWidget>

class QEnterEvent;

#include <functional>

class QTableView;

namespace kav {

struct SheetData;

// One column of the staged-rows list: a caption and the text of a row.
struct StagingColumn {
    QString caption;
    std::function<QString(const SheetTable&, const StagedRow&)> text;
    // The field whose figure the column shows (a looked-up price): the list
    // leaves the column out for an operator who may not see it
    // (core/figure_rights.h). Empty: no figure behind a right.
    QString figure;
    StagingColumn& showing(const QString& field)
    {
        figure = field;
        return *this;
    }

    // A sheet column by its caption.
    static StagingColumn sheet(const QString& caption);
    // A sheet column by position (fixed-column imports).
    static StagingColumn at(int column, const QString& caption);
    // A value the checks found.
    static StagingColumn value(const QString& key, const QString& caption);
};

// The staged rows of an import as the operator reviews them: the mark's
// image, optionally a tick, the chosen columns and the status text
// ("提示信息").
class StagingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    StagingModel(ExcelStaging& staging, std::vector<StagingColumn> columns, QObject* parent = nullptr);

    void setTickable(bool on);
    // The mapped-column imports' list: the tick before the mark, the mark
    // telling waiting, imported and refused rows apart, and the status
    // captioned "导入状态".
    void setMappedLayout(bool on);
    void refresh();
    SheetData sheetData() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    int firstColumn() const { return tickable_ ? 2 : 1; }
    int tickColumn() const { return mapped_ ? 0 : 1; }
    int markColumn() const { return tickable_ && mapped_ ? 1 : 0; }
    QString statusCaption() const;
    QVariant markData(const StagedRow& row, int role) const;

    ExcelStaging& staging_;
    std::vector<StagingColumn> columns_;
    bool tickable_ = false;
    bool mapped_ = false;
};

// The review panel of an import: the legend of the three marks and the list.
class ExcelStagingView : public QWidget {
    Q_OBJECT
public:
    ExcelStagingView(ExcelStaging& staging, std::vector<StagingColumn> columns, QWidget* parent = nullptr);

    StagingModel* model() const { return model_; }
    QTableView* view() const { return view_; }
    void refresh() { model_->refresh(); }
    // The mapped-column imports' list (StagingModel::setMappedLayout), without
    // the legend of the three marks above it.
    void useMappedLayout();

    // A staged row still waiting for the import, in the mapped layout.
    static constexpr int kWaitingMark = 3;
    static QIcon markIcon(int mark);

private:
    StagingModel* model_;
    QTableView* view_;
    QWidget* legend_;
};

// The link "软件提供的Excel模板" that opens <program>/模板文件/<name>.xlsx.
class TemplateLink : public QLabel {
    Q_OBJECT
public:
    TemplateLink(const QString& programDir, const QString& templateName, QWidget* parent = nullptr);
    QString path() const { return path_; }
    // With hover colours the link shows red while the mouse is over it and
    // blue otherwise; without, it keeps the link colour of the style.
    void setHoverColours(bool on);
    QString colour() const { return colour_; }

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void paintLink(const QString& colour);

    QString path_;
    bool hover_ = false;
    QString colour_;
};

} // namespace kav
