#pragma once

#include "report/report_template.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;

namespace kav {

class ReportDesignCanvas;

// A simple designer: the bands and objects of one template, their positions,
// sizes, texts and formats, the template's variables and page, saved back to
// the template file.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    ReportDesigner(const ReportTemplate& tpl, const QString& fileName, QWidget* parent = nullptr);

    const ReportTemplate& editedTemplate() const { return tpl_; }
    bool saved() const { return saved_; }
    bool isModified() const { return modified_; }
    // Writes the template to its file (to the one chosen when it has none);
    // false when the operator cancels or the file cannot be written (the
    // message is shown).
    bool save();
    bool saveAs(const QString& path);

    void selectObject(int band, int object);
    // Adds an object of that kind to the selected band (the first band when
    // none is selected) and selects it.
    void addObject(ObjectKind kind);
    void deleteSelected();
    void addBand(BandType type);

    QTreeWidget* treeBands;
    ReportDesignCanvas* canvas;
    QStackedWidget* stackProps;
    // Object properties.
    QLineEdit* editName;
    QDoubleSpinBox* spinX;
    QDoubleSpinBox* spinY;
    QDoubleSpinBox* spinW;
    QDoubleSpinBox* spinH;
    QPlainTextEdit* editText;
    QDoubleSpinBox* spinFontSize;
    QCheckBox* chkBold;
    QComboBox* comAlign;
    QComboBox* comFrame;
    QLineEdit* editFormat;
    QCheckBox* chkHideZeros;
    QComboBox* comBarcode;
    // Band properties.
    QLineEdit* editBandName;
    QDoubleSpinBox* spinBandHeight;
    QLineEdit* editDataSet;
    QSpinBox* spinColumns;
    QLineEdit* editCondition;
    QCheckBox* chkNewPage;
    // Page and variables.
    QDoubleSpinBox* spinPageW;
    QDoubleSpinBox* spinPageH;
    QDoubleSpinBox* spinMarginL;
    QDoubleSpinBox* spinMarginT;
    QDoubleSpinBox* spinMarginR;
    QDoubleSpinBox* spinMarginB;
    QTableWidget* tblVariables;
    QPushButton* btnAddText;
    QPushButton* btnAddLine;
    QPushButton* btnAddRect;
    QPushButton* btnAddBarcode;
    QComboBox* comBandType;
    QPushButton* btnAddBand;
    QPushButton* btnDelete;
    QPushButton* btnAddVar;
    QPushButton* btnDelVar;
    QPushButton* btnSave;
    QPushButton* btnSaveAs;
    QPushButton* btnClose;

protected:
    void reject() override;

private:
    QWidget* buildObjectPage();
    QWidget* buildBandPage();
    QWidget* buildPagePanel();
    QWidget* buildVariablesPanel();
    void rebuildTree();
    void loadSelection();
    void objectEdited();
    void bandEdited();
    void pageEdited();
    void variablesEdited();
    void markModified();
    bool confirmClose();
    ReportObject* currentObject();
    Band* currentBand();

    ReportTemplate tpl_;
    QString fileName_;
    bool modified_ = false;
    bool saved_ = false;
    bool loading_ = false;
};

} // namespace kav
