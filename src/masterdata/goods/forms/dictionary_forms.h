#pragma once

#include "masterdata/goods/dictionary.h"
#include "masterdata/partners/forms/partner_form.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace kav {

class DataGrid;

// The list dialog of one dictionary: works as a picker for the goods
// dialogs. A pick meant for the caller (callerForm) is left in writtenBack(),
// which the caller puts into its combo.
class DictionaryListForm : public PartnerForm {
    Q_OBJECT
public:
    DictionaryListForm(Session& session, QWidget* parent, Prompt* prompt, Dictionary::Kind kind);

    DataGrid* grid = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDele = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    // The name written back for the caller, nothing when no pick, add or
    // delete wrote one back ("" for an emptied list).
    const std::optional<QString>& writtenBack() const { return writtenBack_; }

    void btnAddClick();
    void btnDeleClick();
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    void reload();
    void setComValue(bool afterAdd);

    Dictionary dict_;
    std::optional<QString> writtenBack_;
};

// The add dialog of one dictionary.
class DictionaryAddForm : public PartnerForm {
    Q_OBJECT
public:
    DictionaryAddForm(Session& session, QWidget* parent, Prompt* prompt, Dictionary::Kind kind);

    QLineEdit* tname = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    const QString& savedName() const { return saved_; }
    const QString& savedCode() const { return savedCode_; }

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    Dictionary dict_;
    QString saved_;
    QString savedCode_;
};

// The dictionaries under their class names.
#define KAV_DICTIONARY_FORM(Name, Base, Which)                                                                         \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        Name(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)                                    \
            : Base(session, parent, prompt, Dictionary::Kind::Which)                                                   \
        { }                                                                                                            \
    };
KAV_DICTIONARY_FORM(TF_Dwgl, DictionaryListForm, Unit)
KAV_DICTIONARY_FORM(TF_Color, DictionaryListForm, Colour)
KAV_DICTIONARY_FORM(TF_Ggxh, DictionaryListForm, ModelNo)
KAV_DICTIONARY_FORM(TF_HJxx, DictionaryListForm, Shelf)
KAV_DICTIONARY_FORM(TF_Dwgl_Add, DictionaryAddForm, Unit)
KAV_DICTIONARY_FORM(TF_Color_Add, DictionaryAddForm, Colour)
KAV_DICTIONARY_FORM(TF_Ggxh_Add, DictionaryAddForm, ModelNo)
KAV_DICTIONARY_FORM(TF_Hjxx_Add, DictionaryAddForm, Shelf)
#undef KAV_DICTIONARY_FORM

// Runs the list dialog of a dictionary for a goods dialog; the name to
// select in the caller's combo once it is filled again, nothing when the
// list wrote nothing back (the combo then stays as it was).
std::optional<QString> pickFromDictionary(
    Session& session, QWidget* parent, Prompt* prompt, Dictionary::Kind kind, const QString& callerForm);

} // namespace kav
