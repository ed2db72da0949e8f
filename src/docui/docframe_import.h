#pragma once

#include "widgets/form_registry.h"

#include "posting/documents/doc_lines_import.h"
#include "widgets/import_fixed_form.h"

#include <functional>

namespace kav {

class DocFrameForm;

// The Excel import window of a document window's lines: the first panel
// with the instructions and the template link, the check list of the rows
// read, and the import into the opener's draft. The rules (columns, checks,
// texts) are the import's; the document (tables, number prefix, line
// columns) is the opener's kind. After importing it puts the draft's number
// into the opener and reloads its lines.
class DocLinesImportForm : public FixedImportForm {
    Q_OBJECT
public:
    DocLinesImportForm(Session& session, DocFrameForm& opener, LineImportRules rules, const QString& formName,
        Prompt* prompt = nullptr, bool stepKeysAlways = false);

    DocLinesImport& logic() { return logic_; }

    // The factory of the import with `rules` for every window of the
    // document frame: the opener is the parent the window is created with
    // (its kind receives the lines, its prompt shows the messages).
    // With `stepKeysAlways` the keys N and P move between the steps as
    // FixedImportForm::Setup says.
    static FormRegistry::Factory factory(std::function<LineImportRules()> rules, bool stepKeysAlways = false);

protected:
    // Activation and "上一步" start afresh, and closing leaves nothing staged
    // (unless the rules keep the rows read):
    // the operator's scratch rows go each time.
    void FormActivate() override;
    void done(int result) override;

private:
    DocImportTarget target() const;

    DocFrameForm& opener_;
    DocLinesImport logic_;
};

} // namespace kav
